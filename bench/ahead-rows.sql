-- One row of each dated list typed with a wrong year, six years after the latest of its kind:
-- a sales document (with one line), a sales order (with one line) and an other delivery,
-- then fresh statistics. Run on a copy of a benchmark database (the stock triggers move the
-- balance of the document's goods):
--   CREATE DATABASE bench5y_ahead TEMPLATE bench5y;   then   psql -d bench5y_ahead -f bench/ahead-rows.sql
\set ON_ERROR_STOP on
BEGIN;

WITH src AS (
    SELECT * FROM StoreGoodsInOut WHERE InOutType = 16 AND InOutFlags & 16 = 0 ORDER BY InOutDate DESC, InOutRecnum DESC LIMIT 1
), doc AS (
    INSERT INTO StoreGoodsInOut (InOutNo, InOutType, InOutFlags, InOutDate, StoreID, ClientID, DepartID, SellMan, ZDMan,
                                 UserName, Note)
    SELECT InOutNo || 'Y', 16, 0, InOutDate + interval '6 years', StoreID, ClientID, DepartID, SellMan, ZDMan, UserName,
           'year typed wrong'
      FROM src
    RETURNING InOutRecnum
)
INSERT INTO StoreGoodsInOutDetail (InOutRecnum, GoodsCode, GoodsState, Amount, SalePrice)
SELECT doc.InOutRecnum, l.GoodsCode, l.GoodsState, 1, l.SalePrice
  FROM doc, src JOIN LATERAL (SELECT * FROM StoreGoodsInOutDetail d WHERE d.InOutRecnum = src.InOutRecnum
                               ORDER BY d.MXRecNum LIMIT 1) l ON true;
UPDATE StoreGoodsInOut a SET DJMoneys = (SELECT sum(Amount * SalePrice) FROM StoreGoodsInOutDetail d WHERE d.InOutRecnum = a.InOutRecnum)
 WHERE Note = 'year typed wrong';

WITH src AS (
    SELECT * FROM OrderInOut WHERE InOutType = 1 ORDER BY InOutDate DESC, OrderRecnum DESC LIMIT 1
), ord AS (
    INSERT INTO OrderInOut (InOutNo, InOutType, InOutFlags, InOutDate, StoreID, ClientID, DepartID, SellMan, ZDMan, Note, DJMoneys)
    SELECT InOutNo || 'Y', 1, 0, InOutDate + interval '6 years', StoreID, ClientID, DepartID, SellMan, ZDMan,
           'year typed wrong', 0
      FROM src
    RETURNING OrderRecnum
)
INSERT INTO OrderInOutDetail (OrderRecnum, GoodsCode, GoodsState, Amount, SalePrice)
SELECT ord.OrderRecnum, l.GoodsCode, l.GoodsState, 1, l.SalePrice
  FROM ord, src JOIN LATERAL (SELECT * FROM OrderInOutDetail d WHERE d.OrderRecnum = src.OrderRecnum
                               ORDER BY d.MXRecNum LIMIT 1) l ON true;

INSERT INTO CarDelivery (DelCode, DelClassID, DelDate, CarCPH, SongLaMan, GoodsInfo, InputMan, OntherType, Notes)
SELECT DelCode || 'Y', 2, DelDate + interval '6 years', CarCPH, SongLaMan, 'year typed wrong', InputMan, 1, 'year typed wrong'
  FROM CarDelivery ORDER BY DelDate DESC, DelID DESC LIMIT 1;

COMMIT;
ANALYZE;
SELECT 'StoreGoodsInOut' AS list, max(InOutDate) FROM StoreGoodsInOut
UNION ALL SELECT 'OrderInOut', max(InOutDate) FROM OrderInOut
UNION ALL SELECT 'CarDelivery', max(DelDate) FROM CarDelivery;
