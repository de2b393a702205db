// The stock the database keeps: balances moved exactly once by whatever approves a
// document, the moving average cost, the held quantity of open documents, and a mixed
// sequence after which the balances still agree with the approved documents.
#include "StockFixture.h"

using namespace stock;

namespace {

// Checks the stock figures against documents written in several ways: by plain SQL through open
// and sql, by the fixture's helpers, and by the document engine. After a plain SQL statement no
// further call is made before the figures are read, so the database itself has to move them. In
// InOutFlags, 2 stands for printed, 4 for approved, and 8 with 16 for superseded. The steps of a
// test share one database state, so each expected number depends on the steps before it and their
// order matters. Most stages close with differences(), which must be 0 while balances and approved
// documents agree.
class StockBalanceTest : public StockTest {
protected:
    // The column name is pasted into the statement because a placeholder can bind a value but not
    // an identifier, so pass literals from the code here. The key of a balance is warehouse, goods
    // and state together.
    Currency column(int store, int goods, const char* name, const QString& state = u("成品"))
    {
        return Currency::fromVariant(scalar(QStringLiteral("SELECT %1 FROM StoreGoodsShu WHERE StoreID = :s AND GoodsCode = :g"
                                                           " AND GoodsState = :st")
                                                .arg(QLatin1String(name)),
                                            {{QStringLiteral(":s"), store}, {QStringLiteral(":g"), goods},
                                             {QStringLiteral(":st"), state}}));
    }
    // The call text must itself use the placeholders :s, :g and :st, since those are the names
    // bound here.
    Currency fn(const char* call, int store, int goods, const QString& state = u("成品"))
    {
        return Currency::fromVariant(scalar(QStringLiteral("SELECT ") + QLatin1String(call),
                                            {{QStringLiteral(":s"), store}, {QStringLiteral(":g"), goods},
                                             {QStringLiteral(":st"), state}}));
    }
    // The last argument 0 asks for the quantity held by open documents; with 1 the same function
    // gives current stock less that quantity. An empty state adds up all states of the goods.
    Currency held(int store, int goods, const QString& state = u("成品"))
    {
        return fn("dbo.fn_StoreNumber_KD(:s, :g, :st, 0)", store, goods, state);
    }
    // An unapproved document with one line.
    int open(int type, int flags, int store, int goods, const char* qty, const QString& state = u("成品"))
    {
        // The header goes first because its line needs the record number it returns. The flags are
        // stored as given, so a caller has to leave out bit 4 for the document to stay unapproved.
        const int r = scalar(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutType, InOutFlags, StoreID) VALUES (:t, :f, :s)"
                                            " RETURNING InOutRecnum"),
                             {{QStringLiteral(":t"), type}, {QStringLiteral(":f"), flags}, {QStringLiteral(":s"), store}})
                          .toInt();
        // No price is written: these documents are used for their quantities, so do not expect a
        // meaningful value or average from them.
        sql(QStringLiteral("INSERT INTO StoreGoodsInOutDetail (InOutRecnum, GoodsCode, GoodsState, Amount) VALUES (:r, :g, :st, :a)"),
            {{QStringLiteral(":r"), r}, {QStringLiteral(":g"), goods}, {QStringLiteral(":st"), state},
             {QStringLiteral(":a"), money(qty).toVariant()}});
        return r;
    }
};

TEST_F(StockBalanceTest, TheAverageMovesWithReceiptsAndStaysWithIssues)
{
    const int brick = addGoods(QStringLiteral("B01"), 0, "4.5");
    const int bare = addGoods(QStringLiteral("N01"));
    // With no stock there is no average to use, so the cost falls back to the purchase price, and
    // to 0 for goods that have none.
    EXPECT_EQ(fn("dbo.fn_StoreNumber_CB(:s, :g, :st, 1)", Store, brick), money("4.5"));   // no stock yet: purchase price
    EXPECT_EQ(fn("dbo.fn_StoreNumber_CB(:s, :g, :st, 1)", Store, bare), money("0"));

    // One document and the balance expected after it. The quantity is signed: a negative one
    // reverses its direction, so -2 on an out row (direction 1) brings goods in and -2 on an in
    // row takes them out.
    struct Step {
        const char* name;
        int type, direction;
        const char* qty;
        const char* price;
        const char* curr;
        const char* value;
        const char* average;
    };
    // Receipts and purchase returns move the value at their own price: 50 + 10×7 = 120, over 20
    // pieces gives 6, and later 102 − 2×7 = 88 over 15 gives 5.8667. Issues and sales returns move
    // it at the average, so the price 99 has no effect: 120 − 5×6 = 90, then 90 + 2×6 = 102.
    const Step steps[] = {
        {"first receipt", 0, 0, "10", "5", "10", "50", "5"},
        {"second receipt", 0, 0, "10", "7", "20", "120", "6"},
        {"issue at the average", 1, 1, "5", "99", "15", "90", "6"},
        {"sales return comes back at the average", 17, 1, "-2", "99", "17", "102", "6"},
        {"purchase return leaves at its price", 12, 0, "-2", "7", "15", "88", "5.8667"},
        {"everything issued", 1, 1, "15", "0", "0", "0", "5.8667"},
        {"a shortfall", 1, 1, "3", "0", "-3", "-17.6001", "5.8667"},
        {"a receipt starts afresh", 0, 0, "10", "8", "7", "56", "8"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        addApproved(s.type, s.direction, Store, brick, s.qty, s.price);
        EXPECT_EQ(column(Store, brick, "CurrNumber"), money(s.curr));
        // At quantity zero the value must be exactly 0, although 15 × 5.8667 is 88.0005 and plain
        // subtraction from 88 would leave −0.0005. The shortfall is then valued at the kept
        // average: −3 × 5.8667 = −17.6001.
        EXPECT_EQ(column(Store, brick, "SPMoney"), money(s.value));
        // The average outlives an empty stock, so later issues still have a cost. A receipt on
        // negative stock replaces it: 7 pieces at 8 make 56, where carrying the shortfall's value
        // along would give (80 − 17.6001) / 7, about 8.91.
        EXPECT_EQ(column(Store, brick, "AvePrice"), money(s.average));
        EXPECT_EQ(fn("dbo.fn_StoreNumber_CB(:s, :g, :st, 1)", Store, brick), money(s.average));
        EXPECT_EQ(stockOf(Store, brick), money(s.curr));
    }
    // a purchase price change: written approved, its lines afterwards; value, not quantity
    const int change = scalar(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutType, InOutFlags, StoreID) VALUES (13, 6, :s)"
                                             " RETURNING InOutRecnum"),
                              {{QStringLiteral(":s"), Store}})
                           .toInt();
    // The header already carries the approved bit, so inserting the lines has to move the balance.
    // Minus 7 at 8 and plus 7 at 9 cancel in quantity, while the value goes 56 − 56 + 63 = 63, an
    // average of 9.
    sql(QStringLiteral("INSERT INTO StoreGoodsInOutDetail (InOutRecnum, GoodsCode, GoodsState, Amount, SalePrice, CBPrice, MXFlag)"
                       " VALUES (:r, :g, '成品', -7, 8, 9, 0), (:r, :g, '成品', 7, 9, 8, 1)"),
        {{QStringLiteral(":r"), change}, {QStringLiteral(":g"), brick}});
    EXPECT_EQ(column(Store, brick, "CurrNumber"), money("7"));
    EXPECT_EQ(column(Store, brick, "SPMoney"), money("63"));
    EXPECT_EQ(column(Store, brick, "AvePrice"), money("9"));
    EXPECT_EQ(differences(), 0);
}

TEST_F(StockBalanceTest, HeldQuantitiesCountOpenDocumentsThatTakeGoodsOut)
{
    const int brick = addGoods(QStringLiteral("B01"));
    receive(Store, brick, "100");
    const int other = open(1, 1, Store, brick, "3");     // other stock-out, saved
    const int sale = open(16, 3, Store, brick, "4");     // sale, printed
    const int back = open(12, 0, Store, brick, "-5");    // purchase return: an inbound row taking out
    open(0, 0, Store, brick, "50");                 // receipt not approved yet: not there yet
    open(17, 1, Store, brick, "-6");                // sales return not approved: not back yet
    open(16, 25, Store, brick, "7");                // superseded by a batch split
    open(16, 1, OtherStore, brick, "8");            // another warehouse
    open(16, 1, Store, brick, "9", u("样品"));      // another state
    addApproved(16, 1, Store, brick, "10", "8");    // approved: in the current stock already
    // 3 + 4 + 5: the purchase return counts with its sign turned, since its −5 on an in row will
    // take five out.
    EXPECT_EQ(held(Store, brick), money("12"));
    EXPECT_EQ(fn("dbo.fn_StoreNumber_KD(:s, :g, :st, 1)", Store, brick), money("78"));   // 90 − 12
    // The 12 above plus the 9 held in the other state; the other warehouse's 8 stays out.
    EXPECT_EQ(held(Store, brick, QString()), money("21"));                                 // every state
    EXPECT_EQ(stockOf(Store, brick, QString()), money("90"));
    // Goods without any document give 0, not null.
    EXPECT_EQ(held(Store, brick + 1), money("0"));
    EXPECT_EQ(differences(), 0);

    // approval moves a document from held to stock; superseded and deleted ones hold nothing
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET InOutFlags = InOutFlags | 4 WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), sale}});
    // 24 sets bits 8 and 16 together, which releases the 3 held without touching current stock.
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET InOutFlags = InOutFlags | 24 WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), other}});
    sql(QStringLiteral("DELETE FROM StoreGoodsInOut WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), back}});
    EXPECT_EQ(held(Store, brick), money("0"));
    // Of the three changes just the approved sale reaches the stock: 90 − 4 = 86.
    EXPECT_EQ(stockOf(Store, brick), money("86"));
    // a line changed under an open document
    sql(QStringLiteral("UPDATE StoreGoodsInOutDetail SET Amount = 2 WHERE InOutRecnum IN"
                       " (SELECT InOutRecnum FROM StoreGoodsInOut WHERE StoreID = :o)"),
        {{QStringLiteral(":o"), OtherStore}});
    EXPECT_EQ(held(OtherStore, brick), money("2"));
    EXPECT_EQ(differences(), 0);
}

TEST_F(StockBalanceTest, AMixedSequenceStillAgreesWithTheApprovedDocuments)
{
    // With 1, print leaves a document unapproved, so the first two documents each need their own
    // approve call.
    params[int(SysParam::PrintSeparateFromApproval)] = 1;
    const int brick = addGoods(QStringLiteral("B01"));
    const int tile = addGoods(QStringLiteral("T01"));
    receive(Store, brick, "100", "5");
    receive(Store, tile, "40", "2", u("半成品"));

    // documents of the engine: stock-out, stock-in, a transfer, each printed and approved
    auto out = newDoc();
    line(*out, QStringLiteral("B01"), "30");
    expectDone(out->save());
    expectDone(out->print());
    expectDone(out->approve());
    auto in = newDoc(OtherStockInKind::instance());
    line(*in, QStringLiteral("T01"), "5", "3", u("半成品"));
    expectDone(in->save());
    expectDone(in->print());
    expectDone(in->approve());
    auto transfer = newDoc(TransferKind::instance());
    line(*transfer, QStringLiteral("B01"), "20", "5");
    line(*transfer, QStringLiteral("T01"), "10", "2", u("半成品"));
    expectDone(transfer->save());
    // From here print also approves, which is why the transfer has no approve call; the balances
    // below would not have moved otherwise.
    params[int(SysParam::PrintSeparateFromApproval)] = 0;
    expectDone(transfer->print());
    // 100 − 30 issued − 20 transferred.
    EXPECT_EQ(stockOf(Store, brick), money("50"));
    EXPECT_EQ(stockOf(OtherStore, brick), money("20"));

    // other paths: several documents approved by one statement
    open(16, 3, Store, brick, "4");
    open(16, 3, Store, brick, "6");
    // The condition picks documents that are printed but not approved; in PostgreSQL & binds
    // tighter than =, so no parentheses are needed. One statement changes two rows of the same
    // balance, and both must count: 50 − 4 − 6 = 40.
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET InOutFlags = InOutFlags | 4 WHERE InOutType = 16 AND InOutFlags & 6 = 2"));
    EXPECT_EQ(stockOf(Store, brick), money("40"));
    // a line of an approved document corrected, another added, one removed
    const int sale = addApproved(16, 1, Store, brick, "5", "8");
    sql(QStringLiteral("UPDATE StoreGoodsInOutDetail SET Amount = 7, Notes = 'x' WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), sale}});
    // An update that leaves the quantity alone must not count the line a second time.
    sql(QStringLiteral("UPDATE StoreGoodsInOutDetail SET Notes = 'only a note' WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), sale}});
    sql(QStringLiteral("INSERT INTO StoreGoodsInOutDetail (InOutRecnum, GoodsCode, GoodsState, Amount) VALUES (:r, :g, '半成品', 2)"),
        {{QStringLiteral(":r"), sale}, {QStringLiteral(":g"), tile}});
    // 40 − 5, then 2 more for the correction from 5 to 7.
    EXPECT_EQ(stockOf(Store, brick), money("33"));
    // 40 + 5 − 10 = 35 before the added line takes 2; deleting that line gives them back.
    EXPECT_EQ(stockOf(Store, tile, u("半成品")), money("33"));
    sql(QStringLiteral("DELETE FROM StoreGoodsInOutDetail WHERE InOutRecnum = :r AND GoodsCode = :g"),
        {{QStringLiteral(":r"), sale}, {QStringLiteral(":g"), tile}});
    // an approved document moved to another warehouse, one superseded, one deleted
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET StoreID = :o WHERE InOutRecnum = :r"),
        {{QStringLiteral(":o"), OtherStore}, {QStringLiteral(":r"), sale}});
    // The move returns the sale's 7 here (33 + 7) and takes them from the other warehouse (20 − 7
    // = 13).
    EXPECT_EQ(stockOf(Store, brick), money("40"));
    EXPECT_EQ(stockOf(OtherStore, brick), money("13"));
    const int gone = addApproved(1, 1, Store, brick, "1", "0");
    // Superseding an approved document undoes its movement, as the deletion further down does, so
    // neither the 1 nor the 2 shows in the final stock.
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET InOutFlags = InOutFlags | 24 WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), gone}});
    const int deleted = addApproved(1, 1, Store, brick, "2", "0");
    sql(QStringLiteral("DELETE FROM StoreGoodsInOut WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), deleted}});
    // a batch split: the printed source is superseded, its parts approved later
    const int source = open(16, 3, Store, brick, "10");
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET InOutFlags = InOutFlags | 8 | 16 WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), source}});
    // Bit 32 marks the parts here. The source's 10 were never approved and never left the stock,
    // so the parts' 4 and 6 are the whole movement.
    const int part1 = open(16, 3 | 32, Store, brick, "4");
    const int part2 = open(16, 3 | 32, OtherStore, brick, "6");
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET InOutFlags = InOutFlags | 4 WHERE InOutRecnum IN (:a, :b)"),
        {{QStringLiteral(":a"), part1}, {QStringLiteral(":b"), part2}});
    // delivery and follow-up updates of approved documents move nothing
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET SongHuoPdDate = getdate(), InOutFlags = InOutFlags | 64 WHERE InOutType = 16"));

    // 40 − 4 for the first part; the other warehouse has 13 − 6 = 7.
    EXPECT_EQ(stockOf(Store, brick), money("36"));
    EXPECT_EQ(stockOf(OtherStore, brick), money("7"));
    EXPECT_EQ(stockOf(Store, tile, u("半成品")), money("35"));
    EXPECT_EQ(stockOf(OtherStore, tile, u("半成品")), money("10"));
    EXPECT_EQ(differences(), 0);

    // and the check finds a balance that was changed behind the documents' back
    sql(QStringLiteral("UPDATE StoreGoodsShu SET CurrNumber = CurrNumber + 1 WHERE StoreID = :s AND GoodsCode = :g AND GoodsState = '成品'"),
        {{QStringLiteral(":s"), Store}, {QStringLiteral(":g"), brick}});
    // One altered balance row gives one difference, which shows that the zeros asserted before
    // come from a check able to fail. Keep this step last, as it leaves the balance wrong.
    EXPECT_EQ(differences(), 1);
}

} // namespace
