// Opening stock: the rows of a warehouse, saved twice and changed later; the stock follows
// the entries exactly once and the balances still agree with the documents.
#include "QueriesFixture.h"

#include "CountSheet.h"
#include "OpeningStock.h"

using namespace stock;

namespace {

class OpeningStockTest : public QueriesTest {
protected:
    std::unique_ptr<DataSet> read(int store = Store, Connection* c = nullptr)
    {
        auto rows = std::make_unique<DataSet>(c ? *c : db());
        const ListQuery q = opening::rowsQuery(QStringLiteral("0101"), store);
        rows->open(q.sql(), q.params());
        countsheet::prepare(*rows);
        return rows;
    }
    // Types into the row of the goods and state as the grid does.
    static void enter(DataSet& rows, const QString& code, const QString& state, const char* qty, const char* price = nullptr)
    {
        const int r = rowOf(rows, code, QStringLiteral("GoodsState"), state);
        ASSERT_GE(r, 0) << code.toStdString();
        ASSERT_TRUE(rows.setData(rows.index(r, rows.fieldIndex(QStringLiteral("SRNumber"))), QString::fromLatin1(qty)));
        if (price) ASSERT_TRUE(rows.setData(rows.index(r, rows.fieldIndex(QStringLiteral("AvePrice"))), QString::fromLatin1(price)));
    }
    int openingDocuments() { return count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutType = 3")); }
};

TEST_F(OpeningStockTest, SavedTwiceAndChangedLaterTheStockMovesByTheDifferenceOnly)
{
    const int a = goods(QStringLiteral("A01"), "4.5");
    const int b = goods(QStringLiteral("B01"));
    auto rows = read();
    // every goods in each state, at its purchase price
    EXPECT_EQ(rows->recordCount(), 6);
    EXPECT_EQ(at(*rows, rowOf(*rows, QStringLiteral("A01"), QStringLiteral("GoodsState"), u("半成品")), "AvePrice"), money("4.5"));

    enter(*rows, QStringLiteral("A01"), u("成品"), "100", "5");
    enter(*rows, QStringLiteral("B01"), u("半成品"), "20");
    Result<int> moved = opening::save(env(), *rows);
    expectDone(moved.refusal());
    EXPECT_EQ(moved.valueOr(-1), 2);
    EXPECT_EQ(stockOf(Store, a), money("100"));
    EXPECT_EQ(value(Store, a), money("500"));
    EXPECT_EQ(stockOf(Store, b, u("半成品")), money("20"));
    EXPECT_EQ(differences(), 0);
    // one approved stocktake document (in), numbered after its record
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutType = 3 AND InOutFlags = 6"
                                   " AND InOutNo = 'QC' || InOutRecnum AND CheckDate IS NOT NULL AND DJMoneys = 500")),
              1);

    // read and saved again without a change: nothing moves
    rows = read();
    EXPECT_EQ(at(*rows, rowOf(*rows, QStringLiteral("A01"), QStringLiteral("GoodsState"), u("成品")), "SRNumber"), money("100"));
    enter(*rows, QStringLiteral("A01"), u("成品"), "100");
    moved = opening::save(env(), *rows);
    expectDone(moved.refusal());
    EXPECT_EQ(moved.valueOr(-1), 0);
    EXPECT_EQ(openingDocuments(), 1);
    EXPECT_EQ(stockOf(Store, a), money("100"));

    // business goes on; a later correction of the opening quantity moves only its difference
    issue(Store, a, "30");
    rows = read();
    enter(*rows, QStringLiteral("A01"), u("成品"), "80");
    moved = opening::save(env(), *rows);
    expectDone(moved.refusal());
    EXPECT_EQ(moved.valueOr(-1), 1);
    EXPECT_EQ(stockOf(Store, a), money("50"));   // 100 − 30 − 20
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutType = 3 AND InOutFlags = 7")), 1);

    // a corrected price revalues what is left at the new price; the quantity stays
    rows = read();
    enter(*rows, QStringLiteral("A01"), u("成品"), "80", "6");
    expectDone(opening::save(env(), *rows).refusal());
    EXPECT_EQ(stockOf(Store, a), money("50"));
    EXPECT_EQ(value(Store, a), money("300"));
    EXPECT_EQ(differences(), 0);
    // the other warehouse has a sheet of its own and no stock from this one
    EXPECT_EQ(read(OtherStore)->recordCount(), 6);
    EXPECT_EQ(stockOf(OtherStore, a), money("0"));
}

TEST_F(OpeningStockTest, GoodsAddedLaterGetRowsAndABadEntryIsRefusedWithNothingWritten)
{
    goods(QStringLiteral("A01"));
    auto rows = read();
    EXPECT_EQ(rows->recordCount(), 3);
    const int c = goods(QStringLiteral("C01"));
    sql(QStringLiteral("UPDATE GoodsInfoList SET GoodsFlag = 1 WHERE SelfCode = 'A01'"));   // stopped: keeps its rows
    rows = read();
    EXPECT_EQ(rows->recordCount(), 6);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StorePD WHERE PDType = '期初'")), 1);

    struct Case {
        const char* qty;
        const char* price;
        QString message;
    };
    const Case cases[] = {
        {"-1", "2", stocktext::WrongQuantity},
        {"10", "-2", stocktext::WrongPrice},
        {"10000000000", "1", stocktext::WrongQuantity},
        {"9999999999", "9999999999", stocktext::MoneyOutOfRange},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.qty);
        rows = read();
        enter(*rows, QStringLiteral("C01"), u("成品"), k.qty, k.price);
        const StepResult r = opening::save(env(), *rows).refusal();
        EXPECT_EQ(r.message(), k.message);
        EXPECT_EQ(r.focus(), QStringLiteral("RzDBGrid1"));
        EXPECT_TRUE(rows->hasPendingUpdates());
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StorePDDetail WHERE SRNumber <> 0")), 0);
    }
    EXPECT_EQ(stockOf(Store, c), money("0"));
    // without the command's right the step refuses
    deniedRights.insert(800800);
    rows = read();
    enter(*rows, QStringLiteral("C01"), u("成品"), "5");
    EXPECT_FALSE(opening::save(env(), *rows).ok());
    EXPECT_EQ(openingDocuments(), 0);
}

TEST_F(OpeningStockTest, TwoWorkstationsSavingOneWarehouseKeepTheStockEqualToTheLastEntry)
{
    const int a = goods(QStringLiteral("A01"));
    auto mine = read();
    auto other = otherWorkstation();
    auto theirs = read(Store, other.get());
    enter(*mine, QStringLiteral("A01"), u("成品"), "100", "5");
    enter(*theirs, QStringLiteral("A01"), u("成品"), "60", "5");
    expectDone(opening::save(env(), *mine).refusal());
    expectDone(opening::save(env(other.get()), *theirs).refusal());
    EXPECT_EQ(stockOf(Store, a), money("60"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ZMNumber FROM StorePDDetail d JOIN StorePD p ON p.PDID = d.PDID"
                                    " WHERE p.PDType = '期初' AND d.GoodsCode = :g AND d.GoodsState = '成品'"),
                     {{QStringLiteral(":g"), a}})
                  .toString(),
              QStringLiteral("60.0000"));
    EXPECT_EQ(differences(), 0);
}

} // namespace
