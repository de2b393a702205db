-- The daily overview (每日总揽): the business of one day across purchasing, production, sales,
-- delivery, stock, assets, members, vehicles and money, as one row whose columns are named
-- like the overview's boxes.
--
-- Each figure reads the rows of its table whose date falls into [day, day + 1) through an
-- index on that date, so the overview costs the same after five years as after one; the
-- tables are read by a few grouped statements, one per table.
--
-- Within the operator's scopes (DataGuanxia, as the program builds them at login: the
-- administrator "admin" and an operator without rows of a kind are not limited for that
-- kind): the department scope for every figure that carries a department, the warehouse
-- scope for the stock documents, the customer scope for the sales and the supplier scope for
-- the purchases. A row naming no department (warehouse, partner) is never hidden.
--
-- Sales count as the sales reports count them: the parts of a batch split (bit 32) are left
-- out unless a split of their own superseded them (bits 8 and 16), since the split source
-- keeps the whole sale; a recorded follow-up visit (bit 64) changes nothing. Returns are
-- shown as positive quantities and amounts of their own boxes.
--
-- Counts come back as whole numbers, quantities as the text of the number without trailing
-- zeros (both shown as returned), amounts as numeric. The six spare figures carry the sales
-- cost and gross profit of the day (OntherCaption1/2, "销售成本", "销售毛利") when the caller may see costs
-- (right 104030: p_cost), the other four are left empty.

-- Material movements of a day (the overview's 备料, 领料, 用料, 退料).
CREATE INDEX IF NOT EXISTS madechangestuff_inputdate_idx ON MadeChangeStuff (InputDate);

-- Whether an id lies within a scope: null granted = not limited (every id but 0); a row
-- without the id is never hidden.
CREATE FUNCTION dbo.in_scope(id integer, granted integer[]) RETURNS boolean
    LANGUAGE sql IMMUTABLE PARALLEL SAFE
    RETURN id IS NULL OR CASE WHEN granted IS NULL THEN id <> 0 ELSE id = ANY (granted) END;

CREATE FUNCTION dbo.P_RepSearch_DaySum(p_day date, p_operator varchar, p_cost boolean DEFAULT false)
RETURNS TABLE (
    CaigouSum bigint, CaigouAmount text, CaigouMoneys numeric, TCaigouSum bigint,
    TCaigouAmount text, TCaigouMoneys numeric, CaigouFKMoneys numeric, TJCaigouMoneys numeric,
    MadeSum bigint, MadeAmout text, MadeWT bigint, MadeWTMoney numeric,
    MadeWTFKMoneys numeric, MadeCLBJAmout text, MadeCLLJAmout text, MadeCLYLAmout text,
    MadeCLTLAmout text, MadeInAmount text, MadeBCInAmount text, MadeWGSum bigint,
    SellSum bigint, SellAmount text, SellMoneys numeric, TSellSum bigint,
    TSellAmount text, TSellMoneys numeric, SellFKMoneys numeric, DeliverySum bigint,
    DeliverySum2 bigint, DeliveryWGSum bigint, DeliveryWGSum2 bigint, OntherInSum bigint,
    OntherOutSum bigint, OntherDBSum bigint, OntherSumIn text, OntherSumOut text,
    FixedSum bigint, CZMoneys numeric, DKMoneys numeric, DJQMoney numeric,
    DhNumber bigint, NewhySum bigint, ToushuSum bigint, WeiZhangCs bigint,
    WeiZhangFee numeric, AddNumberCs numeric, AddYouFee numeric, WeiBaoCs bigint,
    WeiBaoFee numeric, ShiguCs bigint, ChesunFee numeric, PeichanFee numeric,
    YearCs bigint, YearFee numeric, BaoxianCs bigint, BaoxianFee numeric,
    SelfCs bigint, SelfFee numeric, OnthSkMoneys numeric, OnthFKMoneys numeric,
    FeeSkMoneys numeric, FeeFKMoneys numeric, FeeCYMoneys numeric, SkMoneys numeric,
    FKMoneys numeric, CYMoneys numeric,
    OntherNote1 text, OntherNote2 text, OntherNote3 text, OntherNote4 text, OntherNote5 text, OntherNote6 text,
    OntherCaption1 text, OntherCaption2 text, OntherCaption3 text, OntherCaption4 text,
    OntherCaption5 text, OntherCaption6 text
)
LANGUAGE plpgsql STABLE AS $$
DECLARE
    d0 timestamp := p_day::timestamp;
    d1 timestamp := p_day::timestamp + interval '1 day';
    admin boolean := p_operator = 'admin';
    departs integer[];
    stores integer[];
    cats integer[];
    customers integer[];
    suppliers integer[];
BEGIN
    IF NOT admin THEN
        SELECT array_agg(g.DepartID) INTO departs FROM DataGuanxia g WHERE lower(g.C_code) = lower(p_operator) AND g.Typeflag = 0;
        SELECT array_agg(g.DepartID) INTO stores FROM DataGuanxia g WHERE lower(g.C_code) = lower(p_operator) AND g.Typeflag = 1;
        SELECT array_agg(g.DepartID) INTO cats FROM DataGuanxia g WHERE lower(g.C_code) = lower(p_operator) AND g.Typeflag = 2;
    END IF;
    IF cats IS NOT NULL THEN
        -- the partners of the granted categories and every category below them
        SELECT coalesce(array_agg(c.ClientID) FILTER (WHERE c.LeixingFlag = 1), '{}'),
               coalesce(array_agg(c.ClientID) FILTER (WHERE c.LeixingFlag = 0), '{}')
          INTO customers, suppliers
          FROM ClientInfo c
         WHERE c.TypeID IN (SELECT t.TypeID FROM TYClient t, unnest(cats) k WHERE t.Paths LIKE '%,' || k || ',%');
    END IF;

    RETURN QUERY
    WITH
    docs AS (
        SELECT a.InOutRecnum, a.InOutType, a.InOutFlags, a.DJMoneys,
               a.InOutType IN (16, 17) AND ((a.InOutFlags & 32) = 0 OR (a.InOutFlags & 24) = 24) AS sale
          FROM StoreGoodsInOut a
         WHERE a.InOutDate >= d0 AND a.InOutDate < d1
           AND dbo.in_scope(a.DepartID, departs) AND dbo.in_scope(a.StoreID, stores)
           AND (a.InOutType NOT IN (16, 17) OR dbo.in_scope(a.ClientID, customers))
           AND (a.InOutType NOT IN (11, 12, 13) OR dbo.in_scope(a.ClientID, suppliers))
    ),
    lines AS (
        SELECT b.InOutRecnum, sum(b.Amount) AS amount,
               sum(b.Amount) FILTER (WHERE b.GoodsState = '成品') AS finished,
               sum(b.Amount) FILTER (WHERE b.GoodsState = '半成品') AS semi,
               sum(b.Amount * coalesce(b.CBPrice, 0)) AS cost
          FROM StoreGoodsInOutDetail b
         WHERE b.InOutRecnum IN (SELECT InOutRecnum FROM docs)
         GROUP BY b.InOutRecnum
    ),
    stock AS (
        SELECT count(*) FILTER (WHERE h.InOutType = 11) AS caigou,
               sum(l.amount) FILTER (WHERE h.InOutType = 11) AS caigouAmount,
               sum(h.DJMoneys) FILTER (WHERE h.InOutType = 11) AS caigouMoneys,
               count(*) FILTER (WHERE h.InOutType = 12) AS tcaigou,
               -sum(l.amount) FILTER (WHERE h.InOutType = 12) AS tcaigouAmount,
               -sum(h.DJMoneys) FILTER (WHERE h.InOutType = 12) AS tcaigouMoneys,
               sum(h.DJMoneys) FILTER (WHERE h.InOutType = 13) AS tiaojia,
               sum(l.finished) FILTER (WHERE h.InOutType = 20) AS madeIn,
               sum(l.semi) FILTER (WHERE h.InOutType = 20) AS madeSemi,
               count(*) FILTER (WHERE h.sale AND h.InOutType = 16) AS sell,
               sum(l.amount) FILTER (WHERE h.sale AND h.InOutType = 16) AS sellAmount,
               sum(h.DJMoneys) FILTER (WHERE h.sale AND h.InOutType = 16) AS sellMoneys,
               count(*) FILTER (WHERE h.sale AND h.InOutType = 17) AS tsell,
               -sum(l.amount) FILTER (WHERE h.sale AND h.InOutType = 17) AS tsellAmount,
               -sum(h.DJMoneys) FILTER (WHERE h.sale AND h.InOutType = 17) AS tsellMoneys,
               sum(l.cost) FILTER (WHERE h.sale) AS sellCost,
               sum(h.DJMoneys) FILTER (WHERE h.sale) AS sellNet,
               count(*) FILTER (WHERE h.InOutType = 0) AS otherIn,
               count(*) FILTER (WHERE h.InOutType = 1) AS otherOut,
               count(*) FILTER (WHERE h.InOutType = 2 AND (h.InOutFlags & 1) = 1) AS transfers,
               sum(l.amount) FILTER (WHERE (h.InOutFlags & 1) = 0 AND ((h.InOutFlags & 32) = 0 OR (h.InOutFlags & 24) = 24)) AS sumIn,
               sum(l.amount) FILTER (WHERE (h.InOutFlags & 1) = 1 AND ((h.InOutFlags & 32) = 0 OR (h.InOutFlags & 24) = 24)) AS sumOut
          FROM docs h LEFT JOIN lines l ON l.InOutRecnum = h.InOutRecnum
    ),
    made AS (
        SELECT count(*) FILTER (WHERE m.InOutType = 0 AND m.InOutDate >= d0 AND m.InOutDate < d1) AS made,
               sum(m.MadeNumber) FILTER (WHERE m.InOutType = 0 AND m.InOutDate >= d0 AND m.InOutDate < d1) AS madeAmount,
               count(*) FILTER (WHERE m.InOutType = 1 AND m.InOutDate >= d0 AND m.InOutDate < d1) AS wt,
               sum(m.DJMoneys) FILTER (WHERE m.InOutType = 1 AND m.InOutDate >= d0 AND m.InOutDate < d1) AS wtMoney,
               count(*) FILTER (WHERE m.SuccEndDate >= d0 AND m.SuccEndDate < d1) AS finished
          FROM MadeInfoMaster m
         WHERE ((m.InOutDate >= d0 AND m.InOutDate < d1) OR (m.SuccEndDate >= d0 AND m.SuccEndDate < d1))
           AND dbo.in_scope(m.DepartID, departs)
    ),
    materials AS (
        SELECT sum(s.Amount) FILTER (WHERE s.ChangeFlag = 0) AS prepared,
               sum(s.Amount) FILTER (WHERE s.ChangeFlag = 1) AS issued,
               sum(s.Amount) FILTER (WHERE s.ChangeFlag = 2) AS used,
               sum(s.Amount) FILTER (WHERE s.ChangeFlag = 3) AS returned
          FROM MadeChangeStuff s LEFT JOIN MadeInfoMaster m ON m.ScRecNum = s.ScRecNum
         WHERE s.InputDate >= d0 AND s.InputDate < d1 AND dbo.in_scope(m.DepartID, departs)
    ),
    trips AS (
        SELECT count(*) FILTER (WHERE t.DelClassID = 0 AND t.DelDate >= d0 AND t.DelDate < d1) AS delivery,
               count(*) FILTER (WHERE t.DelClassID = 1 AND t.DelDate >= d0 AND t.DelDate < d1) AS pickup,
               count(*) FILTER (WHERE t.DelClassID = 0 AND (t.DelFlag & 1) = 1 AND t.ResultDate >= d0 AND t.ResultDate < d1) AS delivered,
               count(*) FILTER (WHERE t.DelClassID = 1 AND (t.DelFlag & 1) = 1 AND t.ResultDate >= d0 AND t.ResultDate < d1) AS pickedUp
          FROM CarDelivery t
         WHERE (t.DelDate >= d0 AND t.DelDate < d1) OR (t.ResultDate >= d0 AND t.ResultDate < d1)
    ),
    money AS (
        SELECT sum(CASE WHEN f.SyInout = 0 THEN f.SumMoneys ELSE -f.SumMoneys END) FILTER (WHERE f.SyType = 12) AS salesReceived,
               sum(CASE WHEN f.SyInout = 1 THEN f.SumMoneys ELSE -f.SumMoneys END) FILTER (WHERE f.SyType = 11) AS purchasePaid,
               sum(CASE WHEN f.SyInout = 1 THEN f.SumMoneys ELSE -f.SumMoneys END) FILTER (WHERE f.SyType = 13) AS outsourcingPaid,
               sum(CASE WHEN f.SyInout = 0 THEN f.SumMoneys ELSE -f.SumMoneys END) FILTER (WHERE f.SyType = 1) AS recharge,
               sum(f.HYMoney) AS storedValue,
               sum(f.DJQMoney) AS vouchers,
               sum(f.SumMoneys) FILTER (WHERE f.SyInout = 0 AND f.SyType <> 200) AS received,
               sum(f.SumMoneys) FILTER (WHERE f.SyInout = 1 AND f.SyType <> 200) AS paid
          FROM FinSyInfo f
         WHERE f.SyDate >= d0 AND f.SyDate < d1 AND dbo.in_scope(f.DepartID, departs)
    ),
    other AS (
        SELECT sum(q.SKMoneys) FILTER (WHERE q.InOutType = 0) AS income,
               sum(q.SKMoneys) FILTER (WHERE q.InOutType = 1) AS expense,
               sum(q.SKMoneys) FILTER (WHERE q.InOutType = 2) AS applied,
               sum(q.SKMoneys) FILTER (WHERE q.InOutType = 3) AS reimbursed
          FROM qtsk q
         WHERE q.InOutDate >= d0 AND q.InOutDate < d1 AND dbo.in_scope(q.DepartID, departs)
    ),
    cars AS (
        SELECT count(*) FILTER (WHERE r.DanjuType = 0 AND r.BeginDate >= d0 AND r.BeginDate < d1) AS selfCs,
               sum(r.DanMoney) FILTER (WHERE r.DanjuType = 0 AND r.BeginDate >= d0 AND r.BeginDate < d1) AS selfFee,
               count(*) FILTER (WHERE r.DanjuType = 1 AND r.DanDate >= d0 AND r.DanDate < d1) AS yearCs,
               sum(r.DanMoney) FILTER (WHERE r.DanjuType = 1 AND r.DanDate >= d0 AND r.DanDate < d1) AS yearFee,
               count(*) FILTER (WHERE r.DanjuType = 2 AND r.DanDate >= d0 AND r.DanDate < d1) AS baoxianCs,
               sum(r.DanMoney) FILTER (WHERE r.DanjuType = 2 AND r.DanDate >= d0 AND r.DanDate < d1) AS baoxianFee,
               count(*) FILTER (WHERE r.DanjuType = 3 AND r.BeginDate >= d0 AND r.BeginDate < d1) AS weibaoCs,
               sum(r.DanMoney) FILTER (WHERE r.DanjuType = 3 AND r.BeginDate >= d0 AND r.BeginDate < d1) AS weibaoFee,
               sum(r.DanNumber) FILTER (WHERE r.DanjuType = 4 AND r.BeginDate >= d0 AND r.BeginDate < d1) AS fuel,
               sum(r.DanMoney) FILTER (WHERE r.DanjuType = 4 AND r.BeginDate >= d0 AND r.BeginDate < d1) AS fuelFee,
               count(*) FILTER (WHERE r.DanjuType = 5 AND r.BeginDate >= d0 AND r.BeginDate < d1) AS weizhangCs,
               sum(r.DanPrice) FILTER (WHERE r.DanjuType = 5 AND r.BeginDate >= d0 AND r.BeginDate < d1) AS weizhangFee,
               count(*) FILTER (WHERE r.DanjuType = 6 AND r.BeginDate >= d0 AND r.BeginDate < d1) AS shiguCs,
               sum(r.DanPrice) FILTER (WHERE r.DanjuType = 6 AND r.BeginDate >= d0 AND r.BeginDate < d1) AS chesun,
               sum(r.DanPrice2) FILTER (WHERE r.DanjuType = 6 AND r.BeginDate >= d0 AND r.BeginDate < d1) AS peichang
          FROM CarFuzhuInfo r
         WHERE ((r.BeginDate >= d0 AND r.BeginDate < d1) OR (r.DanDate >= d0 AND r.DanDate < d1))
           AND dbo.in_scope(r.DepartID, departs)
    ),
    members AS (
        SELECT (SELECT count(*) FROM CustomInfo c
                 WHERE c.InPutDate >= d0 AND c.InPutDate < d1 AND dbo.in_scope(c.DepartID, departs)) AS newMembers,
               (SELECT coalesce(sum(x.DhNumber), 0) FROM CustomInfo_Xf x
                 WHERE x.XFtype = 2 AND x.XFDate >= d0 AND x.XFDate < d1 AND dbo.in_scope(x.DepartID, departs)) AS redeemed,
               (SELECT count(*) FROM Tscl s
                 WHERE s.TsDate >= d0 AND s.TsDate < d1 AND dbo.in_scope(s.DepartID, departs)) AS complaints,
               (SELECT count(*) FROM FixedListInfo a
                 WHERE a.InputDate >= d0 AND a.InputDate < d1 AND dbo.in_scope(a.DepartID, departs)) AS assets
    )
    SELECT stock.caigou, trim_scale(coalesce(stock.caigouAmount, 0))::text, coalesce(stock.caigouMoneys, 0), stock.tcaigou,
           trim_scale(coalesce(stock.tcaigouAmount, 0))::text, coalesce(stock.tcaigouMoneys, 0), coalesce(money.purchasePaid, 0),
           coalesce(stock.tiaojia, 0),
           made.made, trim_scale(coalesce(made.madeAmount, 0))::text, made.wt, coalesce(made.wtMoney, 0),
           coalesce(money.outsourcingPaid, 0), trim_scale(coalesce(materials.prepared, 0))::text,
           trim_scale(coalesce(materials.issued, 0))::text, trim_scale(coalesce(materials.used, 0))::text,
           trim_scale(coalesce(materials.returned, 0))::text, trim_scale(coalesce(stock.madeIn, 0))::text,
           trim_scale(coalesce(stock.madeSemi, 0))::text, made.finished,
           stock.sell, trim_scale(coalesce(stock.sellAmount, 0))::text, coalesce(stock.sellMoneys, 0), stock.tsell,
           trim_scale(coalesce(stock.tsellAmount, 0))::text, coalesce(stock.tsellMoneys, 0), coalesce(money.salesReceived, 0),
           trips.delivery,
           trips.pickup, trips.delivered, trips.pickedUp, stock.otherIn,
           stock.otherOut, stock.transfers, trim_scale(coalesce(stock.sumIn, 0))::text, trim_scale(coalesce(stock.sumOut, 0))::text,
           members.assets, coalesce(money.recharge, 0), coalesce(money.storedValue, 0), coalesce(money.vouchers, 0),
           members.redeemed, members.newMembers, members.complaints, cars.weizhangCs,
           coalesce(cars.weizhangFee, 0), coalesce(cars.fuel, 0), coalesce(cars.fuelFee, 0), cars.weibaoCs,
           coalesce(cars.weibaoFee, 0), cars.shiguCs, coalesce(cars.chesun, 0), coalesce(cars.peichang, 0),
           cars.yearCs, coalesce(cars.yearFee, 0), cars.baoxianCs, coalesce(cars.baoxianFee, 0),
           cars.selfCs, coalesce(cars.selfFee, 0), coalesce(other.income, 0), coalesce(other.expense, 0),
           coalesce(other.applied, 0), coalesce(other.reimbursed, 0),
           coalesce(other.applied, 0) - coalesce(other.reimbursed, 0), coalesce(money.received, 0),
           coalesce(money.paid, 0), coalesce(money.received, 0) - coalesce(money.paid, 0),
           CASE WHEN p_cost THEN to_char(round(coalesce(stock.sellCost, 0), 2), 'FM999999999999990.00') ELSE '' END,
           CASE WHEN p_cost THEN to_char(round(coalesce(stock.sellNet, 0) - coalesce(stock.sellCost, 0), 2), 'FM999999999999990.00')
                ELSE '' END,
           ''::text, ''::text, ''::text, ''::text,
           CASE WHEN p_cost THEN '销售成本' ELSE '' END,
           CASE WHEN p_cost THEN '销售毛利' ELSE '' END,
           ''::text, ''::text, ''::text, ''::text
      FROM stock, made, materials, trips, money, other, cars, members;
END;
$$;
