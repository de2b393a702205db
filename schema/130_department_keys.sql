-- A row never names a department that is gone, nor an operator's scope an object that is
-- gone. A department is deleted only while nothing names it (the department window refuses
-- by name: staff, scope rows, business rows), so every column that stores a department
-- refers to it here as well: a save that names a department deleted meanwhile on another
-- workstation fails instead of leaving a vehicle, an asset or a document under no node of
-- the tree, hidden from every operator limited to the remaining departments. The check
-- holds the department's row in key-share mode until the save commits, so a delete begun
-- meanwhile waits and then finds the new row. NULL stays "no department".
--
-- Each constraint is named <table>_<column>_fk; the steps that write a department keep it
-- first and refuse by the name the operator was shown, so these are the guarantee behind
-- them, not the sentence the operator reads.

ALTER TABLE Department ADD CONSTRAINT department_parentid_fk FOREIGN KEY (ParentID) REFERENCES Department (DepartID);

ALTER TABLE DepartPeson ADD CONSTRAINT departpeson_departid_fk FOREIGN KEY (DepartID) REFERENCES Department (DepartID);
ALTER TABLE Workplan ADD CONSTRAINT workplan_departid_fk FOREIGN KEY (DepartID) REFERENCES Department (DepartID);
ALTER TABLE WorkKaohe ADD CONSTRAINT workkaohe_departid_fk FOREIGN KEY (DepartID) REFERENCES Department (DepartID);
ALTER TABLE StoreGoodsInOut ADD CONSTRAINT storegoodsinout_departid_fk FOREIGN KEY (DepartID) REFERENCES Department (DepartID);
ALTER TABLE OrderInOut ADD CONSTRAINT orderinout_departid_fk FOREIGN KEY (DepartID) REFERENCES Department (DepartID);
ALTER TABLE MadeInfoMaster ADD CONSTRAINT madeinfomaster_departid_fk FOREIGN KEY (DepartID) REFERENCES Department (DepartID);
ALTER TABLE MadeTypeSet ADD CONSTRAINT madetypeset_departid_fk FOREIGN KEY (DepartID) REFERENCES Department (DepartID);
ALTER TABLE MadeType_Detail ADD CONSTRAINT madetype_detail_departid_fk FOREIGN KEY (DepartID) REFERENCES Department (DepartID);
ALTER TABLE MadeManListGs ADD CONSTRAINT mademanlistgs_departid_fk FOREIGN KEY (DepartID) REFERENCES Department (DepartID);
ALTER TABLE Made_FuzhuInfo ADD CONSTRAINT made_fuzhuinfo_departid_fk FOREIGN KEY (DepartID) REFERENCES Department (DepartID);
ALTER TABLE MadeBaoPrice ADD CONSTRAINT madebaoprice_departid_fk FOREIGN KEY (DepartID) REFERENCES Department (DepartID);
ALTER TABLE MadeDesignInfo ADD CONSTRAINT madedesigninfo_departid_fk FOREIGN KEY (DepartID) REFERENCES Department (DepartID);
ALTER TABLE FinSyInfo ADD CONSTRAINT finsyinfo_departid_fk FOREIGN KEY (DepartID) REFERENCES Department (DepartID);
ALTER TABLE FinInvoiceInOut ADD CONSTRAINT fininvoiceinout_departid_fk FOREIGN KEY (DepartID) REFERENCES Department (DepartID);
ALTER TABLE qtsk ADD CONSTRAINT qtsk_departid_fk FOREIGN KEY (DepartID) REFERENCES Department (DepartID);
ALTER TABLE CustomInfo ADD CONSTRAINT custominfo_departid_fk FOREIGN KEY (DepartID) REFERENCES Department (DepartID);
ALTER TABLE CustomInfo_Xf ADD CONSTRAINT custominfo_xf_departid_fk FOREIGN KEY (DepartID) REFERENCES Department (DepartID);
ALTER TABLE CashCouponInfo ADD CONSTRAINT cashcouponinfo_departid_fk FOREIGN KEY (DepartID) REFERENCES Department (DepartID);
ALTER TABLE CashCouponInfo ADD CONSTRAINT cashcouponinfo_sydepartid_fk FOREIGN KEY (SyDepartID) REFERENCES Department (DepartID);
ALTER TABLE CashCouponDepart ADD CONSTRAINT cashcoupondepart_departid_fk FOREIGN KEY (DepartID) REFERENCES Department (DepartID);
ALTER TABLE Tscl ADD CONSTRAINT tscl_departid_fk FOREIGN KEY (DepartID) REFERENCES Department (DepartID);
ALTER TABLE FixedListInfo ADD CONSTRAINT fixedlistinfo_departid_fk FOREIGN KEY (DepartID) REFERENCES Department (DepartID);
ALTER TABLE FixedListInfo ADD CONSTRAINT fixedlistinfo_chulidepartid_fk FOREIGN KEY (ChuliDepartID) REFERENCES Department (DepartID);
ALTER TABLE Fixed_FuzhuInfo ADD CONSTRAINT fixed_fuzhuinfo_departid_fk FOREIGN KEY (DepartID) REFERENCES Department (DepartID);
ALTER TABLE CarListInfo ADD CONSTRAINT carlistinfo_departid_fk FOREIGN KEY (DepartID) REFERENCES Department (DepartID);
ALTER TABLE CarListInfo ADD CONSTRAINT carlistinfo_chulidepartid_fk FOREIGN KEY (ChuliDepartID) REFERENCES Department (DepartID);
ALTER TABLE CarFuzhuInfo ADD CONSTRAINT carfuzhuinfo_departid_fk FOREIGN KEY (DepartID) REFERENCES Department (DepartID);

-- The scope rows keep the object's id in one column whatever its kind (Typeflag 0 a
-- department, 1 a warehouse, 2 a partner category, 3 a goods folder). A scope row that
-- names nothing limits its operator to nothing of that kind, and once an editor that shows
-- nothing ticked saves the person again it is gone and the operator sees everything: each
-- kind's id is therefore also stored in a column of its own, which refers to its table.
-- Every delete of those objects refuses while a scope row names them.
ALTER TABLE DataGuanxia
    ADD COLUMN ScopeDepartID integer GENERATED ALWAYS AS (CASE WHEN Typeflag = 0 THEN DepartID END) STORED,
    ADD COLUMN ScopeStoreID integer GENERATED ALWAYS AS (CASE WHEN Typeflag = 1 THEN DepartID END) STORED,
    ADD COLUMN ScopeTypeID integer GENERATED ALWAYS AS (CASE WHEN Typeflag = 2 THEN DepartID END) STORED,
    ADD COLUMN ScopeMuluID integer GENERATED ALWAYS AS (CASE WHEN Typeflag = 3 THEN DepartID END) STORED;
ALTER TABLE DataGuanxia ADD CONSTRAINT dataguanxia_scopedepartid_fk FOREIGN KEY (ScopeDepartID) REFERENCES Department (DepartID);
ALTER TABLE DataGuanxia ADD CONSTRAINT dataguanxia_scopestoreid_fk FOREIGN KEY (ScopeStoreID) REFERENCES YansecimaKf (StoreID);
ALTER TABLE DataGuanxia ADD CONSTRAINT dataguanxia_scopetypeid_fk FOREIGN KEY (ScopeTypeID) REFERENCES TYClient (TypeID);
ALTER TABLE DataGuanxia ADD CONSTRAINT dataguanxia_scopemuluid_fk FOREIGN KEY (ScopeMuluID) REFERENCES GoodsMulu (MuluID);
