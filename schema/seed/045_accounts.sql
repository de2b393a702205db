-- The account categories every installation starts with: cash accounts go under "现金",
-- bank accounts under "银行存款"; a site adds its banks beside or below them.
INSERT INTO CanshuMulu (TypeID, ParentID, TypeName, Paths, TypeFlag) VALUES
    (1, 0, '现金',     ',1,', 2),
    (2, 0, '银行存款', ',2,', 3);
SELECT setval(pg_get_serial_sequence('canshumulu', 'typeid'), 2);
