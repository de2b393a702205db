// The stock query, the alarms, the distribution and the goods summary on a small fixture:
// their figures, filters, scopes and the cost figures of right 104030.
#include "QueriesFixture.h"

#include "StockQueries.h"

using namespace stock;
using namespace stock::queries;

namespace {

class BalanceQueriesTest : public QueriesTest {
protected:
    std::unique_ptr<DataSet> run(const ListQuery& q)
    {
        auto rows = std::make_unique<DataSet>(db());
        rows->open(q.sql(), q.params());
        return rows;
    }
    // Only these warehouses in the operator's scope.
    void scopeTo(QList<int> stores) { dm->Scopes.stores = DataScope::warehouses(stores); }
};

TEST_F(BalanceQueriesTest, TheStockQueryShowsEachStatePerGoodsAndWarehouse)
{
    const int a = goods(QStringLiteral("A01"), "3");
    const int s = goods(QStringLiteral("S01"));
    goods(QStringLiteral("N01"));
    goods(QStringLiteral("X01"), "0", 0, 0, 0);
    sql(QStringLiteral("UPDATE GoodsInfoList SET MuluID = NULL WHERE SelfCode = 'X01'"));   // in no folder
    receive(Store, a, "10", "4");
    receive(Store, a, "10", "6");
    receive(Store, a, "3", "2", u("半成品"));
    receive(OtherStore, s, "5", "1", u("样品"));
    warehouse(3, u("停用库"), 1);

    auto rows = run(stockQuery(OperatorScopes(), {}, 0, true));
    EXPECT_EQ(rows->recordCount(), 8);   // four goods × two enabled warehouses: no folder limits the operator
    const int r = rowOf(*rows, QStringLiteral("A01"), QStringLiteral("TypeName"), u("成品库"));
    ASSERT_GE(r, 0);
    EXPECT_EQ(at(*rows, r, "WHNumber"), money("20"));
    EXPECT_EQ(at(*rows, r, "WHAvePrice"), money("5"));
    EXPECT_EQ(at(*rows, r, "WHMoney"), money("100"));
    EXPECT_EQ(at(*rows, r, "PSNumber"), money("3"));
    EXPECT_EQ(at(*rows, r, "BuyPrice"), money("3"));
    EXPECT_EQ(sumOf(*rows, QStringLiteral("WHNumber")), money("20"));
    EXPECT_EQ(sumOf(*rows, {QStringLiteral("WHMoney"), QStringLiteral("PSMoney"), QStringLiteral("YPMoney")}), money("111"));

    // only with finished or semi-finished stock: samples alone do not count
    showNonZero(*rows, {QStringLiteral("WHNumber"), QStringLiteral("PSNumber")}, true);
    EXPECT_EQ(rows->recordCount(), 1);
    showNonZero(*rows, {QStringLiteral("WHNumber"), QStringLiteral("PSNumber")}, false);
    EXPECT_EQ(rows->recordCount(), 8);

    // a model alone narrows the goods; a warehouse the rows; the scope the warehouses
    EXPECT_EQ(run(stockQuery(OperatorScopes(), {QString(), QString(), QStringLiteral("m-s"), 0}, 0, true))->recordCount(), 2);
    EXPECT_EQ(run(stockQuery(OperatorScopes(), {}, OtherStore, true))->recordCount(), 4);
    scopeTo({OtherStore});
    EXPECT_EQ(run(stockQuery(OperatorScopes(), {}, 0, true))->recordCount(), 4);
    // an operator limited to folders does not see the goods in no folder
    dm->Scopes.goodsFolders = DataScope::goodsFolders({bricks});
    EXPECT_EQ(run(stockQuery(OperatorScopes(), {}, 0, true))->recordCount(), 3);
    dm->Scopes.goodsFolders = DataScope::goodsFolders();

    // without right 104030 the cost figures stay empty, the quantities do not
    rows = run(stockQuery(OperatorScopes(), {}, OtherStore, false));
    const int rs = rowOf(*rows, QStringLiteral("S01"));
    EXPECT_EQ(at(*rows, rs, "YPNumber"), money("5"));
    for (const char* f : {"YPAvePrice", "YPMoney", "WHMoney", "BuyPrice"}) EXPECT_TRUE(rows->value(rs, QLatin1String(f)).isNull()) << f;
}

TEST_F(BalanceQueriesTest, AlarmsTestOnlyTheLimitsThatAreSet)
{
    struct Goods {
        const char* code;
        int max, min;
        const char* stock;
    };
    const Goods all[] = {
        {"OVER", 100, 10, "120"},   // over its maximum
        {"HIGH", 100, 10, "100"},   // at its maximum
        {"FINE", 100, 10, "50"},
        {"LOW", 100, 10, "10"},     // at its minimum
        {"MINONLY", 0, 20, "50"},   // no maximum: never over it
        {"MINLOW", 0, 20, "5"},
        {"MAXONLY", 30, 0, "0"},    // no minimum: never under it
        {"NONE", 0, 0, "999"},      // no limits: not listed
    };
    for (const Goods& g : all) {
        const int code = goods(QString::fromLatin1(g.code), "0", g.max, g.min);
        if (QByteArray(g.stock) != "0") receive(Store, code, g.stock);
    }
    // 半成品 counts when no state is chosen
    receive(Store, scalar(QStringLiteral("SELECT GoodsCode FROM GoodsInfoList WHERE SelfCode = 'FINE'")).toInt(), "60", "1",
            u("半成品"));

    const auto listed = [&](AlarmTest t, const QString& state = QString()) {
        auto rows = run(alarmQuery(OperatorScopes(), {}, Store, state, t));
        QStringList codes;
        for (int r = 0; r < rows->recordCount(); ++r) codes << rows->value(r, QStringLiteral("SelfCode")).toString();
        return codes;
    };
    EXPECT_EQ(listed(AlarmTest::Either), (QStringList{"FINE", "HIGH", "LOW", "MINLOW", "OVER"}));
    EXPECT_EQ(listed(AlarmTest::Either, u("成品")), (QStringList{"HIGH", "LOW", "MINLOW", "OVER"}));
    EXPECT_EQ(listed(AlarmTest::MaxOnly), (QStringList{"FINE", "HIGH", "OVER"}));
    EXPECT_EQ(listed(AlarmTest::MinOnly, u("成品")), (QStringList{"LOW", "MINLOW"}));

    auto rows = run(alarmQuery(OperatorScopes(), {}, Store, QString(), AlarmTest::Either));
    const int r = rowOf(*rows, QStringLiteral("MINLOW"));
    EXPECT_EQ(at(*rows, r, "WHNumber"), money("5"));
    EXPECT_TRUE(rows->value(r, QStringLiteral("MaxChayi")).isNull());
    EXPECT_EQ(at(*rows, r, "MinChayi"), money("-15"));
    EXPECT_EQ(at(*rows, rowOf(*rows, QStringLiteral("OVER")), "MaxChayi"), money("20"));
    // in the other warehouse every goods with a minimum has nothing, so all are alarms; the
    // stock filter then hides them
    rows = run(alarmQuery(OperatorScopes(), {}, OtherStore, QString(), AlarmTest::Either));
    EXPECT_EQ(rows->recordCount(), 6);
    showNonZero(*rows, {QStringLiteral("WHNumber")}, true);
    EXPECT_EQ(rows->recordCount(), 0);
}

TEST_F(BalanceQueriesTest, TheDistributionHasAColumnPerWarehouseOfTheScope)
{
    const int a = goods(QStringLiteral("A01"));
    goods(QStringLiteral("B01"));
    receive(Store, a, "10", "2");
    receive(OtherStore, a, "30", "6");
    receive(OtherStore, a, "4", "1", u("样品"));
    warehouse(3, u("停用库"), 1);
    receive(3, a, "100", "1");

    QVector<Warehouse> columns = enabledWarehouses(db(), std::optional<DataScopes>(OperatorScopes()));
    ASSERT_EQ(columns.size(), 2);
    auto rows = run(distributionQuery(OperatorScopes(), {}, QString(), columns, true));
    ASSERT_EQ(rows->recordCount(), 2);
    const int r = rowOf(*rows, QStringLiteral("A01"));
    const int inStore = columns[0].StoreID == Store ? 1 : 2;
    EXPECT_EQ(at(*rows, r, inStore == 1 ? "Amount1" : "Amount2"), money("10"));
    EXPECT_EQ(at(*rows, r, inStore == 1 ? "Amount2" : "Amount1"), money("34"));
    EXPECT_EQ(at(*rows, r, "WHNumber"), money("144"));   // a stopped warehouse's stock counts, it has no column
    EXPECT_EQ(at(*rows, r, "WHMoney"), money("304"));
    EXPECT_EQ(at(*rows, r, "WHAvePrice"), money("2.1111"));   // value / quantity, not the mean of the averages
    rows = run(distributionQuery(OperatorScopes(), {}, u("成品"), columns, true));
    EXPECT_EQ(at(*rows, rowOf(*rows, QStringLiteral("A01")), "WHNumber"), money("140"));
    showNonZero(*rows, {QStringLiteral("WHNumber")}, true);
    EXPECT_EQ(rows->recordCount(), 1);

    // an operator limited to one warehouse sees its column and its stock only
    scopeTo({Store});
    columns = enabledWarehouses(db(), std::optional<DataScopes>(OperatorScopes()));
    ASSERT_EQ(columns.size(), 1);
    rows = run(distributionQuery(OperatorScopes(), {}, QString(), columns, false));
    EXPECT_EQ(at(*rows, rowOf(*rows, QStringLiteral("A01")), "WHNumber"), money("10"));
    EXPECT_TRUE(rows->value(rowOf(*rows, QStringLiteral("A01")), QStringLiteral("WHMoney")).isNull());
    EXPECT_EQ(enabledWarehouses(db(), std::nullopt).size(), 2);
}

TEST_F(BalanceQueriesTest, TheSummaryAddsUpApprovedDocumentsOfThePeriod)
{
    const int a = goods(QStringLiteral("A01"));
    const int b = goods(QStringLiteral("B01"));
    receive(Store, a, "100", "4");                   // in 100 × 4
    receive(Store, b, "10", "3");                    // B only comes in
    auto sale = newDoc();                             // out 30 × 8 at cost 4
    line(*sale, QStringLiteral("A01"), "30", "8");
    expectDone(sale->save());
    expectDone(sale->print());
    expectDone(sale->approve());
    auto open = newDoc();                             // not approved: not summed
    line(*open, QStringLiteral("A01"), "5", "8");
    expectDone(open->save());
    receive(Store, a, "6", "2", u("半成品"));
    // a price adjustment (type 5) does not count
    addApproved(5, 0, Store, a, "1", "100");
    addApproved(5, 1, Store, a, "1", "1");
    // approved yesterday: outside a period of today
    const int old = receive(Store, a, "1000", "1");
    stampApprovals();
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET CheckDate = CheckDate - interval '1 day' WHERE InOutRecnum = :r"),
        {{QStringLiteral(":r"), old}});

    const QDate today = scalar(QStringLiteral("SELECT current_date")).toDate();
    SummaryFilter f;
    f.From = f.To = today;
    auto rows = run(summaryQuery(OperatorScopes(), f, true));
    ASSERT_EQ(rows->recordCount(), 2);
    const int ra = rowOf(*rows, QStringLiteral("A01"));
    EXPECT_EQ(rows->value(ra, QStringLiteral("StoreName")).toString(), u("成品库"));
    EXPECT_EQ(at(*rows, ra, "RKAmount"), money("106"));
    EXPECT_EQ(at(*rows, ra, "RKMoneyes"), money("412"));
    EXPECT_EQ(at(*rows, ra, "CKAmount"), money("30"));
    EXPECT_EQ(at(*rows, ra, "CKMoneyes"), money("240"));
    EXPECT_EQ(at(*rows, ra, "CKCBMoneyes"), money("120"));
    EXPECT_EQ(at(*rows, ra, "Maoli"), money("120"));
    EXPECT_EQ(at(*rows, ra, "MaoliLv"), money("50"));
    EXPECT_EQ(at(*rows, ra, "DQNumber"), money("1076"));   // the stock now, every state
    const int rb = rowOf(*rows, QStringLiteral("B01"));
    EXPECT_TRUE(rows->value(rb, QStringLiteral("MaoliLv")).isNull());   // only came in
    EXPECT_EQ(at(*rows, rb, "DQMoney"), money("30"));

    // the status figures
    EXPECT_EQ(sumOf(*rows, QStringLiteral("RKMoneyes")), money("442"));
    EXPECT_EQ(marginRate(sumOf(*rows, QStringLiteral("Maoli")), sumOf(*rows, QStringLiteral("CKMoneyes"))).value(), money("50"));
    EXPECT_FALSE(marginRate(money("5"), money("0.0001")).has_value());

    // one state: its lines and its stock; a model alone; yesterday and today
    f.GoodsState = u("半成品");
    rows = run(summaryQuery(OperatorScopes(), f, true));
    ASSERT_EQ(rows->recordCount(), 1);
    EXPECT_EQ(at(*rows, 0, "RKAmount"), money("6"));
    EXPECT_EQ(at(*rows, 0, "DQNumber"), money("6"));
    f.GoodsState.clear();
    f.goods.Model = QStringLiteral("M-B");
    EXPECT_EQ(run(summaryQuery(OperatorScopes(), f, true))->recordCount(), 1);
    f.goods.Model.clear();
    f.From = today.addDays(-1);
    EXPECT_EQ(at(*run(summaryQuery(OperatorScopes(), f, true)), 0, "RKAmount"), money("1106"));

    // without right 104030: no cost, margin or stock value
    rows = run(summaryQuery(OperatorScopes(), f, false));
    for (const char* c : {"CKCBMoneyes", "Maoli", "MaoliLv", "DQAvePrice", "DQMoney"})
        EXPECT_TRUE(rows->value(0, QLatin1String(c)).isNull()) << c;
    EXPECT_EQ(at(*rows, 0, "CKMoneyes"), money("240"));
    // own records only: documents made by the operator
    dm->Scopes.ownRecordsOnly = true;
    dm->OperatorID = QStringLiteral("9999");
    EXPECT_EQ(run(summaryQuery(OperatorScopes(), f, true))->recordCount(), 0);
}

} // namespace
