// Stocktaking: taking the stocktake of a day, the day rules, counting with a gain, a loss
// and a corrected price, posting once, and a movement between taking and posting.
#include "QueriesFixture.h"

#include "CountSheet.h"
#include "CountTexts.h"
#include "Stocktake.h"

using namespace stock;

namespace {

class StocktakeTest : public QueriesTest {
protected:
    const QDate today = QDate::currentDate();

    int take(const QDate& day, int store = Store)
    {
        const Result<bool> created = stocktake::take(env(), store, day);
        EXPECT_TRUE(created.ok()) << created.message().toStdString();
        EXPECT_TRUE(created.valueOr(false));
        return stocktake::find(db(), store, day).PDID;
    }
    std::unique_ptr<DataSet> lines(int pdid, const stocktake::LineFilter& f = {}, Connection* c = nullptr)
    {
        auto rows = std::make_unique<DataSet>(c ? *c : db());
        const ListQuery q = stocktake::linesQuery(pdid, f);
        rows->open(q.sql(), q.params());
        countsheet::prepare(*rows);
        return rows;
    }
    static void count(DataSet& rows, const QString& code, const char* qty, const char* price = nullptr)
    {
        const int r = rowOf(rows, code, QStringLiteral("GoodsState"), u("成品"));
        ASSERT_GE(r, 0) << code.toStdString();
        ASSERT_TRUE(rows.setData(rows.index(r, rows.fieldIndex(QStringLiteral("SRNumber"))), QString::fromLatin1(qty)));
        if (price) ASSERT_TRUE(rows.setData(rows.index(r, rows.fieldIndex(QStringLiteral("AvePrice"))), QString::fromLatin1(price)));
        countsheet::recalcMoney(rows, r);
    }
    using QueriesTest::count;
};

TEST_F(StocktakeTest, TheDayRulesOneStocktakeADayAndNoneBeforeTheLatest)
{
    goods(QStringLiteral("A01"));
    // a warehouse without stocktakes accepts any day
    const int first = take(today.addDays(-10));
    EXPECT_GT(first, 0);
    const int second = take(today);
    EXPECT_EQ(second, stocktake::find(db(), Store, today).PDID);

    // the same day again: nothing new
    const Result<bool> created = stocktake::take(env(), Store, today);
    expectDone(created.refusal());
    EXPECT_FALSE(created.valueOr(true));
    // a day before the latest stocktake, even one without a stocktake
    const StepResult r = stocktake::take(env(), Store, today.addDays(-1)).refusal();
    EXPECT_EQ(r.message(), counttext::DayBeforeLatest);
    EXPECT_EQ(r.focus(), QStringLiteral("PDdate"));
    // the procedure itself keeps the rule for any other caller
    EXPECT_THROW(db().run(QStringLiteral("SELECT dbo.P_StoreNumber_Pandian('0101', :s, :d)"),
                          {{QStringLiteral(":s"), Store}, {QStringLiteral(":d"), today.addDays(-2).toString(Qt::ISODate)}}),
                 DbError);
    // other warehouses keep their own days
    take(today.addDays(-5), OtherStore);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StorePD WHERE PDType = '盘点'")), 3);

    // the history: newest first, with the warehouse, the operator's name and the state
    sql(QStringLiteral("INSERT INTO DepartPeson (C_code, C_name, I_signed) VALUES ('0101', '张库管', 1)"));
    DataSet history(db());
    ListQuery q = stocktake::historyQuery(Store);
    history.open(q.sql(), q.params());
    ASSERT_EQ(history.recordCount(), 2);
    EXPECT_EQ(history.value(0, QStringLiteral("PDDate")).toDateTime().date(), today);
    EXPECT_EQ(history.value(0, QStringLiteral("TypeName")).toString(), u("成品库"));
    EXPECT_EQ(history.value(0, QStringLiteral("CZYName")).toString(), u("张库管"));
    EXPECT_EQ(history.value(0, QStringLiteral("PDState")).toString(), counttext::StateCounted);
    q = stocktake::historyQuery(0);
    history.open(q.sql(), q.params());
    EXPECT_EQ(history.recordCount(), 3);
}

TEST_F(StocktakeTest, AGainAndALossArePostedOnceAndTheStockEqualsTheCount)
{
    const int a = goods(QStringLiteral("A01"));
    const int b = goods(QStringLiteral("B01"));
    const int c = goods(QStringLiteral("C01"));
    receive(Store, a, "50", "4");
    receive(Store, b, "30", "2");
    receive(Store, c, "10", "5");
    receive(Store, b, "7", "2", u("样品"));
    const int pd = take(today);
    auto rows = lines(pd);
    // every goods in each state, and the book quantity of each
    EXPECT_EQ(rows->recordCount(), 9);
    const int ra = rowOf(*rows, QStringLiteral("A01"), QStringLiteral("GoodsState"), u("成品"));
    EXPECT_EQ(at(*rows, ra, "ZMNumber"), money("50"));
    EXPECT_EQ(at(*rows, ra, "SRNumber"), money("50"));
    EXPECT_EQ(at(*rows, ra, "AvePrice"), money("4"));
    EXPECT_EQ(at(*rows, ra, "Moneys"), money("200"));

    // counted: A 55 (gain), B 27 (loss), C found at a corrected price
    count(*rows, QStringLiteral("A01"), "55");
    count(*rows, QStringLiteral("B01"), "27");
    count(*rows, QStringLiteral("C01"), "10", "6");
    EXPECT_EQ(at(*rows, ra, "Moneys"), money("220"));
    stocktake::showChangedOnly(*rows, true);
    EXPECT_EQ(rows->recordCount(), 3);
    expectDone(stocktake::saveLines(env(), *rows, pd));
    EXPECT_EQ(stockOf(Store, a), money("50"));   // saved, not posted

    rows = lines(pd);
    const Result<int> moved = stocktake::post(env(), *rows, pd);
    expectDone(moved.refusal());
    EXPECT_EQ(moved.valueOr(-1), 4);   // the gain, the loss, and C out at 5 and in at 6
    EXPECT_EQ(stockOf(Store, a), money("55"));
    EXPECT_EQ(stockOf(Store, b), money("27"));
    EXPECT_EQ(stockOf(Store, b, u("样品")), money("7"));
    EXPECT_EQ(stockOf(Store, c), money("10"));
    EXPECT_EQ(value(Store, a), money("220"));
    EXPECT_EQ(value(Store, c), money("60"));
    EXPECT_EQ(differences(), 0);
    // an in row and an out row, approved, under the stocktake's number
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutType = 3 AND InOutNo = 'PD' || :p"
                                   " AND InOutFlags & 6 = 6 AND CheckMan = '0101'"),
                    {{QStringLiteral(":p"), pd}}),
              2);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StorePD WHERE PDID = :p AND PDFlags = 1"), {{QStringLiteral(":p"), pd}}), 1);

    // posted: closed for saving and posting, here and on any other workstation
    auto other = otherWorkstation();
    auto theirs = lines(pd, {}, other.get());
    count(*theirs, QStringLiteral("A01"), "99");
    EXPECT_EQ(stocktake::saveLines(env(other.get()), *theirs, pd).message(), counttext::AlreadyPosted);
    EXPECT_EQ(stocktake::post(env(other.get()), *theirs, pd).message(), counttext::AlreadyPosted);
    EXPECT_EQ(stockOf(Store, a), money("55"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutType = 3")), 2);
}

// 保存数据 with no stocktake listed has nothing to keep: a refusal, not a success.
TEST_F(StocktakeTest, SavingWithNoStocktakeListedIsRefused)
{
    DataSet none(db());
    EXPECT_EQ(stocktake::saveLines(env(), none, 0).message(), counttext::NothingToSave);
    receive(Store, goods(QStringLiteral("A01")), "5", "1");
    auto rows = lines(take(QDate::currentDate()));
    EXPECT_EQ(stocktake::saveLines(env(), *rows, 0).message(), counttext::NothingToSave);
}

TEST_F(StocktakeTest, WhatIsApprovedBetweenTakingAndPostingStaysAndUnsavedCountsArePostedToo)
{
    const int a = goods(QStringLiteral("A01"));
    receive(Store, a, "40", "3");
    const int pd = take(today);
    auto rows = lines(pd, {QString(), QString(), QStringLiteral("M-A"), u("成品"), 0});
    EXPECT_EQ(rows->recordCount(), 2);   // the model alone narrows the goods; "成品" also lists "半成品"
    issue(Store, a, "5");                // after the count
    count(*rows, QStringLiteral("A01"), "38");   // counted 2 short, never saved
    expectDone(stocktake::post(env(), *rows, pd).refusal());
    EXPECT_EQ(stockOf(Store, a), money("33"));   // 40 − 2 − 5
    EXPECT_EQ(differences(), 0);

    // "成品" lists the semi-finished lines too; a folder lists its goods and those below it
    const int sub = folder(u("空心砖"), bricks);
    goods(QStringLiteral("H01"), "0", 0, 0, sub);
    goods(QStringLiteral("X01"), "0", 0, 0, folder(u("辅料")));
    const int pd2 = take(today.addDays(1));
    EXPECT_EQ(lines(pd2, {QString(), QString(), QString(), u("成品"), 0})->recordCount(), 6);
    EXPECT_EQ(lines(pd2, {QString(), QString(), QString(), QString(), bricks})->recordCount(), 6);
    EXPECT_EQ(lines(pd2, {QString(), QString(), QString(), QString(), sub})->recordCount(), 3);
}

} // namespace
