// The lists' statements: the due lists' window with overdue dates, departments and own
// records; the asset analysis over a range of days and months with its total rows; the
// asset query's conditions.
#include "AssetFixture.h"

#include "AssetQueries.h"
#include "db/DataSet.h"

namespace {

QString Ls(const char* s) { return QString::fromUtf8(s); }

// Runs the query and returns one column in row order, so a comparison also checks the sorting. A
// NULL comes out as an empty string, which is how the total row of the analysis shows up as
// QString() in the expected lists.
QStringList listed(const ListQuery& q, const char* column = "FixCode")
{
    DataSet ds;
    ds.open(q.sql(), q.params());
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r) out << ds.value(r, QString::fromLatin1(column)).toString();
    return out;
}

class AssetListsTest : public AssetTest {};

} // namespace

TEST_F(AssetListsTest, TheDueListsTakeTheWindowOverdueIncludedWithinDepartmentsAndOwnRecords)
{
    // Seven days ahead is the last day inside the window of 7; B8, one day later, is the first
    // outside it.
    asset({.code = QStringLiteral("B7"), .depart = 1, .maintenance = daysAhead(7)});
    asset({.code = QStringLiteral("B8"), .depart = 1, .maintenance = daysAhead(8)});
    // Overdue by 30 days and without a department: it is still listed for an operator limited to
    // department 1, so a missing department does not hide an asset.
    asset({.code = QStringLiteral("B9"), .maintenance = daysAhead(-30)});
    // Due tomorrow and in the right department, but FixFlag 1 marks it as disposed of, so it must
    // stay out.
    asset({.code = QStringLiteral("BA"), .depart = 1, .flag = 1, .maintenance = daysAhead(1)});
    // Kept out by its department alone, as the operator may see only department 1.
    asset({.code = QStringLiteral("BB"), .depart = 2, .maintenance = daysAhead(1)});
    // Has neither date, so it belongs in neither list.
    asset({.code = QStringLiteral("BC"), .depart = 1});
    // Due for inspection today, and the one asset entered by op1; the others carry the default
    // admin. That is why the own-records check below empties the maintenance list but keeps X1 in
    // the inspection list.
    asset({.code = QStringLiteral("X1"), .depart = 1, .inspection = daysAhead(0), .inputMan = QStringLiteral("op1")});
    loginOperator({int(Right::ReminderAssetMaintenance)}, {.departs = {1}});
    const DataScopes scopes = OperatorScopes();
    EXPECT_EQ(listed(AssetQueries::dueAssets(scopes, AssetQueries::DueKind::Maintenance, 7)),
              (QStringList{QStringLiteral("B7"), QStringLiteral("B9")}));
    EXPECT_EQ(listed(AssetQueries::dueAssets(scopes, AssetQueries::DueKind::Inspection, 7)), QStringList{QStringLiteral("X1")});
    // own records only: the assets this operator entered
    DataScopes own = scopes;
    own.ownRecordsOnly = true;
    EXPECT_TRUE(listed(AssetQueries::dueAssets(own, AssetQueries::DueKind::Maintenance, 7)).isEmpty());
    EXPECT_EQ(listed(AssetQueries::dueAssets(own, AssetQueries::DueKind::Inspection, 7)), QStringList{QStringLiteral("X1")});
}

TEST_F(AssetListsTest, TheAnalysisCountsTheRecordsOfTheDaysAndTheDepreciationOfTheMonths)
{
    loginAdmin();
    const int a = asset({.code = QStringLiteral("S1"), .depart = 1, .method = Ls("年数总和法"), .sum = QStringLiteral("1000")});
    const int b = asset({.code = QStringLiteral("S2"), .depart = 1, .method = Ls("年限平均法"), .sum = QStringLiteral("1000")});
    // No method, no records and no depreciation: it must still get its row, with empty measures.
    asset({.code = QStringLiteral("S3"), .depart = 1});
    // Adds one record at 09:00 of the day. The type is the DanjuType, here 1 for a repair and 0
    // for an accident.
    auto record = [&](int fixId, int type, const QDate& day, const char* money, const char* price = "0") {
        sql(QStringLiteral("INSERT INTO Fixed_FuzhuInfo (DanjuType, FixID, BeginDate, DanMoney, DanPrice, DanNumber)"
                           " VALUES (:t, :f, :d, :m, :p, 1)"),
            {{QStringLiteral(":t"), type}, {QStringLiteral(":f"), fixId}, {QStringLiteral(":d"), QDateTime(day, QTime(9, 0))},
             {QStringLiteral(":m"), Currency::parse(QString::fromLatin1(money))->toVariant()},
             {QStringLiteral(":p"), Currency::parse(QString::fromLatin1(price))->toVariant()}});
    };
    record(a, 1, QDate(2025, 3, 15), "100");
    // Falls on the last day of the range, at 09:00, so it counts only if the range runs to the end
    // of that day and not to its midnight.
    record(a, 1, QDate(2025, 5, 10), "50");
    record(a, 1, QDate(2025, 3, 14), "999");   // before the range
    // The accident has its amount in DanPrice and 0 in DanMoney, so the loss of 80.00 expected
    // below can come only from the price.
    record(b, 0, QDate(2025, 4, 1), "0", "80");
    // Ten for each of five months. The range from 15 March to 10 May takes March, April and May
    // whole, giving 30.00, and leaves out February and June.
    for (int m : {2, 3, 4, 5, 6})
        sql(QStringLiteral("INSERT INTO Fixed_DepValue (FixID, LYear, LMonth, DepValue) VALUES (:f, 2025, :m, 10)"),
            {{QStringLiteral(":f"), b}, {QStringLiteral(":m"), m}});

    AssetQueries::AnalysisFilter f;
    f.from = QDate(2025, 3, 15);
    f.to = QDate(2025, 5, 10);
    DataSet assets;
    const ListQuery q = AssetQueries::analysisByAsset(OperatorScopes(), f);
    assets.open(q.sql(), q.params());
    // An ASSERT, because the checks below read rows by number and mean nothing if one is missing.
    ASSERT_EQ(assets.recordCount(), 4);   // three assets and the total row
    auto cell = [&](int row, const char* column) { return assets.value(row, QString::fromLatin1(column)); };
    EXPECT_EQ(cell(0, "FixCode").toString(), QStringLiteral("S1"));
    EXPECT_EQ(cell(0, "WBCs").toInt(), 2);
    EXPECT_EQ(Currency::fromVariant(cell(0, "WBFee")).toString(2), QStringLiteral("150.00"));
    EXPECT_EQ(Currency::fromVariant(cell(1, "ZheOldFee")).toString(2), QStringLiteral("30.00"));   // March to May
    EXPECT_EQ(Currency::fromVariant(cell(1, "SgssFee")).toString(2), QStringLiteral("80.00"));
    EXPECT_TRUE(cell(2, "WBCs").isNull());   // no records: empty measures
    EXPECT_EQ(cell(3, "DepartName").toString(), Ls("合计"));
    EXPECT_EQ(cell(3, "WBCs").toInt(), 2);
    EXPECT_EQ(Currency::fromVariant(cell(3, "ZheOldFee")).toString(2), QStringLiteral("30.00"));

    const ListQuery m = AssetQueries::analysisByMonth(OperatorScopes(), f);
    // One row for each month of the range, then the total row, whose month is empty.
    EXPECT_EQ(listed(m, "LMonth"), (QStringList{QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QString()}));
    DataSet months;
    months.open(m.sql(), m.params());
    // Row 1 is April, the month of the accident of S2.
    EXPECT_EQ(months.value(1, QStringLiteral("SgCs")).toInt(), 1);
    EXPECT_EQ(months.value(1, QStringLiteral("WBCs")).toInt(), 0);   // a month with depreciation and no repair
    EXPECT_EQ(Currency::fromVariant(months.value(3, QStringLiteral("WBFee"))).toString(2), QStringLiteral("150.00"));

    // a method keeps only its assets on both pages
    f.method = Ls("年数总和法");
    // S1 is the only asset with this method; the empty code after it is the total row.
    EXPECT_EQ(listed(AssetQueries::analysisByAsset(OperatorScopes(), f)), (QStringList{QStringLiteral("S1"), QString()}));
    // April disappears, since its accident and its depreciation both belong to S2; March and May
    // stay through the repairs of S1.
    EXPECT_EQ(listed(AssetQueries::analysisByMonth(OperatorScopes(), f), "LMonth"),
              (QStringList{QStringLiteral("3"), QStringLiteral("5"), QString()}));
}

TEST_F(AssetListsTest, TheQueryFiltersByStateChangeMethodClassAndDates)
{
    loginAdmin();
    const int top = assetClass(Ls("设备")), sub = assetClass(Ls("车床"), top);
    asset({.code = QStringLiteral("Q1"), .classId = top, .depart = 1, .method = Ls("工作量法")});
    // Q2 and Q3 both count as changed, with FixFlag 3 and 2, but only the 2 of Q3 also counts as
    // in service. The two expectations with changed = 2 below rest on this difference.
    asset({.code = QStringLiteral("Q2"), .classId = sub, .depart = 1, .flag = 3});
    asset({.code = QStringLiteral("Q3"), .classId = sub, .depart = 2, .flag = 2});
    sql(QStringLiteral("UPDATE FixedListInfo SET ChuliDate = '2025-02-03' WHERE FixCode = 'Q2'"));
    // Starts from a fresh filter on each call, so no condition carries over from one expectation
    // to the next.
    auto q = [&](auto change) {
        AssetQueries::SearchFilter f;
        change(f);
        return listed(AssetQueries::searchAssets(OperatorScopes(), f));
    };
    EXPECT_EQ(q([&](auto& f) { f.method = Ls("工作量法"); }), QStringList{QStringLiteral("Q1")});
    EXPECT_EQ(q([](auto& f) { f.changed = 2; }), (QStringList{QStringLiteral("Q2"), QStringLiteral("Q3")}));
    EXPECT_EQ(q([](auto& f) { f.changed = 2; f.state = AssetQueries::AssetState::InService; }), QStringList{QStringLiteral("Q3")});
    EXPECT_EQ(q([&](auto& f) { f.classId = top; }), QStringList{QStringLiteral("Q1")});   // the class itself only
    // With dateKind 3 the range applies to ChuliDate. The date of Q2, 3 February, is the last day
    // of the range, so the end day is included.
    EXPECT_EQ(q([](auto& f) {
                  f.dated = true;
                  f.dateKind = 3;
                  f.from = QDate(2025, 2, 1);
                  f.to = QDate(2025, 2, 3);
              }),
              QStringList{QStringLiteral("Q2")});
    // The small q finds the codes in capitals, so case does not matter. All three codes match it,
    // and department 2 then leaves Q3.
    EXPECT_EQ(q([](auto& f) { f.code = QStringLiteral("q"); f.department = 2; }), QStringList{QStringLiteral("Q3")});
}
