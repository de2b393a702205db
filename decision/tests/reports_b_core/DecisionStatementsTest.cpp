// The statements of the gross profit, introducer, commission, target, goods, shortage and
// production reports, and the summary procedures, reproduce the fixture's figures worked out
// by hand (ReportFixture.h, ReportFixtureB.h); they keep to the operator's scopes and leave
// the cost figures empty without the cost right.
#include "ReportFixtureB.h"

#include "MemberJournal.h"
#include "MemberRecords.h"
#include "cash/MoneyDocument.h"
#include "core/Currency.h"
#include "db/DataSet.h"
#include "docs/MemberJournalRow.h"
#include "reports/CommissionQuery.h"
#include "reports/GoodsShortageQuery.h"
#include "reports/GrossProfitQuery.h"
#include "reports/IntroducerQuery.h"
#include "reports/PeriodReport.h"
#include "reports/ProductionCostQuery.h"
#include "reports/ProductionHoursQuery.h"
#include "reports/SalesTargetQuery.h"
#include "reports/SummaryProcedures.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <tuple>

using namespace decisionreports;

namespace {

// Reads a figure as a double whatever type the column arrives in: Double, Int and LongLong convert
// directly, and the rest, such as money, goes through Currency. This lets one helper compare
// counts, quantities and amounts.
double num(const DataSet& ds, int row, const char* field)
{
    const QVariant v = ds.value(row, QLatin1String(field));
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong
        ? v.toDouble()
        : Currency::fromVariant(v).toDouble();
}

// Tells an empty figure from a zero one. The cost columns need this: without the cost right they
// must be null, and a 0 there would read as a real cost or profit.
bool isNullAt(const DataSet& ds, int row, const char* field)
{
    const QVariant v = ds.value(row, QLatin1String(field));
    return v.isNull() || !v.isValid();
}

// the row whose field holds text (-1 when none)
int rowOf(const DataSet& ds, const char* field, const QString& text)
{
    // The scan stops at the first match, so where a text repeats, as a document number does in a
    // detail list, the later rows are not reached. A null field reads as an empty text, so
    // searching for "" finds the row without a salesman whether it is null or blank.
    for (int r = 0; r < ds.recordCount(); ++r)
        if (ds.value(r, QLatin1String(field)).toString() == text) return r;
    return -1;
}

// Adds a column over the rows, giving 0 for an empty result. Comparing this sum between groupings
// shows whether a line was lost or counted twice.
double total(const DataSet& ds, const char* field)
{
    double s = 0;
    for (int r = 0; r < ds.recordCount(); ++r) s += num(ds, r, field);
    return s;
}

} // namespace

// Runs the report statements straight against the fixture's database, with no form between. A test
// builds a filter and scopes, passes them to a query function, and checks the rows that run
// returns.
class DecisionStatementsTest : public ReportTestB {
protected:
    // A fatal failure in the base only returns from the base's own SetUp, not from this one.
    // Without the check the seeding would go on against a fixture that is not ready.
    void SetUp() override
    {
        ReportTestB::SetUp();
        if (HasFatalFailure()) return;
        seedReportsB();
    }
    // Opens a statement with its own parameters and hands the dataset to the caller, who owns it.
    // The summary procedures go through here as well, since their call builders also return
    // something with SQL and parameters.
    std::unique_ptr<DataSet> run(const ListQuery& q)
    {
        auto ds = std::make_unique<DataSet>(db());
        ds->open(q.sql(), q.params());
        return ds;
    }
    // Sets the first date range to the fixture's days and leaves every other condition at its
    // default, so a test that needs one more, such as a person, adds just that to the copy it
    // gets.
    SalesLineFilter fixtureSales() const
    {
        SalesLineFilter f;
        f.range1 = {true, 0, firstDay(), lastDay()};
        return f;
    }
    // The production counterpart of fixtureSales: the same days, and no condition on the state of
    // the order until a test sets check.
    ProductionFilter fixtureOrders() const
    {
        ProductionFilter f;
        f.range1 = {true, 0, firstDay(), lastDay()};
        return f;
    }
    // Default scopes, which limit nothing. Tests of a limited operator build their own DataScopes
    // and leave this one as it is.
    DataScopes all;
};

// The figures of this ungrouped list, 445 pieces, 290 in amount, 119 profit and 171 cost over 9
// lines, are the reference for the grouped reports below, whose rows must add up to them.
TEST_F(DecisionStatementsTest, GrossProfitDetailListsEveryCountedLineNewestFirst)
{
    const auto ds = run(grossProfitQuery(fixtureSales(), all, int(ProfitGrouping::Detail), true));
    // split parts never, the followed-up sale and the twice-split part always
    ASSERT_EQ(ds->recordCount(), 9);
    // XS006 is the sale at 18:30 on the last day, so its place at the top checks both the order
    // and that the last day is taken to its end.
    EXPECT_EQ(ds->value(0, QStringLiteral("InOutNo")).toString(), QStringLiteral("XS006"));
    EXPECT_EQ(rowOf(*ds, "InOutNo", QStringLiteral("XS004-1")), -1);
    EXPECT_GE(rowOf(*ds, "InOutNo", QStringLiteral("XS003")), 0);
    // Counting the parts of a split document beside the document itself would push this quantity
    // above 445.
    EXPECT_DOUBLE_EQ(total(*ds, "SumAmount"), 445);
    EXPECT_DOUBLE_EQ(total(*ds, "SumMoneyes"), 290);
    EXPECT_DOUBLE_EQ(total(*ds, "Maoli"), 119);
    // Cost and profit share out the amount: 171 + 119 = 290.
    EXPECT_DOUBLE_EQ(total(*ds, "sumCBMoneyes"), 171);
    // a line without cost price: its whole amount is profit
    const int g = rowOf(*ds, "InOutNo", QStringLiteral("XS006"));
    EXPECT_DOUBLE_EQ(num(*ds, g, "Maoli"), 10);
    // The rate is profit over amount, here 10 / 10 = 100 percent.
    EXPECT_DOUBLE_EQ(num(*ds, g, "MaoliLv"), 100);
    EXPECT_EQ(ds->value(g, QStringLiteral("InoutName")).toString(), QStringLiteral("未打印未审核"));
    EXPECT_EQ(ds->value(rowOf(*ds, "InOutNo", QStringLiteral("XT001")), QStringLiteral("InOutTypeName")).toString(),
              QStringLiteral("退货单"));
}

// A line with two salesmen is shared half and half, and the halves must join up again over the
// rows: quantities 250 + 190 + 5 = 445, amounts 150 + 130 + 10 = 290, profits 60 + 49 + 10 = 119.
TEST_F(DecisionStatementsTest, GrossProfitBySalesmanGivesEachOfTwoSalesmenHalf)
{
    const auto ds = run(grossProfitQuery(fixtureSales(), all, 6, true));
    ASSERT_EQ(ds->recordCount(), 3);
    // The fields follow the order of the columns checked in the loop: count, quantity, amount,
    // profit, cost. In each line amount less cost is profit, such as 150 − 90 = 60.
    struct Want { const char* name; double dan, qty, amount, profit, cost; };
    // S02 named twice on XS003 takes both halves; the line without a salesman keeps its row
    for (const Want& w : {Want{"小王", 3, 250, 150, 60, 90}, Want{"小李", 5, 190, 130, 49, 81}, Want{"", 1, 5, 10, 10, 0}}) {
        const int r = rowOf(*ds, "SellManName", QString::fromUtf8(w.name));
        ASSERT_GE(r, 0) << w.name;
        EXPECT_DOUBLE_EQ(num(*ds, r, "SumDan"), w.dan) << w.name;
        EXPECT_DOUBLE_EQ(num(*ds, r, "SumAmount"), w.qty) << w.name;
        EXPECT_DOUBLE_EQ(num(*ds, r, "SumMoneyes"), w.amount) << w.name;
        EXPECT_DOUBLE_EQ(num(*ds, r, "Maoli"), w.profit) << w.name;
        EXPECT_DOUBLE_EQ(num(*ds, r, "sumCBMoneyes"), w.cost) << w.name;
    }
    // highest profit first; every line's whole counted once over the rows
    EXPECT_EQ(ds->value(0, QStringLiteral("SellManName")).toString(), QStringLiteral("小王"));
    // The counts 3 + 5 + 1 give 9, the number of lines in the detail list, so sharing a line
    // neither adds to the count nor loses from it.
    EXPECT_DOUBLE_EQ(total(*ds, "SumDan"), 9);
    // 60 profit on an amount of 150 is 40 percent.
    EXPECT_DOUBLE_EQ(num(*ds, 0, "MaoliLv"), 40);
    // countText has to keep a half, because shared lines can leave a salesman with a fractional
    // count: 9 − 0.5 reads 8.5.
    EXPECT_EQ(countText(total(*ds, "SumDan") - 0.5), QStringLiteral("8.5"));
}

// Grouping by month or by goods must only rearrange the lines. March holds 450 of the 445 pieces
// because April comes to −5: its return of 20 outweighs its sales of 10 and 5.
TEST_F(DecisionStatementsTest, GrossProfitOtherGroupingsCountEachLineOnce)
{
    const auto byMonth = run(grossProfitQuery(fixtureSales(), all, 1, true));
    ASSERT_EQ(byMonth->recordCount(), 2);
    const int march = rowOf(*byMonth, "DayData", QStringLiteral("2026年3月"));
    ASSERT_GE(march, 0);
    EXPECT_DOUBLE_EQ(num(*byMonth, march, "SumAmount"), 450);
    EXPECT_DOUBLE_EQ(num(*byMonth, march, "SumDan"), 6);
    // goods without a folder stay, under no folder
    const auto byGoods = run(grossProfitQuery(fixtureSales(), all, 10, true));
    // G3 belongs to no folder. Were the folder required to exist, this row would vanish and its 30
    // would be missing from the report's total.
    const int g3 = rowOf(*byGoods, "LSelfCode", QStringLiteral("G3"));
    ASSERT_GE(g3, 0);
    EXPECT_DOUBLE_EQ(num(*byGoods, g3, "SumMoneyes"), 30);
    EXPECT_TRUE(isNullAt(*byGoods, g3, "MuluName"));
}

// The last argument of each query here is false, meaning no cost right. The rows must still come,
// with just the figures that would reveal a cost left null.
TEST_F(DecisionStatementsTest, CostFiguresNeedTheCostRight)
{
    for (int grouping : {6, 21}) {
        const auto ds = run(grossProfitQuery(fixtureSales(), all, grouping, false));
        // The loop below passes without checking anything on an empty result, so rows are demanded
        // first.
        ASSERT_GT(ds->recordCount(), 0);
        for (int r = 0; r < ds->recordCount(); ++r)
            for (const char* f : {"sumCBMoneyes", "Maoli", "MaoliLv"}) EXPECT_TRUE(isNullAt(*ds, r, f)) << f;
    }
    // Ranking by profit is asked for although profit is withheld: the statement must still run and
    // list the introducers, with the profit column empty.
    const auto intro = run(introducerQuery(fixtureSales(), all, false, IntroducerMeasure::Profit, false));
    ASSERT_GT(intro->recordCount(), 0);
    EXPECT_TRUE(isNullAt(*intro, 0, "Maoli"));
    GoodsStatsFilter g{firstDay(), lastDay()};
    const auto goods = run(goodsStatsQuery(g, all, false, false));
    ASSERT_GT(goods->recordCount(), 0);
    // DQMoney, the worth of the stock, is among the withheld figures here, beside the cost of the
    // goods sold and the profit.
    for (const char* f : {"CKCBMoneyes", "Maoli", "DQMoney"}) EXPECT_TRUE(isNullAt(*goods, 0, f)) << f;
    const auto cost = run(productionCostQuery(fixtureOrders(), all, false, false));
    ASSERT_GT(cost->recordCount(), 0);
    EXPECT_TRUE(isNullAt(*cost, 0, "CBMoneys"));
}

// Two separate limits are checked: a customer scope, which looks at the document's partner, and
// "own records only", which looks at who made the document.
TEST_F(DecisionStatementsTest, SalesReportsKeepToTheCustomerScopeAndOwnRecords)
{
    // customers of category K1 only: C1's documents, and the one without a customer
    DataScopes k1;
    // A partner scope removes documents of other partners. A document that names no customer
    // belongs to nobody else's customer, so XS006 stays in.
    k1.customers = DataScope::partners(PartnerKind::Customer, {ids.k1});
    const auto ds = run(grossProfitQuery(fixtureSales(), k1, int(ProfitGrouping::Detail), true));
    EXPECT_EQ(ds->recordCount(), 5);   // XS001 (2 lines), XS003, XT001, XS006
    // The terms are XS001's two lines together, XS003, the return XT001 and XS006, 295 in all out
    // of the fixture's 445.
    EXPECT_DOUBLE_EQ(total(*ds, "SumAmount"), 110 + 200 - 20 + 5);
    // "own records only": the documents the operator made
    DataScopes own;
    own.ownRecordsOnly = true;
    own.operatorId = QStringLiteral("S01");
    // S01 is a salesman on the fixture's sales but made none of the documents, so nothing is
    // listed. Being named as the seller does not make a record one's own.
    EXPECT_EQ(run(commissionQuery(fixtureSales(), own, CommissionGrouping::Salesman))->recordCount(), 0);
    own.operatorId = QStringLiteral("admin");
    // admin made the documents, so the same restriction now leaves all three salesman rows.
    EXPECT_EQ(run(commissionQuery(fixtureSales(), own, CommissionGrouping::Salesman))->recordCount(), 3);
}

// Introducers are counted by whole lines, unlike salesmen, who share a line in halves. The measure
// passed in decides the ranking, and the rows keep to the operator's departments.
TEST_F(DecisionStatementsTest, IntroducersRankedWithinTheOperatorsScope)
{
    const auto ds = run(introducerQuery(fixtureSales(), all, false, IntroducerMeasure::Quantity, true));
    ASSERT_EQ(ds->recordCount(), 3);   // blanks only on XS003: never counted
    EXPECT_EQ(ds->value(0, QStringLiteral("Introducer")).toString(), QStringLiteral("老王"));
    EXPECT_DOUBLE_EQ(num(*ds, 0, "SumDan"), 3);
    EXPECT_DOUBLE_EQ(num(*ds, 0, "SumAmount"), 90);
    EXPECT_DOUBLE_EQ(num(*ds, 0, "Maoli"), 21);
    const int chen = rowOf(*ds, "Introducer", QStringLiteral("小陈"));
    // Joining a line to each of its two salesmen would double this count to 4.
    EXPECT_DOUBLE_EQ(num(*ds, chen, "SumDan"), 2);   // two salesmen: each line once
    EXPECT_DOUBLE_EQ(num(*ds, chen, "SumMoneyes"), 80);
    DataScopes d2;
    d2.departs = DataScope::departments({ids.d2});
    // The third argument now splits the ranking by goods, which is why LSelfCode can be read from
    // the row. The second department leaves one introducer with one product.
    const auto scoped = run(introducerQuery(fixtureSales(), d2, true, IntroducerMeasure::Amount, true));
    ASSERT_EQ(scoped->recordCount(), 1);
    EXPECT_EQ(scoped->value(0, QStringLiteral("Introducer")).toString(), QStringLiteral("老赵"));
    EXPECT_EQ(scoped->value(0, QStringLiteral("LSelfCode")).toString(), QStringLiteral("G2"));
}

// Commission uses the halving of the gross profit report, so quantities and amounts per salesman
// match that test: 250 and 150, 190 and 130. The commission is worked out with each salesman's own
// rate, so a shared line need not give both the same.
TEST_F(DecisionStatementsTest, CommissionsHalveSharedLinesAndKeepEachSalesmansOwnRate)
{
    const auto ds = run(commissionQuery(fixtureSales(), all, CommissionGrouping::Salesman));
    ASSERT_EQ(ds->recordCount(), 3);
    EXPECT_EQ(ds->value(0, QStringLiteral("SellManName")).toString(), QStringLiteral("小王"));
    struct Want { const char* name; double dan, qty, amount, tc; };
    for (const Want& w : {Want{"小王", 3, 250, 150, 10}, Want{"小李", 5, 190, 130, 8}}) {
        const int r = rowOf(*ds, "SellManName", QString::fromUtf8(w.name));
        ASSERT_GE(r, 0);
        EXPECT_DOUBLE_EQ(num(*ds, r, "SumDan"), w.dan) << w.name;
        EXPECT_DOUBLE_EQ(num(*ds, r, "SumAmount"), w.qty) << w.name;
        EXPECT_DOUBLE_EQ(num(*ds, r, "SumMoneyes"), w.amount) << w.name;
        EXPECT_DOUBLE_EQ(num(*ds, r, "TcMoney"), w.tc) << w.name;
    }
    // 明细表: the shared document's two alike lines give S01 one row of two halves
    SalesLineFilter f = fixtureSales();
    // The person chooses which lines are listed, not which salesman's share of them. A line S01
    // shares therefore brings in the other salesman's row as well.
    f.person = QStringLiteral("S01");
    const auto detail = run(commissionQuery(f, all, CommissionGrouping::Detail));
    const int b = rowOf(*detail, "InOutNo", QStringLiteral("XS002"));
    ASSERT_GE(b, 0);
    // choosing S01 as salesman lists S02's half of the shared document too
    EXPECT_EQ(detail->recordCount(), 6);
    // The 8 is S01's whole commission from the summary above, and the 4 is what the other salesman
    // earns on the documents they share.
    EXPECT_DOUBLE_EQ(total(*detail, "TcMoney"), 8 + 4);
}

// Two targets are set against the sales made within their own dates. A rate is the sales as a
// percentage of the target, so it can pass 100.
TEST_F(DecisionStatementsTest, TargetsCountSalesUpToTheEndOfTheirLastDay)
{
    SalesTargetFilter f;
    f.from = firstDay();
    f.to = lastDay();
    const auto ds = run(salesTargetQuery(f, all));
    ASSERT_EQ(ds->recordCount(), 2);
    // The rows are found by their notes, because the order of the targets is not part of what is
    // tested.
    const int t1 = rowOf(*ds, "Notes", QStringLiteral("T1"));
    const int t2 = rowOf(*ds, "Notes", QStringLiteral("T2"));
    EXPECT_DOUBLE_EQ(num(*ds, t1, "SellNumber"), 210);
    EXPECT_DOUBLE_EQ(num(*ds, t1, "SellMoney"), 140);
    // 210 sold at 105 percent means a target of 200 pieces; 140 at 140 percent means a target of
    // 100 in money.
    EXPECT_DOUBLE_EQ(num(*ds, t1, "NumberLv"), 105);
    EXPECT_DOUBLE_EQ(num(*ds, t1, "MoneysLv"), 140);
    // The end appears as a plain day, although sales at any hour of that day still count.
    EXPECT_EQ(ds->value(t1, QStringLiteral("EndDate")).toString(), QStringLiteral("2026-03-31"));
    EXPECT_DOUBLE_EQ(num(*ds, t2, "SellNumber"), 210);
    EXPECT_DOUBLE_EQ(num(*ds, t2, "SellMoney"), 110);
    // The quantity rate is empty even though 210 pieces were sold, while the money rate beside it
    // is filled: 110 at 55 percent is a target of 200. The two rates of a target stand apart.
    EXPECT_TRUE(isNullAt(*ds, t2, "NumberLv"));
    EXPECT_DOUBLE_EQ(num(*ds, t2, "MoneysLv"), 55);
    DataScopes d1;
    // A department scope filters the targets themselves, leaving S01's alone.
    d1.departs = DataScope::departments({ids.d1});
    const auto scoped = run(salesTargetQuery(f, d1));
    ASSERT_EQ(scoped->recordCount(), 1);
    EXPECT_EQ(scoped->value(0, QStringLiteral("C_code")).toString(), QStringLiteral("S01"));
}

// Movements are taken by approval date, so the figures differ on purpose from the sales reports,
// which take the same fixture by another date and count split documents differently.
TEST_F(DecisionStatementsTest, GoodsStatisticsByApprovalDateWithTheStockOfAllWarehouses)
{
    GoodsStatsFilter f{firstDay(), lastDay()};
    const auto ds = run(goodsStatsQuery(f, all, false, true));
    const int g1 = rowOf(*ds, "SelfCode", QStringLiteral("G1"));
    ASSERT_GE(g1, 0);
    EXPECT_DOUBLE_EQ(num(*ds, g1, "RKAmount"), 1000);
    EXPECT_DOUBLE_EQ(num(*ds, g1, "CGNum"), 1);
    // the approved sales and the return, the split parts with them; not the unapproved part
    EXPECT_DOUBLE_EQ(num(*ds, g1, "CKNum"), 6);
    EXPECT_DOUBLE_EQ(num(*ds, g1, "XSOutAmount"), 400);
    EXPECT_DOUBLE_EQ(num(*ds, g1, "CKMoneyes"), 200);
    EXPECT_DOUBLE_EQ(num(*ds, g1, "CKCBMoneyes"), 120);
    // 200 in sales less 120 in cost is 80, and 80 / 200 gives the 40 percent below.
    EXPECT_DOUBLE_EQ(num(*ds, g1, "Maoli"), 80);
    EXPECT_DOUBLE_EQ(num(*ds, g1, "MaoliLv"), 40);
    EXPECT_DOUBLE_EQ(num(*ds, g1, "DQNumber"), 600);
    EXPECT_DOUBLE_EQ(num(*ds, g1, "DQMoney"), 182);
    EXPECT_EQ(rowOf(*ds, "SelfCode", QStringLiteral("G2")) >= 0, true);
    // one warehouse chosen: its movements, the stock of every warehouse
    f.storeId = ids.w2;
    // Choosing a warehouse narrows the movements to 200 out, while the stock stays at 600, the sum
    // over both warehouses.
    const auto w2 = run(goodsStatsQuery(f, all, false, true));
    ASSERT_EQ(w2->recordCount(), 1);
    EXPECT_DOUBLE_EQ(num(*w2, 0, "CKAmount"), 200);
    EXPECT_DOUBLE_EQ(num(*w2, 0, "DQNumber"), 600);
    // per warehouse: the row's own stock
    f.storeId = 0;
    // A storeId of 0 lifts the choice of warehouse, and the third argument now gives a row for
    // each product and warehouse, each with the stock of that warehouse.
    const auto perStore = run(goodsStatsQuery(f, all, true, true));
    for (int r = 0; r < perStore->recordCount(); ++r)
        if (perStore->value(r, QStringLiteral("SelfCode")).toString() == QLatin1String("G1")
            && perStore->value(r, QStringLiteral("StoreName")).toString() == QStringLiteral("二号库")) {
            // 二号库 holds 100 of the 600 pieces; the other 500 are in the first warehouse, as the
            // shortage test below shows.
            EXPECT_DOUBLE_EQ(num(*perStore, r, "DQNumber"), 100);
        }
}

// A shortage is the minimum less the stock. G1 has a minimum of 1000 against 500 and 100 in the
// two warehouses, which gives 500 and 900.
TEST_F(DecisionStatementsTest, ShortagePerWarehouseAndOverAllWithinTheWarehouseScope)
{
    ShortageFilter f;
    const auto per = run(shortageQuery(f, all));
    ASSERT_EQ(per->recordCount(), 4);   // G1 and G2 in both warehouses; G3 has no minimum
    EXPECT_DOUBLE_EQ(total(*per, "MinChayi"), 500 + 900 + 50 + 50);
    // The filter starts out per warehouse; clearing this compares the minimum once with the stock
    // of the warehouses together.
    f.perStore = false;
    const auto over = run(shortageQuery(f, all));
    ASSERT_EQ(over->recordCount(), 2);
    EXPECT_EQ(over->value(0, QStringLiteral("TypeName")).toString(), QStringLiteral("所有库房"));
    // 1000 less the joint stock of 500 + 100 leaves 400. The minimum is not multiplied by the
    // number of warehouses, so this is not the sum of the two separate shortages.
    EXPECT_DOUBLE_EQ(num(*over, 0, "MinChayi"), 400);
    // This product has no stock figure at all. The quantity stays empty, yet the shortage treats
    // it as nothing in stock and reports the full minimum of 50.
    EXPECT_TRUE(isNullAt(*over, 1, "WHNumber"));
    EXPECT_DOUBLE_EQ(num(*over, 1, "MinChayi"), 50);
    DataScopes w1;
    w1.stores = DataScope::warehouses({ids.w1});
    const auto scoped = run(shortageQuery(f, w1));
    // Over all means over the warehouses the operator may see: with the first one only, the stock
    // reads 500, not 600.
    EXPECT_DOUBLE_EQ(num(*scoped, 0, "WHNumber"), 500);
    f.perStore = true;
    EXPECT_EQ(run(shortageQuery(f, w1))->recordCount(), 2);
}

// Hours are grouped by product, by order and worker, and by dispatch from the same records, giving
// 1, 2 and 3 rows.
TEST_F(DecisionStatementsTest, ProductionHoursAndMaterials)
{
    const auto perProduct = run(productionHoursQuery(fixtureOrders(), all, HoursGrouping::Product));
    ASSERT_EQ(perProduct->recordCount(), 1);   // the outsourcing order has no hours
    EXPECT_DOUBLE_EQ(num(*perProduct, 0, "SumDan"), 3);   // piece-work never counts
    EXPECT_DOUBLE_EQ(num(*perProduct, 0, "WorkMoneys"), 18);
    const auto perWorker = run(productionHoursQuery(fixtureOrders(), all, HoursGrouping::OrderWorker));
    ASSERT_EQ(perWorker->recordCount(), 2);
    const int s01 = rowOf(*perWorker, "GsSellManName", QStringLiteral("小李"));
    // 12 of the product's 18 belong to this worker, so the other row carries 6. Pay can be added
    // up over the workers.
    EXPECT_DOUBLE_EQ(num(*perWorker, s01, "WorkMoneys"), 12);
    // Quantity cannot be added up: the two rows repeat the same 5000, and their sum would claim
    // 10000 pieces made.
    EXPECT_DOUBLE_EQ(num(*perWorker, s01, "SumAmount"), 5000);   // the order's whole quantity on each row
    EXPECT_EQ(run(productionHoursQuery(fixtureOrders(), all, HoursGrouping::Dispatch))->recordCount(), 3);

    const auto stuff = run(productionMaterialsQuery(fixtureOrders(), all, true));
    ASSERT_EQ(stuff->recordCount(), 2);
    const int g3 = rowOf(*stuff, "LLGoodsName", QStringLiteral("砌块"));
    ASSERT_GE(g3, 0);
    EXPECT_DOUBLE_EQ(num(*stuff, g3, "SumDan"), 4);
    EXPECT_DOUBLE_EQ(num(*stuff, g3, "LLAmount"), 40);
    EXPECT_DOUBLE_EQ(num(*stuff, g3, "TLAmount"), 5);
    EXPECT_DOUBLE_EQ(num(*stuff, g3, "YLAmount"), 30);
}

// Production cost covers orders made in house and outsourced ones, so some parts of the cost have
// no figure for a product. The efficiency report covers completed orders alone.
TEST_F(DecisionStatementsTest, ProductionCostAndEfficiency)
{
    const auto cost = run(productionCostQuery(fixtureOrders(), all, false, true));
    ASSERT_EQ(cost->recordCount(), 2);
    const int g1 = rowOf(*cost, "LSelfCode", QStringLiteral("G1"));
    const int g3 = rowOf(*cost, "LSelfCode", QStringLiteral("G3"));
    EXPECT_DOUBLE_EQ(num(*cost, g1, "SumAmount"), 5000);
    EXPECT_DOUBLE_EQ(num(*cost, g1, "CBMoneys"), 1500);
    EXPECT_DOUBLE_EQ(num(*cost, g1, "CLCB2"), 45);
    // This labour figure is the 18 that the hours report gives for the same orders, so the two
    // reports must change together.
    EXPECT_DOUBLE_EQ(num(*cost, g1, "GSCB2"), 18);
    // G3 has neither materials nor hours to cost. Both parts are empty, not 0, which sets "none
    // recorded" apart from "cost nothing".
    EXPECT_TRUE(isNullAt(*cost, g3, "CLCB2"));
    EXPECT_TRUE(isNullAt(*cost, g3, "GSCB2"));
    // With the third argument true there is a row for each order instead of each product, and the
    // order's own fields, such as the design code, become available.
    const auto perOrder = run(productionCostQuery(fixtureOrders(), all, true, true));
    EXPECT_EQ(perOrder->value(rowOf(*perOrder, "InOutNo", QStringLiteral("SC001")), QStringLiteral("LDesignCode")).toString(),
              QStringLiteral("SJ01"));

    const auto eff = run(productionEfficiencyQuery(fixtureOrders(), all, true));
    ASSERT_EQ(eff->recordCount(), 1);   // completed orders only
    EXPECT_DOUBLE_EQ(num(*eff, 0, "QXDay"), 7);
    EXPECT_DOUBLE_EQ(num(*eff, 0, "SCDay"), 9);
    // Taken 9 days where 7 were planned, the order ran over by 2, and the rate below is 2 / 7 of
    // the plan. That never ends in decimals, hence the tolerance.
    EXPECT_DOUBLE_EQ(num(*eff, 0, "Chaoshi"), 2);
    EXPECT_NEAR(num(*eff, 0, "ChaoshiLV"), 28.5714, 0.001);
    EXPECT_DOUBLE_EQ(num(*eff, 0, "CPL"), 80);
    EXPECT_DOUBLE_EQ(num(*eff, 0, "ManSum"), 3);
    EXPECT_DOUBLE_EQ(num(*eff, 0, "InMoney"), 1800);
    // The rate is set against cost, not income: (1800 − 1500) / 1500 = 20 percent, with the 1500
    // of CBMoneys above. Against income it would be about 16.7.
    EXPECT_DOUBLE_EQ(num(*eff, 0, "LRLV"), 20);
    ProductionFilter notDone = fixtureOrders();
    notDone.check = 3;   // 未完工已审核
    // Asking for unfinished orders contradicts the report's own limit to completed ones, so
    // nothing is left; the filter does not override that limit.
    EXPECT_EQ(run(productionEfficiencyQuery(notDone, all, true))->recordCount(), 0);
}

// The department summary is given an operator's code and finds that operator's departments in the
// database, while the follow-up summary is handed a scope. Both ways of limiting are tried here.
TEST_F(DecisionStatementsTest, SummaryProceduresPerDepartmentAndFollowUps)
{
    // The −1 means no department chosen; a real DepartID in its place would narrow the result to
    // it.
    const auto dep = run(departSumCall({0, firstDay(), lastDay()}, -1, 8, QStringLiteral("admin")));
    ASSERT_EQ(dep->recordCount(), 2);
    EXPECT_EQ(dep->value(0, QStringLiteral("DepartName")).toString(), QStringLiteral("销售一部"));
    EXPECT_EQ(num(*dep, 0, "SumDan"), 8);   // four sales, three purchase documents, one order
    EXPECT_DOUBLE_EQ(num(*dep, 0, "SumAmount"), 230);
    EXPECT_DOUBLE_EQ(num(*dep, 0, "DJMoneys"), 170);
    // Together with the first department's 170 this makes 290, the sales total of the gross profit
    // list.
    EXPECT_DOUBLE_EQ(num(*dep, 1, "DJMoneys"), 120);
    // an operator limited to the second department
    sql(QStringLiteral("INSERT INTO DataGuanxia (C_code, DepartID, Typeflag) VALUES ('S02', :d, 0)"), {{QStringLiteral(":d"), ids.d2}});
    const auto scoped = run(departSumCall({0, firstDay(), lastDay()}, -1, 8, QStringLiteral("S02")));
    ASSERT_EQ(scoped->recordCount(), 1);
    EXPECT_EQ(scoped->value(0, QStringLiteral("DepartName")).toString(), QStringLiteral("销售二部"));

    const auto hf = run(huifangSumCall(firstDay(), lastDay(), -1, QString(), 2, all.departs));
    const int s01 = rowOf(*hf, "C_code", QStringLiteral("S01"));
    const int s02 = rowOf(*hf, "C_code", QStringLiteral("S02"));
    // The two salesmen come to 2.5 documents each, since a document they share counts half for
    // either of them.
    EXPECT_DOUBLE_EQ(num(*hf, s01, "DanjuNumber"), 2.5);
    EXPECT_DOUBLE_EQ(num(*hf, s02, "DanjuNumber"), 2.5);
    EXPECT_DOUBLE_EQ(num(*hf, s02, "HuifangNumber"), 1);   // the followed-up sale counts
    // 1 document followed up out of 2.5 is 40 percent.
    EXPECT_DOUBLE_EQ(num(*hf, s02, "HuifangLv"), 40);
    EXPECT_EQ(hf->value(s02, QStringLiteral("PensonSx")).toString(), QStringLiteral("业务员"));
    // the staff of the operator's departments only
    const auto hfScoped = run(huifangSumCall(firstDay(), lastDay(), -1, QString(), 0, DataScope::departments({ids.d1})));
    ASSERT_EQ(hfScoped->recordCount(), 1);
    EXPECT_EQ(hfScoped->value(0, QStringLiteral("C_code")).toString(), QStringLiteral("S01"));
}

// The second argument chooses the period: 0 lists days, 1 months, 2 the range as a single row, and
// 3 departments. The range is given by its first and last day, and the last one counts to
// midnight.
TEST_F(DecisionStatementsTest, TurnoverAndProfitTotalsIncludeTheLastDayWhole)
{
    const auto months = run(totalsCall(TotalsFamily::Turnover, 1, firstDay(), lastDay(), -1, QStringLiteral("admin")));
    ASSERT_EQ(months->recordCount(), 2);
    EXPECT_EQ(months->value(0, QStringLiteral("DangqianDate")).toString(), QStringLiteral("2026-03"));
    EXPECT_DOUBLE_EQ(num(*months, 0, "SellSum"), 4);
    // The March quantity equals the monthly gross profit figure of 450, as both leave out the
    // parts of split documents.
    EXPECT_DOUBLE_EQ(num(*months, 0, "SellAmount"), 450);
    EXPECT_DOUBLE_EQ(num(*months, 1, "SellSum"), 2);   // XS006 at 18:30 on the last day
    EXPECT_DOUBLE_EQ(num(*months, 1, "TSellSum"), 1);
    const auto days = run(totalsCall(TotalsFamily::Turnover, 0, firstDay(), lastDay(), -1, QStringLiteral("admin")));
    // Days without business are listed too, so the number of rows depends on the range and not on
    // the documents.
    EXPECT_EQ(days->recordCount(), 11);   // every day of the range
    const auto profit = run(totalsCall(TotalsFamily::Profit, 2, firstDay(), lastDay(), -1, QStringLiteral("admin")));
    ASSERT_EQ(profit->recordCount(), 1);
    // Over the whole range the procedure must meet the gross profit statement, 290 and 119,
    // although the two are separate pieces of SQL.
    EXPECT_DOUBLE_EQ(num(*profit, 0, "SumMoneys"), 290);
    EXPECT_DOUBLE_EQ(num(*profit, 0, "MaoliMoney"), 119);
    // Each family and period has its own database procedure, and this pins the name chosen for one
    // pair without running it.
    EXPECT_EQ(totalsProcedure(TotalsFamily::Profit, 3), QStringLiteral("P_RepSearch_LirunDepartIDSum"));
    // The extra argument says there is no cost right; left out, as above, the cost figures are
    // filled in. The sales amount stays visible either way.
    const auto noCost = run(totalsCall(TotalsFamily::Profit, 2, firstDay(), lastDay(), -1, QStringLiteral("admin"), false));
    ASSERT_EQ(noCost->recordCount(), 1);
    EXPECT_DOUBLE_EQ(num(*noCost, 0, "SumMoneys"), 290);
    for (const char* f : {"MadeCBMoneys", "CBSumMoney", "MaoliMoney", "MaoliLv"}) EXPECT_TRUE(isNullAt(*noCost, 0, f)) << f;
}

// 营业总表 and 每日总揽 show one day alike where they share a column: a batch of 60 split into
// 30 + 30 counts 60 in 总出库数, and returns come as positive figures of their own columns.
TEST_F(DecisionStatementsTest, TheTurnoverTotalsAndTheDailyOverviewAgreeOnSplitsAndReturns)
{
    const auto days = run(totalsCall(TotalsFamily::Turnover, 0, firstDay(), lastDay(), -1, QStringLiteral("admin")));
    // Each case is one day, one column and the figure that both reports must show. A return is
    // stored negative on its line but appears positive here, because the column itself already
    // says that it is a return.
    const struct {
        QDate day;
        const char* column;
        double expected;
    } cases[] = {
        {QDate(2026, 3, 31), "OntherSumOut", 60},    // XS004 60, its parts 30 + 30 not again
        {QDate(2026, 4, 1), "TSellSum", 1},          // XT001
        {QDate(2026, 4, 1), "TSellAmount", 20},      // −20 on its line
        {QDate(2026, 4, 1), "TSellMoneys", 10},
        {QDate(2026, 4, 2), "TCaigouSum", 1},        // CT001
        {QDate(2026, 4, 2), "TCaigouAmount", 100},   // −100 on its line
        {QDate(2026, 4, 2), "TCaigouMoneys", 25},
    };
    for (const auto& c : cases) {
        // Daily rows carry their date as text in the ISO form, so the day is turned into the same
        // text to find its row.
        const QString day = c.day.toString(Qt::ISODate);
        const int r = rowOf(*days, "DangqianDate", day);
        ASSERT_GE(r, 0) << day.toStdString();
        EXPECT_DOUBLE_EQ(num(*days, r, c.column), c.expected) << day.toStdString() << " 营业总表 " << c.column;
        // The overview is a function of a single day, so it is opened again for each case and must
        // give exactly one row.
        DataSet overview(db());
        overview.open(QStringLiteral("SELECT * FROM dbo.P_RepSearch_DaySum(:d, 'admin')"), {{QStringLiteral(":d"), c.day}});
        ASSERT_EQ(overview.recordCount(), 1);
        EXPECT_DOUBLE_EQ(num(overview, 0, c.column), c.expected)
            << day.toStdString() << " 每日总揽 " << c.column;
    }
    // the profit totals still take the returns off the sales and purchases
    const auto profit = run(totalsCall(TotalsFamily::Profit, 1, firstDay(), lastDay(), -1, QStringLiteral("admin")));
    const int april = rowOf(*profit, "DangqianDate", QStringLiteral("2026-04"));
    ASSERT_GE(april, 0);
    EXPECT_DOUBLE_EQ(num(*profit, april, "SellAmount"), -5);     // F 10 + G 5 − E 20
    EXPECT_DOUBLE_EQ(num(*profit, april, "CaigouAmount"), -100);  // the return of the 2nd
}

// A sale paid wholly from a member's stored value is 余额抵扣 alone; 充值提现 counts the
// recharges and withdrawals of the members' journal only. 营业总表, 每日总揽, 部门统计 and 客户统计
// agree, and in 客户统计 the stored value before, plus recharged, less used, is the stored value
// after.
TEST_F(DecisionStatementsTest, StoredValueThatPaysASaleCountsAsUsedAndNotAsRechargedInEveryReport)
{
    // The member starts with both balances at 0, so whatever the reports show later comes from the
    // entries made below.
    const int m = scalar(QStringLiteral("INSERT INTO CustomInfo (CustomCode, CustomName, CustomTel, DepartID, DanJifen, DanMoneys)"
                                        " VALUES ('HYS', '储值会员', '13800000000', :d, 0, 0) RETURNING CustomID"),
                         {{QStringLiteral(":d"), ids.d1}})
                      .toInt();
    const Workstation ws = operatorOn(db(), QStringLiteral("admin"));
    // The two entries leave 1500 − 200 = 1300, which is both the recharge figure expected from the
    // reports and the balance the receipt starts from.
    for (const char* amount : {"1500", "-200"}) {   // a recharge, a withdrawal (no receipt asked for)
        members::JournalEntry e;
        e.CustomID = m;
        e.DepartID = ids.d1;
        e.JsrMan = QStringLiteral("admin");
        e.XFDate = QDateTime::currentDateTime();
        e.CzMoneys = *Currency::parse(QString::fromLatin1(amount));
        ASSERT_TRUE(members::saveJournal(ws, e).ok()) << amount;
    }
    // the receipt of a sale of 1000, all of it paid from the stored value
    accounts::MoneyRow row;
    row.SyType = 12;
    row.CustomCode = QStringLiteral("HYS");
    row.CustomID = m;
    row.ClientID = ids.c1;
    row.DepartID = ids.d1;
    row.SyMan = QStringLiteral("admin");
    row.SyDate = QDateTime::currentDateTime();
    row.SumMoneys = *Currency::parse(QStringLiteral("1000"));
    // The member's part is set to the whole sum, so no other means of payment takes a share of the
    // receipt.
    row.memberPart = true;
    row.HYMoney = row.SumMoneys;
    // The balance before payment, as left by the recharge and the withdrawal.
    row.OldHYMoney = *Currency::parse(QStringLiteral("1300"));
    accounts::MoneySaveSteps steps;
    // The settlement of the member's part is handed to the save as a step that runs on the
    // connection the save passes in. The lambda holds row by reference, so row has to outlive the
    // save.
    steps.followUps = [&row](Connection& c, const accounts::SavedMoney& saved) {
        return accounts::SettleMemberPart(c, QStringLiteral("admin"), row, saved);
    };
    const accounts::MoneyBook book(ws);
    // The receipt is checked before it is saved, and the message is printed, since a refused
    // receipt would otherwise only show up as wrong totals further down.
    const StepResult checked = book.check(row, accounts::MoneyProfile::salesReceipt());
    ASSERT_TRUE(checked.ok()) << checked.message().toStdString();
    ASSERT_TRUE(book.save(row, accounts::MoneyProfile::salesReceipt(), steps).ok());
    // 1300 − 1000 = 300. Confirming the stored balance first keeps a fault in the payment apart
    // from a fault in a report.
    ASSERT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT DanMoneys FROM CustomInfo WHERE CustomID = :m"), {{QStringLiteral(":m"), m}})),
              *Currency::parse(QStringLiteral("300")));

    // The day is asked of the database, whose own clock stamps and compares the dates, and serves
    // as both ends of the range.
    const QDate today = scalar(QStringLiteral("SELECT CAST(getdate() AS date)")).toDate();
    const auto turnover = run(totalsCall(TotalsFamily::Turnover, 0, today, today, -1, QStringLiteral("admin")));
    const int t = rowOf(*turnover, "DangqianDate", today.toString(Qt::ISODate));
    ASSERT_GE(t, 0);
    DataSet overview(db());
    overview.open(QStringLiteral("SELECT * FROM dbo.P_RepSearch_DaySum(:d, 'admin')"), {{QStringLiteral(":d"), today}});
    ASSERT_EQ(overview.recordCount(), 1);
    const auto departs = run(departSumCall({0, today, today}, -1, 8, QStringLiteral("admin")));
    // The rows of this summary are found by department name, so the name is looked up from the
    // member's DepartID.
    const int d = rowOf(*departs, "DepartName", scalar(QStringLiteral("SELECT DepartName FROM Department WHERE DepartID = :d"),
                                                       {{QStringLiteral(":d"), ids.d1}}).toString());
    ASSERT_GE(d, 0);
    CustomSumArgs args;
    args.code = QStringLiteral("HYS");
    const auto members = run(customSumCall({0, today, today}, args, QStringLiteral("admin")));
    const int c = rowOf(*members, "CustomCode", QStringLiteral("HYS"));
    ASSERT_GE(c, 0);

    // The tuples hold plain pointers, and the datasets stay owned by the variables above. The
    // first three reports add up everybody's entries of the day, so the figures hold only while
    // this member's are the only ones; the last report is narrowed by the member's code.
    for (const auto& [name, ds, r] : {std::tuple{"营业总表", turnover.get(), t}, std::tuple{"每日总揽", &overview, 0},
                                      std::tuple{"部门统计", departs.get(), d}, std::tuple{"客户统计", members.get(), c}}) {
        EXPECT_DOUBLE_EQ(num(*ds, r, "CZMoneys"), 1300) << name;
        EXPECT_DOUBLE_EQ(num(*ds, r, "DKMoneys"), 1000) << name;
    }
    // 0 before, plus 1300, less 1000, is the 300 after.
    EXPECT_DOUBLE_EQ(num(*members, c, "BegMoneys"), 0);
    EXPECT_DOUBLE_EQ(num(*members, c, "EndMoneys"), 300);
}

// A correction of the stored value in the member editor is no recharge: after a recharge of 200
// raised to 230 in the editor, every report that shows 充值 shows 200, and 客户统计 shows the 30
// as 余额调整 beside it, its row still adding up to the 230 the member holds.
TEST_F(DecisionStatementsTest, AnEditorsCorrectionIsNoRechargeInAnyReport)
{
    const int m = scalar(QStringLiteral("INSERT INTO CustomInfo (CustomCode, CustomName, CustomTel, DepartID, DanJifen, DanMoneys)"
                                        " VALUES ('HYT', '调整会员', '13800000003', :d, 0, 0) RETURNING CustomID"),
                         {{QStringLiteral(":d"), ids.d1}})
                      .toInt();
    const Workstation ws = operatorOn(db(), QStringLiteral("admin"));
    members::JournalEntry e;
    e.CustomID = m;
    e.DepartID = ids.d1;
    e.JsrMan = QStringLiteral("admin");
    e.XFDate = QDateTime::currentDateTime();
    // A real recharge, which belongs in CZMoneys; the correction that follows must not join it
    // there.
    e.CzMoneys = *Currency::parse(QStringLiteral("200"));
    ASSERT_TRUE(members::saveJournal(ws, e).ok());
    // The edit carries the balance the editor had read beside the one typed in. The difference,
    // 230 − 200 = 30, is what gets recorded as the correction.
    members::MemberBalanceEdit edit;
    edit.customId = m;
    edit.readMoneys = *Currency::parse(QStringLiteral("200"));
    edit.typedMoneys = *Currency::parse(QStringLiteral("230"));
    ASSERT_TRUE(members::adjustMemberBalances(ws, edit).ok());

    const QDate today = scalar(QStringLiteral("SELECT CAST(getdate() AS date)")).toDate();
    const auto turnover = run(totalsCall(TotalsFamily::Turnover, 0, today, today, -1, QStringLiteral("admin")));
    DataSet overview(db());
    overview.open(QStringLiteral("SELECT * FROM dbo.P_RepSearch_DaySum(:d, 'admin')"), {{QStringLiteral(":d"), today}});
    const auto departs = run(departSumCall({0, today, today}, -1, 8, QStringLiteral("admin")));
    CustomSumArgs args;
    args.code = QStringLiteral("HYT");
    const auto members = run(customSumCall({0, today, today}, args, QStringLiteral("admin")));
    const int c = rowOf(*members, "CustomCode", QStringLiteral("HYT"));
    ASSERT_GE(c, 0);
    const QString departName =
        scalar(QStringLiteral("SELECT DepartName FROM Department WHERE DepartID = :d"), {{QStringLiteral(":d"), ids.d1}}).toString();
    // Each tuple brings its row number along, with −1 for a report that has no such row, so the
    // check in the loop names the report at fault before a figure is read.
    for (const auto& [name, ds, r] : {std::tuple{"营业总表", turnover.get(), rowOf(*turnover, "DangqianDate", today.toString(Qt::ISODate))},
                                      std::tuple{"每日总揽", &overview, overview.recordCount() == 1 ? 0 : -1},
                                      std::tuple{"部门统计", departs.get(), rowOf(*departs, "DepartName", departName)},
                                      std::tuple{"客户统计", members.get(), c}}) {
        ASSERT_GE(r, 0) << name;
        EXPECT_DOUBLE_EQ(num(*ds, r, "CZMoneys"), 200) << name;
    }
    EXPECT_DOUBLE_EQ(num(*members, c, "TZMoneys"), 30);
    // 0 + 200 + 30 − 0 = 230. Without a column of its own the correction would leave the row 30
    // short of the balance.
    EXPECT_DOUBLE_EQ(num(*members, c, "BegMoneys") + num(*members, c, "CZMoneys") + num(*members, c, "TZMoneys")
                         - num(*members, c, "DKMoneys"),
                     230);
    EXPECT_DOUBLE_EQ(num(*members, c, "EndMoneys"), 230);
}

// 客户统计 finds what a member's stored value paid by the member itself: once the member editor
// has given the member another code, the 50 paid from its stored value before stay its
// 余额抵扣, as 营业总表 and 部门统计 keep them, and its stored value still adds up.
TEST_F(DecisionStatementsTest, AMembersStoredValueUsedStaysItsOwnAfterItsCodeChanges)
{
    const int m = scalar(QStringLiteral("INSERT INTO CustomInfo (CustomCode, CustomName, CustomTel, DepartID, DanJifen, DanMoneys)"
                                        " VALUES ('HYR', '改号会员', '13800000001', :d, 0, 0) RETURNING CustomID"),
                         {{QStringLiteral(":d"), ids.d1}})
                      .toInt();
    const Workstation ws = operatorOn(db(), QStringLiteral("admin"));
    members::JournalEntry e;
    e.CustomID = m;
    e.DepartID = ids.d1;
    e.JsrMan = QStringLiteral("admin");
    e.XFDate = QDateTime::currentDateTime();
    e.CzMoneys = *Currency::parse(QStringLiteral("500"));
    ASSERT_TRUE(members::saveJournal(ws, e).ok());
    // a sale's receipt of 50, paid from the stored value
    accounts::MoneyRow row;
    // The receipt carries the member twice, by code and by CustomID. The code is the one that
    // changes below, so the CustomID is what can still tie the payment to the member.
    row.SyType = 12;
    row.CustomCode = QStringLiteral("HYR");
    row.CustomID = m;
    row.ClientID = ids.c1;
    row.DepartID = ids.d1;
    row.SyMan = QStringLiteral("admin");
    row.SyDate = QDateTime::currentDateTime();
    row.SumMoneys = *Currency::parse(QStringLiteral("50"));
    row.memberPart = true;
    row.HYMoney = row.SumMoneys;
    // The 500 just recharged, before the 50 is taken.
    row.OldHYMoney = *Currency::parse(QStringLiteral("500"));
    accounts::MoneySaveSteps steps;
    steps.followUps = [&row](Connection& c, const accounts::SavedMoney& saved) {
        return accounts::SettleMemberPart(c, QStringLiteral("admin"), row, saved);
    };
    const accounts::MoneyBook book(ws);
    ASSERT_TRUE(book.check(row, accounts::MoneyProfile::salesReceipt()).ok());
    ASSERT_TRUE(book.save(row, accounts::MoneyProfile::salesReceipt(), steps).ok());
    // the member editor gives the member another code
    sql(QStringLiteral("UPDATE CustomInfo SET CustomCode = 'HYR2' WHERE CustomID = :m"), {{QStringLiteral(":m"), m}});

    const QDate today = scalar(QStringLiteral("SELECT CAST(getdate() AS date)")).toDate();
    CustomSumArgs args;
    // The old code still finds the member because HYR is the beginning of HYR2; the row itself
    // then shows the new code.
    args.code = QStringLiteral("HYR");
    const auto members = run(customSumCall({0, today, today}, args, QStringLiteral("admin")));
    const int c = rowOf(*members, "CustomCode", QStringLiteral("HYR2"));
    ASSERT_GE(c, 0);
    // Matching the payment by the code written on the receipt would find nothing for HYR2 and give
    // 0 here.
    EXPECT_DOUBLE_EQ(num(*members, c, "DKMoneys"), 50);
    EXPECT_DOUBLE_EQ(num(*members, c, "CZMoneys"), 500);
    EXPECT_DOUBLE_EQ(num(*members, c, "BegMoneys"), 0);
    // 500 − 50 = 450. Were the payment lost, the row would no longer agree with what the member
    // holds.
    EXPECT_DOUBLE_EQ(num(*members, c, "EndMoneys"), 450);
    const auto departs = run(departSumCall({0, today, today}, -1, 8, QStringLiteral("admin")));
    const int d = rowOf(*departs, "DepartName", scalar(QStringLiteral("SELECT DepartName FROM Department WHERE DepartID = :d"),
                                                       {{QStringLiteral(":d"), ids.d1}}).toString());
    ASSERT_GE(d, 0);
    // The department and turnover reports take the same 50 without regard to the member's code, so
    // all three stay in step.
    EXPECT_DOUBLE_EQ(num(*departs, d, "DKMoneys"), 50);
    const auto turnover = run(totalsCall(TotalsFamily::Turnover, 0, today, today, -1, QStringLiteral("admin")));
    const int t = rowOf(*turnover, "DangqianDate", today.toString(Qt::ISODate));
    ASSERT_GE(t, 0);
    EXPECT_DOUBLE_EQ(num(*turnover, t, "DKMoneys"), 50);
}

// 往来单位统计 takes a partner's balance before the range from the ledger totals the database
// keeps: after rows are posted, changed, moved across the range's start and deleted, the
// balance before, the goods and money of the range and the balance after are the sums of the
// ledger rows themselves.
TEST_F(DecisionStatementsTest, PartnerStatisticsBalancesFollowEveryChangeOfTheLedger)
{
    // The same single parameter serves both inserts.
    const SqlParams c{{QStringLiteral(":c"), ids.c1}};
    // The rows lie on both sides of the range: QC, A1 and A4 begin before it, A2 and S1 fall
    // inside it, and A3 with its striking 999 comes after it and must not appear in any figure.
    sql(QStringLiteral("INSERT INTO ClientYewu (DanCode, ClientID, YwDate, YwMoney, SkMoney, DataType) VALUES"
                       " ('QC', :c, '2016-01-01', 100, 0, '期初'), ('A1', :c, '2026-03-20', 50, 30, '销售货款'),"
                       " ('A2', :c, '2026-03-28', 70, 0, '销售货款'), ('A3', :c, '2026-04-10', 999, 0, '销售货款'),"
                       " ('A4', :c, '2026-03-01', 20, 0, '销售货款'), ('S1', :c, '2026-04-02', 0, 15, '收款')"),
        c);
    // From here on the rows already posted are changed, so totals that only followed inserts would
    // be wrong: A1 now leaves 50 − 40 = 10.
    sql(QStringLiteral("UPDATE ClientYewu SET SkMoney = 40 WHERE DanCode = 'A1'"));
    sql(QStringLiteral("UPDATE ClientYewu SET YwDate = '2026-03-29' WHERE DanCode = 'A4'"));   // into the range
    // A deleted receipt has to be taken out of the kept totals again.
    sql(QStringLiteral("DELETE FROM ClientYewu WHERE DanCode = 'S1'"));
    sql(QStringLiteral("INSERT INTO ClientYewu (DanCode, ClientID, YwDate, YwMoney, SkMoney, DataType) VALUES"
                       " ('S2', :c, '2026-04-03', 0, 25, '收款')"),
        c);

    // The end passed is the day after the last one, and the range stops just before it, so the
    // whole last day is in.
    const auto rows = run(clientSumCall({0, firstDay(), lastDay().addDays(1)}, ids.c1, 12, QStringLiteral("admin")));
    ASSERT_EQ(rows->recordCount(), 1);
    // Recomputes the three figures from the ledger rows, with no use of kept totals: the balance
    // before :f, then the goods and the money from :f up to but not including :t. The coalesce
    // turns a sum over no rows into 0.
    const QString ledger = QStringLiteral("SELECT coalesce(sum(coalesce(YwMoney, 0) - coalesce(SkMoney, 0)) FILTER (WHERE YwDate < :f), 0),"
                                          " coalesce(sum(YwMoney) FILTER (WHERE YwDate >= :f AND YwDate < :t), 0),"
                                          " coalesce(sum(SkMoney) FILTER (WHERE YwDate >= :f AND YwDate < :t), 0)"
                                          " FROM ClientYewu WHERE ClientID = :c");
    DataSet sums(db());
    sums.open(ledger, {{QStringLiteral(":f"), firstDay()}, {QStringLiteral(":t"), lastDay().addDays(1)}, {QStringLiteral(":c"), ids.c1}});
    // money compared exactly, to the ten-thousandth, as the ledger stores it
    const Currency before = Currency::fromVariant(sums.value(0, 0)), goods = Currency::fromVariant(sums.value(0, 1)),
                   paid = Currency::fromVariant(sums.value(0, 2));
    // Reads a field of the single partner row as Currency text, so that a failed comparison prints
    // both amounts.
    const auto reported = [&](const char* field) { return Currency::fromVariant(rows->value(0, QLatin1String(field))).toString(); };
    // A figure worked out by hand guards the recomputation itself. With the old payment on A1 it
    // would be 120, and with A4 still before the range 130.
    EXPECT_EQ(before.toString(), Currency::fromInt(110).toString());   // 100 + 50 − 40
    EXPECT_EQ(reported("InitMoney"), before.toString());
    EXPECT_EQ(reported("YwMoney"), goods.toString());
    EXPECT_EQ(reported("SkMoney"), paid.toString());
    EXPECT_EQ(reported("YueMoney"), (before + goods - paid).toString());
}

// 客户统计's row of a member adds up whatever moved the member's balances: 上期余额 + 充值提现
// + 余额调整 − 余额抵扣 = 当期余额 = the stored value now, and 上期积分 + 获得积分 − 兑换积分 =
// 当期积分 = the points now, with a recharge before the range and, in it, a recharge with points,
// stored value used on a receipt, the member editor's correction of both balances, a
// redemption and a points clearing. The editor's correction of the stored value is 余额调整,
// of the points in 获得积分, the clearing in 获得积分.
TEST_F(DecisionStatementsTest, AMembersRowAddsUpWhateverMovedItsBalances)
{
    const int m = scalar(QStringLiteral("INSERT INTO CustomInfo (CustomCode, CustomName, CustomTel, DepartID, DanJifen, DanMoneys)"
                                        " VALUES ('HYZ', '对账会员', '13800000002', :d, 0, 0) RETURNING CustomID"),
                         {{QStringLiteral(":d"), ids.d1}})
                      .toInt();
    // The gift costs 8 points a piece, which the redemption below relies on.
    sql(QStringLiteral("INSERT INTO CustomInfo_Type (TypeName, TypeDis, TypeJifen, TypeFlag) VALUES ('保温杯', 20, 8, 1)"));
    const Workstation ws = operatorOn(db(), QStringLiteral("admin"));
    auto money = [](const char* text) { return *Currency::parse(QString::fromLatin1(text)); };
    // Makes one journal entry carrying both money and points, and returns whether it was saved, so
    // that each call can sit in an ASSERT.
    auto recharge = [&](const QDateTime& when, const char* amount, const char* points) {
        members::JournalEntry e;
        e.CustomID = m;
        e.DepartID = ids.d1;
        e.JsrMan = QStringLiteral("admin");
        e.XFDate = when;
        e.CzMoneys = money(amount);
        e.Jifen = money(points);
        return members::saveJournal(ws, e).ok();
    };
    // Entries and range both take their time from the database's clock here, so the entry one day
    // earlier falls just before the range.
    const QDateTime now = scalar(QStringLiteral("SELECT getdate()")).toDateTime();
    ASSERT_TRUE(recharge(now.addDays(-1), "100", "40"));   // before the range
    ASSERT_TRUE(recharge(now, "200", "10"));
    // Takes 50 directly from the stored value and leaves 100 + 200 − 50 = 250, the amount the
    // editor is then said to have read. The points are still 40 + 10 = 50.
    ASSERT_TRUE(accounts::UseMemberBalance(db(), QStringLiteral("admin"), m, money("50"), ids.d1).ok());
    members::MemberBalanceEdit edit;   // the editor: stored value 250 → 280, points 50 → 55
    edit.customId = m;
    edit.readMoneys = money("250");
    edit.typedMoneys = money("280");
    edit.readJifen = money("50");
    edit.typedJifen = money("55");
    ASSERT_TRUE(members::adjustMemberBalances(ws, edit).ok());
    members::JournalEntry redeem;   // 2 pieces of 8 points: 39 left
    redeem.kind = members::JournalKind::Redemption;
    redeem.CustomID = m;
    redeem.DepartID = ids.d1;
    redeem.JsrMan = QStringLiteral("admin");
    redeem.XFDate = now;
    redeem.gift = QStringLiteral("保温杯");
    redeem.quantity = 2;
    ASSERT_TRUE(members::saveJournal(ws, redeem).ok());
    // The points left now are 55 − 16 = 39, so a ratio of 0.5 clears 19.5. The odd number is
    // useful, as it shows that half points survive.
    members::ClearingOrder half;   // half of 39 cleared
    half.way = members::ClearingWay::Half;
    half.ratioText = QStringLiteral("0.5");
    ASSERT_TRUE(members::clearPoints(ws, half).ok());

    const QDate today = now.date();
    CustomSumArgs args;
    args.code = QStringLiteral("HYZ");
    const auto members = run(customSumCall({0, today, today}, args, QStringLiteral("admin")));
    const int c = rowOf(*members, "CustomCode", QStringLiteral("HYZ"));
    ASSERT_GE(c, 0);
    // Only the recharge of the day before counts as the opening balance.
    EXPECT_DOUBLE_EQ(num(*members, c, "BegMoneys"), 100);
    EXPECT_DOUBLE_EQ(num(*members, c, "CZMoneys"), 200);
    EXPECT_DOUBLE_EQ(num(*members, c, "TZMoneys"), 30);
    EXPECT_DOUBLE_EQ(num(*members, c, "DKMoneys"), 50);
    EXPECT_DOUBLE_EQ(num(*members, c, "EndMoneys"), 280);
    // The stored value on the member's own record, which must match the closing balance that the
    // report works out from the movements.
    EXPECT_DOUBLE_EQ(num(*members, c, "DanMoneys"), 280);
    EXPECT_DOUBLE_EQ(num(*members, c, "BegJifen"), 40);
    // 2 pieces at 8 points. The clearing is not included here although it also takes points away.
    EXPECT_DOUBLE_EQ(num(*members, c, "DHJifen"), 16);
    EXPECT_DOUBLE_EQ(num(*members, c, "DanJifen"), 19.5);
    EXPECT_DOUBLE_EQ(num(*members, c, "EndJifen"), 19.5);
    // In numbers: 100 + 200 + 30 − 50 = 280.
    EXPECT_DOUBLE_EQ(num(*members, c, "BegMoneys") + num(*members, c, "CZMoneys") + num(*members, c, "TZMoneys")
                         - num(*members, c, "DKMoneys"),
                     num(*members, c, "EndMoneys"));
    // In numbers: 40 − 4.5 − 16 = 19.5. The points gained are negative because the clearing counts
    // among them: 10 recharged + 5 corrected − 19.5 cleared = −4.5.
    EXPECT_DOUBLE_EQ(num(*members, c, "BegJifen") + num(*members, c, "CZJifen") - num(*members, c, "DHJifen"),
                     num(*members, c, "EndJifen"));
}

// Every report that shows a quantity counts it under one rule, so that a limited operator reads
// one day in all of them, as the administrator does: the scopes the document lists apply (a
// document's department, warehouse and partner; a row naming none of them stays), and 部门 the
// department where the business was done. Beyond the fixture: a sale of 销售一部 from 二号库
// (45), a sale of 销售一部 to member HY0002 of 销售二部 (100, 200 pieces), a purchase naming no
// department (10) and HY0002's recharge of 50 at 销售一部. op1 sees 销售一部 and 一号库, op2 the
// partners of 工地二 (customer C2; no supplier).
TEST_F(DecisionStatementsTest, EveryReportOfAQuantityCountsItUnderOneRule)
{
    // Writes a document with one line and sets its total to quantity times price. Both are passed
    // as text and cast to numeric, so the database multiplies exact decimals and not rounded
    // doubles.
    const auto doc = [&](const char* number, int type, const char* when, QVariant client, int store, QVariant depart,
                         QVariant member, int goods, const char* qty, const char* price) {
        const int rec = scalar(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutNo, InOutType, InOutFlags, InOutDate, StoreID, ClientID,"
                                              " DepartID, CustomID, ZDMan, DJMoneys) VALUES (:n, :t, :f, :d, :s, :c, :dep, :m, 'admin',"
                                              " :q::numeric * :p::numeric) RETURNING InOutRecnum"),
                               {{QStringLiteral(":n"), QString::fromLatin1(number)}, {QStringLiteral(":t"), type},
                                {QStringLiteral(":f"), type == 16 ? 1 : 0},
                                {QStringLiteral(":d"), QDateTime::fromString(QString::fromLatin1(when), Qt::ISODate)},
                                {QStringLiteral(":s"), store}, {QStringLiteral(":c"), client}, {QStringLiteral(":dep"), depart},
                                {QStringLiteral(":m"), member}, {QStringLiteral(":q"), QString::fromLatin1(qty)},
                                {QStringLiteral(":p"), QString::fromLatin1(price)}})
                            .toInt();
        // The line hangs on the number returned for the document just inserted, so the order of
        // the two inserts matters.
        sql(QStringLiteral("INSERT INTO StoreGoodsInOutDetail (InOutRecnum, GoodsCode, GoodsState, Amount, SalePrice)"
                           " VALUES (:r, :g, '成品', :q::numeric, :p::numeric)"),
            {{QStringLiteral(":r"), rec}, {QStringLiteral(":g"), goods}, {QStringLiteral(":q"), QString::fromLatin1(qty)},
             {QStringLiteral(":p"), QString::fromLatin1(price)}});
    };
    const int member = scalar(QStringLiteral("INSERT INTO CustomInfo (CustomCode, CustomName, CustomTel, DepartID, DanJifen, DanMoneys)"
                                             " VALUES ('HY0002', '章丘会员', '13800000002', :d, 0, 50) RETURNING CustomID"),
                              {{QStringLiteral(":d"), ids.d2}})
                           .toInt();
    // An empty QVariant is stored as NULL, which is how a document names no member or no
    // department.
    const QVariant none;
    // The amounts come to 90 × 0.5 = 45, 200 × 0.5 = 100 and 40 × 0.25 = 10.
    doc("XS101", 16, "2026-04-03T10:00:00", ids.c1, ids.w2, ids.d1, none, ids.g1, "90", "0.5");
    doc("XS102", 16, "2026-04-03T11:00:00", ids.c1, ids.w1, ids.d1, member, ids.g1, "200", "0.5");
    doc("CG101", 11, "2026-04-03T09:00:00", ids.s1, ids.w1, none, none, ids.g1, "40", "0.25");
    // The member belongs to the second department but recharges at the first. The report must
    // place the money where it was paid in, so the two are kept different on purpose.
    MemberJournalRow recharge;
    recharge.customId = member;
    recharge.date = QDateTime(QDate(2026, 4, 3), QTime(12, 0));
    recharge.oldMoneys = Currency().toVariant();
    recharge.moneys = Currency::fromVariant(QStringLiteral("50")).toVariant();
    recharge.departId = ids.d1;
    recharge.operatorId = QStringLiteral("admin");
    WriteMemberJournalRow(db(), recharge);

    using Figure = std::function<std::optional<double>(int depart)>;   // nullopt: the report has no 部门
    // Builds a function that runs one of the totals and adds its columns with the sign given, so
    // returns shown as positive figures can be taken off with −1. The fields are copied into a
    // vector, because the array behind an initializer_list does not live on until the function is
    // called.
    const auto totals = [&](TotalsFamily family, int type, std::initializer_list<std::pair<const char*, int>> fields) -> Figure {
        return [&, family, type, fields = std::vector(fields)](int depart) -> std::optional<double> {
            // The operator is read when the figure is asked for, not when it is built, so one
            // table of reports serves all three logins.
            const auto ds = run(totalsCall(family, type, firstDay(), lastDay(), depart, dm->OperatorID));
            double s = 0;
            for (const auto& [f, sign] : fields) s += sign * total(*ds, f);
            return s;
        };
    };
    // The department is passed through as it is, −1 included, and the result's rows are added up,
    // however many departments the operator may see.
    const auto departs = [&](const char* field) -> Figure {
        return [&, field](int depart) -> std::optional<double> {
            return total(*run(departSumCall({0, firstDay(), lastDay()}, depart, 8, dm->OperatorID)), field);
        };
    };
    // Adds up the customer summary, where the department goes in through the arguments instead of
    // the call itself.
    const auto customers = [&](const char* field) -> Figure {
        return [&, field](int depart) -> std::optional<double> {
            CustomSumArgs a;
            a.departId = depart;
            return total(*run(customSumCall({0, firstDay(), lastDay()}, a, dm->OperatorID)), field);
        };
    };
    // The daily overview takes a day and an operator but no department, so it declines to answer
    // once a department is chosen. Otherwise it is opened for each day of the range and the days
    // are added up.
    const auto overview = [&](std::initializer_list<std::pair<const char*, int>> fields) -> Figure {
        return [&, fields = std::vector(fields)](int depart) -> std::optional<double> {
            if (depart >= 0) return std::nullopt;
            double s = 0;
            for (QDate d = firstDay(); d <= lastDay(); d = d.addDays(1)) {
                DataSet day(db());
                day.open(QStringLiteral("SELECT * FROM dbo.P_RepSearch_DaySum(:d, :op)"), {{QStringLiteral(":d"), d}, {QStringLiteral(":op"), dm->OperatorID}});
                for (const auto& [f, sign] : fields) s += sign * total(day, f);
            }
            return s;
        };
    };
    // Reads the sales report by day for one measure, 1 for quantity and 2 for amount, and takes
    // the figure from its total row.
    const auto daily = [&](int measure) -> Figure {
        return [&, measure](int depart) -> std::optional<double> {
            decision::PeriodReportFilter f;
            // This filter marks "no department" with 0 where the procedures use −1, hence the
            // conversion.
            f.departId = std::max(depart, 0);
            DataSet ds(db());
            // An EXPECT is needed because ASSERT returns without a value, which a function
            // returning a figure cannot do.
            EXPECT_TRUE(decision::runPeriodReport(workstation(), decision::salesPeriodReport(reports::PeriodUnit::Day), 0, measure, f, ds));
            const int r = rowOf(ds, "hj", QStringLiteral("合计"));
            // An operator who may see none of the sales gets no total row, and that counts as 0,
            // so it can be compared with the zeros of the other reports.
            return r < 0 ? 0 : num(ds, r, "SumDay");
        };
    };
    // The members' history lists single entries, so the figure is added up here from the rows with
    // XFtype 1 and XFSource 0. It takes the operator's scopes from the workstation, not an
    // operator's code.
    const Figure history = [&](int depart) -> std::optional<double> {
        members::HistoryFilter f;
        f.from = firstDay();
        f.to = lastDay();
        f.DepartID = std::max(depart, 0);
        const auto ds = run(members::historyQuery(f, workstation().scopes));
        double s = 0;
        for (int r = 0; r < ds->recordCount(); ++r)
            if (ds->value(r, QStringLiteral("XFtype")).toInt() == 1 && ds->value(r, QStringLiteral("XFSource")).toInt() == 0)
                s += num(*ds, r, "CzMoneys");
        return s;
    };

    // One quantity, the reports that show it, and the figures all of them must give. A report is a
    // name with a function from the chosen department to its figure.
    struct Quantity {
        const char* name;
        std::vector<std::pair<const char*, Figure>> reports;
        // by operator (admin, op1, op2), then by 部门 (none, 销售一部, 销售二部)
        double expected[3][3];
    };
    // For admin the sales are the fixture's 290 + 45 + 100 = 435, shared out as 315 + 120. op1
    // loses the 45 sold from 二号库, so 315 becomes 270. The purchases drop from 300 to 290 once a
    // department is chosen, because the one for 10 names none. op2 keeps the recharge of 50, as it
    // names no partner.
    const Quantity quantities[] = {
        {"销售金额",
         {{"营业总表", totals(TotalsFamily::Turnover, 0, {{"SellMoneys", 1}, {"TSellMoneys", -1}})},
          {"门店表", totals(TotalsFamily::Turnover, 3, {{"SellMoneys", 1}, {"TSellMoneys", -1}})},
          {"利润总表", totals(TotalsFamily::Profit, 2, {{"SumMoneys", 1}})},
          {"部门统计", departs("DJMoneys")},
          {"客户统计", customers("DJMoneys")},
          {"每日总揽", overview({{"SellMoneys", 1}, {"TSellMoneys", -1}})},
          {"销售日报", daily(2)}},
         {{435, 315, 120}, {270, 270, 0}, {130, 110, 20}}},
        {"销售数量",
         {{"营业总表", totals(TotalsFamily::Turnover, 0, {{"SellAmount", 1}, {"TSellAmount", -1}})},
          {"门店表", totals(TotalsFamily::Turnover, 3, {{"SellAmount", 1}, {"TSellAmount", -1}})},
          {"利润总表", totals(TotalsFamily::Profit, 2, {{"SellAmount", 1}})},
          {"部门统计", departs("SumAmount")},
          {"客户统计", customers("SumAmount")},
          {"每日总揽", overview({{"SellAmount", 1}, {"TSellAmount", -1}})},
          {"销售日报", daily(1)}},
         {{735, 520, 215}, {430, 430, 0}, {155, 140, 15}}},
        {"采购金额",
         {{"营业总表", totals(TotalsFamily::Turnover, 0, {{"CaigouMoneys", 1}, {"TCaigouMoneys", -1}, {"TJCaigouMoneys", 1}})},
          {"门店表", totals(TotalsFamily::Turnover, 3, {{"CaigouMoneys", 1}, {"TCaigouMoneys", -1}, {"TJCaigouMoneys", 1}})},
          {"利润总表", totals(TotalsFamily::Profit, 2, {{"CaigouMoneys", 1}})},
          {"部门统计", departs("CGMoneys")},
          {"每日总揽", overview({{"CaigouMoneys", 1}, {"TCaigouMoneys", -1}, {"TJCaigouMoneys", 1}})}},
         {{300, 290, 0}, {300, 290, 0}, {0, 0, 0}}},
        {"充值提现",
         {{"营业总表", totals(TotalsFamily::Turnover, 0, {{"CZMoneys", 1}})},
          {"门店表", totals(TotalsFamily::Turnover, 3, {{"CZMoneys", 1}})},
          {"部门统计", departs("CZMoneys")},
          {"客户统计", customers("CZMoneys")},
          {"每日总揽", overview({{"CZMoneys", 1}})},
          {"会员消费明细", history}},
         {{50, 50, 0}, {50, 50, 0}, {50, 50, 0}}},
    };
    // The logins are kept as functions, since each replaces the one before and may only happen
    // when its round begins. Their order is that of the first index of expected.
    const std::function<void()> logins[] = {
        [&] { loginAdmin(); },
        [&] { loginOperator({}, {.departs = {ids.d1}, .stores = {ids.w1}}, QStringLiteral("op1")); },
        [&] { loginOperator({}, {.categories = {ids.k2}}, QStringLiteral("op2")); },
    };
    // The order matches the second index of expected, with −1 for no department.
    const int choices[] = {-1, ids.d1, ids.d2};
    for (int who = 0; who < 3; ++who) {
        logins[who]();
        for (const Quantity& q : quantities)
            for (int c = 0; c < 3; ++c)
                for (const auto& [report, figure] : q.reports) {
                    const std::optional<double> v = figure(choices[c]);
                    // A report without a choice of department is passed over for that choice and
                    // is not counted as a failure.
                    if (!v) continue;
                    // The message names the quantity, report, operator and department, because
                    // this one line makes every comparison of the table.
                    EXPECT_DOUBLE_EQ(*v, q.expected[who][c])
                        << q.name << " " << report << " for " << dm->OperatorID.toStdString() << ", 部门 " << c;
                }
    }
}
