-- The texts every delivery list shows beside a document or a trip.
--
-- dbo.fn_GetTruckManName(trip) names the porters of a trip, in the order they were put on
-- it, separated by ","; a porter without a staff row shows the staff code. NULL for a trip
-- without porters.
--
-- dbo.fn_GetDeliveryGoodsName(document, mode) describes the goods of a stock document (its
-- lines, in their order, separated by ","):
--   mode 1      the goods names only ("红砖,空心砖");
--   mode 2      names with their quantities ("红砖 5000块,空心砖 2000块");
--   other modes name, model and quantity ("红砖 240*115*53 5000块").
-- The lists pass system parameter 37 as the mode. NULL for a document without lines.
-- Both run once per listed row, so each reads only the rows of its own key.

CREATE OR REPLACE FUNCTION dbo.fn_GetTruckManName(p_delid integer) RETURNS text
    LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT string_agg(coalesce(p.C_name, d.TruckMan), ',' ORDER BY d.RecNum)
      FROM CarDelivery_Detail d
      LEFT JOIN DepartPeson p ON p.C_code = d.TruckMan
     WHERE d.DelID = p_delid
$$;

CREATE OR REPLACE FUNCTION dbo.fn_GetDeliveryGoodsName(p_inoutrecnum integer, p_mode integer) RETURNS text
    LANGUAGE sql STABLE PARALLEL SAFE AS $$
    SELECT string_agg(
               CASE coalesce(p_mode, 0)
                   WHEN 1 THEN coalesce(g.GoodsName, '')
                   WHEN 2 THEN concat_ws(' ', g.GoodsName,
                                         trim_scale(abs(l.Amount))::text || coalesce(g.Unit, ''))
                   ELSE concat_ws(' ', g.GoodsName, nullif(trim(coalesce(g.Model, '')), ''),
                                  trim_scale(abs(l.Amount))::text || coalesce(g.Unit, ''))
               END,
               ',' ORDER BY l.MXRecNum)
      FROM StoreGoodsInOutDetail l
      LEFT JOIN GoodsInfoList g ON g.GoodsCode = l.GoodsCode
     WHERE l.InOutRecnum = p_inoutrecnum
$$;
