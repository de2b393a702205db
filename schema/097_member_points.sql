-- Purchase points: a member earns points for a sale and gives them back for a return, kept by
-- the database in the transaction that approves the document, so that every path that
-- approves a sale (its own form, the approval form, the approval lists, a print that also
-- approves) earns exactly once, and nothing a workstation sends can earn twice.
--
-- The moment is the approval (InOutFlags bit 4), the moment the goods leave the warehouse
-- and the sale is booked: a sale or return counts while it is approved and not superseded by
-- a batch split ((InOutFlags & 20) = 4), as for the stock. An approved document is never
-- changed back, deleted or split; should one stop counting all the same, what it booked is
-- taken back. A document that counts names its member in CustomID; the member and the
-- amount of an approved document are not changed afterwards (the privileged edit leaves
-- them), so the points follow the approval only.
--
-- What a document books, rounded to two decimals (half away from zero), as the journal shows
-- points:
-- - a sale (16) with a positive amount: DJMoneys × the points per yuan of the member's type
--   (CustomInfo_Type.TypeJifen of TypeFlag 0; none or NULL: no points);
-- - a return (17), whose amount is negative, taken from an approved sale (TuiInOutNo): it
--   books for the member the sale booked its points to, whatever member the return names
--   (none, another, or one renamed since), and nothing when the sale earned nothing. It
--   takes back the share of the sale's points which the returned amount is of the sale's
--   amount, and never more than the sale still has after its other returns, so points
--   follow the rate and the member they were earned at and two returns of one sale cannot
--   take back more than it earned. Points that a clearing (积分清理) took of the sale's
--   points are left out of both: they were taken away already and are not taken again;
-- - a return of no sale takes back its amount × the points per yuan of its own member's type.
-- The member's points may go below zero by a return (points already redeemed are owed, as
-- stored value may be).
--
-- Each booking is one journal row of kind 0 ("购物消费") with the document's number, the
-- member's points before (read from the member's locked row) and the points earned or taken
-- back, and DanJifen moves by exactly that in the same statement. InOutRecnum ties the row
-- to the document, so that what a document booked can be found and taken back. The member's
-- row is locked before anything is read: two documents of one member take turns, and a
-- return sees what the other returns of its sale took back.

ALTER TABLE CustomInfo_Xf ADD COLUMN InOutRecnum integer;
CREATE INDEX custominfo_xf_document ON CustomInfo_Xf (InOutRecnum) WHERE InOutRecnum IS NOT NULL;

-- One booking: the member's points move by p_points and the journal row says so. Nothing
-- when the member is gone.
CREATE FUNCTION dbo.p_MemberPointsRow(p_member integer, p_points numeric, p_doc StoreGoodsInOut, p_note varchar)
    RETURNS void LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    v_before numeric;
BEGIN
    IF p_points IS NULL OR p_points = 0 THEN
        RETURN;
    END IF;
    UPDATE CustomInfo SET DanJifen = DanJifen + p_points WHERE CustomID = p_member
        RETURNING DanJifen - p_points INTO v_before;
    IF NOT FOUND THEN
        RETURN;
    END IF;
    INSERT INTO CustomInfo_Xf (XFCode, XFtype, CustomID, XFDate, OldJifen, Jifen, DepartID, JsrMan, Notes, InputMan,
                               InOutRecnum)
    VALUES (p_doc.InOutNo, 0, p_member, localtimestamp, v_before, p_points, p_doc.DepartID, p_doc.SellMan, p_note,
            coalesce(p_doc.CheckMan, p_doc.ZDMan), p_doc.InOutRecnum);
END $$;

-- How many of the points sale p_sale earned member p_member points clearings have taken away.
-- The member's journal is followed in its order, keeping how many points of each sale the
-- member still holds: a sale's own rows add or remove them, a return of it removes what it
-- took back, and whatever lowers the balance below what the sales hold (a redemption, points
-- taken away, a return of no sale) spends them, the oldest sale's first, so that points
-- spent are owed again when their sale is returned. The balance before a row may have been
-- changed without a row (a NULL counts as none held). A clearing of share r (its points over
-- the balance before it) takes r of what each sale holds then, and that part is what it took
-- of that sale: never more, for all sales together, than the clearing took of the member.
--
-- One pass over the member's journal up to the last clearing, whatever the number of sales:
-- - each sale has a slot, numbered in the order its first row earning points comes (the
--   query numbers them), and the points it holds are kept in that slot;
-- - the points all sales hold are kept as one sum, so a row that spends nothing costs nothing;
-- - spending goes from the first slot that may hold points, and that mark only moves on over
--   the slots it empties (a sale booked again after its points were spent moves it back);
-- - a clearing is written once, as the share it leaves of every slot: a slot is brought up to
--   date (its points × what the clearings since it was last written left) when it is read,
--   which gives exactly the figure taking the share of each slot at each clearing would; a
--   clearing costs one multiplication for each clearing before it, not one for each sale.
--
-- Its look-ups go by the keys and numbers in hand, one row at a time (LATERAL … LIMIT 1); every
-- other condition is written so that no index serves it (a column + 0, a coalesce that proves
-- no partial index), and the function plans without sequential scans: whatever the statistics
-- say (a member whose sales were written after the last ANALYZE looks like one row, tables
-- analysed empty look empty), each look-up has one index to take, and none can become a scan
-- of the documents for each row of the journal. fn_SalePoints below is written the same way.
-- Neither compiles its queries to machine code (jit off): on a member of tens of thousands of
-- rows with fresh statistics the estimated cost passes jit_above_cost, and the compiling,
-- done again at every execution (the plan is kept, the compiled code is not), cost more than
-- the query it sped up. Nor does either keep the look-ups' answers in a cache (memoize off):
-- with fresh statistics the planner puts one before each look-up, and as nearly every row
-- names a document of its own, nearly every look-up misses it and pays for the cache on top
-- (on a member of 50 000 rows the function took 200 ms with it, 120 ms without).
CREATE OR REPLACE FUNCTION dbo.fn_SalePointsCleared(p_member integer, p_sale integer) RETURNS numeric
    LANGUAGE plpgsql STABLE SET enable_seqscan = off SET enable_memoize = off SET jit = off AS $$
DECLARE
    v_first    integer;
    v_last     integer;
    v_held     numeric[] := '{}';   -- per slot: points held, as of clearing v_at[slot]
    v_at       integer[] := '{}';   -- per slot: the number of clearings passed when v_held was written
    v_left     numeric[] := '{1}';  -- [k + 1]: what the clearings after the k-th leave of points held then
    v_clearings integer := 0; -- clearings passed
    v_count    integer := 0; -- slots opened so far
    v_from     integer := 1; -- no slot before it holds points
    v_total    numeric := 0; -- the points all sales hold
    v_mine     integer;      -- the slot of p_sale
    v_cleared  numeric := 0;
    v_share    numeric;
    v_keep     numeric;
    v_over     numeric;
    v_part     numeric;
    v_now      numeric;
    x          record;
BEGIN
    SELECT min(j.XFRecnum) INTO v_first
      FROM CustomInfo_Xf j
     WHERE j.InOutRecnum = p_sale AND j.XFtype + 0 = 0 AND j.CustomID + 0 = p_member AND j.Jifen > 0;
    IF v_first IS NULL THEN
        RETURN 0;
    END IF;
    SELECT max(j.XFRecnum) INTO v_last
      FROM CustomInfo_Xf j
     WHERE j.CustomID = p_member AND j.XFtype + 0 = 3 AND j.Jifen < 0 AND j.XFRecnum + 0 > v_first;
    IF v_last IS NULL THEN
        RETURN 0;
    END IF;
    FOR x IN WITH r AS (
                 -- the sale of a purchase row: its own document, or the sale a return was taken from
                 SELECT j.XFRecnum, j.XFtype, j.OldJifen, j.Jifen,
                        CASE WHEN d.InOutType = 16 THEN d.InOutRecnum WHEN d.InOutType = 17 THEN t.InOutRecnum END AS sale
                   FROM CustomInfo_Xf j
                   LEFT JOIN LATERAL (SELECT d.InOutType, d.InOutRecnum, d.TuiInOutNo FROM StoreGoodsInOut d
                                       WHERE j.XFtype = 0 AND d.InOutRecnum = j.InOutRecnum LIMIT 1) d ON true
                   -- found by its number alone (the type and the order are written so that no
                   -- index serves them): the planner cannot walk the sales' date index or the
                   -- key for each return
                   LEFT JOIN LATERAL (SELECT s.InOutRecnum FROM StoreGoodsInOut s
                                       WHERE d.InOutType = 17 AND s.InOutNo = trim(d.TuiInOutNo)
                                         AND s.InOutType + 0 = 16 AND (s.InOutFlags & 21) = 5
                                       ORDER BY s.InOutRecnum + 0 LIMIT 1) t ON true
                  WHERE j.CustomID = p_member AND coalesce(j.Jifen, 0) <> 0 AND j.XFRecnum + 0 <= v_last
             ), o AS (
                 -- a sale's slot opens with its first row that earns points
                 SELECT r.*, CASE WHEN r.sale IS NOT NULL
                                  THEN min(r.XFRecnum) FILTER (WHERE r.Jifen > 0) OVER (PARTITION BY r.sale) END AS opened
                   FROM r
             )
             SELECT o.XFtype, o.OldJifen, o.Jifen, o.sale, o.XFRecnum, o.opened,
                    CASE WHEN o.opened IS NOT NULL THEN dense_rank() OVER (ORDER BY o.opened) END AS slot
               FROM o
              ORDER BY o.XFRecnum LOOP
        -- two passes of spending, as the balance stands before the row and after it
        FOR pass IN 1 .. 2 LOOP
            IF pass = 1 THEN
                v_over := v_total - greatest(coalesce(x.OldJifen, 0), 0);
            ELSE
                v_over := v_total - greatest(coalesce(x.OldJifen, 0) + x.Jifen, 0);
            END IF;
            WHILE v_over > 0 AND v_from <= v_count LOOP
                v_now := v_held[v_from] * v_left[v_at[v_from] + 1];
                v_part := least(v_now, v_over);
                v_held[v_from] := v_now - v_part;
                v_at[v_from] := v_clearings;
                v_total := v_total - v_part;
                v_over := v_over - v_part;
                IF v_held[v_from] = 0 THEN
                    v_from := v_from + 1;
                END IF;
            END LOOP;
            EXIT WHEN pass = 2;
            IF x.XFtype = 3 AND x.OldJifen > 0 AND x.Jifen < 0 THEN
                v_share := least(-x.Jifen / x.OldJifen, 1);
                IF v_mine IS NOT NULL THEN
                    v_cleared := v_cleared + v_held[v_mine] * v_left[v_at[v_mine] + 1] * v_share;
                END IF;
                v_total := v_total - v_total * v_share;
                v_keep := 1 - v_share;
                FOR k IN 1 .. v_clearings + 1 LOOP
                    v_left[k] := v_left[k] * v_keep;
                END LOOP;
                v_clearings := v_clearings + 1;
                v_left[v_clearings + 1] := 1;
            ELSIF x.opened = x.XFRecnum THEN
                v_count := v_count + 1;   -- = x.slot
                v_held[x.slot] := x.Jifen;
                v_at[x.slot] := v_clearings;
                v_total := v_total + x.Jifen;
                IF x.sale = p_sale THEN
                    v_mine := x.slot;
                END IF;
            ELSIF x.opened < x.XFRecnum THEN
                v_now := v_held[x.slot] * v_left[v_at[x.slot] + 1];
                v_held[x.slot] := greatest(v_now + x.Jifen, 0);
                v_at[x.slot] := v_clearings;
                v_total := v_total + v_held[x.slot] - v_now;
                IF v_held[x.slot] > 0 AND x.slot < v_from THEN
                    v_from := x.slot;
                END IF;
            END IF;
        END LOOP;
    END LOOP;
    RETURN v_cleared;
END $$;

-- What an approved sale or return books, and for which member (NULL: nothing), as described
-- above; that member's row is locked here. A return taken from an approved sale books for the
-- member its sale booked its points to, whatever member the return itself names: the points
-- follow the sale, so a return whose member box was cleared or changed, or whose member was
-- renamed, still takes back what the sale earned and takes nothing from anyone else. What
-- points clearings took of the sale's points since it was approved is not taken back again
-- (those points were never spent); what the member redeemed is.
CREATE FUNCTION dbo.fn_SalePoints(p_doc StoreGoodsInOut, OUT p_member integer, OUT p_points numeric)
    LANGUAGE plpgsql VOLATILE SET enable_seqscan = off SET enable_memoize = off SET jit = off AS $$
DECLARE
    v_rate    numeric;
    v_sale    integer;
    v_amount  numeric;
    v_earned  numeric;
    v_taken   numeric;
    v_cleared numeric;
BEGIN
    IF p_doc.InOutType = 17 AND trim(coalesce(p_doc.TuiInOutNo, '')) <> '' THEN
        -- the approved sale the return was taken from
        SELECT s.InOutRecnum, s.DJMoneys INTO v_sale, v_amount
          FROM StoreGoodsInOut s
         WHERE s.InOutNo = trim(p_doc.TuiInOutNo) AND s.InOutType + 0 = 16 AND (s.InOutFlags & 21) = 5
         ORDER BY s.InOutRecnum + 0 LIMIT 1;
    END IF;
    IF v_sale IS NOT NULL THEN
        SELECT x.CustomID INTO p_member
          FROM CustomInfo_Xf x
         WHERE x.InOutRecnum = v_sale AND x.XFtype + 0 = 0
         GROUP BY x.CustomID HAVING sum(x.Jifen) > 0
         ORDER BY sum(x.Jifen) DESC, x.CustomID LIMIT 1;
        IF p_member IS NULL THEN
            RETURN;   -- the sale earned nothing: its return takes nothing back
        END IF;
        PERFORM 1 FROM CustomInfo c WHERE c.CustomID = p_member FOR UPDATE;
        IF NOT FOUND THEN
            p_member := NULL;
            RETURN;
        END IF;
        p_points := 0;
        IF p_doc.DJMoneys >= 0 OR v_amount <= 0 THEN
            RETURN;
        END IF;
        SELECT coalesce(sum(x.Jifen), 0) INTO v_earned
          FROM CustomInfo_Xf x
         WHERE x.InOutRecnum = v_sale AND x.XFtype + 0 = 0 AND x.CustomID + 0 = p_member;
        IF v_earned <= 0 THEN
            RETURN;
        END IF;
        -- the member's rows, each looking its document up by the key (as fn_SalePointsCleared)
        SELECT -coalesce(sum(x.Jifen), 0) INTO v_taken
          FROM CustomInfo_Xf x
          CROSS JOIN LATERAL (SELECT 1 FROM StoreGoodsInOut r
                               WHERE r.InOutRecnum = x.InOutRecnum AND r.InOutRecnum <> p_doc.InOutRecnum
                                 AND r.InOutType + 0 = 17
                                 AND coalesce(trim(r.TuiInOutNo), '') = trim(p_doc.TuiInOutNo) LIMIT 1) r
         WHERE x.CustomID = p_member AND x.XFtype + 0 = 0;
        v_cleared := least(dbo.fn_SalePointsCleared(p_member, v_sale), v_earned);
        p_points := -least(round(-p_doc.DJMoneys * (v_earned - v_cleared) / v_amount, 2),
                           greatest(v_earned - v_cleared - v_taken, 0));
        RETURN;
    END IF;
    -- a sale, or a return of no sale: the document's own member at its type's rate
    IF p_doc.CustomID IS NULL THEN
        RETURN;
    END IF;
    SELECT coalesce(t.TypeJifen, 0) INTO v_rate
      FROM CustomInfo c
      LEFT JOIN CustomInfo_Type t ON t.CustomType = c.CustomType AND t.TypeFlag = 0
     WHERE c.CustomID = p_doc.CustomID
       FOR UPDATE OF c;
    IF NOT FOUND THEN
        RETURN;
    END IF;
    p_member := p_doc.CustomID;
    IF p_doc.InOutType = 16 THEN
        p_points := CASE WHEN p_doc.DJMoneys > 0 THEN round(p_doc.DJMoneys * v_rate, 2) ELSE 0 END;
    ELSE
        p_points := CASE WHEN p_doc.DJMoneys < 0 THEN round(p_doc.DJMoneys * v_rate, 2) ELSE 0 END;
    END IF;
END $$;

-- A sale or return starts or stops counting. Starting, the member it books for gets what it
-- books, less what the document booked that member before; stopping, every member it booked
-- for gets that back.
CREATE FUNCTION dbo.tr_SalePoints() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    v_target record;
    v_booked numeric;
    m        record;
BEGIN
    IF TG_OP = 'DELETE' OR (TG_OP = 'UPDATE' AND NOT ((NEW.InOutFlags & 20) = 4 AND NEW.InOutType IN (16, 17))) THEN
        FOR m IN SELECT x.CustomID, sum(x.Jifen) AS booked
                   FROM CustomInfo_Xf x
                  WHERE x.InOutRecnum = OLD.InOutRecnum AND x.XFtype = 0
                  GROUP BY x.CustomID HAVING sum(x.Jifen) <> 0
                  ORDER BY x.CustomID LOOP
            PERFORM dbo.p_MemberPointsRow(m.CustomID, -m.booked, OLD, '撤销购物积分');
        END LOOP;
        RETURN NULL;
    END IF;
    SELECT * INTO v_target FROM dbo.fn_SalePoints(NEW);
    IF v_target.p_member IS NULL THEN
        RETURN NULL;
    END IF;
    SELECT coalesce(sum(x.Jifen), 0) INTO v_booked
      FROM CustomInfo_Xf x
     WHERE x.InOutRecnum = NEW.InOutRecnum AND x.XFtype = 0 AND x.CustomID = v_target.p_member;
    PERFORM dbo.p_MemberPointsRow(v_target.p_member, v_target.p_points - v_booked, NEW,
                                  CASE WHEN NEW.InOutType = 16 THEN '销售积分' ELSE '退货扣回积分' END);
    RETURN NULL;
END $$;

CREATE TRIGGER storegoodsinout_points_insert AFTER INSERT ON StoreGoodsInOut
    FOR EACH ROW WHEN (NEW.InOutType IN (16, 17) AND (NEW.InOutFlags & 20) = 4)
    EXECUTE FUNCTION dbo.tr_SalePoints();
CREATE TRIGGER storegoodsinout_points_update AFTER UPDATE OF InOutFlags, InOutType ON StoreGoodsInOut
    FOR EACH ROW WHEN (((OLD.InOutFlags & 20) = 4 AND OLD.InOutType IN (16, 17))
                       IS DISTINCT FROM ((NEW.InOutFlags & 20) = 4 AND NEW.InOutType IN (16, 17)))
    EXECUTE FUNCTION dbo.tr_SalePoints();
CREATE TRIGGER storegoodsinout_points_delete AFTER DELETE ON StoreGoodsInOut
    FOR EACH ROW WHEN (OLD.InOutType IN (16, 17) AND (OLD.InOutFlags & 20) = 4)
    EXECUTE FUNCTION dbo.tr_SalePoints();
