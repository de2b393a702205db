-- The summary procedures of the decision reports read the rows of the range asked, never the
-- history before it, so that a report of last year costs the same after five years as after
-- one (schema/127_report_ranges.sql holds what they need):
-- - a stock document's lines are summed document by document through the index on their
--   record number, beside the document read through its date index, instead of being joined
--   as a whole table, which reads every line of every year;
-- - a look-up of another table (the department of a trip's document, of a material
--   movement's order; a trip's porters; the drivers of a sale) goes by that row's key;
-- - the partner ledger's balance before a range is the partner's running total less what
--   was posted from the range's start on;
-- - each call plans its statement for its own range (plan_cache_mode): after a few calls in
--   one session a generic plan, made without the dates, reads the whole history (回访统计 of
--   one year 0.6 s → 8 s from the sixth call on).
-- Everything else, the figures included, is as in 123_report_summaries.sql, with these
-- changes of figures, so that reports showing the same columns agree:
-- - 营业总表 counts the parts of a batch split as the sales reports and 每日总揽 do: in its
--   总入库数 and 总出库数 (OntherSumIn, OntherSumOut) a split part counts only when a split of
--   its own superseded it, so a batch of 60 split into 30 + 30 counts 60; price adjustments
--   (types 5 and 13) move no goods and count in neither report;
-- - returns are shown as positive quantities and amounts of their own columns (采退数量,
--   采退金额, 销退数量 / 退货数量, 销退金额 / 退货金额), in 营业总表 as in 每日总揽; 利润总表
--   takes them off the sales and purchases as before.
-- - 充值提现 counts recharges and withdrawals only, read from the members' journal in every
--   report that shows it (营业总表, 每日总揽, 部门统计, 客户统计): stored value that paid a sale
--   is 余额抵扣 alone (a sale of 1000 paid from stored value is not also −1000 recharged), and a
--   recharge counts whether or not its money was taken through a receipt.

-- ---------------------------------------------------------------------------- 部门统计
CREATE OR REPLACE FUNCTION dbo.P_RepSearch_DepartIDSum(p_kind integer, p_from date, p_to date, p_depart integer,
                                                       p_measure integer, p_operator varchar)
    RETURNS TABLE (mc integer, DepartName varchar, SumDan integer, HySumDan integer, SCAmount numeric,
                   CGAmount numeric, CGMoneys numeric, CGSYMoneys numeric, CGQkMoneys numeric, SumAmount numeric,
                   DJMoneys numeric, SYMoneys numeric, QkMoneys numeric, NewhySum integer, HuiyuanSum integer,
                   DhNumber numeric, CZMoneys numeric, DKMoneys numeric, DJQMoney numeric, SkMoneys numeric,
                   FKMoneys numeric, CYMoneys numeric)
    LANGUAGE plpgsql STABLE SET jit = off SET plan_cache_mode = force_custom_plan AS $$
#variable_conflict use_column
DECLARE
    -- every source keeps to the operator's scopes by the rule of its list (122_report_scope.sql)
    opscope dbo.RepScope := dbo.fn_RepScope(p_operator);
BEGIN
    RETURN QUERY
    WITH ev(k, m, v) AS (
        -- sales (1 document, 2 with a member, 8 quantity, 9 amount, 10 received) and purchases
        -- (1, 4 quantity, 5 amount, 6 paid), each document's lines summed by its key
        SELECT s.k, x.m, x.v FROM (
            SELECT a.DepartID AS k,
                   count(*) AS n,
                   count(*) FILTER (WHERE a.InOutType IN (16, 17) AND a.CustomID IS NOT NULL) AS hy,
                   sum(a.DJMoneys) FILTER (WHERE a.InOutType IN (16, 17)) AS sdj,
                   sum(a.SYmoneys) FILTER (WHERE a.InOutType IN (16, 17)) AS ssy,
                   sum(a.DJMoneys) FILTER (WHERE a.InOutType IN (11, 12, 13)) AS cdj,
                   sum(a.SYmoneys) FILTER (WHERE a.InOutType IN (11, 12, 13)) AS csy,
                   sum(l.q) FILTER (WHERE a.InOutType IN (16, 17)) AS sa,
                   sum(l.q) FILTER (WHERE a.InOutType IN (11, 12)) AS ca
              FROM StoreGoodsInOut a
              CROSS JOIN LATERAL (SELECT sum(b.Amount) AS q FROM StoreGoodsInOutDetail b WHERE b.InOutRecnum = a.InOutRecnum) l
             WHERE ((a.InOutType IN (16, 17) AND (a.InOutFlags & 32 = 0 OR a.InOutFlags & 24 = 24))
                    OR a.InOutType IN (11, 12, 13))
               AND dbo.fn_RepDocInRange(p_kind, p_from, p_to, a.InOutDate, a.PrintDate, a.CheckDate, a.EndHuifangDate)
               AND dbo.fn_RepStockSeen(opscope, a.InOutType, a.DepartID, a.StoreID, a.ClientID, a.ZDMan)
             GROUP BY 1) s
        CROSS JOIN LATERAL (VALUES (1, s.n), (2, s.hy), (4, s.ca), (5, s.cdj), (6, s.csy), (7, s.cdj - s.csy),
                                   (8, s.sa), (9, s.sdj), (10, s.ssy), (11, s.sdj - s.ssy)) x(m, v)
        UNION ALL
        -- production orders: 1 a business, 3 their quantity
        SELECT s.k, x.m, x.v FROM (
            SELECT a.DepartID AS k, count(*) AS n, sum(a.MadeNumber) AS q
              FROM MadeInfoMaster a
             WHERE dbo.fn_RepDocInRange(p_kind, p_from, p_to, a.InOutDate, a.PrintDate, a.CheckDate, a.SuccEndDate)
               AND dbo.fn_RepSeen(opscope, a.DepartID, a.StoreID, a.ClientID, opscope.clients) AND dbo.fn_RepOwn(opscope, a.InputMan)
             GROUP BY 1) s
        CROSS JOIN LATERAL (VALUES (1, s.n), (3, s.q)) x(m, v)
        UNION ALL
        -- members: 12 new (through the date index), 13 all
        SELECT c.DepartID, 12, count(*)
          FROM CustomInfo c
         WHERE c.InPutDate >= p_from AND c.InPutDate < p_to AND dbo.fn_RepSeen(opscope, c.DepartID, NULL, NULL, NULL)
         GROUP BY c.DepartID
        UNION ALL
        SELECT c.DepartID, 13, count(*) FROM CustomInfo c WHERE dbo.fn_RepSeen(opscope, c.DepartID, NULL, NULL, NULL)
         GROUP BY c.DepartID
        UNION ALL
        -- member journal: 14 redeemed, 15 recharged or withdrawn (recharges and withdrawals only:
        -- stored value used on a receipt counts once, as 16; a balance changed in the member
        -- editor is neither)
        SELECT s.k, x.m, x.v FROM (
            SELECT j.DepartID AS k, sum(j.DhNumber) FILTER (WHERE j.XFtype = 2) AS dh,
                   sum(j.CzMoneys) FILTER (WHERE j.XFtype = 1 AND j.XFSource = 0) AS cz
              FROM CustomInfo_Xf j
             WHERE j.XFDate >= p_from AND j.XFDate < p_to AND dbo.fn_RepSeen(opscope, j.DepartID, NULL, NULL, NULL)
             GROUP BY 1) s
        CROSS JOIN LATERAL (VALUES (14, s.dh), (15, s.cz)) x(m, v)
        UNION ALL
        -- money: 16 paid from stored value, 17 vouchers, 18 received, 19 paid, 20 difference
        SELECT s.k, x.m, x.v FROM (
            SELECT f.DepartID AS k,
                   sum(f.HYMoney) FILTER (WHERE f.SyInout = 0) AS dk,
                   sum(f.DJQMoney) FILTER (WHERE f.SyInout = 0) AS djq,
                   sum(f.SumMoneys) FILTER (WHERE f.SyInout = 0) AS sk,
                   sum(f.SumMoneys) FILTER (WHERE f.SyInout = 1) AS fk
              FROM FinSyInfo f
             WHERE f.SyType <> 200 AND f.SyDate >= p_from AND f.SyDate < p_to
               AND dbo.fn_RepSeen(opscope, f.DepartID, NULL, f.ClientID, opscope.partners) AND dbo.fn_RepOwn(opscope, f.InputMan, f.SyMan)
             GROUP BY 1) s
        CROSS JOIN LATERAL (VALUES (16, s.dk), (17, s.djq), (18, s.sk), (19, s.fk),
                                   (20, coalesce(s.sk, 0) - coalesce(s.fk, 0))) x(m, v)
    ),
    t AS (
        SELECT ev.k,
               coalesce(sum(v) FILTER (WHERE m = 1), 0)::integer AS c1, coalesce(sum(v) FILTER (WHERE m = 2), 0)::integer AS c2,
               sum(v) FILTER (WHERE m = 3) AS c3, sum(v) FILTER (WHERE m = 4) AS c4, sum(v) FILTER (WHERE m = 5) AS c5,
               sum(v) FILTER (WHERE m = 6) AS c6, sum(v) FILTER (WHERE m = 7) AS c7, sum(v) FILTER (WHERE m = 8) AS c8,
               sum(v) FILTER (WHERE m = 9) AS c9, sum(v) FILTER (WHERE m = 10) AS c10, sum(v) FILTER (WHERE m = 11) AS c11,
               coalesce(sum(v) FILTER (WHERE m = 12), 0)::integer AS c12,
               coalesce(sum(v) FILTER (WHERE m = 13), 0)::integer AS c13,
               sum(v) FILTER (WHERE m = 14) AS c14, sum(v) FILTER (WHERE m = 15) AS c15, sum(v) FILTER (WHERE m = 16) AS c16,
               sum(v) FILTER (WHERE m = 17) AS c17, sum(v) FILTER (WHERE m = 18) AS c18, sum(v) FILTER (WHERE m = 19) AS c19,
               sum(v) FILTER (WHERE m = 20) AS c20
          FROM ev
         WHERE dbo.fn_RepDepartChosen(ev.k, p_depart)
         GROUP BY ev.k
        HAVING sum(abs(v)) FILTER (WHERE m <> 13) <> 0
    )
    SELECT NULL::integer, d.DepartName, t.c1, t.c2, t.c3, t.c4, t.c5, t.c6, t.c7, t.c8, t.c9, t.c10, t.c11, t.c12, t.c13,
           t.c14, t.c15, t.c16, t.c17, t.c18, t.c19, t.c20
      FROM t LEFT JOIN Department d ON d.DepartID = t.k
     ORDER BY (ARRAY[t.c1, t.c2, t.c3, t.c4, t.c5, t.c6, t.c7, t.c8, t.c9, t.c10, t.c11, t.c12, t.c13, t.c14, t.c15,
                     t.c16, t.c17, t.c18, t.c19, t.c20]::numeric[])[least(greatest(p_measure, 0), 19) + 1] DESC NULLS LAST,
              d.DepartName;
END
$$;

-- ---------------------------------------------------------------------------- 往来单位统计
CREATE OR REPLACE FUNCTION dbo.P_RepSearch_ClientIDSum(p_kind integer, p_from date, p_to date, p_client integer,
                                                       p_measure integer, p_operator varchar)
    RETURNS TABLE (mc integer, ClientName varchar, SumDan integer, HySumDan integer, SCAmount numeric, WTSumDan integer,
                   SCMoneys numeric, SCSYMoneys numeric, SCQkMoneys numeric, CGAmount numeric, CGMoneys numeric,
                   CGSYMoneys numeric, CGQkMoneys numeric, SumAmount numeric, DJMoneys numeric, SYMoneys numeric,
                   QkMoneys numeric, InitMoney2 numeric, YwMoney2 numeric, SkMoney2 numeric, YueMoney2 numeric,
                   InitMoney numeric, YwMoney numeric, SkMoney numeric, YueMoney numeric)
    LANGUAGE plpgsql STABLE SET jit = off SET plan_cache_mode = force_custom_plan AS $$
#variable_conflict use_column
DECLARE
    -- every source keeps to the operator's scopes by the rule of its list (122_report_scope.sql);
    -- a partner's row, to the partners of his categories
    opscope dbo.RepScope := dbo.fn_RepScope(p_operator);
BEGIN
    RETURN QUERY
    WITH ev(k, m, v) AS (
        SELECT s.k, x.m, x.v FROM (
            SELECT a.ClientID AS k, count(*) AS n,
                   count(*) FILTER (WHERE a.InOutType IN (16, 17) AND a.CustomID IS NOT NULL) AS hy,
                   sum(a.DJMoneys) FILTER (WHERE a.InOutType IN (16, 17)) AS sdj,
                   sum(a.SYmoneys) FILTER (WHERE a.InOutType IN (16, 17)) AS ssy,
                   sum(a.DJMoneys) FILTER (WHERE a.InOutType IN (11, 12, 13)) AS cdj,
                   sum(a.SYmoneys) FILTER (WHERE a.InOutType IN (11, 12, 13)) AS csy,
                   sum(l.q) FILTER (WHERE a.InOutType IN (16, 17)) AS sa,
                   sum(l.q) FILTER (WHERE a.InOutType IN (11, 12)) AS ca
              FROM StoreGoodsInOut a
              CROSS JOIN LATERAL (SELECT sum(b.Amount) AS q FROM StoreGoodsInOutDetail b WHERE b.InOutRecnum = a.InOutRecnum) l
             WHERE ((a.InOutType IN (16, 17) AND (a.InOutFlags & 32 = 0 OR a.InOutFlags & 24 = 24))
                    OR a.InOutType IN (11, 12, 13))
               AND dbo.fn_RepDocInRange(p_kind, p_from, p_to, a.InOutDate, a.PrintDate, a.CheckDate, a.EndHuifangDate)
               AND dbo.fn_RepStockSeen(opscope, a.InOutType, a.DepartID, a.StoreID, a.ClientID, a.ZDMan)
             GROUP BY 1) s
        CROSS JOIN LATERAL (VALUES (1, s.n), (2, s.hy), (10, s.ca), (11, s.cdj), (12, s.csy), (13, s.cdj - s.csy),
                                   (14, s.sa), (15, s.sdj), (16, s.ssy), (17, s.sdj - s.ssy)) x(m, v)
        UNION ALL
        -- production (3 quantity) and outsourcing (4 orders, 5 amount, 6 paid, 7 open)
        SELECT s.k, x.m, x.v FROM (
            SELECT a.ClientID AS k, count(*) AS n, sum(a.MadeNumber) FILTER (WHERE a.InOutType = 0) AS q,
                   count(*) FILTER (WHERE a.InOutType = 1) AS wt, sum(a.DJMoneys) FILTER (WHERE a.InOutType = 1) AS wm,
                   sum(a.SYmoneys) FILTER (WHERE a.InOutType = 1) AS wsy
              FROM MadeInfoMaster a
             WHERE dbo.fn_RepDocInRange(p_kind, p_from, p_to, a.InOutDate, a.PrintDate, a.CheckDate, a.SuccEndDate)
               AND dbo.fn_RepSeen(opscope, a.DepartID, a.StoreID, a.ClientID, opscope.clients) AND dbo.fn_RepOwn(opscope, a.InputMan)
             GROUP BY 1) s
        CROSS JOIN LATERAL (VALUES (1, s.n), (3, s.q), (4, s.wt), (5, s.wm), (6, s.wsy), (7, s.wm - s.wsy)) x(m, v)
        UNION ALL
        -- the ledger: 21 before the range (the running total less what was posted from the
        -- range's start on), 22 goods, 23 money of the range
        SELECT s.k, x.m, x.v FROM (
            SELECT coalesce(t.ClientID, y.ClientID) AS k,
                   coalesce(t.YwMoney, 0) - coalesce(t.SkMoney, 0) - coalesce(y.since, 0) AS init,
                   y.yw, y.sk
              FROM PartnerLedgerTotal t
              FULL JOIN (SELECT y.ClientID,
                                sum(coalesce(y.YwMoney, 0) - coalesce(y.SkMoney, 0)) AS since,
                                sum(y.YwMoney) FILTER (WHERE y.YwDate < p_to) AS yw,
                                sum(y.SkMoney) FILTER (WHERE y.YwDate < p_to) AS sk
                           FROM ClientYewu y WHERE y.YwDate >= p_from GROUP BY 1) y ON y.ClientID = t.ClientID) s
        CROSS JOIN LATERAL (VALUES (21, s.init), (22, s.yw), (23, s.sk)) x(m, v)
    ),
    t AS (
        SELECT ev.k,
               coalesce(sum(v) FILTER (WHERE m = 1), 0)::integer AS sumdan, coalesce(sum(v) FILTER (WHERE m = 2), 0)::integer AS hy,
               sum(v) FILTER (WHERE m = 3) AS sca, coalesce(sum(v) FILTER (WHERE m = 4), 0)::integer AS wt,
               sum(v) FILTER (WHERE m = 5) AS scm, sum(v) FILTER (WHERE m = 6) AS scsy, sum(v) FILTER (WHERE m = 7) AS scqk,
               sum(v) FILTER (WHERE m = 10) AS cga, sum(v) FILTER (WHERE m = 11) AS cgm, sum(v) FILTER (WHERE m = 12) AS cgsy,
               sum(v) FILTER (WHERE m = 13) AS cgqk, sum(v) FILTER (WHERE m = 14) AS sa, sum(v) FILTER (WHERE m = 15) AS dj,
               sum(v) FILTER (WHERE m = 16) AS sy, sum(v) FILTER (WHERE m = 17) AS qk,
               coalesce(sum(v) FILTER (WHERE m = 21), 0) AS init, coalesce(sum(v) FILTER (WHERE m = 22), 0) AS yw,
               coalesce(sum(v) FILTER (WHERE m = 23), 0) AS sk
          FROM ev
         WHERE ev.k IS NOT NULL AND (p_client < 0 OR ev.k = p_client) AND dbo.in_scope(ev.k, opscope.partners)
         GROUP BY ev.k
        HAVING sum(abs(v)) <> 0
    ),
    r AS (
        SELECT t.*, c.ClientName AS cname, coalesce(c.LeixingFlag, -1) = 0 AS payable,
               t.init + t.yw - t.sk AS yue
          FROM t JOIN ClientInfo c ON c.ClientID = t.k
    ),
    o AS (
        SELECT r.*,
               CASE WHEN r.payable THEN r.init END AS i2, CASE WHEN r.payable THEN r.yw END AS y2,
               CASE WHEN r.payable THEN r.sk END AS s2, CASE WHEN r.payable THEN r.yue END AS u2,
               CASE WHEN NOT r.payable THEN r.init END AS i1, CASE WHEN NOT r.payable THEN r.yw END AS y1,
               CASE WHEN NOT r.payable THEN r.sk END AS s1, CASE WHEN NOT r.payable THEN r.yue END AS u1
          FROM r
    )
    SELECT NULL::integer, o.cname, o.sumdan, o.hy, o.sca, o.wt, o.scm, o.scsy, o.scqk, o.cga, o.cgm, o.cgsy, o.cgqk, o.sa,
           o.dj, o.sy, o.qk, o.i2, o.y2, o.s2, o.u2, o.i1, o.y1, o.s1, o.u1
      FROM o
     ORDER BY (ARRAY[o.sumdan, o.hy, o.sca, o.wt, o.scm, o.scsy, o.scqk, o.cga, o.cgm, o.cgsy, o.cgqk, o.sa, o.dj, o.sy,
                     o.qk, o.i2, o.y2, o.s2, o.u2, o.i1, o.y1, o.s1, o.u1]::numeric[])[least(greatest(p_measure, 0), 22) + 1]
              DESC NULLS LAST, o.cname;
END
$$;

-- ---------------------------------------------------------------------------- 客户统计
-- Reads its range as in 123_report_summaries.sql; planned for each call's own range as the others.
ALTER FUNCTION dbo.P_RepSearch_CustomSum(integer, date, date, integer, integer, integer, varchar, varchar, varchar,
                                         integer, integer, varchar)
    SET plan_cache_mode = force_custom_plan;

-- ---------------------------------------------------------------------------- 人员统计
CREATE OR REPLACE FUNCTION dbo.P_RepSearch_Penson(p_from date, p_to date, p_depart integer, p_person varchar)
    RETURNS TABLE (DepartName varchar, C_code varchar, C_name varchar, PensonSx varchar, ZDNumber integer,
                   JSNumber integer, DYNumber integer, SHNumber integer, ZZNumber integer, ZZNumber_XS11 integer,
                   ZZNumber_CG11 integer, SafeNumber12 integer, MassNumber12 integer, SongLaNumber13 integer,
                   BanyunNumber13 integer, ResultNumber13 integer, HFNumber11 integer, DZNumber4 integer,
                   SQNumber5 integer, BXNumber5 integer, SumNumber integer)
    LANGUAGE plpgsql STABLE SET jit = off SET plan_cache_mode = force_custom_plan AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    WITH ev(p, m) AS (
        -- stock documents: 1 maker, 3 printer, 4 approver, 6 salesman, 7 buyer, 15 follow-up
        SELECT x.p, x.m FROM StoreGoodsInOut a
        CROSS JOIN LATERAL (VALUES (a.ZDMan, 1), (a.PrintMan, 3), (a.CheckMan, 4),
                                   (CASE WHEN a.InOutType IN (16, 17) THEN a.SellMan END, 6),
                                   (CASE WHEN a.InOutType IN (16, 17) THEN nullif(a.SellMan2, a.SellMan) END, 6),
                                   (CASE WHEN a.InOutType IN (11, 12, 13) THEN a.SellMan END, 7),
                                   (a.EndHuifangMan, 15)) x(p, m)
         WHERE a.InOutDate >= p_from AND a.InOutDate < p_to AND x.p IS NOT NULL
        UNION ALL
        -- production: 1 maker, 3, 4, 5 in charge, 8 safety, 9 quality
        SELECT x.p, x.m FROM MadeInfoMaster a
        CROSS JOIN LATERAL (VALUES (a.InputMan, 1), (a.PrintMan, 3), (a.CheckMan, 4), (a.SellMan, 5), (a.SafeMan, 8),
                                   (a.MassMan, 9)) x(p, m)
         WHERE a.InOutDate >= p_from AND a.InOutDate < p_to AND x.p IS NOT NULL
        UNION ALL
        -- delivery: 10 driver, 12 result, 11 porter
        SELECT x.p, x.m FROM CarDelivery d
        CROSS JOIN LATERAL (VALUES (d.SongLaMan, 10), (d.ResultMan, 12), (d.InputMan, 1)) x(p, m)
         WHERE d.DelDate >= p_from AND d.DelDate < p_to AND x.p IS NOT NULL
        UNION ALL
        -- (the porters of each trip of the range, by the trip's key: OFFSET 0 keeps the look-up
        -- per trip instead of a join of every porter row ever written)
        SELECT t.TruckMan, 11 FROM CarDelivery d
        CROSS JOIN LATERAL (SELECT t.TruckMan FROM CarDelivery_Detail t
                             WHERE t.DelID = d.DelID AND t.TruckMan IS NOT NULL OFFSET 0) t
         WHERE d.DelDate >= p_from AND d.DelDate < p_to
        UNION ALL
        -- vehicle and equipment records, recharges: 1, 2 handler, 3, 4
        SELECT x.p, x.m FROM CarFuzhuInfo r
        CROSS JOIN LATERAL (VALUES (r.InputMan, 1), (r.JsMan, 2), (r.PrintMan, 3), (r.CheckMan, 4)) x(p, m)
         WHERE r.InPutDate >= p_from AND r.InPutDate < p_to AND x.p IS NOT NULL
        UNION ALL
        SELECT x.p, x.m FROM Fixed_FuzhuInfo r
        CROSS JOIN LATERAL (VALUES (r.InputMan, 1), (r.JsMan, 2), (r.PrintMan, 3), (r.CheckMan, 4)) x(p, m)
         WHERE r.InPutDate >= p_from AND r.InPutDate < p_to AND x.p IS NOT NULL
        UNION ALL
        SELECT x.p, x.m FROM CustomInfo_Xf j
        CROSS JOIN LATERAL (VALUES (j.InputMan, 1), (j.JsrMan, 2), (j.PrintMan, 3)) x(p, m)
         WHERE j.XFDate >= p_from AND j.XFDate < p_to AND x.p IS NOT NULL
        UNION ALL
        -- accounts: 1, 2 who took or paid, 3, 16 reconciled; other money: 1, 3, 4, 17 applied, 18 claimed
        SELECT x.p, x.m FROM FinSyInfo f
        CROSS JOIN LATERAL (VALUES (f.InputMan, 1), (f.SyMan, 2), (f.PrintMan, 3), (f.DuizhangMan, 16)) x(p, m)
         WHERE f.SyDate >= p_from AND f.SyDate < p_to AND x.p IS NOT NULL
        UNION ALL
        SELECT x.p, x.m FROM qtsk q
        CROSS JOIN LATERAL (VALUES (q.ZDMan, 1), (q.PrintMan, 3), (q.CheckMan, 4),
                                   (CASE WHEN q.InOutType = 2 THEN q.SellMan END, 17),
                                   (CASE WHEN q.InOutType = 3 THEN q.SellMan END, 18),
                                   (CASE WHEN q.InOutType IN (0, 1) THEN q.SellMan END, 2)) x(p, m)
         WHERE q.InOutDate >= p_from AND q.InOutDate < p_to AND x.p IS NOT NULL
    ),
    c AS (SELECT ev.p, ev.m, count(*)::integer AS n FROM ev GROUP BY 1, 2)
    SELECT d.DepartName, s.C_code, s.C_name,
           dbo.fn_RepStaffRoles(s.UserClass),
           coalesce(max(c.n) FILTER (WHERE c.m = 1), 0), coalesce(max(c.n) FILTER (WHERE c.m = 2), 0),
           coalesce(max(c.n) FILTER (WHERE c.m = 3), 0), coalesce(max(c.n) FILTER (WHERE c.m = 4), 0),
           coalesce(max(c.n) FILTER (WHERE c.m = 5), 0), coalesce(max(c.n) FILTER (WHERE c.m = 6), 0),
           coalesce(max(c.n) FILTER (WHERE c.m = 7), 0), coalesce(max(c.n) FILTER (WHERE c.m = 8), 0),
           coalesce(max(c.n) FILTER (WHERE c.m = 9), 0), coalesce(max(c.n) FILTER (WHERE c.m = 10), 0),
           coalesce(max(c.n) FILTER (WHERE c.m = 11), 0), coalesce(max(c.n) FILTER (WHERE c.m = 12), 0),
           coalesce(max(c.n) FILTER (WHERE c.m = 15), 0), coalesce(max(c.n) FILTER (WHERE c.m = 16), 0),
           coalesce(max(c.n) FILTER (WHERE c.m = 17), 0), coalesce(max(c.n) FILTER (WHERE c.m = 18), 0),
           coalesce(sum(c.n), 0)::integer
      FROM DepartPeson s
      LEFT JOIN Department d ON d.DepartID = s.DepartID
      LEFT JOIN c ON c.p = s.C_code
     WHERE (p_depart < 0 OR s.DepartID = p_depart) AND (p_person IS NULL OR s.C_code = p_person)
     GROUP BY d.DepartName, s.C_code, s.C_name, s.UserClass
     ORDER BY d.DepartName, s.C_code;
END
$$;

-- ---------------------------------------------------------------------------- 回访统计
CREATE OR REPLACE FUNCTION dbo.P_RepSell_Huifang(p_from date, p_to date, p_depart integer, p_person varchar,
                                                 p_mode integer)
    RETURNS TABLE (DepartName varchar, C_code varchar, C_name varchar, PensonSx varchar, DanjuNumber numeric,
                   HuifangNumber numeric, NoHuifangNumber numeric, HuifangLv numeric, FCMYNumber numeric,
                   MYNumber numeric, YBNumber numeric, NMYNumber numeric, FCNMYNumber numeric, ManyiLv numeric,
                   NoManyiLv numeric)
    LANGUAGE plpgsql STABLE SET jit = off SET plan_cache_mode = force_custom_plan AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    WITH docs AS (
        SELECT a.InOutRecnum, a.SellMan, nullif(a.SellMan2, a.SellMan) AS SellMan2,
               (a.InOutFlags & 64 = 64 OR a.EndHuifangDate IS NOT NULL) AS visited,
               a.YewuHuifangResult, a.HuifangEnd
          FROM StoreGoodsInOut a
         WHERE a.InOutType = 16 AND (a.InOutFlags & 32 = 0 OR a.InOutFlags & 24 = 24)
           AND a.InOutDate >= p_from AND a.InOutDate < p_to
    ),
    ev(p, w, visited, grade) AS (
        SELECT x.p, x.w, d.visited, d.YewuHuifangResult FROM docs d
        CROSS JOIN LATERAL (VALUES (d.SellMan, CASE WHEN coalesce(d.SellMan2, '') <> '' THEN 0.5 ELSE 1 END),
                                   (d.SellMan2, 0.5)) x(p, w)
         WHERE p_mode <> 1 AND coalesce(x.p, '') <> ''
        UNION ALL
        SELECT t.SongLaMan, 1, d.visited, d.HuifangEnd
          FROM docs d
         CROSS JOIN LATERAL (SELECT DISTINCT c.SongLaMan FROM CarDelivery c
                              WHERE c.InOutRecnum = d.InOutRecnum AND c.DelClassID = 0 AND c.SongLaMan IS NOT NULL) t
         WHERE p_mode <> 2
    ),
    c AS (
        SELECT ev.p, sum(w) AS dj, coalesce(sum(w) FILTER (WHERE visited), 0) AS hf,
               coalesce(sum(w) FILTER (WHERE visited AND grade = '非常满意'), 0) AS fcmy,
               coalesce(sum(w) FILTER (WHERE visited AND grade = '满意'), 0) AS my,
               coalesce(sum(w) FILTER (WHERE visited AND grade = '一般'), 0) AS yb,
               coalesce(sum(w) FILTER (WHERE visited AND grade = '不满意'), 0) AS nmy,
               coalesce(sum(w) FILTER (WHERE visited AND grade = '非常不满意'), 0) AS fcnmy
          FROM ev GROUP BY 1
    )
    SELECT d.DepartName, s.C_code, s.C_name, dbo.fn_RepStaffRoles(s.UserClass), c.dj, c.hf, c.dj - c.hf,
           CASE WHEN c.dj <> 0 THEN round(c.hf * 100.0 / c.dj, 2) END,
           c.fcmy, c.my, c.yb, c.nmy, c.fcnmy,
           CASE WHEN c.hf <> 0 THEN round((c.fcmy + c.my) * 100.0 / c.hf, 2) END,
           CASE WHEN c.hf <> 0 THEN round((c.nmy + c.fcnmy) * 100.0 / c.hf, 2) END
      FROM c JOIN DepartPeson s ON s.C_code = c.p
      LEFT JOIN Department d ON d.DepartID = s.DepartID
     WHERE (p_depart < 0 OR s.DepartID = p_depart) AND (p_person IS NULL OR s.C_code = p_person)
     ORDER BY d.DepartName, s.C_code;
END
$$;

-- ---------------------------------------------------------------------------- 营业 and 利润
CREATE OR REPLACE FUNCTION dbo.fn_RepBusiness(p_grain integer, p_from date, p_to date, p_depart integer,
                                              p_operator varchar)
    RETURNS TABLE (k text, m integer, v numeric)
    LANGUAGE plpgsql STABLE SET jit = off SET plan_cache_mode = force_custom_plan AS $$
#variable_conflict use_column
DECLARE
    lo timestamp := p_from;
    hi timestamp := p_to + 1;
    -- every source keeps to the operator's scopes by the rule of its list (122_report_scope.sql)
    opscope dbo.RepScope := dbo.fn_RepScope(p_operator);
BEGIN
    RETURN QUERY
    WITH src(d, dep, m, v) AS (
        -- stock documents by document date, each with the sums of its lines (quantities,
        -- intakes, all in and out, the sales profit) read by its key. A part of a batch split
        -- counts only when a split of its own superseded it (the split source keeps the whole
        -- batch); returns count as positive quantities and amounts of their own columns
        SELECT s.d, s.dep, x.m, x.v FROM (
            SELECT a.InOutDate::date AS d, a.DepartID AS dep,
                   count(*) FILTER (WHERE a.InOutType = 11) AS c11, sum(a.DJMoneys) FILTER (WHERE a.InOutType = 11) AS m11,
                   count(*) FILTER (WHERE a.InOutType = 12) AS c12, sum(a.DJMoneys) FILTER (WHERE a.InOutType = 12) AS m12,
                   sum(a.DJMoneys) FILTER (WHERE a.InOutType = 13) AS m13,
                   count(*) FILTER (WHERE a.InOutType = 16 AND (a.InOutFlags & 32 = 0 OR a.InOutFlags & 24 = 24)) AS c16,
                   sum(a.DJMoneys) FILTER (WHERE a.InOutType = 16 AND (a.InOutFlags & 32 = 0 OR a.InOutFlags & 24 = 24)) AS m16,
                   count(*) FILTER (WHERE a.InOutType = 17 AND (a.InOutFlags & 32 = 0 OR a.InOutFlags & 24 = 24)) AS c17,
                   sum(a.DJMoneys) FILTER (WHERE a.InOutType = 17 AND (a.InOutFlags & 32 = 0 OR a.InOutFlags & 24 = 24)) AS m17,
                   count(*) FILTER (WHERE a.InOutType = 0) AS c0, count(*) FILTER (WHERE a.InOutType = 1) AS c1,
                   count(*) FILTER (WHERE a.InOutType = 2 AND a.InOutFlags & 1 = 1) AS c2,
                   sum(l.q) FILTER (WHERE a.InOutType = 11) AS q11, sum(l.q) FILTER (WHERE a.InOutType = 12) AS q12,
                   sum(l.q) FILTER (WHERE a.InOutType = 16 AND (a.InOutFlags & 32 = 0 OR a.InOutFlags & 24 = 24)) AS q16,
                   sum(l.q) FILTER (WHERE a.InOutType = 17 AND (a.InOutFlags & 32 = 0 OR a.InOutFlags & 24 = 24)) AS q17,
                   sum(l.finished) FILTER (WHERE a.InOutType = 20) AS q20,
                   sum(l.semi) FILTER (WHERE a.InOutType = 20) AS q20b,
                   sum(l.q) FILTER (WHERE a.InOutFlags & 1 = 0 AND a.InOutType NOT IN (5, 13)
                                      AND (a.InOutFlags & 32 = 0 OR a.InOutFlags & 24 = 24)) AS qin,
                   sum(l.q) FILTER (WHERE a.InOutFlags & 1 = 1 AND a.InOutType NOT IN (5, 13)
                                      AND (a.InOutFlags & 32 = 0 OR a.InOutFlags & 24 = 24)) AS qout,
                   sum(l.ml) FILTER (WHERE a.InOutType IN (16, 17) AND (a.InOutFlags & 32 = 0 OR a.InOutFlags & 24 = 24)) AS ml
              FROM StoreGoodsInOut a
              CROSS JOIN LATERAL (SELECT sum(b.Amount) AS q,
                                         sum(b.Amount) FILTER (WHERE b.GoodsState = '成品') AS finished,
                                         sum(b.Amount) FILTER (WHERE b.GoodsState = '半成品') AS semi,
                                         sum(b.Amount * (b.SalePrice - coalesce(b.CBPrice, 0))) AS ml
                                    FROM StoreGoodsInOutDetail b WHERE b.InOutRecnum = a.InOutRecnum) l
             WHERE a.InOutDate >= lo AND a.InOutDate < hi
               AND dbo.fn_RepStockSeen(opscope, a.InOutType, a.DepartID, a.StoreID, a.ClientID, a.ZDMan)
             GROUP BY 1, 2) s
        CROSS JOIN LATERAL (VALUES (1, s.c11), (2, s.q11), (3, s.m11), (4, s.c12), (5, -s.q12), (6, -s.m12), (8, s.m13),
                                   (18, s.q20), (19, s.q20b), (21, s.c16), (22, s.q16), (23, s.m16), (24, s.c17),
                                   (25, -s.q17), (26, -s.m17), (32, s.c0), (33, s.c1), (34, s.c2), (35, s.qin),
                                   (36, s.qout), (71, s.ml)) x(m, v)
        UNION ALL
        -- production and outsourcing orders by order date; completions; costing
        SELECT s.d, s.dep, x.m, x.v FROM (
            SELECT a.InOutDate::date AS d, a.DepartID AS dep,
                   count(*) FILTER (WHERE a.InOutType = 0) AS c0, sum(a.MadeNumber) FILTER (WHERE a.InOutType = 0) AS q0,
                   count(*) FILTER (WHERE a.InOutType = 1) AS c1, sum(a.DJMoneys) FILTER (WHERE a.InOutType = 1) AS m1
              FROM MadeInfoMaster a
             WHERE a.InOutDate >= lo AND a.InOutDate < hi
               AND dbo.fn_RepSeen(opscope, a.DepartID, a.StoreID, a.ClientID, opscope.clients) AND dbo.fn_RepOwn(opscope, a.InputMan)
             GROUP BY 1, 2) s
        CROSS JOIN LATERAL (VALUES (9, s.c0), (10, s.q0), (11, s.c1), (12, s.m1)) x(m, v)
        UNION ALL
        SELECT a.SuccEndDate::date, a.DepartID, 20, count(*) FROM MadeInfoMaster a
         WHERE a.SuccEndDate >= lo AND a.SuccEndDate < hi
           AND dbo.fn_RepSeen(opscope, a.DepartID, a.StoreID, a.ClientID, opscope.clients) AND dbo.fn_RepOwn(opscope, a.InputMan)
         GROUP BY 1, 2
        UNION ALL
        SELECT a.CBHSDate::date, a.DepartID, 70, sum(a.CBMoneys) FROM MadeInfoMaster a
         WHERE a.CBHSDate >= lo AND a.CBHSDate < hi
           AND dbo.fn_RepSeen(opscope, a.DepartID, a.StoreID, a.ClientID, opscope.clients) AND dbo.fn_RepOwn(opscope, a.InputMan)
         GROUP BY 1, 2
        UNION ALL
        -- material movements of the orders, each under its order's scope (the order read by its
        -- key; one no longer there names nothing)
        SELECT s.d, s.dep, 14 + s.flag, s.q FROM (
            SELECT x.InputDate::date AS d, a.DepartID AS dep, x.ChangeFlag AS flag, sum(x.Amount) AS q
              FROM MadeChangeStuff x
              LEFT JOIN LATERAL (SELECT a.DepartID, a.StoreID, a.ClientID, a.InputMan, true AS found FROM MadeInfoMaster a
                                  WHERE a.ScRecNum = x.ScRecNum LIMIT 1) a ON true
             WHERE x.InputDate >= lo AND x.InputDate < hi
               AND dbo.fn_RepSeen(opscope, a.DepartID, a.StoreID, a.ClientID, opscope.clients)
               AND (a.found IS NULL OR dbo.fn_RepOwn(opscope, a.InputMan))
             GROUP BY 1, 2, 3) s
        UNION ALL
        -- delivery trips (under the scope of the document carried, read by its key) and their
        -- completion
        SELECT s.d, s.dep, x.m, x.v FROM (
            SELECT d.DelDate::date AS d, g.DepartID AS dep,
                   count(*) FILTER (WHERE d.DelClassID = 0) AS c0, count(*) FILTER (WHERE d.DelClassID = 1) AS c1
              FROM CarDelivery d
              LEFT JOIN LATERAL (SELECT g.DepartID, g.StoreID, g.ClientID FROM StoreGoodsInOut g
                                  WHERE g.InOutRecnum = d.InOutRecnum LIMIT 1) g ON true
             WHERE d.DelDate >= lo AND d.DelDate < hi AND dbo.fn_RepSeen(opscope, g.DepartID, g.StoreID, g.ClientID, opscope.clients)
             GROUP BY 1, 2) s
        CROSS JOIN LATERAL (VALUES (28, s.c0), (29, s.c1)) x(m, v)
        UNION ALL
        SELECT s.d, s.dep, x.m, x.v FROM (
            SELECT d.ResultDate::date AS d, g.DepartID AS dep,
                   count(*) FILTER (WHERE d.DelClassID = 0) AS c0, count(*) FILTER (WHERE d.DelClassID = 1) AS c1
              FROM CarDelivery d
              LEFT JOIN LATERAL (SELECT g.DepartID, g.StoreID, g.ClientID FROM StoreGoodsInOut g
                                  WHERE g.InOutRecnum = d.InOutRecnum LIMIT 1) g ON true
             WHERE d.DelFlag & 1 = 1 AND d.ResultDate >= lo AND d.ResultDate < hi
               AND dbo.fn_RepSeen(opscope, g.DepartID, g.StoreID, g.ClientID, opscope.clients)
             GROUP BY 1, 2) s
        CROSS JOIN LATERAL (VALUES (30, s.c0), (31, s.c1)) x(m, v)
        UNION ALL
        -- new assets, members, complaints
        SELECT f.InputDate::date, f.DepartID, 37, count(*) FROM FixedListInfo f
         WHERE f.InputDate >= lo AND f.InputDate < hi
           AND dbo.fn_RepSeen(opscope, f.DepartID, NULL, NULL, NULL) AND dbo.fn_RepOwn(opscope, f.InputMan)
         GROUP BY 1, 2
        UNION ALL
        SELECT c.InPutDate::date, c.DepartID, 42, count(*) FROM CustomInfo c
         WHERE c.InPutDate >= lo AND c.InPutDate < hi AND dbo.fn_RepSeen(opscope, c.DepartID, NULL, NULL, NULL) GROUP BY 1, 2
        UNION ALL
        SELECT t.TsDate::date, t.DepartID, 43, count(*) FROM Tscl t
         WHERE t.TsDate >= lo AND t.TsDate < hi AND dbo.fn_RepSeen(opscope, t.DepartID, NULL, NULL, NULL) GROUP BY 1, 2
        UNION ALL
        -- the members' journal: 38 recharged or withdrawn, 41 redeemed (recharges and withdrawals
        -- only: stored value used on a receipt counts once, as 39; a balance changed in the member
        -- editor is neither)
        SELECT s.d, s.dep, x.m, x.v FROM (
            SELECT j.XFDate::date AS d, j.DepartID AS dep, sum(j.CzMoneys) FILTER (WHERE j.XFtype = 1 AND j.XFSource = 0) AS cz,
                   sum(j.DhNumber) FILTER (WHERE j.XFtype = 2) AS dh
              FROM CustomInfo_Xf j
             WHERE j.XFDate >= lo AND j.XFDate < hi AND dbo.fn_RepSeen(opscope, j.DepartID, NULL, NULL, NULL) GROUP BY 1, 2) s
        CROSS JOIN LATERAL (VALUES (38, s.cz), (41, s.dh)) x(m, v)
        UNION ALL
        -- vehicle records: kinds 1 and 2 by their record date, the others by their begin date
        SELECT s.d, s.dep, x.m, x.v FROM (
            SELECT (CASE WHEN r.DanjuType IN (1, 2) THEN r.DanDate ELSE r.BeginDate END)::date AS d, r.DepartID AS dep,
                   count(*) FILTER (WHERE r.DanjuType = 5) AS c5, sum(r.DanPrice) FILTER (WHERE r.DanjuType = 5) AS f5,
                   sum(r.DanNumber) FILTER (WHERE r.DanjuType = 4) AS n4, sum(r.DanMoney) FILTER (WHERE r.DanjuType = 4) AS f4,
                   count(*) FILTER (WHERE r.DanjuType = 3) AS c3, sum(r.DanMoney) FILTER (WHERE r.DanjuType = 3) AS f3,
                   count(*) FILTER (WHERE r.DanjuType = 6) AS c6, sum(r.DanPrice) FILTER (WHERE r.DanjuType = 6) AS f6,
                   sum(r.DanPrice2) FILTER (WHERE r.DanjuType = 6) AS p6,
                   count(*) FILTER (WHERE r.DanjuType = 1) AS c1, sum(r.DanMoney) FILTER (WHERE r.DanjuType = 1) AS f1,
                   count(*) FILTER (WHERE r.DanjuType = 2) AS c2, sum(r.DanMoney) FILTER (WHERE r.DanjuType = 2) AS f2,
                   count(*) FILTER (WHERE r.DanjuType = 0) AS c0, sum(r.DanMoney) FILTER (WHERE r.DanjuType = 0) AS f0
              FROM CarFuzhuInfo r
             WHERE ((r.DanjuType IN (1, 2) AND r.DanDate >= lo AND r.DanDate < hi)
                    OR (r.DanjuType IN (0, 3, 4, 5, 6) AND r.BeginDate >= lo AND r.BeginDate < hi))
               AND dbo.fn_RepSeen(opscope, r.DepartID, NULL, NULL, NULL) AND dbo.fn_RepOwn(opscope, r.InputMan)
             GROUP BY 1, 2) s
        CROSS JOIN LATERAL (VALUES (44, s.c5), (45, s.f5), (46, s.n4), (47, s.f4), (48, s.c3), (49, s.f3), (50, s.c6),
                                   (51, s.f6), (52, s.p6), (53, s.c1), (54, s.f1), (55, s.c2), (56, s.f2), (57, s.c0),
                                   (58, s.f0),
                                   (72, coalesce(s.f5, 0) + coalesce(s.f4, 0) + coalesce(s.f3, 0) + coalesce(s.f6, 0)
                                        + coalesce(s.f1, 0) + coalesce(s.f2, 0) + coalesce(s.f0, 0))) x(m, v)
        UNION ALL
        -- other income and expense, expense applications and reimbursements
        SELECT s.d, s.dep, x.m, x.v FROM (
            SELECT q.InOutDate::date AS d, q.DepartID AS dep,
                   sum(q.SKMoneys) FILTER (WHERE q.InOutType = 0) AS o0, sum(q.SKMoneys) FILTER (WHERE q.InOutType = 1) AS o1,
                   sum(q.SKMoneys) FILTER (WHERE q.InOutType = 2) AS o2, sum(q.SKMoneys) FILTER (WHERE q.InOutType = 3) AS o3
              FROM qtsk q
             WHERE q.InOutDate >= lo AND q.InOutDate < hi AND dbo.fn_RepSeen(opscope, q.DepartID, NULL, NULL, NULL) GROUP BY 1, 2) s
        CROSS JOIN LATERAL (VALUES (59, s.o0), (60, s.o1), (61, coalesce(s.o0, 0) - coalesce(s.o1, 0)), (62, s.o2),
                                   (63, s.o3), (64, coalesce(s.o2, 0) - coalesce(s.o3, 0))) x(m, v)
        UNION ALL
        -- money documents (transfers between accounts left out)
        SELECT s.d, s.dep, x.m, x.v FROM (
            SELECT f.SyDate::date AS d, f.DepartID AS dep,
                   sum(f.SumMoneys) FILTER (WHERE f.SyInout = 1 AND f.SyType = 11) AS fk11,
                   sum(f.SumMoneys) FILTER (WHERE f.SyInout = 1 AND f.SyType = 13) AS fk13,
                   sum(f.SumMoneys) FILTER (WHERE f.SyInout = 0 AND f.SyType = 12) AS sk12,
                   sum(f.HYMoney) FILTER (WHERE f.SyInout = 0) AS dk, sum(f.DJQMoney) FILTER (WHERE f.SyInout = 0) AS djq,
                   sum(f.SumMoneys) FILTER (WHERE f.SyInout = 0) AS sk, sum(f.SumMoneys) FILTER (WHERE f.SyInout = 1) AS fk
              FROM FinSyInfo f
             WHERE f.SyType <> 200 AND f.SyDate >= lo AND f.SyDate < hi
               AND dbo.fn_RepSeen(opscope, f.DepartID, NULL, f.ClientID, opscope.partners) AND dbo.fn_RepOwn(opscope, f.InputMan, f.SyMan)
             GROUP BY 1, 2) s
        CROSS JOIN LATERAL (VALUES (7, s.fk11), (13, s.fk13), (27, s.sk12), (39, s.dk), (40, s.djq), (65, s.sk), (66, s.fk),
                                   (67, coalesce(s.sk, 0) - coalesce(s.fk, 0))) x(m, v)
    )
    SELECT CASE p_grain WHEN 0 THEN to_char(src.d, 'YYYY-MM-DD') WHEN 1 THEN to_char(src.d, 'YYYY-MM')
                        WHEN 2 THEN to_char(src.d, 'YYYY') ELSE coalesce(src.dep::text, '') END,
           src.m, sum(src.v)
      FROM src
     WHERE src.v IS NOT NULL AND dbo.fn_RepDepartChosen(src.dep, p_depart)
     GROUP BY 1, 2;
END
$$;

CREATE OR REPLACE FUNCTION dbo.fn_RepLirun(p_grain integer, p_from date, p_to date, p_depart integer, p_operator varchar)
    RETURNS SETOF dbo.RepLirunRow
    LANGUAGE plpgsql STABLE SET jit = off SET plan_cache_mode = force_custom_plan AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    WITH b AS (SELECT * FROM dbo.fn_RepBusiness(p_grain, p_from, p_to, p_depart, p_operator)),
    keys AS (
        SELECT kk.k, kk.caption FROM dbo.fn_RepBusinessKeys(p_grain, p_from, p_to) kk
        UNION
        SELECT DISTINCT b.k, CASE WHEN p_grain = 3 THEN coalesce(d.DepartName, '') ELSE b.k END::varchar
          FROM b LEFT JOIN Department d ON p_grain = 3 AND d.DepartID::text = b.k
    ),
    t AS (
        SELECT keys.k, keys.caption,
               coalesce(sum(b.v) FILTER (WHERE b.m IN (21, 24)), 0) AS sellsum,
               -- returns come as positive figures of their own: taken off here
               coalesce(sum(b.v) FILTER (WHERE b.m = 22), 0) - coalesce(sum(b.v) FILTER (WHERE b.m = 25), 0) AS sellamount,
               coalesce(sum(b.v) FILTER (WHERE b.m = 23), 0) - coalesce(sum(b.v) FILTER (WHERE b.m = 26), 0) AS summoneys,
               coalesce(sum(b.v) FILTER (WHERE b.m IN (1, 4)), 0) AS cgsum,
               coalesce(sum(b.v) FILTER (WHERE b.m = 2), 0) - coalesce(sum(b.v) FILTER (WHERE b.m = 5), 0) AS cgamount,
               coalesce(sum(b.v) FILTER (WHERE b.m IN (3, 8)), 0) - coalesce(sum(b.v) FILTER (WHERE b.m = 6), 0) AS cgmoneys,
               coalesce(sum(b.v) FILTER (WHERE b.m = 9), 0) AS madesum,
               coalesce(sum(b.v) FILTER (WHERE b.m = 10), 0) AS madeamount,
               coalesce(sum(b.v) FILTER (WHERE b.m = 11), 0) AS madewt,
               coalesce(sum(b.v) FILTER (WHERE b.m = 12), 0) AS madewtmoney,
               coalesce(sum(b.v) FILTER (WHERE b.m = 70), 0) AS madecb,
               coalesce(sum(b.v) FILTER (WHERE b.m = 71), 0) AS maoli,
               coalesce(sum(b.v) FILTER (WHERE b.m = 65), 0) AS sk, coalesce(sum(b.v) FILTER (WHERE b.m = 66), 0) AS fk,
               coalesce(sum(b.v) FILTER (WHERE b.m = 39), 0) AS dk, coalesce(sum(b.v) FILTER (WHERE b.m = 40), 0) AS djq,
               coalesce(sum(b.v) FILTER (WHERE b.m = 59), 0) AS osk, coalesce(sum(b.v) FILTER (WHERE b.m = 60), 0) AS ofk,
               coalesce(sum(b.v) FILTER (WHERE b.m = 62), 0) AS fsk, coalesce(sum(b.v) FILTER (WHERE b.m = 63), 0) AS ffk,
               coalesce(sum(b.v) FILTER (WHERE b.m = 72), 0) AS carfee, coalesce(sum(b.v) FILTER (WHERE b.m = 58), 0) AS selffee
          FROM keys LEFT JOIN b ON b.k = keys.k
         GROUP BY keys.k, keys.caption
    )
    SELECT t.caption, t.sellsum, t.sellamount, t.summoneys, t.cgsum, t.cgamount, t.cgmoneys, t.madesum, t.madeamount,
           t.madewt, t.madewtmoney, t.madecb, t.cgmoneys + t.madewtmoney + t.madecb, t.maoli,
           CASE WHEN t.summoneys <> 0 THEN round(t.maoli * 100.0 / t.summoneys, 2) END,
           t.sk, t.fk, t.sk - t.fk, t.dk, t.djq, t.sk - t.fk - t.dk - t.djq, t.osk, t.ofk, t.osk - t.ofk, t.fsk, t.ffk,
           t.fsk - t.ffk, t.carfee, t.selffee
      FROM t ORDER BY CASE WHEN p_grain = 3 THEN t.caption::text ELSE t.k END;
END
$$;

-- ---------------------------------------------------------------------------- 每日总揽
-- As in 121_daily_overview.sql; 总入库数 and 总出库数 leave the price adjustments out, as
-- 营业总表 does, and every source keeps to the operator's scopes by the rule 营业总表 and the other
-- summaries keep (122_report_scope.sql), so that both show a limited operator the same day.
CREATE OR REPLACE FUNCTION dbo.P_RepSearch_DaySum(p_day date, p_operator varchar, p_cost boolean DEFAULT false)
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
LANGUAGE plpgsql STABLE SET plan_cache_mode = force_custom_plan AS $$
DECLARE
    d0 timestamp := p_day::timestamp;
    d1 timestamp := p_day::timestamp + interval '1 day';
    opscope dbo.RepScope := dbo.fn_RepScope(p_operator);
BEGIN
    RETURN QUERY
    WITH
    docs AS (
        SELECT a.InOutRecnum, a.InOutType, a.InOutFlags, a.DJMoneys,
               a.InOutType IN (16, 17) AND ((a.InOutFlags & 32) = 0 OR (a.InOutFlags & 24) = 24) AS sale
          FROM StoreGoodsInOut a
         WHERE a.InOutDate >= d0 AND a.InOutDate < d1
           AND dbo.fn_RepStockSeen(opscope, a.InOutType, a.DepartID, a.StoreID, a.ClientID, a.ZDMan)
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
               sum(l.amount) FILTER (WHERE (h.InOutFlags & 1) = 0 AND h.InOutType NOT IN (5, 13)
                                       AND ((h.InOutFlags & 32) = 0 OR (h.InOutFlags & 24) = 24)) AS sumIn,
               sum(l.amount) FILTER (WHERE (h.InOutFlags & 1) = 1 AND h.InOutType NOT IN (5, 13)
                                       AND ((h.InOutFlags & 32) = 0 OR (h.InOutFlags & 24) = 24)) AS sumOut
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
           AND dbo.fn_RepSeen(opscope, m.DepartID, m.StoreID, m.ClientID, opscope.clients) AND dbo.fn_RepOwn(opscope, m.InputMan)
    ),
    materials AS (
        SELECT sum(s.Amount) FILTER (WHERE s.ChangeFlag = 0) AS prepared,
               sum(s.Amount) FILTER (WHERE s.ChangeFlag = 1) AS issued,
               sum(s.Amount) FILTER (WHERE s.ChangeFlag = 2) AS used,
               sum(s.Amount) FILTER (WHERE s.ChangeFlag = 3) AS returned
          FROM MadeChangeStuff s LEFT JOIN MadeInfoMaster m ON m.ScRecNum = s.ScRecNum
         WHERE s.InputDate >= d0 AND s.InputDate < d1
           AND dbo.fn_RepSeen(opscope, m.DepartID, m.StoreID, m.ClientID, opscope.clients)
           AND (m.ScRecNum IS NULL OR dbo.fn_RepOwn(opscope, m.InputMan))
    ),
    trips AS (
        SELECT count(*) FILTER (WHERE t.DelClassID = 0 AND t.DelDate >= d0 AND t.DelDate < d1) AS delivery,
               count(*) FILTER (WHERE t.DelClassID = 1 AND t.DelDate >= d0 AND t.DelDate < d1) AS pickup,
               count(*) FILTER (WHERE t.DelClassID = 0 AND (t.DelFlag & 1) = 1 AND t.ResultDate >= d0 AND t.ResultDate < d1) AS delivered,
               count(*) FILTER (WHERE t.DelClassID = 1 AND (t.DelFlag & 1) = 1 AND t.ResultDate >= d0 AND t.ResultDate < d1) AS pickedUp
          FROM CarDelivery t
          LEFT JOIN LATERAL (SELECT g.DepartID, g.StoreID, g.ClientID FROM StoreGoodsInOut g
                              WHERE g.InOutRecnum = t.InOutRecnum LIMIT 1) g ON true
         WHERE ((t.DelDate >= d0 AND t.DelDate < d1) OR (t.ResultDate >= d0 AND t.ResultDate < d1))
           AND dbo.fn_RepSeen(opscope, g.DepartID, g.StoreID, g.ClientID, opscope.clients)
    ),
    money AS (
        SELECT sum(CASE WHEN f.SyInout = 0 THEN f.SumMoneys ELSE -f.SumMoneys END) FILTER (WHERE f.SyType = 12) AS salesReceived,
               sum(CASE WHEN f.SyInout = 1 THEN f.SumMoneys ELSE -f.SumMoneys END) FILTER (WHERE f.SyType = 11) AS purchasePaid,
               sum(CASE WHEN f.SyInout = 1 THEN f.SumMoneys ELSE -f.SumMoneys END) FILTER (WHERE f.SyType = 13) AS outsourcingPaid,
               sum(f.HYMoney) AS storedValue,
               sum(f.DJQMoney) AS vouchers,
               sum(f.SumMoneys) FILTER (WHERE f.SyInout = 0 AND f.SyType <> 200) AS received,
               sum(f.SumMoneys) FILTER (WHERE f.SyInout = 1 AND f.SyType <> 200) AS paid
          FROM FinSyInfo f
         WHERE f.SyDate >= d0 AND f.SyDate < d1
           AND dbo.fn_RepSeen(opscope, f.DepartID, NULL, f.ClientID, opscope.partners) AND dbo.fn_RepOwn(opscope, f.InputMan, f.SyMan)
    ),
    other AS (
        SELECT sum(q.SKMoneys) FILTER (WHERE q.InOutType = 0) AS income,
               sum(q.SKMoneys) FILTER (WHERE q.InOutType = 1) AS expense,
               sum(q.SKMoneys) FILTER (WHERE q.InOutType = 2) AS applied,
               sum(q.SKMoneys) FILTER (WHERE q.InOutType = 3) AS reimbursed
          FROM qtsk q
         WHERE q.InOutDate >= d0 AND q.InOutDate < d1 AND dbo.fn_RepSeen(opscope, q.DepartID, NULL, NULL, NULL)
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
           AND dbo.fn_RepSeen(opscope, r.DepartID, NULL, NULL, NULL) AND dbo.fn_RepOwn(opscope, r.InputMan)
    ),
    members AS (
        SELECT (SELECT count(*) FROM CustomInfo c
                 WHERE c.InPutDate >= d0 AND c.InPutDate < d1 AND dbo.fn_RepSeen(opscope, c.DepartID, NULL, NULL, NULL)) AS newMembers,
               (SELECT coalesce(sum(x.DhNumber), 0) FROM CustomInfo_Xf x
                 WHERE x.XFtype = 2 AND x.XFDate >= d0 AND x.XFDate < d1
                   AND dbo.fn_RepSeen(opscope, x.DepartID, NULL, NULL, NULL)) AS redeemed,
               -- recharged or withdrawn as 营业总表 counts it: from the journal, recharges and
               -- withdrawals only, with a receipt or without (stored value used on a receipt is
               -- storedValue)
               (SELECT sum(x.CzMoneys) FROM CustomInfo_Xf x
                 WHERE x.XFtype = 1 AND x.XFSource = 0 AND x.XFDate >= d0 AND x.XFDate < d1
                   AND dbo.fn_RepSeen(opscope, x.DepartID, NULL, NULL, NULL)) AS recharged,
               (SELECT count(*) FROM Tscl s
                 WHERE s.TsDate >= d0 AND s.TsDate < d1 AND dbo.fn_RepSeen(opscope, s.DepartID, NULL, NULL, NULL)) AS complaints,
               (SELECT count(*) FROM FixedListInfo a
                 WHERE a.InputDate >= d0 AND a.InputDate < d1
                   AND dbo.fn_RepSeen(opscope, a.DepartID, NULL, NULL, NULL) AND dbo.fn_RepOwn(opscope, a.InputMan)) AS assets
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
           members.assets, coalesce(members.recharged, 0), coalesce(money.storedValue, 0), coalesce(money.vouchers, 0),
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
