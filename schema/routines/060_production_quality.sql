-- The quality-check items that apply to a product.
--
-- dbo.fn_GetMadeMassClassID(goods) is the goods folder whose quality-check items
-- (MadeMassClass) a quality record of that product lists: the product's own folder when it
-- has items, else the nearest folder above it that has any (a folder's items serve the
-- folders below it until one of those keeps items of its own). 0 when the product is
-- unknown, has no folder, or no folder on its way to the top has items. The quality editor
-- calls it whenever the record's product is set, once per call.

CREATE OR REPLACE FUNCTION dbo.fn_GetMadeMassClassID(p_goodscode integer) RETURNS integer
    LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT coalesce((
        SELECT f.id
          FROM GoodsInfoList g
          JOIN GoodsMulu own ON own.MuluID = g.MuluID
          -- the folder itself first, then its ancestors from the nearest up (Paths holds the
          -- ids from the top down, the folder's own last)
          CROSS JOIN LATERAL (
              SELECT own.MuluID AS id, 2147483647::bigint AS rank
              UNION ALL
              SELECT p.id::integer, p.pos
                FROM unnest(string_to_array(trim(BOTH ',' FROM coalesce(own.Paths, '')), ','))
                     WITH ORDINALITY AS p(id, pos)
               WHERE p.id ~ '^[0-9]+$'
          ) f
         WHERE g.GoodsCode = p_goodscode
           AND EXISTS (SELECT 1 FROM MadeMassClass m WHERE m.MuluID = f.id)
         ORDER BY f.rank DESC
         LIMIT 1), 0)
$$;
