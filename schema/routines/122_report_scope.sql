-- The one scope rule of every report that counts (营业总表, 利润总表, 门店表, 部门统计, 往来单位统计,
-- 客户统计, 每日总揽): a row counts for an operator when it lies within the scopes the list of its
-- kind keeps him to, as the program's lists test them (Scopes.h):
-- - its department, its warehouse and its partner, each within the operator's rows of that kind
--   (DataGuanxia Typeflag 0, 1 and 2; a partner within the categories granted and those below
--   them, of the partner kind its list takes: customers for sales and their returns, suppliers
--   for purchases, returns and price changes, customers or suppliers for production and
--   deliveries, any partner elsewhere);
-- - under "own records only" (right 104060), made by him, where its list keeps to that;
-- - a row that names no department, warehouse or partner is never hidden for it;
-- - "admin" and an operator without rows of a kind are not limited in that kind (every id but 0).
-- The goods folders limit which goods an operator picks and which goods lines the line queries
-- show; a document counts whole, as its list shows it.

-- What one operator sees: the ids of each kind (NULL: not limited), and his code when he sees
-- only his own records (NULL otherwise).
CREATE TYPE dbo.RepScope AS (
    departs integer[],
    stores integer[],
    customers integer[],
    suppliers integer[],
    clients integer[],    -- customers and suppliers
    partners integer[],   -- partners of any kind
    maker varchar
);

CREATE OR REPLACE FUNCTION dbo.fn_RepScope(p_operator varchar) RETURNS dbo.RepScope
    LANGUAGE sql STABLE AS $$
    WITH g AS (SELECT x.Typeflag, x.DepartID FROM DataGuanxia x
                WHERE p_operator IS NOT NULL AND p_operator <> 'admin'
                  AND lower(x.C_code) = lower(p_operator) AND x.Typeflag BETWEEN 0 AND 2),
    p AS (SELECT ci.ClientID, ci.LeixingFlag FROM ClientInfo ci
           WHERE ci.TypeID IN (SELECT t.TypeID FROM TYClient t, g
                                WHERE g.Typeflag = 2 AND t.Paths LIKE '%,' || g.DepartID || ',%')),
    limited AS (SELECT EXISTS (SELECT 1 FROM g WHERE g.Typeflag = 2) AS partners)
    SELECT ROW((SELECT array_agg(g.DepartID) FROM g WHERE g.Typeflag = 0),
               (SELECT array_agg(g.DepartID) FROM g WHERE g.Typeflag = 1),
               CASE WHEN l.partners THEN coalesce((SELECT array_agg(p.ClientID) FROM p WHERE p.LeixingFlag = 1), '{}') END,
               CASE WHEN l.partners THEN coalesce((SELECT array_agg(p.ClientID) FROM p WHERE p.LeixingFlag = 0), '{}') END,
               CASE WHEN l.partners THEN coalesce((SELECT array_agg(p.ClientID) FROM p WHERE p.LeixingFlag IN (0, 1)), '{}') END,
               CASE WHEN l.partners THEN coalesce((SELECT array_agg(p.ClientID) FROM p), '{}') END,
               CASE WHEN p_operator IS NOT NULL AND p_operator <> 'admin'
                         AND EXISTS (SELECT 1 FROM UserPower u WHERE lower(u.UserID) = lower(p_operator) AND u.PowerID = 104060)
                    THEN p_operator END)::dbo.RepScope
      FROM limited l
$$;

-- Whether a row of that department, warehouse and partner lies within the scope; partners is
-- the scope's ids of the partner kind the row's list takes (s.customers, s.suppliers, …).
CREATE OR REPLACE FUNCTION dbo.fn_RepSeen(s dbo.RepScope, p_depart integer, p_store integer, p_client integer,
                                          p_partners integer[])
    RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE
    RETURN dbo.in_scope(p_depart, s.departs) AND dbo.in_scope(p_store, s.stores) AND dbo.in_scope(p_client, p_partners);

-- Whether a row made by maker (or by maker2, where the list takes either) is one the operator
-- sees under "own records only".
CREATE OR REPLACE FUNCTION dbo.fn_RepOwn(s dbo.RepScope, p_maker varchar, p_maker2 varchar DEFAULT NULL)
    RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE
    RETURN s.maker IS NULL OR coalesce(s.maker IN (p_maker, p_maker2), false);

-- A stock document's rule: its department, warehouse and partner of the kind its list takes,
-- and its maker.
CREATE OR REPLACE FUNCTION dbo.fn_RepStockSeen(s dbo.RepScope, p_type integer, p_depart integer, p_store integer,
                                               p_client integer, p_maker varchar)
    RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE
    -- each kind's partners tested apart, so that each test takes a constant list of ids (which
    -- the server looks up by hash) in a report's plan
    RETURN dbo.in_scope(p_depart, s.departs) AND dbo.in_scope(p_store, s.stores)
       AND CASE WHEN p_type IN (16, 17) THEN dbo.in_scope(p_client, s.customers)
                WHEN p_type IN (11, 12, 13) THEN dbo.in_scope(p_client, s.suppliers)
                ELSE dbo.in_scope(p_client, s.partners) END
       AND dbo.fn_RepOwn(s, p_maker);

-- Whether a row's department is the one chosen (-1 any): a row without a department only when
-- none is chosen.
CREATE OR REPLACE FUNCTION dbo.fn_RepDepartChosen(p_depart_of_row integer, p_chosen integer)
    RETURNS boolean LANGUAGE sql IMMUTABLE PARALLEL SAFE
    RETURN p_chosen < 0 OR p_depart_of_row = p_chosen;
