/*
 * Tops up the rows of the base fixture so that the decision reports have figures to work on. The
 * base seeding runs first, because the statements after it mostly update documents, goods and the
 * production order which it created. Later steps find those rows by document number or by the ids
 * kept in the fixture, and bind the ids as named parameters. The expected figures in the form
 * tests depend on these exact amounts, so a change here moves them too.
 */
#include "ReportFixtureB.h"

void ReportTestB::seedReportsB()
{
    seedReports();
    sql(QStringLiteral("UPDATE StoreGoodsInOut a SET InOutFlags = InOutFlags | 1 WHERE InOutType IN (16, 17)"));
    // The total is taken from the lines of the same document, joined by InOutRecnum; coalesce
    // turns the null sum of a document without lines into 0.
    sql(QStringLiteral("UPDATE StoreGoodsInOut a SET DJMoneys = (SELECT coalesce(sum(b.Amount * b.SalePrice), 0)"
                       " FROM StoreGoodsInOutDetail b WHERE b.InOutRecnum = a.InOutRecnum)"));
    sql(QStringLiteral("UPDATE StoreGoodsInOutDetail SET TcMoney = 0.1, TcMoney2 = 0.05"
                       " WHERE InOutRecnum = (SELECT InOutRecnum FROM StoreGoodsInOut WHERE InOutNo = 'XS002')"));
    sql(QStringLiteral("UPDATE StoreGoodsInOutDetail SET TcMoney = 0.02, TcMoney2 = 0.01"
                       " WHERE InOutRecnum = (SELECT InOutRecnum FROM StoreGoodsInOut WHERE InOutNo = 'XS003')"));
    // There is no WHERE and no ELSE, so a document not named here gets a null introducer. XS003
    // gets three blanks instead, which is a different case from null.
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET Introducer = CASE InOutNo WHEN 'XS001' THEN '老王' WHEN 'XT001' THEN '老王'"
                       " WHEN 'XS002' THEN '小陈' WHEN 'XS003' THEN '   ' WHEN 'XS005-1' THEN '老赵' END"));

    sql(QStringLiteral("INSERT INTO SellTypeSet (SetClassID, SellMan, SetNumber, SetValue, BeginDate, EndDate, Notes) VALUES"
                       " (3, 'S01', 200, 100, '2026-03-27', '2026-03-31', 'T1'), (3, 'S02', 0, 200, '2026-03-30', '2026-04-01', 'T2')"));

    // Rows left by the base seeding would add to the quantities below, so the table is emptied
    // first.
    sql(QStringLiteral("DELETE FROM StoreGoodsShu"));
    sql(QStringLiteral("INSERT INTO StoreGoodsShu (StoreID, GoodsCode, GoodsState, CurrNumber, AvePrice, SPMoney) VALUES"
                       " (:w1, :g1, '成品', 500, 0.3, 150), (:w2, :g1, '成品', 100, 0.32, 32), (:w1, :g3, '成品', 40, 1.2, 48)"),
        {{QStringLiteral(":w1"), ids.w1}, {QStringLiteral(":w2"), ids.w2}, {QStringLiteral(":g1"), ids.g1}, {QStringLiteral(":g3"), ids.g3}});
    sql(QStringLiteral("UPDATE GoodsInfoList SET MinNumber = CASE GoodsCode WHEN :g1 THEN 1000 WHEN :g2 THEN 50 END"),
        {{QStringLiteral(":g1"), ids.g1}, {QStringLiteral(":g2"), ids.g2}});

    const int order = scalar(QStringLiteral("SELECT ScRecNum FROM MadeInfoMaster WHERE InOutNo = 'SC001'")).toInt();
    const SqlParams o{{QStringLiteral(":o"), order}, {QStringLiteral(":g2"), ids.g2}, {QStringLiteral(":g3"), ids.g3}};
    sql(QStringLiteral("UPDATE MadeInfoMaster SET BeginDate = '2026-03-25', EndDate = '2026-04-01', MadePrice = 0.45"
                       " WHERE ScRecNum = :o"), o);
    sql(QStringLiteral("INSERT INTO MadeManListGs (TypeFlag, ScRecNum, SellMan, BeginDate, WorkTimeDuan, WorkMoneys) VALUES"
                       " (0, :o, 'S01', '2026-03-30 08:00', 1, 8), (0, :o, 'S02', '2026-03-30 08:00', 1, 6),"
                       " (0, :o, 'S01', '2026-03-31 08:00', 1, 4), (1, :o, 'S02', '2026-03-31 08:00', 2, 99)"), o);
    // The two equal issue rows are deliberate: 20 + 20 - 5 leaves 35 issued, while a query that
    // merged duplicates would arrive at 15.
    sql(QStringLiteral("INSERT INTO MadeChangeStuff (ScRecNum, GoodsCode, GoodsState, Amount, SalePrice, ChangeFlag) VALUES"
                       " (:o, :g3, '成品', 20, 1.5, 1), (:o, :g3, '成品', 20, 1.5, 1), (:o, :g3, '成品', 5, 1.5, 3),"
                       " (:o, :g3, '成品', 30, 1.5, 2), (:o, :g2, '成品', 10, 1, 0)"), o);
}
