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
-- - a return (17), whose amount is negative: when it was taken from an approved sale of the
--   same member (TuiInOutNo), the share of the points that sale earned which the returned
--   amount is of the sale's amount, and never more than the sale still has after its other
--   returns, so points follow the rate they were earned at and two returns of one sale
--   cannot take back more than it earned; a return of no such sale takes back its amount ×
--   the member type's points per yuan.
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

-- What an approved sale or return books for its member, as described above; the member's
-- row is locked here. NULL when the document has no member or the member is gone.
CREATE FUNCTION dbo.fn_SalePoints(p_doc StoreGoodsInOut) RETURNS numeric LANGUAGE plpgsql VOLATILE AS $$
DECLARE
    v_rate   numeric;
    v_sale   integer;
    v_amount numeric;
    v_earned numeric;
    v_taken  numeric;
BEGIN
    IF p_doc.CustomID IS NULL THEN
        RETURN NULL;
    END IF;
    SELECT coalesce(t.TypeJifen, 0) INTO v_rate
      FROM CustomInfo c
      LEFT JOIN CustomInfo_Type t ON t.CustomType = c.CustomType AND t.TypeFlag = 0
     WHERE c.CustomID = p_doc.CustomID
       FOR UPDATE OF c;
    IF NOT FOUND THEN
        RETURN NULL;
    END IF;
    IF p_doc.InOutType = 16 THEN
        RETURN CASE WHEN p_doc.DJMoneys > 0 THEN round(p_doc.DJMoneys * v_rate, 2) ELSE 0 END;
    END IF;
    IF p_doc.DJMoneys >= 0 THEN
        RETURN 0;
    END IF;
    -- the approved sale of the same member the return was taken from
    SELECT s.InOutRecnum, s.DJMoneys INTO v_sale, v_amount
      FROM StoreGoodsInOut s
     WHERE s.InOutType = 16 AND (s.InOutFlags & 21) = 5 AND s.InOutNo = trim(p_doc.TuiInOutNo)
       AND s.CustomID = p_doc.CustomID;
    IF NOT FOUND THEN
        RETURN round(p_doc.DJMoneys * v_rate, 2);
    END IF;
    SELECT coalesce(sum(x.Jifen), 0) INTO v_earned
      FROM CustomInfo_Xf x
     WHERE x.InOutRecnum = v_sale AND x.XFtype = 0 AND x.CustomID = p_doc.CustomID;
    IF v_earned <= 0 OR v_amount <= 0 THEN
        RETURN 0;
    END IF;
    SELECT -coalesce(sum(x.Jifen), 0) INTO v_taken
      FROM CustomInfo_Xf x
      JOIN StoreGoodsInOut r ON r.InOutRecnum = x.InOutRecnum
     WHERE x.XFtype = 0 AND x.CustomID = p_doc.CustomID AND x.InOutRecnum <> p_doc.InOutRecnum
       AND r.InOutType = 17 AND trim(r.TuiInOutNo) = trim(p_doc.TuiInOutNo);
    RETURN -least(round(-p_doc.DJMoneys * v_earned / v_amount, 2), greatest(v_earned - v_taken, 0));
END $$;

-- A sale or return starts or stops counting. Starting, its member gets what it books, less
-- what the document booked before; stopping, every member it booked for gets that back.
CREATE FUNCTION dbo.tr_SalePoints() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
    v_target numeric;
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
    v_target := dbo.fn_SalePoints(NEW);
    IF v_target IS NULL THEN
        RETURN NULL;
    END IF;
    SELECT coalesce(sum(x.Jifen), 0) INTO v_booked
      FROM CustomInfo_Xf x
     WHERE x.InOutRecnum = NEW.InOutRecnum AND x.XFtype = 0 AND x.CustomID = NEW.CustomID;
    PERFORM dbo.p_MemberPointsRow(NEW.CustomID, v_target - v_booked, NEW,
                                  CASE WHEN NEW.InOutType = 16 THEN '销售积分' ELSE '退货扣回积分' END);
    RETURN NULL;
END $$;

CREATE TRIGGER storegoodsinout_points_insert AFTER INSERT ON StoreGoodsInOut
    FOR EACH ROW WHEN (NEW.InOutType IN (16, 17) AND (NEW.InOutFlags & 20) = 4 AND NEW.CustomID IS NOT NULL)
    EXECUTE FUNCTION dbo.tr_SalePoints();
CREATE TRIGGER storegoodsinout_points_update AFTER UPDATE OF InOutFlags, InOutType ON StoreGoodsInOut
    FOR EACH ROW WHEN (((OLD.InOutFlags & 20) = 4 AND OLD.InOutType IN (16, 17))
                       IS DISTINCT FROM ((NEW.InOutFlags & 20) = 4 AND NEW.InOutType IN (16, 17)))
    EXECUTE FUNCTION dbo.tr_SalePoints();
CREATE TRIGGER storegoodsinout_points_delete AFTER DELETE ON StoreGoodsInOut
    FOR EACH ROW WHEN (OLD.InOutType IN (16, 17) AND (OLD.InOutFlags & 20) = 4)
    EXECUTE FUNCTION dbo.tr_SalePoints();
