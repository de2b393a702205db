-- A stock, sales or purchase document, a balance, a stocktake, an order or a price setting
-- never names goods that are gone. Goods are deleted only while nothing names them: their
-- delete locks the goods row, refuses by its own sentence ("商品…已有业务数据,不能删除!")
-- when one of the columns below holds its code, and only then deletes it. So each of these
-- columns refers to its goods here as well: a save whose line names goods deleted meanwhile
-- on another workstation fails instead of leaving a line that no list can show (the lists
-- join the goods) and that an approval would move into stock for goods that do not exist;
-- the check holds the goods in key-share mode until the save commits, so a delete begun
-- meanwhile waits and then finds the new line. NULL stays "none" (a price setting of a goods
-- folder).
--
-- The production tables (and the product of a production plan) keep their own keys. Each constraint is named <table>_<column>_fk;
-- goneRowText turns a refusal by one of them into the sentence the operator reads, and the
-- document saves name the line whose goods are gone.

-- stock, sales and purchase documents
ALTER TABLE StoreGoodsInOutDetail ADD CONSTRAINT storegoodsinoutdetail_goodscode_fk FOREIGN KEY (GoodsCode) REFERENCES GoodsInfoList (GoodsCode);
-- balances and the quantities open documents hold, kept by the database from the lines
ALTER TABLE StoreGoodsShu ADD CONSTRAINT storegoodsshu_goodscode_fk FOREIGN KEY (GoodsCode) REFERENCES GoodsInfoList (GoodsCode);
ALTER TABLE StockHeld ADD CONSTRAINT stockheld_goodscode_fk FOREIGN KEY (GoodsCode) REFERENCES GoodsInfoList (GoodsCode);
-- stocktakes and opening stock
ALTER TABLE StorePDDetail ADD CONSTRAINT storepddetail_goodscode_fk FOREIGN KEY (GoodsCode) REFERENCES GoodsInfoList (GoodsCode);
-- the lines of orders and plans
ALTER TABLE OrderInOutDetail ADD CONSTRAINT orderinoutdetail_goodscode_fk FOREIGN KEY (GoodsCode) REFERENCES GoodsInfoList (GoodsCode);
-- price lists, promotions and commission rates of a goods
ALTER TABLE SellTypeSet ADD CONSTRAINT selltypeset_goodscode_fk FOREIGN KEY (GoodsCode) REFERENCES GoodsInfoList (GoodsCode);
