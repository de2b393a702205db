-- Opening stock and stocktaking: the count sheets (StorePD with its lines StorePDDetail)
-- and their posting into stock.
--
-- A count sheet holds, per goods and goods state of one warehouse, the quantity booked
-- (ZMNumber) beside the quantity counted or entered (SRNumber), and the price booked
-- (OldAvePrice) beside the price entered (AvePrice). Stock moves only with approved
-- documents (020_stock.sql), so a sheet reaches the stock as approved documents of kind 3
-- ("盘点单"), written approved and their lines added afterwards, which the stock triggers
-- apply in the same transaction:
--   - a line whose price is unchanged moves the difference SRNumber − ZMNumber: a gain as
--     a line of the in row at the entered price, a loss as a line of the out row (issued
--     at the average, which the line carries as its cost);
--   - a line whose price was changed takes the booked quantity out at the booked price and
--     puts the entered quantity in at the entered price, both on the in row: the quantity
--     still moves by the difference only, and the value follows the new price.
-- The opening stock of a warehouse ('期初', one sheet per warehouse) is posted at every
-- save; what was posted becomes the booked figures, so a later change posts only its
-- difference (numbered "QC" + the record number of its first row). A stocktake ('盘点',
-- one per warehouse and day) books the stock of the moment it is taken and is posted once
-- (numbered "PD" + PDID): afterwards the stock equals the count, plus whatever was
-- approved between taking the stocktake and posting it.

-- One opening-stock sheet per warehouse.
CREATE UNIQUE INDEX storepd_opening_uq ON StorePD (StoreID) WHERE PDType = '期初';

-- Serialises the count sheets of one warehouse (taking a stocktake, the opening stock).
CREATE FUNCTION dbo.p_StorePDLock(p_store integer) RETURNS void
    LANGUAGE sql VOLATILE AS $$
    SELECT pg_advisory_xact_lock(hashtext('StorePD'), p_store)
$$;

-- The three goods states, in the order the sheets list them.
CREATE FUNCTION dbo.fn_GoodsStates() RETURNS TABLE (GoodsState varchar)
    LANGUAGE sql IMMUTABLE AS $$
    VALUES ('成品'::varchar), ('半成品'), ('样品')
$$;

-- P_StoreInit(operator's staff code, warehouse): the opening-stock rows of the warehouse,
-- one per goods and goods state. The sheet is made on first use; goods added since get
-- their rows (every goods in use, each state, at its purchase price), and a goods that was
-- stopped keeps the rows it has.
CREATE FUNCTION dbo.P_StoreInit(p_operator varchar, p_store integer)
    RETURNS TABLE (SelfCode varchar, ChucangCode varchar, GoodsName varchar, Model varchar, Style varchar,
                   Unit varchar, GoodsState varchar, SRNumber numeric, AvePrice numeric, ZMNumber numeric,
                   OldAvePrice numeric, PDID integer, PDMXFlag integer, PDRecNum integer)
    LANGUAGE plpgsql VOLATILE AS $$
#variable_conflict use_column
DECLARE
    v_pdid integer;
BEGIN
    IF NOT EXISTS (SELECT 1 FROM YansecimaKf y WHERE y.StoreID = p_store AND y.TypeFlags = 2) THEN
        RAISE EXCEPTION 'warehouse % does not exist', p_store;
    END IF;
    PERFORM dbo.p_StorePDLock(p_store);
    SELECT p.PDID INTO v_pdid FROM StorePD p WHERE p.StoreID = p_store AND p.PDType = '期初';
    IF v_pdid IS NULL THEN
        INSERT INTO StorePD (StoreID, PDDate, PDType, CZY, PDFlags)
        VALUES (p_store, localtimestamp, '期初', p_operator, 0)
        RETURNING StorePD.PDID INTO v_pdid;
    END IF;
    -- rows are missing only when goods in use have fewer than three; then one probe of the
    -- key per row adds them, whatever the planner believes of a young sheet's size
    IF (SELECT 3 * count(*) FROM GoodsInfoList g WHERE (g.GoodsFlag & 1) = 0)
       > (SELECT count(*) FROM StorePDDetail d JOIN GoodsInfoList g ON g.GoodsCode = d.GoodsCode
           WHERE d.PDID = v_pdid AND (g.GoodsFlag & 1) = 0) THEN
        INSERT INTO StorePDDetail (PDID, GoodsCode, GoodsState, ZMNumber, SRNumber, AvePrice, OldAvePrice, PDMXFlag)
        SELECT v_pdid, g.GoodsCode, s.GoodsState, 0, 0, coalesce(g.BuyPrice, 0), coalesce(g.BuyPrice, 0), 0
          FROM GoodsInfoList g
         CROSS JOIN dbo.fn_GoodsStates() s
         WHERE (g.GoodsFlag & 1) = 0
        ON CONFLICT (PDID, GoodsCode, GoodsState) DO NOTHING;
    END IF;
    RETURN QUERY
    SELECT g.SelfCode, g.ChucangCode, g.GoodsName, g.Model, g.Style, g.Unit, d.GoodsState,
           d.SRNumber, d.AvePrice, d.ZMNumber, d.OldAvePrice, d.PDID, d.PDMXFlag, d.PDRecNum
      FROM StorePDDetail d
      JOIN GoodsInfoList g ON g.GoodsCode = d.GoodsCode
     WHERE d.PDID = v_pdid
     ORDER BY g.SelfCode, d.GoodsState DESC;
END $$;

-- P_StoreNumber_Pandian(operator's staff code, warehouse, day 'yyyy-MM-dd'): takes the
-- stocktake of the warehouse for that day. Its lines book the stock of this moment, every
-- goods in use in each state and whatever else the warehouse holds, counted as booked until
-- the operator enters his count. A stocktake the day already has is left as it is; a day
-- before the warehouse's latest stocktake is refused.
CREATE FUNCTION dbo.P_StoreNumber_Pandian(p_operator varchar, p_store integer, p_day varchar)
    RETURNS void LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    v_day  date := p_day::date;
    v_last date;
    v_pdid integer;
BEGIN
    IF NOT EXISTS (SELECT 1 FROM YansecimaKf y WHERE y.StoreID = p_store AND y.TypeFlags = 2) THEN
        RAISE EXCEPTION 'warehouse % does not exist', p_store;
    END IF;
    PERFORM dbo.p_StorePDLock(p_store);
    IF EXISTS (SELECT 1 FROM StorePD p WHERE p.PDType = '盘点' AND p.StoreID = p_store AND p.PDDate::date = v_day) THEN
        RETURN;
    END IF;
    SELECT max(p.PDDate)::date INTO v_last FROM StorePD p WHERE p.PDType = '盘点' AND p.StoreID = p_store;
    IF v_last IS NOT NULL AND v_day < v_last THEN
        RAISE EXCEPTION '盘点日期小于最后一次盘点日期,不允许再盘点。';
    END IF;
    INSERT INTO StorePD (StoreID, PDDate, PDType, CZY, PDFlags)
    VALUES (p_store, v_day, '盘点', p_operator, 0)
    RETURNING PDID INTO v_pdid;
    INSERT INTO StorePDDetail (PDID, GoodsCode, GoodsState, ZMNumber, SRNumber, AvePrice, OldAvePrice, PDMXFlag)
    SELECT v_pdid, k.GoodsCode, k.GoodsState, coalesce(b.CurrNumber, 0), coalesce(b.CurrNumber, 0),
           coalesce(b.AvePrice, g.BuyPrice, 0), coalesce(b.AvePrice, g.BuyPrice, 0), 0
      FROM (SELECT g2.GoodsCode, s.GoodsState
              FROM GoodsInfoList g2 CROSS JOIN dbo.fn_GoodsStates() s
             WHERE (g2.GoodsFlag & 1) = 0
            UNION
            SELECT b2.GoodsCode, b2.GoodsState FROM StoreGoodsShu b2 WHERE b2.StoreID = p_store) k
      JOIN GoodsInfoList g ON g.GoodsCode = k.GoodsCode
      LEFT JOIN StoreGoodsShu b ON b.StoreID = p_store AND b.GoodsCode = k.GoodsCode AND b.GoodsState = k.GoodsState;
END $$;

-- What each changed line of a count sheet moves: direction, quantity and unit price, as
-- described at the top.
CREATE FUNCTION dbo.fn_StorePDMoves(p_pdid integer)
    RETURNS TABLE (outbound boolean, GoodsCode integer, GoodsState varchar, Amount numeric, Price numeric)
    LANGUAGE sql STABLE AS $$
    SELECT m.outbound, d.GoodsCode, d.GoodsState, m.amount, m.price
      FROM StorePDDetail d
     CROSS JOIN LATERAL (
           -- price unchanged: the difference
           SELECT d.SRNumber < d.ZMNumber AS outbound, abs(d.SRNumber - d.ZMNumber) AS amount,
                  coalesce(d.AvePrice, 0) AS price
            WHERE coalesce(d.AvePrice, 0) = coalesce(d.OldAvePrice, 0) AND d.SRNumber <> d.ZMNumber
           UNION ALL
           -- price changed: the booked quantity out at the booked price, the entered one in
           SELECT false, -d.ZMNumber, coalesce(d.OldAvePrice, 0)
            WHERE coalesce(d.AvePrice, 0) <> coalesce(d.OldAvePrice, 0) AND d.ZMNumber <> 0
           UNION ALL
           SELECT false, d.SRNumber, coalesce(d.AvePrice, 0)
            WHERE coalesce(d.AvePrice, 0) <> coalesce(d.OldAvePrice, 0) AND d.SRNumber <> 0) m
     WHERE d.PDID = p_pdid
$$;

-- Posts a count sheet into stock as described at the top: the opening stock's changes since
-- its last posting, or a stocktake's gains and losses (once; the stocktake is closed with
-- PDFlags 1). Returns the number of document lines written (0: nothing to move).
CREATE FUNCTION dbo.p_StorePDPost(p_pdid integer, p_operator varchar) RETURNS integer
    LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    pd      record;
    v_now   timestamp := localtimestamp;
    v_in    integer;
    v_out   integer;
    v_note  varchar(20);
    v_lines integer := 0;
BEGIN
    SELECT p.PDID, p.StoreID, p.PDType, coalesce(p.PDFlags, 0) AS PDFlags INTO pd
      FROM StorePD p WHERE p.PDID = p_pdid FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'count sheet % does not exist', p_pdid;
    END IF;
    IF pd.PDType NOT IN ('期初', '盘点') THEN
        RAISE EXCEPTION 'count sheet % is neither opening stock nor a stocktake', p_pdid;
    END IF;
    IF pd.PDType = '盘点' AND pd.PDFlags = 1 THEN
        RAISE EXCEPTION 'stocktake % is posted already', p_pdid;
    END IF;
    v_note := CASE WHEN pd.PDType = '期初' THEN '库房期初' ELSE '库房盘点' END;

    IF EXISTS (SELECT 1 FROM dbo.fn_StorePDMoves(p_pdid) m WHERE NOT m.outbound) THEN
        INSERT INTO StoreGoodsInOut (InOutType, InOutFlags, InOutDate, StoreID, SellMan, ZDMan, Note,
                                     PrintMan, PrintNum, PrintDate, CheckMan, CheckDate)
        VALUES (3, 6, v_now, pd.StoreID, p_operator, p_operator, v_note, p_operator, 1, v_now, p_operator, v_now)
        RETURNING InOutRecnum INTO v_in;
    END IF;
    IF EXISTS (SELECT 1 FROM dbo.fn_StorePDMoves(p_pdid) m WHERE m.outbound) THEN
        INSERT INTO StoreGoodsInOut (InOutType, InOutFlags, InOutDate, StoreID, SellMan, ZDMan, Note,
                                     PrintMan, PrintNum, PrintDate, CheckMan, CheckDate)
        VALUES (3, 7, v_now, pd.StoreID, p_operator, p_operator, v_note, p_operator, 1, v_now, p_operator, v_now)
        RETURNING InOutRecnum INTO v_out;
    END IF;
    IF v_in IS NOT NULL OR v_out IS NOT NULL THEN
        -- gains and revaluations come in at their price; losses leave at the average, which
        -- they carry as their cost
        INSERT INTO StoreGoodsInOutDetail (InOutRecnum, GoodsCode, GoodsState, Amount, SalePrice, CBPrice)
        SELECT CASE WHEN m.outbound THEN v_out ELSE v_in END, m.GoodsCode, m.GoodsState, m.Amount, m.Price,
               CASE WHEN m.outbound THEN dbo.fn_StoreNumber_CB(pd.StoreID, m.GoodsCode, m.GoodsState, m.Amount) END
          FROM dbo.fn_StorePDMoves(p_pdid) m
         ORDER BY m.GoodsCode, m.GoodsState, m.outbound, m.Amount;
        GET DIAGNOSTICS v_lines = ROW_COUNT;
        UPDATE StoreGoodsInOut h
           SET InOutNo = CASE WHEN pd.PDType = '期初' THEN 'QC' || least(v_in, v_out)::text ELSE 'PD' || pd.PDID::text END,
               DJMoneys = (SELECT coalesce(sum(round(l.Amount * l.SalePrice, 4)), 0)
                             FROM StoreGoodsInOutDetail l WHERE l.InOutRecnum = h.InOutRecnum)
         WHERE h.InOutRecnum IN (v_in, v_out);
    END IF;

    IF pd.PDType = '期初' THEN
        -- what is posted is booked: the next save moves only what changes after it
        UPDATE StorePDDetail
           SET ZMNumber = SRNumber, OldAvePrice = AvePrice
         WHERE PDID = p_pdid
           AND (ZMNumber <> SRNumber OR OldAvePrice IS DISTINCT FROM AvePrice);
    ELSE
        UPDATE StorePD SET PDFlags = 1 WHERE PDID = p_pdid;
    END IF;
    RETURN v_lines;
END $$;
