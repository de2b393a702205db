-- Production never names a goods that is gone. A goods is deleted only while nothing names it
-- (its delete refuses by its own sentence while an order, a plan, a quotation, a design, a
-- process step, a check record or a material line names it), so every column of production
-- that stores a goods refers to it here as well: a save naming a goods deleted meanwhile on
-- another workstation fails instead of storing an order that every list (each joins its
-- product) would lose from sight, and the check holds the goods in key-share mode until the
-- save commits, so a delete begun meanwhile waits and then finds the new row. NULL is "none";
-- no production column stores 0 for it.
--
-- Each constraint is named <table>_<column>_fk; goneRowText turns a refusal by one of them
-- into the sentence the operator reads.

-- production and outsourcing orders: the product and the material lines with their movements
ALTER TABLE MadeInfoMaster ADD CONSTRAINT madeinfomaster_madegoodscode_fk FOREIGN KEY (MadeGoodscode) REFERENCES GoodsInfoList (GoodsCode);
ALTER TABLE MadeInfo_Stuff ADD CONSTRAINT madeinfo_stuff_goodscode_fk FOREIGN KEY (GoodsCode) REFERENCES GoodsInfoList (GoodsCode);
ALTER TABLE MadeChangeStuff ADD CONSTRAINT madechangestuff_goodscode_fk FOREIGN KEY (GoodsCode) REFERENCES GoodsInfoList (GoodsCode);

-- production plans (orders of type 2; their lines are the order lines of sales)
ALTER TABLE OrderInOut ADD CONSTRAINT orderinout_plangoodscode_fk FOREIGN KEY (PlanGoodscode) REFERENCES GoodsInfoList (GoodsCode);

-- quotations, designs, process steps, quality and safety records
ALTER TABLE MadeBaoPrice ADD CONSTRAINT madebaoprice_goodscode_fk FOREIGN KEY (GoodsCode) REFERENCES GoodsInfoList (GoodsCode);
ALTER TABLE MadeDesignInfo ADD CONSTRAINT madedesigninfo_goodscode_fk FOREIGN KEY (GoodsCode) REFERENCES GoodsInfoList (GoodsCode);
ALTER TABLE MadeTypeSet ADD CONSTRAINT madetypeset_goodscode_fk FOREIGN KEY (GoodsCode) REFERENCES GoodsInfoList (GoodsCode);
ALTER TABLE Made_FuzhuInfo ADD CONSTRAINT made_fuzhuinfo_goodscode_fk FOREIGN KEY (GoodsCode) REFERENCES GoodsInfoList (GoodsCode);

-- a goods' delete looks for the rows that name it through these, as every key has its index
CREATE INDEX madechangestuff_goods_idx ON MadeChangeStuff (GoodsCode);
CREATE INDEX madetypeset_goods_idx ON MadeTypeSet (GoodsCode) WHERE GoodsCode IS NOT NULL;
