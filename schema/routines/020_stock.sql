-- Stock: the balance per warehouse, goods and goods state (StoreGoodsShu) and the functions
-- the documents ask.
--
-- Stock moves when a document is approved (InOutFlags bit 4). The balance is kept here, by
-- triggers on the documents and their lines, in the transaction that approves: whatever
-- path sets bit 4 (print that also approves, approval, the approval lists, documents that
-- are written approved, both rows of a paired document) moves the stock of the lines
-- exactly once. A document counts while it is approved and not superseded by a batch split
-- (bit 16); lines added to, changed in or removed from a counted document move the stock
-- by the difference. So at every commit
--
--     CurrNumber = Σ over the lines of counted documents of ± Amount
--
-- (+ on inbound rows, − on outbound rows, bit 1), which dbo.fn_StockDifferences checks.
-- Opening stock and stocktake differences therefore enter as approved documents too.
--
-- The same triggers keep StockHeld: what the open documents (neither approved nor
-- superseded) are about to take out of a warehouse, the quantities of their outbound rows
-- and the negative quantities of their inbound rows (purchase returns). An approval moves
-- a document's lines from held to stock in one step. dbo.fn_StockHeldDifferences checks it.
--
-- Value: the moving average. Goods that come in add their quantity at their price
-- (SalePrice of an inbound line); goods issued leave at the average of the moment, which
-- stays unchanged; goods that come back on an outbound document (a sales return) come in
-- at the cost the line carries (CBPrice), else at the average. Negative lines of inbound
-- documents (purchase returns, the old-price half of a purchase price change) leave at
-- their own price. When stock runs out the value is 0; a shortfall (stock below 0) is
-- valued at the last average, and the next receipt starts the average afresh.
--
-- Locks: every change of a balance, and every stock test of the program, first takes the
-- transaction lock of its key (warehouse, goods, state) through dbo.p_StockLock, keys in
-- ascending order. A test and the approval that follows it in one transaction therefore
-- see no other workstation's change of the same stock in between: two workstations that
-- approve the last units of a goods at once take turns, and the second one's test sees
-- what the first one took.

-- The transaction lock of one stock key. Also serves keys that have no balance row yet.
CREATE FUNCTION dbo.p_StockLock(p_store integer, p_goods integer, p_state varchar) RETURNS void
    LANGUAGE sql VOLATILE AS $$
    SELECT pg_advisory_xact_lock(hashtext('StoreGoodsShu'),
                                 hashtext(p_store::text || '/' || p_goods::text || '/' || coalesce(p_state, '')))
$$;

-- One movement of a balance: p_qty comes in (negative: goes out) at the unit value p_unit,
-- or at the current average when p_unit is NULL.
CREATE FUNCTION dbo.p_StockMove(p_store integer, p_goods integer, p_state varchar, p_qty numeric, p_unit numeric)
    RETURNS void LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    v_old_qty numeric;
    v_old_val numeric;
    v_ave     numeric;
    v_qty     numeric;
    v_val     numeric;
BEGIN
    IF p_qty IS NULL OR p_qty = 0 THEN
        RETURN;
    END IF;
    PERFORM dbo.p_StockLock(p_store, p_goods, p_state);
    INSERT INTO StoreGoodsShu (StoreID, GoodsCode, GoodsState) VALUES (p_store, p_goods, p_state)
        ON CONFLICT DO NOTHING;
    SELECT CurrNumber, SPMoney, AvePrice INTO v_old_qty, v_old_val, v_ave
      FROM StoreGoodsShu
     WHERE StoreID = p_store AND GoodsCode = p_goods AND GoodsState = p_state
       FOR UPDATE;
    v_qty := v_old_qty + p_qty;
    IF p_unit IS NULL THEN
        -- at the average, which stays
        IF v_qty > 0 AND v_old_qty > 0 THEN
            v_val := v_old_val + round(p_qty * coalesce(v_ave, 0), 4);
        ELSE
            v_val := round(v_qty * coalesce(v_ave, 0), 4);
        END IF;
    ELSIF v_qty <= 0 THEN
        -- nothing left, or a shortfall: valued at the last average (this price when none)
        v_ave := coalesce(v_ave, p_unit);
        v_val := round(v_qty * v_ave, 4);
    ELSIF v_old_qty <= 0 THEN
        -- the stock starts again with this movement
        v_ave := p_unit;
        v_val := round(v_qty * v_ave, 4);
    ELSE
        v_val := greatest(v_old_val + round(p_qty * p_unit, 4), 0);
        v_ave := round(v_val / v_qty, 4);
    END IF;
    IF v_qty = 0 THEN
        v_val := 0;
    END IF;
    UPDATE StoreGoodsShu
       SET CurrNumber = v_qty, SPMoney = v_val, AvePrice = v_ave
     WHERE StoreID = p_store AND GoodsCode = p_goods AND GoodsState = p_state;
END $$;

-- A held quantity changes by p_qty.
CREATE FUNCTION dbo.p_StockHold(p_store integer, p_goods integer, p_state varchar, p_qty numeric)
    RETURNS void LANGUAGE plpgsql VOLATILE AS $$
BEGIN
    IF p_qty IS NULL OR p_qty = 0 THEN
        RETURN;
    END IF;
    PERFORM dbo.p_StockLock(p_store, p_goods, p_state);
    INSERT INTO StockHeld AS h (StoreID, GoodsCode, GoodsState, Quantity) VALUES (p_store, p_goods, p_state, p_qty)
        ON CONFLICT (StoreID, GoodsCode, GoodsState) DO UPDATE SET Quantity = h.Quantity + EXCLUDED.Quantity;
END $$;

-- One line of a document row at warehouse p_store, p_sign 1 to apply it, -1 to take it back.
CREATE FUNCTION dbo.p_StockMoveLine(p_store integer, p_outbound boolean, p_sign integer, p_goods integer,
                                    p_state varchar, p_amount numeric, p_price numeric, p_cost numeric)
    RETURNS void LANGUAGE sql VOLATILE AS $$
    SELECT dbo.p_StockMove(p_store, p_goods, p_state,
                           p_sign * CASE WHEN p_outbound THEN -p_amount ELSE p_amount END,
                           CASE WHEN NOT p_outbound THEN p_price
                                WHEN p_amount > 0 THEN NULL      -- issued at the average
                                ELSE p_cost END)                 -- back on a return, at its cost
$$;

-- One line of a document row at warehouse p_store, p_sign 1 to apply it, -1 to take it back:
-- p_counted moves the stock (an approved document), else the held quantity (an open one).
CREATE FUNCTION dbo.p_StockLine(p_store integer, p_outbound boolean, p_counted boolean, p_sign integer,
                                p_goods integer, p_state varchar, p_amount numeric, p_price numeric, p_cost numeric)
    RETURNS void LANGUAGE plpgsql VOLATILE AS $$
BEGIN
    IF p_counted THEN
        PERFORM dbo.p_StockMoveLine(p_store, p_outbound, p_sign, p_goods, p_state, p_amount, p_price, p_cost);
    ELSE
        PERFORM dbo.p_StockHold(p_store, p_goods, p_state,
                                p_sign * greatest(CASE WHEN p_outbound THEN p_amount ELSE -p_amount END, 0));
    END IF;
END $$;

-- Every line of one document row, keys in ascending order.
CREATE FUNCTION dbo.p_StockDocument(p_recnum integer, p_store integer, p_outbound boolean, p_counted boolean,
                                    p_sign integer)
    RETURNS void LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    l record;
BEGIN
    FOR l IN SELECT GoodsCode, GoodsState, Amount, SalePrice, CBPrice
               FROM StoreGoodsInOutDetail
              WHERE InOutRecnum = p_recnum
              ORDER BY GoodsCode, GoodsState, MXRecNum LOOP
        PERFORM dbo.p_StockLine(p_store, p_outbound, p_counted, p_sign, l.GoodsCode, l.GoodsState,
                                l.Amount, l.SalePrice, l.CBPrice);
    END LOOP;
END $$;

-- A document row changes what it does to the stock: it is approved (held → stock),
-- superseded, moved to another warehouse or direction, written or deleted.
CREATE FUNCTION dbo.tr_StockDocument() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    IF TG_OP = 'UPDATE' AND OLD.InOutRecnum = NEW.InOutRecnum AND OLD.StoreID = NEW.StoreID
       AND (OLD.InOutFlags & 21) = (NEW.InOutFlags & 21) THEN
        RETURN NULL;
    END IF;
    IF TG_OP IN ('UPDATE', 'DELETE') AND (OLD.InOutFlags & 16) = 0 THEN
        PERFORM dbo.p_StockDocument(OLD.InOutRecnum, OLD.StoreID, (OLD.InOutFlags & 1) = 1,
                                    (OLD.InOutFlags & 4) = 4, -1);
    END IF;
    IF TG_OP IN ('UPDATE', 'INSERT') AND (NEW.InOutFlags & 16) = 0 THEN
        PERFORM dbo.p_StockDocument(NEW.InOutRecnum, NEW.StoreID, (NEW.InOutFlags & 1) = 1,
                                    (NEW.InOutFlags & 4) = 4, 1);
    END IF;
    RETURN NULL;
END $$;

-- A new row has no lines yet unless its record number was used before.
CREATE TRIGGER storegoodsinout_stock_insert AFTER INSERT ON StoreGoodsInOut
    FOR EACH ROW WHEN ((NEW.InOutFlags & 16) = 0)
    EXECUTE FUNCTION dbo.tr_StockDocument();
CREATE TRIGGER storegoodsinout_stock_update AFTER UPDATE OF InOutFlags, StoreID, InOutRecnum ON StoreGoodsInOut
    FOR EACH ROW WHEN ((OLD.InOutFlags & 21) <> (NEW.InOutFlags & 21) OR OLD.StoreID <> NEW.StoreID
                       OR OLD.InOutRecnum <> NEW.InOutRecnum)
    EXECUTE FUNCTION dbo.tr_StockDocument();
CREATE TRIGGER storegoodsinout_stock_delete AFTER DELETE ON StoreGoodsInOut
    FOR EACH ROW WHEN ((OLD.InOutFlags & 16) = 0)
    EXECUTE FUNCTION dbo.tr_StockDocument();

-- Lines written, changed or removed: under an open document they change the held
-- quantity, under a counted one the stock (the purchase price change, opening stock and
-- stocktake postings write their rows approved and add the lines afterwards). Inserts and
-- deletes are handled once per statement, keys in ascending order.
CREATE FUNCTION dbo.tr_StockLinesInserted() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    l record;
BEGIN
    FOR l IN SELECT h.StoreID, (h.InOutFlags & 1) = 1 AS outbound, (h.InOutFlags & 4) = 4 AS counted,
                    n.GoodsCode, n.GoodsState, n.Amount, n.SalePrice, n.CBPrice
               FROM stock_new_lines n
               JOIN StoreGoodsInOut h ON h.InOutRecnum = n.InOutRecnum
              WHERE (h.InOutFlags & 16) = 0
              ORDER BY h.StoreID, n.GoodsCode, n.GoodsState, n.MXRecNum LOOP
        PERFORM dbo.p_StockLine(l.StoreID, l.outbound, l.counted, 1, l.GoodsCode, l.GoodsState,
                                l.Amount, l.SalePrice, l.CBPrice);
    END LOOP;
    RETURN NULL;
END $$;

CREATE FUNCTION dbo.tr_StockLinesDeleted() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    l record;
BEGIN
    FOR l IN SELECT h.StoreID, (h.InOutFlags & 1) = 1 AS outbound, (h.InOutFlags & 4) = 4 AS counted,
                    o.GoodsCode, o.GoodsState, o.Amount, o.SalePrice, o.CBPrice
               FROM stock_old_lines o
               JOIN StoreGoodsInOut h ON h.InOutRecnum = o.InOutRecnum
              WHERE (h.InOutFlags & 16) = 0
              ORDER BY h.StoreID, o.GoodsCode, o.GoodsState, o.MXRecNum LOOP
        PERFORM dbo.p_StockLine(l.StoreID, l.outbound, l.counted, -1, l.GoodsCode, l.GoodsState,
                                l.Amount, l.SalePrice, l.CBPrice);
    END LOOP;
    RETURN NULL;
END $$;

-- A line changed in what moves stock: the old line is taken back and the new one applied
-- (a line's note changes nothing).
CREATE FUNCTION dbo.tr_StockLineUpdated() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    h record;
BEGIN
    SELECT StoreID, (InOutFlags & 1) = 1 AS outbound, (InOutFlags & 4) = 4 AS counted INTO h
      FROM StoreGoodsInOut WHERE InOutRecnum = OLD.InOutRecnum AND (InOutFlags & 16) = 0;
    IF FOUND THEN
        PERFORM dbo.p_StockLine(h.StoreID, h.outbound, h.counted, -1, OLD.GoodsCode, OLD.GoodsState,
                                OLD.Amount, OLD.SalePrice, OLD.CBPrice);
    END IF;
    SELECT StoreID, (InOutFlags & 1) = 1 AS outbound, (InOutFlags & 4) = 4 AS counted INTO h
      FROM StoreGoodsInOut WHERE InOutRecnum = NEW.InOutRecnum AND (InOutFlags & 16) = 0;
    IF FOUND THEN
        PERFORM dbo.p_StockLine(h.StoreID, h.outbound, h.counted, 1, NEW.GoodsCode, NEW.GoodsState,
                                NEW.Amount, NEW.SalePrice, NEW.CBPrice);
    END IF;
    RETURN NULL;
END $$;

CREATE TRIGGER storegoodsinoutdetail_stock_insert AFTER INSERT ON StoreGoodsInOutDetail
    REFERENCING NEW TABLE AS stock_new_lines
    FOR EACH STATEMENT EXECUTE FUNCTION dbo.tr_StockLinesInserted();
CREATE TRIGGER storegoodsinoutdetail_stock_delete AFTER DELETE ON StoreGoodsInOutDetail
    REFERENCING OLD TABLE AS stock_old_lines
    FOR EACH STATEMENT EXECUTE FUNCTION dbo.tr_StockLinesDeleted();
CREATE TRIGGER storegoodsinoutdetail_stock_update
    AFTER UPDATE OF InOutRecnum, GoodsCode, GoodsState, Amount, SalePrice, CBPrice ON StoreGoodsInOutDetail
    FOR EACH ROW WHEN ((OLD.InOutRecnum, OLD.GoodsCode, OLD.GoodsState, OLD.Amount, OLD.SalePrice, OLD.CBPrice)
                       IS DISTINCT FROM
                       (NEW.InOutRecnum, NEW.GoodsCode, NEW.GoodsState, NEW.Amount, NEW.SalePrice, NEW.CBPrice))
    EXECUTE FUNCTION dbo.tr_StockLineUpdated();


-- dbo.fn_StoreNumber_DQ(warehouse, goods, state): the current stock, 0 when the goods has
-- never been in that warehouse in that state. A blank state means every state.
CREATE FUNCTION dbo.fn_StoreNumber_DQ(p_store integer, p_goods integer, p_state varchar)
    RETURNS numeric(19,4) LANGUAGE sql STABLE AS $$
    SELECT coalesce((SELECT sum(s.CurrNumber)
                       FROM StoreGoodsShu s
                      WHERE s.StoreID = p_store AND s.GoodsCode = p_goods
                        AND (coalesce(p_state, '') = '' OR s.GoodsState = p_state)), 0)::numeric(19,4)
$$;

-- dbo.fn_StoreNumber_KD(warehouse, goods, state, mode): what documents that are neither
-- approved nor superseded by a batch split are about to take out of the warehouse: the
-- quantities of their outbound rows, and the negative quantities of inbound rows (purchase
-- returns). Goods that such documents bring in count only once approved. Mode 0 is that
-- held quantity (the save test is current − held − quantity ≥ 0); mode 1 what can still be
-- put on a document, current − held (开单数 of the line dialogs). A blank state means every
-- state. One row of StockHeld: the same cost on one year of history as on five.
CREATE FUNCTION dbo.fn_StoreNumber_KD(p_store integer, p_goods integer, p_state varchar, p_mode integer)
    RETURNS numeric(19,4) LANGUAGE sql STABLE AS $$
    SELECT (CASE WHEN p_mode = 1 THEN dbo.fn_StoreNumber_DQ(p_store, p_goods, p_state) - h.qty
                 ELSE h.qty END)::numeric(19,4)
      FROM (SELECT coalesce(sum(k.Quantity), 0) AS qty
              FROM StockHeld k
             WHERE k.StoreID = p_store AND k.GoodsCode = p_goods
               AND (coalesce(p_state, '') = '' OR k.GoodsState = p_state)) h
$$;

-- dbo.fn_StoreNumber_CB(warehouse, goods, state, quantity): the unit cost of issuing the
-- quantity (negative for a return): the moving average of the balance; the goods' latest
-- purchase price where the warehouse has no average yet; else 0.
CREATE FUNCTION dbo.fn_StoreNumber_CB(p_store integer, p_goods integer, p_state varchar, p_qty numeric)
    RETURNS numeric(19,4) LANGUAGE sql STABLE AS $$
    SELECT coalesce((SELECT s.AvePrice
                       FROM StoreGoodsShu s
                      WHERE s.StoreID = p_store AND s.GoodsCode = p_goods AND s.GoodsState = p_state),
                    (SELECT g.BuyPrice FROM GoodsInfoList g WHERE g.GoodsCode = p_goods),
                    0)::numeric(19,4)
$$;

-- The balances that disagree with the approved documents: one row per key whose booked
-- quantity differs from Σ ± Amount over the lines of counted documents. Empty when the
-- books are right.
CREATE FUNCTION dbo.fn_StockDifferences()
    RETURNS TABLE (StoreID integer, GoodsCode integer, GoodsState varchar, Booked numeric, FromDocuments numeric)
    LANGUAGE sql STABLE AS $$
    WITH docs AS (
        SELECT h.StoreID, d.GoodsCode, d.GoodsState,
               sum(CASE WHEN (h.InOutFlags & 1) = 1 THEN -d.Amount ELSE d.Amount END) AS qty
          FROM StoreGoodsInOut h
          JOIN StoreGoodsInOutDetail d ON d.InOutRecnum = h.InOutRecnum
         WHERE (h.InOutFlags & 20) = 4
         GROUP BY h.StoreID, d.GoodsCode, d.GoodsState)
    SELECT coalesce(s.StoreID, x.StoreID), coalesce(s.GoodsCode, x.GoodsCode), coalesce(s.GoodsState, x.GoodsState),
           coalesce(s.CurrNumber, 0), coalesce(x.qty, 0)
      FROM StoreGoodsShu s
      FULL JOIN docs x ON x.StoreID = s.StoreID AND x.GoodsCode = s.GoodsCode AND x.GoodsState = s.GoodsState
     WHERE coalesce(s.CurrNumber, 0) <> coalesce(x.qty, 0)
$$;

-- The held quantities that disagree with the open documents, as above.
CREATE FUNCTION dbo.fn_StockHeldDifferences()
    RETURNS TABLE (StoreID integer, GoodsCode integer, GoodsState varchar, Booked numeric, FromDocuments numeric)
    LANGUAGE sql STABLE AS $$
    WITH docs AS (
        SELECT h.StoreID, d.GoodsCode, d.GoodsState,
               sum(greatest(CASE WHEN (h.InOutFlags & 1) = 1 THEN d.Amount ELSE -d.Amount END, 0)) AS qty
          FROM StoreGoodsInOut h
          JOIN StoreGoodsInOutDetail d ON d.InOutRecnum = h.InOutRecnum
         WHERE (h.InOutFlags & 20) = 0
         GROUP BY h.StoreID, d.GoodsCode, d.GoodsState)
    SELECT coalesce(s.StoreID, x.StoreID), coalesce(s.GoodsCode, x.GoodsCode), coalesce(s.GoodsState, x.GoodsState),
           coalesce(s.Quantity, 0), coalesce(x.qty, 0)
      FROM StockHeld s
      FULL JOIN docs x ON x.StoreID = s.StoreID AND x.GoodsCode = s.GoodsCode AND x.GoodsState = s.GoodsState
     WHERE coalesce(s.Quantity, 0) <> coalesce(x.qty, 0)
$$;
