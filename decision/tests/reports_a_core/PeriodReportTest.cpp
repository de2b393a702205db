// The period reports and the rankings reproduce the hand-worked figures of the report
// fixture (ReportFixture.h): splits and follow-ups by their own bits, the two salesmen's
// halves, weeks from Monday, the last day whole, scopes and the cost right.
#include "ReportFixture.h"

#include "core/Currency.h"
#include "db/DataSet.h"
#include "reports/PeriodReport.h"
#include "reports/RankingReports.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>

using namespace decision;
using reports::PeriodUnit;

namespace {

// sales dimensions and measures by their place in the boxes
enum { ByPeriod = 0, ByCustomer = 1, BySalesman = 4 };
// The purchase tests use these places too. The production tests pass plain numbers instead, where
// 6 is the cost measure and needs the cost right.
enum { Count = 0, Quantity = 1, Amount = 2, Profit = 3 };

// A null figure becomes the text "null", so an empty cell can never pass for a zero. Four fixed
// decimals make equal amounts equal as text, whatever scale the database returned.
QString money(const QVariant& v) { return v.isNull() ? QStringLiteral("null") : Currency::fromVariant(v).toString(4); }
// Expected figures go through the same Currency formatting, so m("450") gives the text that
// money() gives for a 450 read from a report.
QString m(const char* s) { return Currency::fromVariant(QString::fromLatin1(s)).toString(4); }

// The row of a label ("合计" the total), -1 when missing.
int rowOf(const DataSet& ds, const QString& label)
{
    for (int r = 0; r < ds.recordCount(); ++r)
        if (ds.value(r, QStringLiteral("hj")).toString() == label) return r;
    // Callers must test for this before reading a row; cell() does.
    return -1;
}

} // namespace

// Runs a report on the seeded documents and reads its figures by row label and field name. Login
// is left to the tests, because the rights and scopes of the operator are what several of them
// vary.
class PeriodReportCoreTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        seedReports();
    }

    // Runs a period report that is expected to be allowed and returns its rows. A refusal is
    // recorded as a failure here but does not stop the test, since gtest's ASSERT macros cannot be
    // used in a function that returns a value. Tests of a refusal therefore call runPeriodReport
    // themselves.
    const DataSet& pivot(const PeriodReportKind& kind, int dim, int measure, const PeriodReportFilter& f = {})
    {
        results.push_back(std::make_unique<DataSet>(db()));
        EXPECT_TRUE(runPeriodReport(workstation(), kind, dim, measure, f, *results.back()));
        return *results.back();
    }
    // Owns the data sets behind the references pivot() returns. The pointers may move as the
    // vector grows but the data sets do not, so a test can hold several results at once. Clearing
    // it during a test would leave those references dangling.
    std::vector<std::unique_ptr<DataSet>> results;
    // The figure as text, ready to compare with m(). A label that is not found gives "no row ..."
    // and so shows up in the failure message, instead of row -1 being read.
    QString cell(const DataSet& ds, const QString& label, const QString& field)
    {
        const int r = rowOf(ds, label);
        return r < 0 ? QStringLiteral("no row ") + label : money(ds.value(r, field));
    }
};

// One row for each month with documents, the newest first, then the total. The dayN fields hold
// the days of the month: 110 + 80 + 200 + 60 = 450 for March, -10 + 5 = -5 for April, 445
// together.
TEST_F(PeriodReportCoreTest, DailyReportSpreadsTheMonthsOverTheirDaysAndCountsSplitsAndFollowUpsByTheirBits)
{
    loginAdmin();
    const DataSet& ds = pivot(salesPeriodReport(PeriodUnit::Day), ByPeriod, Quantity);
    ASSERT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(ds.value(0, QStringLiteral("hj")).toString(), QStringLiteral("2026年4月"));
    EXPECT_EQ(ds.value(1, QStringLiteral("hj")).toString(), QStringLiteral("2026年3月"));
    EXPECT_EQ(ds.value(2, QStringLiteral("hj")).toString(), QStringLiteral("合计"));
    // PXID is 1 on the total row, which stands last.
    EXPECT_EQ(ds.value(2, QStringLiteral("PXID")).toInt(), 1);
    // the follow-up (C, 200) and the split source (D, 60) count; the split parts do not
    EXPECT_EQ(cell(ds, QStringLiteral("2026年3月"), QStringLiteral("SumDay")), m("450"));
    EXPECT_EQ(cell(ds, QStringLiteral("2026年3月"), QStringLiteral("day27")), m("110"));
    EXPECT_EQ(cell(ds, QStringLiteral("2026年3月"), QStringLiteral("day29")), m("80"));
    EXPECT_EQ(cell(ds, QStringLiteral("2026年3月"), QStringLiteral("day30")), m("200"));
    EXPECT_EQ(cell(ds, QStringLiteral("2026年3月"), QStringLiteral("day31")), m("60"));
    // A day without documents in a month that has some reads 0, not null; an empty selection
    // differs, as its total is null.
    EXPECT_EQ(cell(ds, QStringLiteral("2026年3月"), QStringLiteral("day1")), m("0"));
    EXPECT_EQ(cell(ds, QStringLiteral("2026年4月"), QStringLiteral("day1")), m("-10"));
    EXPECT_EQ(cell(ds, QStringLiteral("2026年4月"), QStringLiteral("day6")), m("5"));
    EXPECT_EQ(cell(ds, QStringLiteral("合计"), QStringLiteral("SumDay")), m("445"));
    // The total row adds up the same day of different months: 0 for 1 March and -10 for 1 April.
    EXPECT_EQ(cell(ds, QStringLiteral("合计"), QStringLiteral("day1")), m("-10"));
    EXPECT_EQ(cell(ds, QStringLiteral("合计"), QStringLiteral("day30")), m("200"));
}

// With the week as unit a row is a year and dayN is the week number. 1 January 2026 is a Thursday,
// so week 1 has four days, week 2 begins on Monday 5 January and week 13 on Monday 23 March.
TEST_F(PeriodReportCoreTest, WeeksBeginOnMondayWhateverTheServerSays)
{
    loginAdmin();
    // a server set to another language and a Sunday-first locale changes nothing
    sql(QStringLiteral("SET lc_time = 'C'"));
    const DataSet& ds = pivot(salesPeriodReport(PeriodUnit::Week), ByPeriod, Quantity);
    ASSERT_EQ(ds.recordCount(), 2);
    // Sunday the 29th belongs to the week of Monday the 23rd
    EXPECT_EQ(cell(ds, QStringLiteral("2026年"), QStringLiteral("day13")), m("190"));
    // Week 14 runs from 30 March to 5 April, across the end of the month: 200 + 60 - 10 = 250.
    EXPECT_EQ(cell(ds, QStringLiteral("2026年"), QStringLiteral("day14")), m("250"));
    EXPECT_EQ(cell(ds, QStringLiteral("2026年"), QStringLiteral("day15")), m("5"));
    // No year reaches a week 56, yet the field is there and reads 0.
    EXPECT_EQ(cell(ds, QStringLiteral("合计"), QStringLiteral("day56")), m("0"));
    // The SQL expression is tried on a bare timestamp, apart from the documents, to pin the
    // boundary: Sunday noon is still week 1, Monday at midnight is already week 2.
    const QVariant firstWeek = scalar(QStringLiteral("select ") + reports::periodNumberSql(PeriodUnit::Week, QStringLiteral("d"))
                                      + QStringLiteral(" from (select timestamp '2026-01-04 12:00' as d) x"));
    EXPECT_EQ(firstWeek.toInt(), 1) << "Sunday 4 January 2026 is still in the week of 1 January";
    const QVariant secondWeek = scalar(QStringLiteral("select ") + reports::periodNumberSql(PeriodUnit::Week, QStringLiteral("d"))
                                       + QStringLiteral(" from (select timestamp '2026-01-05 00:00' as d) x"));
    EXPECT_EQ(secondWeek.toInt(), 2);
}

TEST_F(PeriodReportCoreTest, MonthlyReport)
{
    loginAdmin();
    const DataSet& ds = pivot(salesPeriodReport(PeriodUnit::Month), ByPeriod, Quantity);
    // Here dayN is the month number, so day3 is March and day4 is April with -10 + 5 = -5.
    EXPECT_EQ(cell(ds, QStringLiteral("2026年"), QStringLiteral("day3")), m("450"));
    EXPECT_EQ(cell(ds, QStringLiteral("2026年"), QStringLiteral("day4")), m("-5"));
    EXPECT_EQ(cell(ds, QStringLiteral("合计"), QStringLiteral("SumDay")), m("445"));
}

TEST_F(PeriodReportCoreTest, MeasuresOverTheWholeSelection)
{
    // These totals are the yardstick for the other tests: a split by salesman, customer or goods
    // must add up to them, less the lines it leaves out.
    loginAdmin();
    const struct {
        int measure;
        const char* total;
    } cases[] = {{Count, "9"}, {Quantity, "445"}, {Amount, "290"}, {Profit, "119"}};
    for (const auto& c : cases) {
        const DataSet& ds = pivot(salesPeriodReport(PeriodUnit::Month), ByPeriod, c.measure);
        EXPECT_EQ(cell(ds, QStringLiteral("合计"), QStringLiteral("SumDay")), m(c.total)) << c.measure;
    }
}

// The salesmen's rows add up to their total without counting a shared line twice: 5 + 3 = 8 and
// 190 + 250 = 440. The whole selection has 9 and 445; the difference of 1 and 5 is the line that
// names no salesman.
TEST_F(PeriodReportCoreTest, TwoSalesmenShareALineHalfEachAndOneNamedTwiceTakesItWhole)
{
    loginAdmin();
    const struct {
        int measure;
        const char *s01, *s02, *total;
    } cases[] = {{Count, "5", "3", "8"}, {Quantity, "190", "250", "440"}, {Amount, "130", "150", "280"}, {Profit, "49", "60", "109"}};
    for (const auto& c : cases) {
        const DataSet& ds = pivot(salesPeriodReport(PeriodUnit::Week), BySalesman, c.measure);
        // Two salesmen and the total. Lines without a customer are treated otherwise and do form a
        // row.
        EXPECT_EQ(ds.recordCount(), 3) << "the line without a salesman forms no row";
        EXPECT_EQ(cell(ds, QStringLiteral("小李"), QStringLiteral("SumDay")), m(c.s01)) << c.measure;
        EXPECT_EQ(cell(ds, QStringLiteral("小王"), QStringLiteral("SumDay")), m(c.s02)) << c.measure;
        EXPECT_EQ(cell(ds, QStringLiteral("合计"), QStringLiteral("SumDay")), m(c.total)) << c.measure;
    }
    // The weeks add up to the counts above: 3 + 2 = 5 for the one, 1 + 2 = 3 for the other.
    const DataSet& weeks = pivot(salesPeriodReport(PeriodUnit::Week), BySalesman, Count);
    EXPECT_EQ(cell(weeks, QStringLiteral("小李"), QStringLiteral("day13")), m("3"));
    EXPECT_EQ(cell(weeks, QStringLiteral("小李"), QStringLiteral("day14")), m("2"));
    EXPECT_EQ(cell(weeks, QStringLiteral("小王"), QStringLiteral("day13")), m("1"));
    EXPECT_EQ(cell(weeks, QStringLiteral("小王"), QStringLiteral("day14")), m("2"));
}

TEST_F(PeriodReportCoreTest, LinesWithoutACustomerFormOneRowWithoutALabelBeforeTheTotal)
{
    loginAdmin();
    const DataSet& ds = pivot(salesPeriodReport(PeriodUnit::Month), ByCustomer, Quantity);
    // Two customers, the row without a label and the total: 290 + 150 + 5 = 445.
    ASSERT_EQ(ds.recordCount(), 4);
    EXPECT_EQ(cell(ds, QStringLiteral("城东工地"), QStringLiteral("SumDay")), m("290"));
    EXPECT_EQ(cell(ds, QStringLiteral("城西工地"), QStringLiteral("SumDay")), m("150"));
    // Read by its place, because a search by label compares text and could not tell null from an
    // empty label.
    EXPECT_TRUE(ds.value(2, QStringLiteral("hj")).isNull());
    EXPECT_EQ(money(ds.value(2, QStringLiteral("SumDay"))), m("5"));
    EXPECT_EQ(ds.value(0, QStringLiteral("ClientID")).toInt() > 0, true);
}

TEST_F(PeriodReportCoreTest, TheLastDayOfARangeCountsWhole)
{
    loginAdmin();
    PeriodReportFilter f;
    // Ending the range a day early loses the 5 of 6 April, 445 - 5 = 440. With the true last day
    // they must come back; a limit at that day's midnight would drop whatever is stamped later in
    // the day.
    f.range1 = {true, 0, firstDay(), lastDay().addDays(-1)};
    EXPECT_EQ(cell(pivot(salesPeriodReport(PeriodUnit::Day), ByPeriod, Quantity, f), QStringLiteral("合计"), QStringLiteral("SumDay")),
              m("440"));
    f.range1.to = lastDay();
    EXPECT_EQ(cell(pivot(salesPeriodReport(PeriodUnit::Day), ByPeriod, Quantity, f), QStringLiteral("合计"), QStringLiteral("SumDay")),
              m("445"));
}

TEST_F(PeriodReportCoreTest, AnEmptySelectionGivesATotalRowWithoutFigures)
{
    loginAdmin();
    PeriodReportFilter f;
    f.range1 = {true, 0, QDate(2020, 1, 1), QDate(2020, 1, 31)};
    const DataSet& ds = pivot(salesPeriodReport(PeriodUnit::Day), ByPeriod, Quantity, f);
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.value(0, QStringLiteral("hj")).toString(), QStringLiteral("合计"));
    // Null and not 0: with no rows to add up there is no figure to show.
    EXPECT_TRUE(ds.value(0, QStringLiteral("SumDay")).isNull());
}

TEST_F(PeriodReportCoreTest, PurchaseReports)
{
    loginAdmin();
    const DataSet& q = pivot(purchasePeriodReport(PeriodUnit::Day), ByPeriod, Quantity);
    // Returns to the supplier count as negative, so 1050 - 50 = 1000.
    EXPECT_EQ(cell(q, QStringLiteral("2026年3月"), QStringLiteral("day27")), m("1050"));
    EXPECT_EQ(cell(q, QStringLiteral("2026年4月"), QStringLiteral("day2")), m("-50"));
    EXPECT_EQ(cell(q, QStringLiteral("合计"), QStringLiteral("SumDay")), m("1000"));
    EXPECT_EQ(cell(pivot(purchasePeriodReport(PeriodUnit::Month), ByPeriod, Amount), QStringLiteral("合计"),
                   QStringLiteral("SumDay")),
              m("290"));
    EXPECT_EQ(cell(pivot(purchasePeriodReport(PeriodUnit::Week), ByPeriod, Count), QStringLiteral("合计"), QStringLiteral("SumDay")),
              m("4"));
}

TEST_F(PeriodReportCoreTest, ProductionReports)
{
    loginAdmin();
    const PeriodReportKind monthly = productionPeriodReport(PeriodUnit::Month);
    const DataSet& q = pivot(monthly, ByPeriod, 1);
    EXPECT_EQ(cell(q, QStringLiteral("2026年"), QStringLiteral("day3")), m("5000"));
    EXPECT_EQ(cell(q, QStringLiteral("2026年"), QStringLiteral("day4")), m("300"));
    const DataSet& weeks = pivot(productionPeriodReport(PeriodUnit::Week), ByPeriod, 1);
    // The 5000 of March falls in week 14, which begins on 30 March, and the 300 of April in week
    // 15, from 6 April on.
    EXPECT_EQ(cell(weeks, QStringLiteral("2026年"), QStringLiteral("day14")), m("5000"));
    EXPECT_EQ(cell(weeks, QStringLiteral("2026年"), QStringLiteral("day15")), m("300"));
    // The cost of all production orders; the ranking by design number splits the same 1950 into
    // 1500 and 450.
    EXPECT_EQ(cell(pivot(monthly, ByPeriod, 6), QStringLiteral("合计"), QStringLiteral("SumDay")), m("1950"));
    // by design number: the orders without one form a row without a label
    const DataSet& design = pivot(monthly, 12, 1);
    ASSERT_EQ(design.recordCount(), 3);
    EXPECT_EQ(cell(design, QStringLiteral("SJ01"), QStringLiteral("SumDay")), m("5000"));
    EXPECT_TRUE(design.value(1, QStringLiteral("hj")).isNull());
    EXPECT_EQ(money(design.value(1, QStringLiteral("SumDay"))), m("300"));
}

// ---------------------------------------------------------------------------- scopes and the cost right
TEST_F(PeriodReportCoreTest, AnOperatorWithoutAFolderScopeSeesGoodsWithoutAFolder)
{
    // an unlimited operator sees the goods without a folder
    loginOperator({701600});
    EXPECT_EQ(cell(pivot(salesPeriodReport(PeriodUnit::Day), ByPeriod, Quantity), QStringLiteral("合计"), QStringLiteral("SumDay")),
              m("445"));
}

// The goods folders choose the goods an operator picks; a document counts whole, as its list
// and every summary report show it, so G3 (no folder) stays in the sales of an operator of 砖.
TEST_F(PeriodReportCoreTest, AFolderScopeTakesNoLinesOutOfTheDocumentsItCounts)
{
    // Compare the folder filter in FiltersOfTheSalesReports: choosing the same folder there leaves
    // 430, while the operator's scope on it leaves the full 445.
    loginOperator({701600}, {.folders = {ids.f1}});
    EXPECT_EQ(cell(pivot(salesPeriodReport(PeriodUnit::Day), ByPeriod, Quantity), QStringLiteral("合计"), QStringLiteral("SumDay")),
              m("445"));
}

TEST_F(PeriodReportCoreTest, AWarehouseScopeKeepsItsWarehouses)
{
    // Unlike a folder, a warehouse scope does narrow the figures: 230 of the 445 remain.
    loginOperator({701600}, {.stores = {ids.w1}});
    EXPECT_EQ(cell(pivot(salesPeriodReport(PeriodUnit::Day), ByPeriod, Quantity), QStringLiteral("合计"), QStringLiteral("SumDay")),
              m("230"));
}

TEST_F(PeriodReportCoreTest, ProfitAndCostOnlyWithTheCostRight)
{
    // The same login succeeds below when it ranks by amount, so the sales ranking is refused for
    // its measure and not for want of the right to the report.
    loginOperator({701600, 701500, 202600});
    DataSet out(db());
    EXPECT_FALSE(runPeriodReport(workstation(), salesPeriodReport(PeriodUnit::Day), ByPeriod, Profit, {}, out));
    EXPECT_FALSE(runPeriodReport(workstation(), productionPeriodReport(PeriodUnit::Day), ByPeriod, 6, {}, out));
    // A refused report must not have opened the data set, so no cost figure can be read from it
    // afterwards.
    EXPECT_FALSE(out.isActive());
    EXPECT_FALSE(runRanking(workstation(), salesRanking(), 6, Profit, {}, out));
    // ranked by amount, the profit column stays empty
    ASSERT_TRUE(runRanking(workstation(), salesRanking(), 6, Amount, {}, out));
    // The salesmen again, the larger amount first: 150 before 130.
    ASSERT_EQ(out.recordCount(), 2);
    EXPECT_TRUE(out.value(0, QStringLiteral("Maoli")).isNull());
    EXPECT_EQ(money(out.value(0, QStringLiteral("SumMoneyes"))), m("150"));
}

// ---------------------------------------------------------------------------- rankings
TEST_F(PeriodReportCoreTest, SalesRankingBySalesmanSharesAsThePeriodReportsDo)
{
    loginAdmin();
    DataSet out(db());
    // The places of the dimensions differ between the reports: the salesman is 6 here but 4 in the
    // sales period report. The figures must equal those of the period report by salesman.
    ASSERT_TRUE(runRanking(workstation(), salesRanking(), 6, Quantity, {}, out));
    // A ranking has no total row, and the line without a salesman gets no place in it.
    ASSERT_EQ(out.recordCount(), 2);
    // S02, named twice on C, takes that line whole
    EXPECT_EQ(out.value(0, QStringLiteral("mc")).toInt(), 1);
    EXPECT_EQ(out.value(0, QStringLiteral("SellManName")).toString(), QStringLiteral("小王"));
    EXPECT_EQ(money(out.value(0, QStringLiteral("SumDan"))), m("3"));
    EXPECT_EQ(money(out.value(0, QStringLiteral("SumAmount"))), m("250"));
    EXPECT_EQ(money(out.value(0, QStringLiteral("Maoli"))), m("60"));
    EXPECT_EQ(out.value(1, QStringLiteral("mc")).toInt(), 2);
    EXPECT_EQ(out.value(1, QStringLiteral("SellManName")).toString(), QStringLiteral("小李"));
    EXPECT_EQ(money(out.value(1, QStringLiteral("SumDan"))), m("5"));
    EXPECT_EQ(money(out.value(1, QStringLiteral("SumAmount"))), m("190"));
    EXPECT_EQ(money(out.value(1, QStringLiteral("Maoli"))), m("49"));
}

TEST_F(PeriodReportCoreTest, SalesRankingByGoodsKeepsGoodsWithoutAFolder)
{
    loginAdmin();
    DataSet out(db());
    ASSERT_TRUE(runRanking(workstation(), salesRanking(), 11, Amount, {}, out));
    // 170 + 90 + 30 = 290, the amount of the whole selection, so no goods are lost for lack of a
    // folder.
    ASSERT_EQ(out.recordCount(), 3);
    EXPECT_EQ(out.value(0, QStringLiteral("LGoodsName")).toString(), QStringLiteral("标准砖"));
    EXPECT_EQ(money(out.value(0, QStringLiteral("SumMoneyes"))), m("170"));
    EXPECT_EQ(out.value(0, QStringLiteral("MuluName")).toString(), QStringLiteral("砖"));
    EXPECT_EQ(money(out.value(1, QStringLiteral("SumMoneyes"))), m("90"));
    EXPECT_EQ(out.value(2, QStringLiteral("LGoodsName")).toString(), QStringLiteral("砌块"));
    EXPECT_EQ(money(out.value(2, QStringLiteral("SumMoneyes"))), m("30"));
    EXPECT_TRUE(out.value(2, QStringLiteral("MuluName")).isNull());
    // the average price of G1: 170 / 340
    EXPECT_EQ(money(out.value(0, QStringLiteral("AvePrice"))), m("0.5"));
    // by day and goods: the date key as text
    ASSERT_TRUE(runRanking(workstation(), salesRanking(), 14, Quantity, {}, out));
    // 30 March leads because its 200 is the largest quantity of a day.
    EXPECT_EQ(out.value(0, QStringLiteral("DayData")).toString(), QStringLiteral("2026年3月30日"));
}

TEST_F(PeriodReportCoreTest, PurchaseAndProductionRankings)
{
    loginAdmin();
    DataSet out(db());
    ASSERT_TRUE(runRanking(workstation(), purchaseRanking(), 10, Quantity, {}, out));   // 商品
    // 900 + 100 = 1000, the total of the purchase period report.
    ASSERT_EQ(out.recordCount(), 2);
    EXPECT_EQ(out.value(0, QStringLiteral("LGoodsName")).toString(), QStringLiteral("标准砖"));
    EXPECT_EQ(money(out.value(0, QStringLiteral("SumAmount"))), m("900"));
    EXPECT_EQ(money(out.value(1, QStringLiteral("SumAmount"))), m("100"));
    ASSERT_TRUE(runRanking(workstation(), productionRanking(), 14, 3, {}, out));   // 设计单号, by cost
    ASSERT_EQ(out.recordCount(), 2);
    EXPECT_EQ(out.value(0, QStringLiteral("DesignCode")).toString(), QStringLiteral("SJ01"));
    EXPECT_EQ(money(out.value(0, QStringLiteral("CBMoneys"))), m("1500"));
    EXPECT_EQ(money(out.value(1, QStringLiteral("CBMoneys"))), m("450"));
}

// Each case sets one criterion on an otherwise empty filter. Salesman S02 gives 290 here but 250
// in the report by salesman, since the filter keeps whole documents while the report gives him his
// share of them. The "%" must be matched as a plain character, so "%砖" finds nothing although 标准砖
// ends in 砖.
TEST_F(PeriodReportCoreTest, FiltersOfTheSalesReports)
{
    loginAdmin();
    const struct {
        const char* what;
        std::function<void(PeriodReportFilter&)> set;
        const char* quantity;
    } cases[] = {
        // 销售员 keeps the documents naming him first or second
        {"salesman S02", [](PeriodReportFilter& f) { f.person = QStringLiteral("S02"); }, "290"},
        {"entered by admin", [](PeriodReportFilter& f) { f.person = QStringLiteral("admin"); f.personRole = 2; }, "445"},
        {"returns only", [](PeriodReportFilter& f) { f.docType = 2; }, "-20"},
        {"not approved", [](PeriodReportFilter& f) { f.checkState = 1; }, "15"},
        {"printed", [](PeriodReportFilter& f) { f.printState = 2; }, "190"},
        {"goods name, case and wildcards as typed", [](PeriodReportFilter& f) { f.goodsName = QStringLiteral("%砖"); }, "0"},
        {"goods name", [](PeriodReportFilter& f) { f.goodsName = QStringLiteral("多孔"); }, "90"},
        {"folder with its sub-folder", [this](PeriodReportFilter& f) { f.folderId = ids.f1; }, "430"},
        {"customer", [this](PeriodReportFilter& f) { f.clientId = ids.c1; }, "290"},
    };
    for (const auto& c : cases) {
        PeriodReportFilter f;
        c.set(f);
        const DataSet& ds = pivot(salesPeriodReport(PeriodUnit::Month), ByPeriod, Quantity, f);
        const QVariant total = ds.value(ds.recordCount() - 1, QStringLiteral("SumDay"));
        // A filter that matches nothing leaves the total null, which counts as 0 here.
        EXPECT_EQ(total.isNull() ? m("0") : money(total), m(c.quantity)) << c.what;
    }
}

TEST_F(PeriodReportCoreTest, TheIntroducerRankingLeavesBlankIntroducersOut)
{
    loginAdmin();
    // Two spaces count as no introducer, just as null does; XS003 is then the one document left to
    // rank.
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET Introducer = '  ' WHERE InOutNo = 'XS001'"));
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET Introducer = '老客户' WHERE InOutNo = 'XS003'"));
    DataSet out(db());
    ASSERT_TRUE(runRanking(workstation(), salesRanking(), 10, Quantity, {}, out));   // 介绍人
    ASSERT_EQ(out.recordCount(), 1);
    EXPECT_EQ(out.value(0, QStringLiteral("Introducer")).toString(), QStringLiteral("老客户"));
    EXPECT_EQ(money(out.value(0, QStringLiteral("SumAmount"))), m("200"));
}
