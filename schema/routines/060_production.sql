-- The goods folder whose process steps (MadeTypeSet) apply to a product: the product's own
-- folder when it has steps, else the nearest folder above it that has some (GoodsMulu.Paths
-- holds the chain of a folder's ancestors and the folder itself, each between commas).
-- 0 when no folder on the way has steps, or the product or its folder is unknown.
CREATE OR REPLACE FUNCTION dbo.fn_GetMadeTypeSetID(p_goods integer) RETURNS integer
    LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT coalesce((
        SELECT m.MuluID
          FROM GoodsInfoList g
          JOIN GoodsMulu f ON f.MuluID = g.MuluID
          JOIN GoodsMulu m ON m.MuluID = f.MuluID
                          OR coalesce(f.Paths, '') LIKE '%,' || m.MuluID || ',%'
         WHERE g.GoodsCode = p_goods
           AND EXISTS (SELECT 1 FROM MadeTypeSet s WHERE s.MuluID = m.MuluID)
         ORDER BY (m.MuluID = f.MuluID) DESC, length(coalesce(m.Paths, '')) DESC
         LIMIT 1), 0)
$$;
