-- The inspection check items that apply to an asset.
--
-- dbo.fn_GetFixedCheckClassID(asset) is the asset class whose check items (FixedCheckClass)
-- an inspection record of that asset lists: the asset's own class when it has items, else
-- the nearest class above it that has any (a class's items serve the classes below it until
-- one of those keeps items of its own). 0 when the asset is unknown, has no class, or no
-- class on its way to the top has items. The way up follows ParentID, so a class whose Paths
-- is not set yet is served as well. The inspection editor calls it once per item load.

CREATE OR REPLACE FUNCTION dbo.fn_GetFixedCheckClassID(p_fixid integer) RETURNS integer
    LANGUAGE sql STABLE PARALLEL SAFE AS $$
    WITH RECURSIVE up(id, depth) AS (
        SELECT f.FixClassID, 0
          FROM FixedListInfo f
         WHERE f.FixID = p_fixid AND f.FixClassID IS NOT NULL AND f.FixClassID > 0
        UNION ALL
        SELECT c.ParentID, up.depth + 1
          FROM up JOIN FixedClass c ON c.FixClassID = up.id
         WHERE c.ParentID IS NOT NULL AND c.ParentID > 0 AND up.depth < 64
    )
    SELECT coalesce((
        SELECT up.id FROM up
         WHERE EXISTS (SELECT 1 FROM FixedCheckClass k WHERE k.FixClassID = up.id)
         ORDER BY up.depth
         LIMIT 1), 0)
$$;
