-- A document or a record never names a warehouse, partner, member or cash or bank account
-- that is gone. Each of these master rows is deleted only while nothing names it:
-- its delete refuses by its own sentence when one of the columns below holds its id
-- (warehouses: the documents, balances, stocktakes, orders and production orders; partners:
-- the documents, orders, production orders and prices, the partner ledger, money documents,
-- invoices and other income and expense; members: their journal, follow-up visits,
-- the documents and the money documents; accounts: the money documents). So every such
-- column refers to its row here as well: a save that names a row deleted meanwhile on
-- another workstation fails instead of leaving a document that names nothing, and the check
-- holds the named row in key-share mode until the save commits, so a delete begun meanwhile
-- waits and then finds the new row. NULL stays "none".
--
-- Totals kept from the documents (the partners' ledger totals, the reminders' counts) are
-- derived, not written by a save, and are left out, as for departments.
--
-- Each constraint is named <table>_<column>_fk; goneRowText turns a refusal by one of them
-- into the sentence the operator reads.

-- warehouses
ALTER TABLE StoreGoodsInOut ADD CONSTRAINT storegoodsinout_storeid_fk FOREIGN KEY (StoreID) REFERENCES YansecimaKf (StoreID);
ALTER TABLE StoreGoodsShu ADD CONSTRAINT storegoodsshu_storeid_fk FOREIGN KEY (StoreID) REFERENCES YansecimaKf (StoreID);
ALTER TABLE StockHeld ADD CONSTRAINT stockheld_storeid_fk FOREIGN KEY (StoreID) REFERENCES YansecimaKf (StoreID);
ALTER TABLE StorePD ADD CONSTRAINT storepd_storeid_fk FOREIGN KEY (StoreID) REFERENCES YansecimaKf (StoreID);
ALTER TABLE OrderInOut ADD CONSTRAINT orderinout_storeid_fk FOREIGN KEY (StoreID) REFERENCES YansecimaKf (StoreID);
ALTER TABLE MadeInfoMaster ADD CONSTRAINT madeinfomaster_storeid_fk FOREIGN KEY (StoreID) REFERENCES YansecimaKf (StoreID);

-- partners
ALTER TABLE StoreGoodsInOut ADD CONSTRAINT storegoodsinout_clientid_fk FOREIGN KEY (ClientID) REFERENCES ClientInfo (ClientID);
ALTER TABLE OrderInOut ADD CONSTRAINT orderinout_clientid_fk FOREIGN KEY (ClientID) REFERENCES ClientInfo (ClientID);
ALTER TABLE MadeInfoMaster ADD CONSTRAINT madeinfomaster_clientid_fk FOREIGN KEY (ClientID) REFERENCES ClientInfo (ClientID);
ALTER TABLE MadeBaoPrice ADD CONSTRAINT madebaoprice_clientid_fk FOREIGN KEY (ClientID) REFERENCES ClientInfo (ClientID);
ALTER TABLE ClientYewu ADD CONSTRAINT clientyewu_clientid_fk FOREIGN KEY (ClientID) REFERENCES ClientInfo (ClientID);
ALTER TABLE FinSyInfo ADD CONSTRAINT finsyinfo_clientid_fk FOREIGN KEY (ClientID) REFERENCES ClientInfo (ClientID);
ALTER TABLE FinInvoiceInOut ADD CONSTRAINT fininvoiceinout_clientid_fk FOREIGN KEY (ClientID) REFERENCES ClientInfo (ClientID);
ALTER TABLE qtsk ADD CONSTRAINT qtsk_clientid_fk FOREIGN KEY (ClientID) REFERENCES ClientInfo (ClientID);
ALTER TABLE SellTypeSet ADD CONSTRAINT selltypeset_clientid_fk FOREIGN KEY (ClientID) REFERENCES ClientInfo (ClientID);

-- members
ALTER TABLE CustomInfo_Xf ADD CONSTRAINT custominfo_xf_customid_fk FOREIGN KEY (CustomID) REFERENCES CustomInfo (CustomID);
ALTER TABLE CustomInfo_Hf ADD CONSTRAINT custominfo_hf_customid_fk FOREIGN KEY (CustomID) REFERENCES CustomInfo (CustomID);
ALTER TABLE StoreGoodsInOut ADD CONSTRAINT storegoodsinout_customid_fk FOREIGN KEY (CustomID) REFERENCES CustomInfo (CustomID);
ALTER TABLE FinSyInfo ADD CONSTRAINT finsyinfo_customid_fk FOREIGN KEY (CustomID) REFERENCES CustomInfo (CustomID);

-- cash and bank accounts
ALTER TABLE FinSyInfo ADD CONSTRAINT finsyinfo_cashid_fk FOREIGN KEY (CashID) REFERENCES CanshuInit (KemuID);
ALTER TABLE FinSyInfo ADD CONSTRAINT finsyinfo_bankid_fk FOREIGN KEY (BankID) REFERENCES CanshuInit (KemuID);
ALTER TABLE FinSyInfo ADD CONSTRAINT finsyinfo_bankid2_fk FOREIGN KEY (BankID2) REFERENCES CanshuInit (KemuID);
ALTER TABLE FinSyInfo ADD CONSTRAINT finsyinfo_bankid3_fk FOREIGN KEY (BankID3) REFERENCES CanshuInit (KemuID);
