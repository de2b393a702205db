-- The summary reports of the decision area: per department, partner, member and person, the
-- follow-up statistics, and the turnover and profit totals by day, month, year or department.
-- Each report is one grouped statement over the document tables (the tables are read once per
-- source, grouped by the report's key, then turned into the report's columns); nothing here
-- writes. Every argument is a parameter; no SQL is built from text.
--
-- Dates: the from date is included, the to date excluded (the forms pass the to date + 1 day),
-- except for the turnover and profit totals, whose to date is the last day, included whole.
-- The operator argument narrows every source to the operator's scopes by the one rule of
-- 122_report_scope.sql (the scopes its list applies); the partner statistics show only the
-- partners of his partner categories (Typeflag 2 and the categories below); "admin" and an
-- operator without rows of a kind are not limited for it. (The procedures of 部门统计,
-- 往来单位统计 and 营业总表 here are replaced by those of 127_report_ranges.sql.)
--
-- The functions run without JIT compilation: their statements are wide (many aggregates), so
-- compiling them costs seconds while the work itself takes a fraction of that.
--
-- Sales count when they are not the source of a batch split (InOutFlags bit 32 clear, or bits
-- 8 and 16 both set); bit 32 marks the split parts only, a follow-up visit sets bit 64.

-- The departments the operator may see; NULL when he is not limited.
CREATE OR REPLACE FUNCTION dbo.fn_RepScopeDeparts(p_operator varchar) RETURNS integer[]
    LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN p_operator IS NULL OR p_operator = 'admin' THEN NULL
                ELSE (SELECT array_agg(DepartID) FROM DataGuanxia
                       WHERE lower(C_code) = lower(p_operator) AND Typeflag = 0) END
$$;

-- The partners of the operator's partner categories and the categories below them; NULL when
-- he is not limited.
CREATE OR REPLACE FUNCTION dbo.fn_RepScopeClients(p_operator varchar) RETURNS integer[]
    LANGUAGE sql STABLE AS $$
    WITH g AS (SELECT DepartID AS id FROM DataGuanxia
                WHERE p_operator IS NOT NULL AND p_operator <> 'admin'
                  AND lower(C_code) = lower(p_operator) AND Typeflag = 2)
    SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM g) THEN NULL
                ELSE coalesce((SELECT array_agg(ci.ClientID) FROM ClientInfo ci JOIN TYClient t ON t.TypeID = ci.TypeID
                                WHERE EXISTS (SELECT 1 FROM g WHERE t.TypeID = g.id OR t.Paths LIKE '%,' || g.id || ',%')),
                              '{}'::integer[]) END
$$;

-- Whether a row of a department lies in the operator's scope and the chosen department (-1
-- any): a row without a department is kept unless a department is chosen.
CREATE OR REPLACE FUNCTION dbo.fn_RepDepartOk(p_depart_of_row integer, p_chosen integer, p_scope integer[])
    RETURNS boolean LANGUAGE sql IMMUTABLE AS $$
    SELECT (p_chosen < 0 OR p_depart_of_row = p_chosen)
       AND (p_scope IS NULL OR p_depart_of_row IS NULL OR p_depart_of_row = ANY (p_scope))
$$;

-- A stock document's date of a date kind: 0 document date, 1 print date, 2 approval date,
-- 3 follow-up date.
CREATE OR REPLACE FUNCTION dbo.fn_RepDocInRange(p_kind integer, p_from timestamp, p_to timestamp, d0 timestamp,
                                                d1 timestamp, d2 timestamp, d3 timestamp)
    RETURNS boolean LANGUAGE sql IMMUTABLE AS $$
    SELECT (p_kind NOT IN (1, 2, 3) AND d0 >= p_from AND d0 < p_to)
        OR (p_kind = 1 AND d1 >= p_from AND d1 < p_to)
        OR (p_kind = 2 AND d2 >= p_from AND d2 < p_to)
        OR (p_kind = 3 AND d3 >= p_from AND d3 < p_to)
$$;


-- The roles of a member of staff as text ("业务员/配送员"), from DepartPeson.UserClass.
CREATE OR REPLACE FUNCTION dbo.fn_RepStaffRoles(p_class integer) RETURNS varchar
    LANGUAGE sql IMMUTABLE AS $$
    SELECT concat_ws('/', CASE WHEN p_class & 2 = 2 THEN '业务员' END, CASE WHEN p_class & 1 = 1 THEN '配送员' END,
                     CASE WHEN p_class & 4 = 4 THEN '财务员' END, CASE WHEN p_class & 8 = 8 THEN '库管员' END,
                     CASE WHEN p_class & 32 = 32 THEN '搬运员' END, CASE WHEN p_class & 64 = 64 THEN '生产员' END,
                     CASE WHEN p_class & 16 = 16 THEN '其他' END)::varchar
$$;

-- ---------------------------------------------------------------------------- 部门统计
CREATE OR REPLACE FUNCTION dbo.P_RepSearch_DepartIDSum(p_kind integer, p_from date, p_to date, p_depart integer,
                                                       p_measure integer, p_operator varchar)
    RETURNS TABLE (mc integer, DepartName varchar, SumDan integer, HySumDan integer, SCAmount numeric,
                   CGAmount numeric, CGMoneys numeric, CGSYMoneys numeric, CGQkMoneys numeric, SumAmount numeric,
                   DJMoneys numeric, SYMoneys numeric, QkMoneys numeric, NewhySum integer, HuiyuanSum integer,
                   DhNumber numeric, CZMoneys numeric, DKMoneys numeric, DJQMoney numeric, SkMoneys numeric,
                   FKMoneys numeric, CYMoneys numeric)
    LANGUAGE plpgsql STABLE SET jit = off AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    WITH sc AS MATERIALIZED (SELECT dbo.fn_RepScopeDeparts(p_operator) AS deps),
    ev(k, m, v) AS (
        -- sales (1 document, 2 with a member, 9 amount, 10 received) and purchases (1, 4, 5)
        SELECT s.k, x.m, x.v FROM (
            SELECT a.DepartID AS k,
                   count(*) AS n,
                   count(*) FILTER (WHERE a.InOutType IN (16, 17) AND a.CustomID IS NOT NULL) AS hy,
                   sum(a.DJMoneys) FILTER (WHERE a.InOutType IN (16, 17)) AS sdj,
                   sum(a.SYmoneys) FILTER (WHERE a.InOutType IN (16, 17)) AS ssy,
                   sum(a.DJMoneys) FILTER (WHERE a.InOutType IN (11, 12, 13)) AS cdj,
                   sum(a.SYmoneys) FILTER (WHERE a.InOutType IN (11, 12, 13)) AS csy
              FROM StoreGoodsInOut a
             WHERE ((a.InOutType IN (16, 17) AND (a.InOutFlags & 32 = 0 OR a.InOutFlags & 24 = 24))
                    OR a.InOutType IN (11, 12, 13))
               AND dbo.fn_RepDocInRange(p_kind, p_from, p_to, a.InOutDate, a.PrintDate, a.CheckDate, a.EndHuifangDate)
             GROUP BY 1) s
        CROSS JOIN LATERAL (VALUES (1, s.n), (2, s.hy), (5, s.cdj), (6, s.csy), (7, s.cdj - s.csy),
                                   (9, s.sdj), (10, s.ssy), (11, s.sdj - s.ssy)) x(m, v)
        UNION ALL
        -- quantities of the lines: 8 sold, 4 bought
        SELECT s.k, x.m, x.v FROM (
            SELECT a.DepartID AS k,
                   sum(b.Amount) FILTER (WHERE a.InOutType IN (16, 17)) AS sa,
                   sum(b.Amount) FILTER (WHERE a.InOutType IN (11, 12)) AS ca
              FROM StoreGoodsInOut a JOIN StoreGoodsInOutDetail b ON b.InOutRecnum = a.InOutRecnum
             WHERE ((a.InOutType IN (16, 17) AND (a.InOutFlags & 32 = 0 OR a.InOutFlags & 24 = 24))
                    OR a.InOutType IN (11, 12))
               AND dbo.fn_RepDocInRange(p_kind, p_from, p_to, a.InOutDate, a.PrintDate, a.CheckDate, a.EndHuifangDate)
             GROUP BY 1) s
        CROSS JOIN LATERAL (VALUES (8, s.sa), (4, s.ca)) x(m, v)
        UNION ALL
        -- production orders: 1 a business, 3 their quantity
        SELECT s.k, x.m, x.v FROM (
            SELECT a.DepartID AS k, count(*) AS n, sum(a.MadeNumber) AS q
              FROM MadeInfoMaster a
             WHERE dbo.fn_RepDocInRange(p_kind, p_from, p_to, a.InOutDate, a.PrintDate, a.CheckDate, a.SuccEndDate)
             GROUP BY 1) s
        CROSS JOIN LATERAL (VALUES (1, s.n), (3, s.q)) x(m, v)
        UNION ALL
        -- members: 12 new, 13 all
        SELECT c.DepartID, 12, count(*) FILTER (WHERE c.InPutDate >= p_from AND c.InPutDate < p_to)
          FROM CustomInfo c GROUP BY c.DepartID
        UNION ALL
        SELECT c.DepartID, 13, count(*) FROM CustomInfo c GROUP BY c.DepartID
        UNION ALL
        -- member journal: 14 redeemed, 15 recharged or withdrawn (recharges and withdrawals only:
        -- stored value used on a receipt counts once, as 16; a balance changed in the member
        -- editor is neither)
        SELECT s.k, x.m, x.v FROM (
            SELECT j.DepartID AS k, sum(j.DhNumber) FILTER (WHERE j.XFtype = 2) AS dh,
                   sum(j.CzMoneys) FILTER (WHERE j.XFtype = 1 AND j.XFSource = 0) AS cz
              FROM CustomInfo_Xf j WHERE j.XFDate >= p_from AND j.XFDate < p_to GROUP BY 1) s
        CROSS JOIN LATERAL (VALUES (14, s.dh), (15, s.cz)) x(m, v)
        UNION ALL
        -- money: 16 paid from stored value, 17 vouchers, 18 received, 19 paid, 20 difference
        SELECT s.k, x.m, x.v FROM (
            SELECT f.DepartID AS k,
                   sum(f.HYMoney) FILTER (WHERE f.SyInout = 0) AS dk,
                   sum(f.DJQMoney) FILTER (WHERE f.SyInout = 0) AS djq,
                   sum(f.SumMoneys) FILTER (WHERE f.SyInout = 0) AS sk,
                   sum(f.SumMoneys) FILTER (WHERE f.SyInout = 1) AS fk
              FROM FinSyInfo f WHERE f.SyType <> 200 AND f.SyDate >= p_from AND f.SyDate < p_to GROUP BY 1) s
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
          FROM ev, sc
         WHERE dbo.fn_RepDepartOk(ev.k, p_depart, sc.deps)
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
-- Per partner: documents, production and outsourcing, purchases, sales, and the partner ledger
-- (payable side for suppliers, receivable side for every other kind): the balance before the
-- range, goods and money of the range, the balance after it.
CREATE OR REPLACE FUNCTION dbo.P_RepSearch_ClientIDSum(p_kind integer, p_from date, p_to date, p_client integer,
                                                       p_measure integer, p_operator varchar)
    RETURNS TABLE (mc integer, ClientName varchar, SumDan integer, HySumDan integer, SCAmount numeric, WTSumDan integer,
                   SCMoneys numeric, SCSYMoneys numeric, SCQkMoneys numeric, CGAmount numeric, CGMoneys numeric,
                   CGSYMoneys numeric, CGQkMoneys numeric, SumAmount numeric, DJMoneys numeric, SYMoneys numeric,
                   QkMoneys numeric, InitMoney2 numeric, YwMoney2 numeric, SkMoney2 numeric, YueMoney2 numeric,
                   InitMoney numeric, YwMoney numeric, SkMoney numeric, YueMoney numeric)
    LANGUAGE plpgsql STABLE SET jit = off AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    WITH sc AS MATERIALIZED (SELECT dbo.fn_RepScopeClients(p_operator) AS ids, dbo.fn_RepScopeDeparts(p_operator) AS deps),
    ev(k, m, v) AS (
        SELECT s.k, x.m, x.v FROM (
            SELECT a.ClientID AS k, count(*) AS n,
                   count(*) FILTER (WHERE a.InOutType IN (16, 17) AND a.CustomID IS NOT NULL) AS hy,
                   sum(a.DJMoneys) FILTER (WHERE a.InOutType IN (16, 17)) AS sdj,
                   sum(a.SYmoneys) FILTER (WHERE a.InOutType IN (16, 17)) AS ssy,
                   sum(a.DJMoneys) FILTER (WHERE a.InOutType IN (11, 12, 13)) AS cdj,
                   sum(a.SYmoneys) FILTER (WHERE a.InOutType IN (11, 12, 13)) AS csy
              FROM StoreGoodsInOut a, sc
             WHERE ((a.InOutType IN (16, 17) AND (a.InOutFlags & 32 = 0 OR a.InOutFlags & 24 = 24))
                    OR a.InOutType IN (11, 12, 13))
               AND dbo.fn_RepDocInRange(p_kind, p_from, p_to, a.InOutDate, a.PrintDate, a.CheckDate, a.EndHuifangDate)
               AND dbo.fn_RepDepartOk(a.DepartID, -1, sc.deps)
             GROUP BY 1) s
        CROSS JOIN LATERAL (VALUES (1, s.n), (2, s.hy), (11, s.cdj), (12, s.csy), (13, s.cdj - s.csy),
                                   (15, s.sdj), (16, s.ssy), (17, s.sdj - s.ssy)) x(m, v)
        UNION ALL
        SELECT s.k, x.m, x.v FROM (
            SELECT a.ClientID AS k,
                   sum(b.Amount) FILTER (WHERE a.InOutType IN (16, 17)) AS sa,
                   sum(b.Amount) FILTER (WHERE a.InOutType IN (11, 12)) AS ca
              FROM StoreGoodsInOut a JOIN StoreGoodsInOutDetail b ON b.InOutRecnum = a.InOutRecnum, sc
             WHERE ((a.InOutType IN (16, 17) AND (a.InOutFlags & 32 = 0 OR a.InOutFlags & 24 = 24))
                    OR a.InOutType IN (11, 12))
               AND dbo.fn_RepDocInRange(p_kind, p_from, p_to, a.InOutDate, a.PrintDate, a.CheckDate, a.EndHuifangDate)
               AND dbo.fn_RepDepartOk(a.DepartID, -1, sc.deps)
             GROUP BY 1) s
        CROSS JOIN LATERAL (VALUES (14, s.sa), (10, s.ca)) x(m, v)
        UNION ALL
        -- production (3 quantity) and outsourcing (4 orders, 5 amount, 6 paid, 7 open)
        SELECT s.k, x.m, x.v FROM (
            SELECT a.ClientID AS k, count(*) AS n, sum(a.MadeNumber) FILTER (WHERE a.InOutType = 0) AS q,
                   count(*) FILTER (WHERE a.InOutType = 1) AS wt, sum(a.DJMoneys) FILTER (WHERE a.InOutType = 1) AS wm,
                   sum(a.SYmoneys) FILTER (WHERE a.InOutType = 1) AS wsy
              FROM MadeInfoMaster a, sc
             WHERE dbo.fn_RepDocInRange(p_kind, p_from, p_to, a.InOutDate, a.PrintDate, a.CheckDate, a.SuccEndDate)
               AND dbo.fn_RepDepartOk(a.DepartID, -1, sc.deps)
             GROUP BY 1) s
        CROSS JOIN LATERAL (VALUES (1, s.n), (3, s.q), (4, s.wt), (5, s.wm), (6, s.wsy), (7, s.wm - s.wsy)) x(m, v)
        UNION ALL
        -- the ledger: 21 before the range, 22 goods, 23 money of the range
        SELECT s.k, x.m, x.v FROM (
            SELECT y.ClientID AS k,
                   sum(coalesce(y.YwMoney, 0) - coalesce(y.SkMoney, 0)) FILTER (WHERE y.YwDate < p_from) AS init,
                   sum(y.YwMoney) FILTER (WHERE y.YwDate >= p_from) AS yw,
                   sum(y.SkMoney) FILTER (WHERE y.YwDate >= p_from) AS sk
              FROM ClientYewu y WHERE y.YwDate < p_to GROUP BY 1) s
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
          FROM ev, sc
         WHERE ev.k IS NOT NULL AND (p_client < 0 OR ev.k = p_client) AND (sc.ids IS NULL OR ev.k = ANY (sc.ids))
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
-- Per member (and, with p_nonmember = -1, per customer name and telephone of the sales without
-- a member): the sales of the range, the stored value and the points before the range, moved
-- in it and at its end (the current balance less what moved since), and the current balances.
-- Every figure of a member is found by the member itself (its record id), never by its code,
-- which the member editor may change: the stored value used on receipts (余额抵扣) is what the
-- member's journal took out of (and gave back to) its stored value with receipts, dated as
-- the stored value moved, like the balances beside it.
-- A member's row adds up: 上期余额 + 充值提现 + 余额调整 − 余额抵扣 = 当期余额, and 上期积分 +
-- 获得积分 − 兑换积分 = 当期积分. 充值提现 is what every other report calls 充值 (the money paid in
-- or taken out, journal kind 1 of source 0), 余额抵扣 the stored value used on receipts and given
-- back with them (source 1), 余额调整 every other move of the stored value (the member editor's
-- corrections, source 2); 兑换积分 holds the points redeemed, 获得积分 the purchase points (less
-- what returns took back), the points of recharges, the editor's changes and the clearings.
-- A row's business is what was done at the department chosen and within the operator's scopes,
-- as 部门统计 and 门店表 count it (122_report_scope.sql): the sales of that department and the
-- journal rows it handled (处理部门), whichever department the member belongs to; the
-- balances before, after and now are the member's own, so they add up with the moves of the
-- row when every move of the member lies within the choice.
CREATE OR REPLACE FUNCTION dbo.P_RepSearch_CustomSum(p_kind integer, p_from date, p_to date, p_depart integer,
                                                     p_client integer, p_type integer, p_code varchar, p_name varchar,
                                                     p_tel varchar, p_nonmember integer, p_measure integer,
                                                     p_operator varchar)
    RETURNS TABLE (mc integer, TypeName varchar, CustomCode varchar, UserName varchar, UserTele varchar,
                   SumDan integer, SumAmount numeric, DJMoneys numeric, SYMoneys numeric, QkMoneys numeric,
                   BegMoneys numeric, CZMoneys numeric, TZMoneys numeric, DKMoneys numeric, EndMoneys numeric, DanMoneys numeric,
                   BegJifen numeric, CZJifen numeric, DhNumber numeric, DHJifen numeric, EndJifen numeric,
                   DanJifen numeric, MinInOutDate timestamp, MaxInOutDate timestamp)
    LANGUAGE plpgsql STABLE SET jit = off AS $$
#variable_conflict use_column
DECLARE
    opscope dbo.RepScope := dbo.fn_RepScope(p_operator);
BEGIN
    RETURN QUERY
    WITH sales AS (
        SELECT a.CustomID, CASE WHEN a.CustomID IS NULL THEN coalesce(a.UserName, '') END AS uname,
               CASE WHEN a.CustomID IS NULL THEN coalesce(a.UserTele, '') END AS utel,
               count(*) AS n, sum(a.DJMoneys) AS dj, sum(a.SYmoneys) AS sy,
               sum((SELECT sum(b.Amount) FROM StoreGoodsInOutDetail b WHERE b.InOutRecnum = a.InOutRecnum)) AS amt,
               min(a.InOutDate) AS mind, max(a.InOutDate) AS maxd
          FROM StoreGoodsInOut a
         WHERE a.InOutType IN (16, 17) AND (a.InOutFlags & 32 = 0 OR a.InOutFlags & 24 = 24)
           AND dbo.fn_RepDocInRange(p_kind, p_from, p_to, a.InOutDate, a.PrintDate, a.CheckDate, a.EndHuifangDate)
           AND dbo.fn_RepDepartChosen(a.DepartID, p_depart)
           AND dbo.fn_RepStockSeen(opscope, a.InOutType, a.DepartID, a.StoreID, a.ClientID, a.ZDMan)
           AND (p_client < 0 OR a.ClientID = p_client)
           AND (a.CustomID IS NOT NULL OR p_nonmember = -1)
         GROUP BY 1, 2, 3
    ),
    journal AS (
        -- the balances from every row since the range began; the moves from the rows handled
        -- at the department chosen, within the scopes
        SELECT j.CustomID,
               sum(j.CzMoneys) FILTER (WHERE j.XFDate >= p_from) AS cz_since_from,
               sum(j.CzMoneys) FILTER (WHERE j.XFDate >= p_to) AS cz_since_to,
               sum(j.CzMoneys) FILTER (WHERE j.here AND j.XFtype = 1 AND j.XFSource = 0 AND j.XFDate < p_to) AS cz,
               sum(j.CzMoneys) FILTER (WHERE j.here AND NOT (j.XFtype = 1 AND j.XFSource IN (0, 1)) AND j.XFDate < p_to) AS tz,
               -sum(j.CzMoneys) FILTER (WHERE j.here AND j.XFtype = 1 AND j.XFSource = 1 AND j.XFDate < p_to) AS dk,
               sum(j.Jifen) FILTER (WHERE j.XFDate >= p_from) AS jf_since_from,
               sum(j.Jifen) FILTER (WHERE j.XFDate >= p_to) AS jf_since_to,
               sum(j.Jifen) FILTER (WHERE j.here AND j.XFtype <> 2 AND j.XFDate < p_to) AS got,
               sum(j.DhNumber::numeric) FILTER (WHERE j.here AND j.XFtype = 2 AND j.XFDate < p_to) AS dh,
               -sum(j.Jifen) FILTER (WHERE j.here AND j.XFtype = 2 AND j.XFDate < p_to) AS dhjf,
               coalesce(bool_or(j.here AND j.XFDate < p_to), false) AS moved
          FROM (SELECT x.*, dbo.fn_RepDepartChosen(x.DepartID, p_depart)
                            AND dbo.fn_RepSeen(opscope, x.DepartID, NULL, NULL, NULL) AS here
                  FROM CustomInfo_Xf x WHERE x.XFDate >= p_from) j
         GROUP BY 1
    ),
    members AS (
        SELECT c.CustomID, t.TypeName, c.CustomCode, c.CustomName, c.CustomTel, c.DanMoneys, c.DanJifen
          FROM CustomInfo c LEFT JOIN CustomInfo_Type t ON t.CustomType = c.CustomType
         WHERE (p_type < 0 OR c.CustomType = p_type)
           AND (coalesce(p_code, '') = '' OR c.CustomCode ILIKE '%' || like_escape(p_code) || '%')
           AND (coalesce(p_name, '') = '' OR c.CustomName ILIKE '%' || like_escape(p_name) || '%')
           AND (coalesce(p_tel, '') = '' OR c.CustomTel ILIKE '%' || like_escape(p_tel) || '%')
    ),
    o AS (
        SELECT m.TypeName AS tname, m.CustomCode AS ccode, m.CustomName AS uname, m.CustomTel AS utel,
               coalesce(s.n, 0)::integer AS n, s.amt, s.dj, s.sy, s.dj - s.sy AS qk,
               m.DanMoneys - coalesce(j.cz_since_from, 0) AS beg, j.cz, j.tz, j.dk,
               m.DanMoneys - coalesce(j.cz_since_to, 0) AS endm, m.DanMoneys AS dan,
               m.DanJifen - coalesce(j.jf_since_from, 0) AS begjf, j.got, j.dh, j.dhjf,
               m.DanJifen - coalesce(j.jf_since_to, 0) AS endjf, m.DanJifen AS danjf, s.mind, s.maxd
          FROM members m
          LEFT JOIN sales s ON s.CustomID = m.CustomID
          LEFT JOIN journal j ON j.CustomID = m.CustomID
         WHERE (s.CustomID IS NOT NULL OR coalesce(j.moved, false))
           AND (p_client < 0 OR s.CustomID IS NOT NULL)
        UNION ALL
        SELECT '非会员', NULL, s.uname, s.utel, s.n::integer, s.amt, s.dj, s.sy, s.dj - s.sy,
               NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, s.mind, s.maxd
          FROM sales s
         WHERE s.CustomID IS NULL AND p_type < 0
           AND coalesce(p_code, '') = ''
           AND (coalesce(p_name, '') = '' OR s.uname ILIKE '%' || like_escape(p_name) || '%')
           AND (coalesce(p_tel, '') = '' OR s.utel ILIKE '%' || like_escape(p_tel) || '%')
    )
    SELECT NULL::integer, o.tname, o.ccode, o.uname, o.utel, o.n, o.amt, o.dj, o.sy, o.qk, o.beg, o.cz, o.tz, o.dk, o.endm,
           o.dan, o.begjf, o.got, o.dh, o.dhjf, o.endjf, o.danjf, o.mind, o.maxd
      FROM o
     ORDER BY (ARRAY[o.n, o.amt, o.dj, o.sy, o.qk, o.beg, o.cz, o.tz, o.dk, o.endm, o.dan, o.begjf, o.got, o.dh, o.dhjf,
                     o.endjf, o.danjf]::numeric[])[least(greatest(p_measure, 0), 16) + 1] DESC NULLS LAST, o.ccode, o.uname;
END
$$;


-- ---------------------------------------------------------------------------- 人员统计
-- Per staff member of a department (-1 any) or the one person (NULL any): how often he is
-- entered in each role in the records of the range, each record counted once per role.
CREATE OR REPLACE FUNCTION dbo.P_RepSearch_Penson(p_from date, p_to date, p_depart integer, p_person varchar)
    RETURNS TABLE (DepartName varchar, C_code varchar, C_name varchar, PensonSx varchar, ZDNumber integer,
                   JSNumber integer, DYNumber integer, SHNumber integer, ZZNumber integer, ZZNumber_XS11 integer,
                   ZZNumber_CG11 integer, SafeNumber12 integer, MassNumber12 integer, SongLaNumber13 integer,
                   BanyunNumber13 integer, ResultNumber13 integer, HFNumber11 integer, DZNumber4 integer,
                   SQNumber5 integer, BXNumber5 integer, SumNumber integer)
    LANGUAGE plpgsql STABLE SET jit = off AS $$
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
        SELECT t.TruckMan, 11 FROM CarDelivery_Detail t JOIN CarDelivery d ON d.DelID = t.DelID
         WHERE d.DelDate >= p_from AND d.DelDate < p_to AND t.TruckMan IS NOT NULL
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
-- The counted sales documents of the range per salesman and per delivery person (the driver
-- of the document's delivery trips), how many were followed up and with which grade (the
-- salesman's YewuHuifangResult, the delivery man's HuifangEnd). A document shared by two
-- different salesmen counts 0.5 for each; one person in both roles counts in both. Mode 1
-- delivery persons only, 2 salesmen only, 0 both.
CREATE OR REPLACE FUNCTION dbo.P_RepSell_Huifang(p_from date, p_to date, p_depart integer, p_person varchar,
                                                 p_mode integer)
    RETURNS TABLE (DepartName varchar, C_code varchar, C_name varchar, PensonSx varchar, DanjuNumber numeric,
                   HuifangNumber numeric, NoHuifangNumber numeric, HuifangLv numeric, FCMYNumber numeric,
                   MYNumber numeric, YBNumber numeric, NMYNumber numeric, FCNMYNumber numeric, ManyiLv numeric,
                   NoManyiLv numeric)
    LANGUAGE plpgsql STABLE SET jit = off AS $$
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
          FROM docs d JOIN (SELECT DISTINCT InOutRecnum, SongLaMan FROM CarDelivery
                             WHERE DelClassID = 0 AND SongLaMan IS NOT NULL) t ON t.InOutRecnum = d.InOutRecnum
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
-- The business of a range as measures per key: a day ('yyyy-mm-dd'), a month ('yyyy-mm'), a
-- year ('yyyy') or a department (its id as text), by grain 0 to 3; the to date is the last
-- day, included whole. The turnover and profit totals turn these into their columns.
-- Measure numbers are the turnover columns' places (1 CaigouSum … 67 CYMoneys), then 70 the
-- production cost of the orders costed, 71 the gross profit of the sales lines, 72 the
-- vehicle record fees.
CREATE OR REPLACE FUNCTION dbo.fn_RepBusiness(p_grain integer, p_from date, p_to date, p_depart integer,
                                              p_operator varchar)
    RETURNS TABLE (k text, m integer, v numeric)
    LANGUAGE plpgsql STABLE SET jit = off AS $$
#variable_conflict use_column
DECLARE
    lo timestamp := p_from;
    hi timestamp := p_to + 1;
    deps integer[] := dbo.fn_RepScopeDeparts(p_operator);
BEGIN
    RETURN QUERY
    WITH src(d, dep, m, v) AS (
        -- stock documents by document date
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
                   count(*) FILTER (WHERE a.InOutType = 2 AND a.InOutFlags & 1 = 1) AS c2
              FROM StoreGoodsInOut a
             WHERE a.InOutDate >= lo AND a.InOutDate < hi GROUP BY 1, 2) s
        CROSS JOIN LATERAL (VALUES (1, s.c11), (3, s.m11), (4, s.c12), (6, s.m12), (8, s.m13), (21, s.c16), (23, s.m16),
                                   (24, s.c17), (26, s.m17), (32, s.c0), (33, s.c1), (34, s.c2)) x(m, v)
        UNION ALL
        -- their lines: quantities, intakes, all in and out, the sales profit
        SELECT s.d, s.dep, x.m, x.v FROM (
            SELECT a.InOutDate::date AS d, a.DepartID AS dep,
                   sum(b.Amount) FILTER (WHERE a.InOutType = 11) AS q11, sum(b.Amount) FILTER (WHERE a.InOutType = 12) AS q12,
                   sum(b.Amount) FILTER (WHERE a.InOutType = 16 AND (a.InOutFlags & 32 = 0 OR a.InOutFlags & 24 = 24)) AS q16,
                   sum(b.Amount) FILTER (WHERE a.InOutType = 17 AND (a.InOutFlags & 32 = 0 OR a.InOutFlags & 24 = 24)) AS q17,
                   sum(b.Amount) FILTER (WHERE a.InOutType = 20 AND b.GoodsState = '成品') AS q20,
                   sum(b.Amount) FILTER (WHERE a.InOutType = 20 AND b.GoodsState = '半成品') AS q20b,
                   sum(b.Amount) FILTER (WHERE a.InOutFlags & 1 = 0 AND a.InOutType NOT IN (5, 13)) AS qin,
                   sum(b.Amount) FILTER (WHERE a.InOutFlags & 1 = 1 AND a.InOutType NOT IN (5, 13)) AS qout,
                   sum(b.Amount * (b.SalePrice - coalesce(b.CBPrice, 0)))
                       FILTER (WHERE a.InOutType IN (16, 17) AND (a.InOutFlags & 32 = 0 OR a.InOutFlags & 24 = 24)) AS ml
              FROM StoreGoodsInOut a JOIN StoreGoodsInOutDetail b ON b.InOutRecnum = a.InOutRecnum
             WHERE a.InOutDate >= lo AND a.InOutDate < hi GROUP BY 1, 2) s
        CROSS JOIN LATERAL (VALUES (2, s.q11), (5, s.q12), (22, s.q16), (25, s.q17), (18, s.q20), (19, s.q20b),
                                   (35, s.qin), (36, s.qout), (71, s.ml)) x(m, v)
        UNION ALL
        -- production and outsourcing orders by order date; completions; costing
        SELECT s.d, s.dep, x.m, x.v FROM (
            SELECT a.InOutDate::date AS d, a.DepartID AS dep,
                   count(*) FILTER (WHERE a.InOutType = 0) AS c0, sum(a.MadeNumber) FILTER (WHERE a.InOutType = 0) AS q0,
                   count(*) FILTER (WHERE a.InOutType = 1) AS c1, sum(a.DJMoneys) FILTER (WHERE a.InOutType = 1) AS m1
              FROM MadeInfoMaster a WHERE a.InOutDate >= lo AND a.InOutDate < hi GROUP BY 1, 2) s
        CROSS JOIN LATERAL (VALUES (9, s.c0), (10, s.q0), (11, s.c1), (12, s.m1)) x(m, v)
        UNION ALL
        SELECT a.SuccEndDate::date, a.DepartID, 20, count(*) FROM MadeInfoMaster a
         WHERE a.SuccEndDate >= lo AND a.SuccEndDate < hi GROUP BY 1, 2
        UNION ALL
        SELECT a.CBHSDate::date, a.DepartID, 70, sum(a.CBMoneys) FROM MadeInfoMaster a
         WHERE a.CBHSDate >= lo AND a.CBHSDate < hi GROUP BY 1, 2
        UNION ALL
        -- material movements of the orders
        SELECT s.d, s.dep, 14 + s.flag, s.q FROM (
            SELECT x.InputDate::date AS d, a.DepartID AS dep, x.ChangeFlag AS flag, sum(x.Amount) AS q
              FROM MadeChangeStuff x JOIN MadeInfoMaster a ON a.ScRecNum = x.ScRecNum
             WHERE x.InputDate >= lo AND x.InputDate < hi GROUP BY 1, 2, 3) s
        UNION ALL
        -- delivery trips (by the department of the document carried) and their completion
        SELECT s.d, s.dep, x.m, x.v FROM (
            SELECT d.DelDate::date AS d, g.DepartID AS dep,
                   count(*) FILTER (WHERE d.DelClassID = 0) AS c0, count(*) FILTER (WHERE d.DelClassID = 1) AS c1
              FROM CarDelivery d LEFT JOIN StoreGoodsInOut g ON g.InOutRecnum = d.InOutRecnum
             WHERE d.DelDate >= lo AND d.DelDate < hi GROUP BY 1, 2) s
        CROSS JOIN LATERAL (VALUES (28, s.c0), (29, s.c1)) x(m, v)
        UNION ALL
        SELECT s.d, s.dep, x.m, x.v FROM (
            SELECT d.ResultDate::date AS d, g.DepartID AS dep,
                   count(*) FILTER (WHERE d.DelClassID = 0) AS c0, count(*) FILTER (WHERE d.DelClassID = 1) AS c1
              FROM CarDelivery d LEFT JOIN StoreGoodsInOut g ON g.InOutRecnum = d.InOutRecnum
             WHERE d.DelFlag & 1 = 1 AND d.ResultDate >= lo AND d.ResultDate < hi GROUP BY 1, 2) s
        CROSS JOIN LATERAL (VALUES (30, s.c0), (31, s.c1)) x(m, v)
        UNION ALL
        -- new assets, members, complaints
        SELECT f.InputDate::date, f.DepartID, 37, count(*) FROM FixedListInfo f
         WHERE f.InputDate >= lo AND f.InputDate < hi GROUP BY 1, 2
        UNION ALL
        SELECT c.InPutDate::date, c.DepartID, 42, count(*) FROM CustomInfo c
         WHERE c.InPutDate >= lo AND c.InPutDate < hi GROUP BY 1, 2
        UNION ALL
        SELECT t.TsDate::date, t.DepartID, 43, count(*) FROM Tscl t WHERE t.TsDate >= lo AND t.TsDate < hi GROUP BY 1, 2
        UNION ALL
        -- the members' journal: 38 recharged or withdrawn, 41 redeemed (recharges and withdrawals
        -- only: stored value used on a receipt counts once, as 39; a balance changed in the member
        -- editor is neither)
        SELECT s.d, s.dep, x.m, x.v FROM (
            SELECT j.XFDate::date AS d, j.DepartID AS dep, sum(j.CzMoneys) FILTER (WHERE j.XFtype = 1 AND j.XFSource = 0) AS cz,
                   sum(j.DhNumber) FILTER (WHERE j.XFtype = 2) AS dh
              FROM CustomInfo_Xf j WHERE j.XFDate >= lo AND j.XFDate < hi GROUP BY 1, 2) s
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
             WHERE (r.DanjuType IN (1, 2) AND r.DanDate >= lo AND r.DanDate < hi)
                OR (r.DanjuType NOT IN (1, 2) AND r.BeginDate >= lo AND r.BeginDate < hi)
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
              FROM qtsk q WHERE q.InOutDate >= lo AND q.InOutDate < hi GROUP BY 1, 2) s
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
              FROM FinSyInfo f WHERE f.SyType <> 200 AND f.SyDate >= lo AND f.SyDate < hi GROUP BY 1, 2) s
        CROSS JOIN LATERAL (VALUES (7, s.fk11), (13, s.fk13), (27, s.sk12), (39, s.dk), (40, s.djq), (65, s.sk), (66, s.fk),
                                   (67, coalesce(s.sk, 0) - coalesce(s.fk, 0))) x(m, v)
    )
    SELECT CASE p_grain WHEN 0 THEN to_char(src.d, 'YYYY-MM-DD') WHEN 1 THEN to_char(src.d, 'YYYY-MM')
                        WHEN 2 THEN to_char(src.d, 'YYYY') ELSE coalesce(src.dep::text, '') END,
           src.m, sum(src.v)
      FROM src
     WHERE src.v IS NOT NULL AND dbo.fn_RepDepartOk(src.dep, p_depart, deps)
     GROUP BY 1, 2;
END
$$;

-- The rows of a grain: every day, month or year of the range (a department: the departments
-- with business), with the text shown in the first column.
CREATE OR REPLACE FUNCTION dbo.fn_RepBusinessKeys(p_grain integer, p_from date, p_to date)
    RETURNS TABLE (k text, caption varchar)
    LANGUAGE sql STABLE AS $$
    SELECT DISTINCT CASE p_grain WHEN 0 THEN to_char(g, 'YYYY-MM-DD') WHEN 1 THEN to_char(g, 'YYYY-MM')
                                 ELSE to_char(g, 'YYYY') END,
                    CASE p_grain WHEN 0 THEN to_char(g, 'YYYY-MM-DD') WHEN 1 THEN to_char(g, 'YYYY-MM')
                                 ELSE to_char(g, 'YYYY') END::varchar
      FROM generate_series(p_from::timestamp, p_to::timestamp, interval '1 day') g
     WHERE p_grain IN (0, 1, 2)
$$;

-- 营业总表: the 67 turnover figures per key.
CREATE TYPE dbo.RepYingyeRow AS (DangqianDate varchar, CaigouSum numeric, CaigouAmount numeric, CaigouMoneys numeric, TCaigouSum numeric,
                   TCaigouAmount numeric, TCaigouMoneys numeric, CaigouFKMoneys numeric, TJCaigouMoneys numeric,
                   MadeSum numeric, MadeAmout numeric, MadeWT numeric, MadeWTMoney numeric, MadeWTFKMoneys numeric,
                   MadeCLBJAmout numeric, MadeCLLJAmout numeric, MadeCLYLAmout numeric, MadeCLTLAmout numeric,
                   MadeInAmount numeric, MadeBCInAmount numeric, MadeWGSum numeric, SellSum numeric, SellAmount numeric,
                   SellMoneys numeric, TSellSum numeric, TSellAmount numeric, TSellMoneys numeric, SellFKMoneys numeric,
                   DeliverySum numeric, DeliverySum2 numeric, DeliveryWGSum numeric, DeliveryWGSum2 numeric,
                   OntherInSum numeric, OntherOutSum numeric, OntherDBSum numeric, OntherSumIn numeric,
                   OntherSumOut numeric, FixedSum numeric, CZMoneys numeric, DKMoneys numeric, DJQMoney numeric,
                   DhNumber numeric, NewhySum numeric, ToushuSum numeric, WeiZhangCs numeric, WeiZhangFee numeric,
                   AddNumberCs numeric, AddYouFee numeric, WeiBaoCs numeric, WeiBaoFee numeric, ShiguCs numeric,
                   ChesunFee numeric, PeichanFee numeric, YearCs numeric, YearFee numeric, BaoxianCs numeric,
                   BaoxianFee numeric, SelfCs numeric, SelfFee numeric, OnthSkMoneys numeric, OnthFKMoneys numeric,
                   OnthCYMoneys numeric, FeeSkMoneys numeric, FeeFKMoneys numeric, FeeCYMoneys numeric,
                   SkMoneys numeric, FKMoneys numeric, CYMoneys numeric);

CREATE OR REPLACE FUNCTION dbo.fn_RepYingye(p_grain integer, p_from date, p_to date, p_depart integer, p_operator varchar)
    RETURNS SETOF dbo.RepYingyeRow
    LANGUAGE plpgsql STABLE SET jit = off AS $$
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
        SELECT keys.k, keys.caption, array_agg(coalesce(b.v, 0) ORDER BY i.m) AS a
          FROM keys CROSS JOIN generate_series(1, 67) i(m) LEFT JOIN b ON b.k = keys.k AND b.m = i.m
         GROUP BY keys.k, keys.caption
    )
    SELECT t.caption, t.a[1], t.a[2], t.a[3], t.a[4], t.a[5], t.a[6], t.a[7], t.a[8], t.a[9], t.a[10], t.a[11], t.a[12],
           t.a[13], t.a[14], t.a[15], t.a[16], t.a[17], t.a[18], t.a[19], t.a[20], t.a[21], t.a[22], t.a[23], t.a[24],
           t.a[25], t.a[26], t.a[27], t.a[28], t.a[29], t.a[30], t.a[31], t.a[32], t.a[33], t.a[34], t.a[35], t.a[36],
           t.a[37], t.a[38], t.a[39], t.a[40], t.a[41], t.a[42], t.a[43], t.a[44], t.a[45], t.a[46], t.a[47], t.a[48],
           t.a[49], t.a[50], t.a[51], t.a[52], t.a[53], t.a[54], t.a[55], t.a[56], t.a[57], t.a[58], t.a[59], t.a[60],
           t.a[61], t.a[62], t.a[63], t.a[64], t.a[65], t.a[66], t.a[67]
      FROM t ORDER BY CASE WHEN p_grain = 3 THEN t.caption::text ELSE t.k END;
END
$$;

-- 利润总表: sales income, purchase and outsourcing spending, production cost, the profit of
-- the sales lines, money and expenses per key. 支出合计 = purchases + outsourcing + production
-- cost; 收付实额 = received − paid − stored value used − vouchers.
CREATE TYPE dbo.RepLirunRow AS (DangqianDate varchar, SellSum numeric, SellAmount numeric, SumMoneys numeric, CaigouSum numeric,
                   CaigouAmount numeric, CaigouMoneys numeric, MadeSum numeric, MadeAmount numeric, MadeWT numeric,
                   MadeWTMoney numeric, MadeCBMoneys numeric, CBSumMoney numeric, MaoliMoney numeric, MaoliLv numeric,
                   SkMoneys numeric, FKMoneys numeric, CYMoneys numeric, DKMoneys numeric, DJQMoney numeric,
                   SFKCY numeric, OnthSkMoneys numeric, OnthFKMoneys numeric, OnthCYMoneys numeric,
                   FeeSkMoneys numeric, FeeFKMoneys numeric, FeeCYMoneys numeric, CarFuzhuFee numeric, SelfFee numeric);

CREATE OR REPLACE FUNCTION dbo.fn_RepLirun(p_grain integer, p_from date, p_to date, p_depart integer, p_operator varchar)
    RETURNS SETOF dbo.RepLirunRow
    LANGUAGE plpgsql STABLE SET jit = off AS $$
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
               coalesce(sum(b.v) FILTER (WHERE b.m IN (22, 25)), 0) AS sellamount,
               coalesce(sum(b.v) FILTER (WHERE b.m IN (23, 26)), 0) AS summoneys,
               coalesce(sum(b.v) FILTER (WHERE b.m IN (1, 4)), 0) AS cgsum,
               coalesce(sum(b.v) FILTER (WHERE b.m IN (2, 5)), 0) AS cgamount,
               coalesce(sum(b.v) FILTER (WHERE b.m IN (3, 6, 8)), 0) AS cgmoneys,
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

-- The eight procedures of the two totals forms: one grain each.
CREATE OR REPLACE FUNCTION dbo.P_RepSearch_YingyeDaySum(p_from date, p_to date, p_depart integer, p_operator varchar)
    RETURNS SETOF dbo.RepYingyeRow LANGUAGE plpgsql STABLE SET jit = off AS $$
BEGIN
    RETURN QUERY SELECT * FROM dbo.fn_RepYingye(0, p_from, p_to, p_depart, p_operator);
END
$$;

CREATE OR REPLACE FUNCTION dbo.P_RepSearch_YingyeMonthSum(p_from date, p_to date, p_depart integer, p_operator varchar)
    RETURNS SETOF dbo.RepYingyeRow LANGUAGE plpgsql STABLE SET jit = off AS $$
BEGIN
    RETURN QUERY SELECT * FROM dbo.fn_RepYingye(1, p_from, p_to, p_depart, p_operator);
END
$$;

CREATE OR REPLACE FUNCTION dbo.P_RepSearch_YingyeYearSum(p_from date, p_to date, p_depart integer, p_operator varchar)
    RETURNS SETOF dbo.RepYingyeRow LANGUAGE plpgsql STABLE SET jit = off AS $$
BEGIN
    RETURN QUERY SELECT * FROM dbo.fn_RepYingye(2, p_from, p_to, p_depart, p_operator);
END
$$;

CREATE OR REPLACE FUNCTION dbo.P_RepSearch_YingyeDepartIDSum(p_from date, p_to date, p_depart integer, p_operator varchar)
    RETURNS SETOF dbo.RepYingyeRow LANGUAGE plpgsql STABLE SET jit = off AS $$
BEGIN
    RETURN QUERY SELECT * FROM dbo.fn_RepYingye(3, p_from, p_to, p_depart, p_operator);
END
$$;

CREATE OR REPLACE FUNCTION dbo.P_RepSearch_LirunDaySum(p_from date, p_to date, p_depart integer, p_operator varchar)
    RETURNS SETOF dbo.RepLirunRow LANGUAGE plpgsql STABLE SET jit = off AS $$
BEGIN
    RETURN QUERY SELECT * FROM dbo.fn_RepLirun(0, p_from, p_to, p_depart, p_operator);
END
$$;

CREATE OR REPLACE FUNCTION dbo.P_RepSearch_LirunMonthSum(p_from date, p_to date, p_depart integer, p_operator varchar)
    RETURNS SETOF dbo.RepLirunRow LANGUAGE plpgsql STABLE SET jit = off AS $$
BEGIN
    RETURN QUERY SELECT * FROM dbo.fn_RepLirun(1, p_from, p_to, p_depart, p_operator);
END
$$;

CREATE OR REPLACE FUNCTION dbo.P_RepSearch_LirunYearSum(p_from date, p_to date, p_depart integer, p_operator varchar)
    RETURNS SETOF dbo.RepLirunRow LANGUAGE plpgsql STABLE SET jit = off AS $$
BEGIN
    RETURN QUERY SELECT * FROM dbo.fn_RepLirun(2, p_from, p_to, p_depart, p_operator);
END
$$;

CREATE OR REPLACE FUNCTION dbo.P_RepSearch_LirunDepartIDSum(p_from date, p_to date, p_depart integer, p_operator varchar)
    RETURNS SETOF dbo.RepLirunRow LANGUAGE plpgsql STABLE SET jit = off AS $$
BEGIN
    RETURN QUERY SELECT * FROM dbo.fn_RepLirun(3, p_from, p_to, p_depart, p_operator);
END
$$;
