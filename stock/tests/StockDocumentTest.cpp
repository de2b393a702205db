// The shared steps of the stock documents: save with numbering, cost and line replacement;
// print and approval under the system parameters that move them; the state refusals; the
// ledger posting, order quantities and a kind's own steps inside the transactions; paired
// documents; bad input refused with nothing changed.
#include "StockFixture.h"

#include "Relay.h"
#include "StockRules.h"

#include <functional>
#include <stdexcept>

using namespace stock;

namespace {

class StockDocumentTest : public StockTest {
protected:
    QVariant header(int recnum, const char* column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM StoreGoodsInOut WHERE InOutRecnum = :r").arg(QLatin1String(column)),
                      {{QStringLiteral(":r"), recnum}});
    }
    int lineCount(int recnum)
    {
        return count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOutDetail WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), recnum}});
    }
    int postings(const QString& number)
    {
        return count(QStringLiteral("SELECT count(*) FROM ClientYewu WHERE DanCode = :n"), {{QStringLiteral(":n"), number}});
    }
    int logged(const QString& remark)
    {
        return count(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_remarks = :r"), {{QStringLiteral(":r"), remark}});
    }
    // A connection of its own through relay, which counts its round trips.
    static std::unique_ptr<Connection> relayedConnection(const testsupport::Relay& relay)
    {
        ConnectionSettings s = testsupport::TestDatabase::instance().settings();
        s.host = QStringLiteral("127.0.0.1");
        s.port = relay.port();
        auto c = std::make_unique<Connection>(QStringLiteral("relayed"));
        QString error;
        EXPECT_TRUE(c->open(s, &error)) << error.toStdString();
        return c;
    }
};

// A kind of our own for the hooks: reports order quantities from OldInOutNo and runs what the
// test gives it inside the print and approval transactions.
class HookedOutKind : public OtherStockOutKind {
public:
    bool reportsOrderQuantities() const override { return true; }
    // the order of the number (the kinds of the areas above find their own kind's, in reach)
    Result<QVariant> reportedOrder(const Workstation& ws, const QString& number) const override
    {
        return ws.connection().scalar(QStringLiteral("SELECT OrderRecnum FROM OrderInOut WHERE InOutNo = :no"), {{QStringLiteral(":no"), number}});
    }
    QStringList headerColumns() const override { return {QStringLiteral("OldInOutNo")}; }
    StepResult printed(StepContext& ctx) const override { return onPrinted ? onPrinted(ctx) : StepResult::done(); }
    bool printedOnlyFollowsUp() const override { return false; }
    StepResult approved(StepContext& ctx) const override { return onApproved ? onApproved(ctx) : StepResult::done(); }
    bool approvedOnlyFollowsUp() const override { return false; }
    std::function<StepResult(StepContext&)> onPrinted, onApproved;
};

TEST_F(StockDocumentTest, SaveNumbersTheDocumentAndReplacesItsLinesOnReSave)
{
    const int brick = addGoods(QStringLiteral("B01"));
    const int tile = addGoods(QStringLiteral("T01"), 2, "3.5");   // may go negative: there is none
    receive(Store, brick, "100", "5");
    receive(Store, brick, "100", "7");   // average 6

    auto d = newDoc(OtherStockOutKind::instance(), Client);
    d->header().Note = u("备注'; DROP TABLE StoreGoodsInOut; --");
    d->header().setExtra(QStringLiteral("YewuCode"), QStringLiteral("YW-1"));
    line(*d, QStringLiteral("b01"), "10", "8.5");   // numbers are found without regard to case
    line(*d, QStringLiteral("T01"), "2", "1.25", u("半成品"));
    EXPECT_EQ(d->totals().count, 2);
    EXPECT_EQ(d->totals().quantity, money("12"));
    EXPECT_EQ(d->totals().money, money("87.5"));
    expectDone(d->save());

    const int r = d->header().InOutRecnum;
    const QString no = d->header().InOutNo;
    EXPECT_GT(r, 0);
    EXPECT_EQ(no, QStringLiteral("QTCK00000001"));
    EXPECT_EQ(header(r, "InOutNo").toString(), no);
    EXPECT_EQ(header(r, "InOutType").toInt(), 1);
    EXPECT_EQ(header(r, "InOutFlags").toInt(), 1);
    EXPECT_EQ(header(r, "ZDMan").toString(), QStringLiteral("0101"));
    EXPECT_EQ(header(r, "ClientID").toInt(), Client);
    EXPECT_TRUE(header(r, "DepartID").isNull());
    EXPECT_TRUE(header(r, "ShiyongMan").isNull());
    EXPECT_EQ(header(r, "Note").toString(), d->header().Note);
    EXPECT_EQ(header(r, "YewuCode").toString(), QStringLiteral("YW-1"));
    EXPECT_EQ(Currency::fromVariant(header(r, "DJMoneys")), money("87.5"));
    // out lines carry the moving average (no stock of the tile: its purchase price)
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT CBPrice FROM StoreGoodsInOutDetail WHERE InOutRecnum = :r AND GoodsCode = :g"),
                                           {{QStringLiteral(":r"), r}, {QStringLiteral(":g"), brick}})),
              money("6"));
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT CBPrice FROM StoreGoodsInOutDetail WHERE InOutRecnum = :r AND GoodsCode = :g"),
                                           {{QStringLiteral(":r"), r}, {QStringLiteral(":g"), tile}})),
              money("3.5"));
    EXPECT_EQ(logged(u("其他出库单号：") + no), 1);
    // the line was written by the save's own transaction: one commit for both
    EXPECT_EQ(scalar(QStringLiteral("SELECT l.xmin::text FROM z_sys_log l WHERE l.c_remarks = :t"), {{QStringLiteral(":t"), u("其他出库单号：") + no}}).toString(),
              header(r, "xmin::text").toString());
    // the lines, written before their header, are held once, under its record number
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT Quantity FROM StockHeld WHERE StoreID = :s AND GoodsCode = :g"
                                                          " AND GoodsState = '成品'"),
                                           {{QStringLiteral(":s"), Store}, {QStringLiteral(":g"), brick}})),
              money("10"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOutDetail WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), r}}), 2);
    EXPECT_EQ(differences(), 0);
    EXPECT_EQ(d->stateText(), stocktext::StateOpen);
    EXPECT_EQ(d->state(), DocState::Saved);

    // re-save: same row, same number, the lines replaced in list order
    d->lines().setCurrentRow(0);
    d->lines().deleteCurrent();
    line(*d, QStringLiteral("B01"), "3", "9");
    expectDone(d->save());
    EXPECT_EQ(d->header().InOutRecnum, r);
    EXPECT_EQ(d->header().InOutNo, no);
    EXPECT_EQ(lineCount(r), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut")), 3);
    EXPECT_EQ(Currency::fromVariant(header(r, "DJMoneys")), money("29.5"));

    StockDocument again(OtherStockOutKind::instance(), env());
    ASSERT_TRUE(again.load(r));
    ASSERT_EQ(again.lines().recordCount(), 2);
    EXPECT_EQ(again.lines().value(0, QStringLiteral("SelfCode")).toString(), QStringLiteral("T01"));
    EXPECT_EQ(again.lines().value(1, QStringLiteral("GoodsCode")).toInt(), brick);
    EXPECT_EQ(again.totals().money, money("29.5"));
    EXPECT_EQ(again.header().extra(QStringLiteral("yewucode")).toString(), QStringLiteral("YW-1"));
    EXPECT_FALSE(again.load(r + 1000));
}

TEST_F(StockDocumentTest, PrintAndApprovalFollowParameters27And28)
{
    const int brick = addGoods(QStringLiteral("B01"));
    struct Case {
        int p27, p28;
        int flagsAfterPrint;
        int postingsAfterPrint, postingsAfterApproval;
        const QString approveAnswer;   // empty: approval succeeds
    };
    const Case cases[] = {
        {1, 0, 3, 1, 1, QString()},
        {1, 1, 3, 0, 1, QString()},
        {1, 2, 3, 0, 0, QString()},
        {0, 0, 7, 1, 1, stocktext::AlreadyApproved},
        {0, 1, 7, 1, 1, stocktext::AlreadyApproved},
        {0, 2, 7, 0, 0, stocktext::AlreadyApproved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "27=" << c.p27 << " 28=" << c.p28);
        receive(Store, brick, "10");
        params[int(SysParam::PrintSeparateFromApproval)] = c.p27;
        params[int(SysParam::LedgerPostingMoment)] = c.p28;
        auto d = newDoc(OtherStockOutKind::instance(), Client);
        line(*d, QStringLiteral("B01"), "10");
        expectDone(d->save());
        const int r = d->header().InOutRecnum;
        const QString no = d->header().InOutNo;
        const Currency before = stockOf(Store, brick);

        expectDone(d->print(d->seen()));
        EXPECT_EQ(header(r, "InOutFlags").toInt(), c.flagsAfterPrint);
        EXPECT_EQ(header(r, "PrintNum").toInt(), 1);
        EXPECT_EQ(header(r, "PrintMan").toString(), QStringLiteral("0101"));
        EXPECT_EQ(postings(no), c.postingsAfterPrint);
        EXPECT_EQ(stockOf(Store, brick), c.p27 == 0 ? before - money("10") : before);
        EXPECT_EQ(d->header().InOutFlags, c.flagsAfterPrint);
        EXPECT_EQ(logged(u("打印其他出库单号：") + no), 1);

        const StepResult a = d->approve();
        if (c.approveAnswer.isEmpty()) {
            expectDone(a);
            EXPECT_EQ(d->stateText(), stocktext::StateApproved);
        } else {
            EXPECT_EQ(a.message(), c.approveAnswer);
        }
        EXPECT_EQ(header(r, "InOutFlags").toInt(), 7);
        EXPECT_EQ(header(r, "CheckMan").toString(), QStringLiteral("0101"));
        EXPECT_EQ(stockOf(Store, brick), before - money("10"));
        EXPECT_EQ(postings(no), c.postingsAfterApproval);
        EXPECT_EQ(logged(u("审核其他出库单号：") + no), 1);
        EXPECT_EQ(logged(u("挂账其他出库单号：") + no), c.postingsAfterApproval);
        if (c.postingsAfterApproval)
            EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT YwMoney FROM ClientYewu WHERE DanCode = :n"),
                                                   {{QStringLiteral(":n"), no}})),
                      money("80"));
        // once approved, nothing but a privileged print
        EXPECT_EQ(d->save().message(), stocktext::PrintedNoChange);
        EXPECT_EQ(d->print().message(), stocktext::PrintedOnlyPrivileged);
        EXPECT_EQ(d->approve().message(), stocktext::AlreadyApproved);
        EXPECT_EQ(d->remove().message(), stocktext::ApprovedNoDelete);
        expectDone(d->privilegedPrint());
        EXPECT_EQ(header(r, "PrintNum").toInt(), 2);
        EXPECT_EQ(header(r, "InOutFlags").toInt(), 7);
        EXPECT_EQ(lineCount(r), 1);
    }
    EXPECT_EQ(differences(), 0);
}

// What a step reports is decided by its commit: the connection breaks right after the answer
// to COMMIT has come, and the print (its ledger posting stored), the approval (its stock
// moved) and the privileged print each report done, the engine showing the marks the step
// left.
TEST_F(StockDocumentTest, AStepWhoseConnectionBreaksAfterItsCommitReportsDone)
{
    const int brick = addGoods(QStringLiteral("B01"));
    receive(Store, brick, "10");
    auto saved = newDoc(OtherStockOutKind::instance(), Client);
    line(*saved, QStringLiteral("B01"), "10");
    expectDone(saved->save());
    const int r = saved->header().InOutRecnum;
    const QString no = saved->header().InOutNo;
    const Currency before = stockOf(Store, brick);

    testsupport::Relay relay(testsupport::TestDatabase::instance().settings().port);
    ConnectionSettings s = testsupport::TestDatabase::instance().settings();
    s.host = QStringLiteral("127.0.0.1");
    s.port = relay.port();
    struct Case {
        const char* step;
        std::function<StepResult(StockDocument&)> run;
        int flags, printCount;
    };
    const Case cases[] = {
        {"print", [](StockDocument& d) { return d.print(d.seen()); }, 3, 1},
        {"approval", [](StockDocument& d) { return d.approve(); }, 7, 1},
        {"privileged print", [](StockDocument& d) { return d.privilegedPrint(); }, 7, 2},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // the workstation shows the document; the connection breaks right after the step's commit
        Connection relayed(QStringLiteral("relayed"));
        QString error;
        ASSERT_TRUE(relayed.open(s, &error)) << error.toStdString();
        StockDocument d(OtherStockOutKind::instance(), env(&relayed));
        ASSERT_TRUE(d.load(r));
        relay.cutAt(testsupport::Relay::Cut::AfterCommitAnswer);
        expectDone(c.run(d));
        EXPECT_EQ(relay.cuts(), ++n);
        EXPECT_EQ(header(r, "InOutFlags").toInt(), c.flags);
        EXPECT_EQ(header(r, "PrintNum").toInt(), c.printCount);
        // the engine shows the marks the step left
        EXPECT_EQ(d.header().InOutFlags, c.flags);
        EXPECT_EQ(d.header().PrintNum, c.printCount);
        EXPECT_EQ(d.header().version, header(r, "xmin::text").toString());
        if (c.flags & 4) {
            EXPECT_EQ(d.header().CheckMan, QStringLiteral("0101"));
            EXPECT_TRUE(d.header().CheckDate.isValid());
        }
    }
    EXPECT_EQ(postings(no), 1);
    EXPECT_EQ(stockOf(Store, brick), before - money("10"));
    EXPECT_EQ(differences(), 0);
}

// A print of a document its engine holds as the row stands goes with its commit in one round
// trip (once its connection has committed so before): the marks, the ledger posting and its
// line where it posted, the print's line; and so does its approval. A document changed since
// the dialog opened is refused in the usual words with nothing of the print written; a break
// in the print's or the approval's round trip is told exactly.
TEST_F(StockDocumentTest, APrintGoesWithItsCommitInOneRoundTrip)
{
    const int brick = addGoods(QStringLiteral("B01"));
    params[int(SysParam::PrintSeparateFromApproval)] = 1;
    const StockKind& kind = OtherStockOutKind::instance();
    testsupport::Relay relay(testsupport::TestDatabase::instance().settings().port);
    const std::unique_ptr<Connection> own = relayedConnection(relay);
    ASSERT_TRUE(own->isOpen());
    Connection& relayed = *own;
    Workstation ws = env(&relayed);
    // a new document's save: its hold, the stock test's read, its lines and its header in one
    // round trip, its log line with COMMIT
    auto saved = [&] {
        receive(Store, brick, "10");
        auto d = newDoc(kind, Client, &relayed);
        line(*d, QStringLiteral("B01"), "10");
        const int before = relay.roundTrips();
        expectDone(d->save());
        EXPECT_EQ(relay.roundTrips() - before, 2);
        return std::make_pair(d->header().InOutRecnum, d->header().InOutNo);
    };
    ws.log = [&relayed](const QString& menu, const QString& remark) { write_step_log(relayed, QStringLiteral("0101"), menu, remark); };
    auto shown = [&](int r) {
        auto d = std::make_unique<StockDocument>(kind, ws);
        EXPECT_TRUE(d->load(r));
        return d;
    };
    // the connection's first such commit writes its fence row
    {
        params[int(SysParam::LedgerPostingMoment)] = 2;
        auto d = shown(saved().first);
        expectDone(d->print(d->seen()));
    }
    struct Case {
        const char* name;
        int p28;
        bool postedBefore;
        int postings, postLines;   // after the print, and (the same or more) after the approval
        int approvedPostings, approvedPostLines;
    };
    const Case cases[] = {
        {"posted with the mark", 0, false, 1, 1, 1, 1},
        {"its ledger row stood before", 0, true, 1, 0, 1, 0},
        {"nothing posted at the print", 2, false, 0, 0, 0, 0},
        {"posted with the approval's mark", 1, false, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        params[int(SysParam::LedgerPostingMoment)] = c.p28;
        const auto [r, no] = saved();
        if (c.postedBefore)
            sql(QStringLiteral("INSERT INTO ClientYewu (DanCode, ClientID, YwDate, YwMoney, DataType, ZDMan)"
                               " VALUES (:n, :c, getdate(), 80, :t, '0101')"),
                {{QStringLiteral(":n"), no}, {QStringLiteral(":c"), Client}, {QStringLiteral(":t"), kind.postingText()}});
        auto d = shown(r);
        const lifecycle::SeenState seen = d->seen();
        const int before = relay.roundTrips();
        expectDone(d->print(seen));
        EXPECT_EQ(relay.roundTrips() - before, 1);
        EXPECT_EQ(header(r, "InOutFlags").toInt(), 3);
        EXPECT_EQ(header(r, "PrintNum").toInt(), 1);
        EXPECT_EQ(d->header().PrintNum, 1);
        EXPECT_EQ(d->header().InOutFlags, 3);
        EXPECT_EQ(d->header().version, header(r, "xmin::text").toString());
        EXPECT_EQ(postings(no), c.postings);
        EXPECT_EQ(logged(u("打印其他出库单号：") + no), 1);
        EXPECT_EQ(logged(u("挂账其他出库单号：") + no), c.postLines);
        // in the order the print keeps them: the posting's line, then the print's
        if (c.postLines)
            EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(left(c_remarks, 2), ',' ORDER BY i_id) FROM z_sys_log WHERE c_remarks IN (:a, :b)"),
                             {{QStringLiteral(":a"), u("打印其他出库单号：") + no}, {QStringLiteral(":b"), u("挂账其他出库单号：") + no}})
                          .toString(),
                      u("挂账,打印"));
        // the approval: its mark, the stock test behind it and its log line with COMMIT
        const int approving = relay.roundTrips();
        expectDone(d->approve());
        EXPECT_EQ(relay.roundTrips() - approving, 1);
        EXPECT_EQ(header(r, "InOutFlags").toInt(), 7);
        EXPECT_EQ(d->header().InOutFlags, 7);
        EXPECT_EQ(d->header().CheckMan, header(r, "CheckMan").toString().trimmed());
        EXPECT_EQ(logged(u("审核其他出库单号：") + no), 1);
        EXPECT_EQ(postings(no), c.approvedPostings);
        EXPECT_EQ(logged(u("挂账其他出库单号：") + no), c.approvedPostLines);
    }

    params[int(SysParam::LedgerPostingMoment)] = 0;
    {
        SCOPED_TRACE("changed since the dialog opened");
        const auto [r, no] = saved();
        auto d = shown(r);
        const lifecycle::SeenState seen = d->seen();
        auto there = newDoc(kind, Client);
        ASSERT_TRUE(there->load(r));
        there->header().Note = u("另一台电脑改了备注");
        expectDone(there->save());
        EXPECT_EQ(d->print(seen).message(), doctext::ChangedSinceShown);
        EXPECT_EQ(header(r, "PrintNum").toInt(), 0);
        EXPECT_EQ(postings(no), 0);
        EXPECT_EQ(logged(u("打印其他出库单号：") + no), 0);
        EXPECT_EQ(logged(u("挂账其他出库单号：") + no), 0);
    }
    for (const bool committed : {true, false}) {
        SCOPED_TRACE(committed ? "the answer lost" : "COMMIT lost");
        const auto [r, no] = saved();
        auto d = shown(r);
        const lifecycle::SeenState seen = d->seen();
        relay.cutAt(committed ? testsupport::Relay::Cut::AfterCommit : testsupport::Relay::Cut::BeforeCommit);
        try {
            d->print(seen);
            ADD_FAILURE() << "its answer cannot have arrived";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), committed ? DbError::CommittedUnanswered : DbError::ConnectionLost) << e.message().toStdString();
        }
        EXPECT_EQ(header(r, "PrintNum").toInt(), committed ? 1 : 0);
        EXPECT_EQ(postings(no), committed ? 1 : 0);
        EXPECT_EQ(logged(u("打印其他出库单号：") + no), committed ? 1 : 0);
        EXPECT_EQ(logged(u("挂账其他出库单号：") + no), committed ? 1 : 0);
    }
    // the approval's round trip, broken the same two ways: its mark, the stock it moved and its
    // line stand or go together, as the settled commit says
    for (const bool committed : {true, false}) {
        SCOPED_TRACE(committed ? "the approval's answer lost" : "the approval's COMMIT lost");
        const auto [r, no] = saved();
        auto d = shown(r);
        expectDone(d->print(d->seen()));
        const Currency before = stockOf(Store, brick);
        relay.cutAt(committed ? testsupport::Relay::Cut::AfterCommit : testsupport::Relay::Cut::BeforeCommit);
        try {
            d->approve();
            ADD_FAILURE() << "its answer cannot have arrived";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), committed ? DbError::CommittedUnanswered : DbError::ConnectionLost) << e.message().toStdString();
        }
        EXPECT_EQ(header(r, "InOutFlags").toInt(), committed ? 7 : 3);
        EXPECT_EQ(stockOf(Store, brick), committed ? before - money("10") : before);
        EXPECT_EQ(logged(u("审核其他出库单号：") + no), committed ? 1 : 0);
    }
    EXPECT_EQ(differences(), 0);
}

TEST_F(StockDocumentTest, EachStepRefusesTheStatesItCannotChange)
{
    addGoods(QStringLiteral("B01"));
    auto d = newDoc(OtherStockOutKind::instance(), Client);
    // nothing saved yet
    EXPECT_EQ(d->print().message(), stocktext::NoDocument);
    EXPECT_EQ(d->approve().message(), stocktext::NoDocument);
    EXPECT_EQ(d->state(), DocState::New);
    EXPECT_FALSE(d->commands(false).print);

    params[int(SysParam::NegativeStockAllowed)] = 1;   // no stock here: the approval must not test it
    line(*d, QStringLiteral("B01"), "4");
    d->lines().setValue(0, QStringLiteral("SalePrice"), QVariant());   // an empty price counts as 0
    // no stock: the save test refuses, then a goods that may go negative passes it
    EXPECT_EQ(d->save().message(), stocktext::GoodsPrefix + u("B01/B01砖") + stocktext::NegativeAtSave);
    sql(QStringLiteral("UPDATE GoodsInfoList SET GoodsFlag = 2"));
    expectDone(d->save());
    EXPECT_EQ(d->approve().message(), stocktext::NotPrinted);
    const DocCommands browse = d->commands(false);
    EXPECT_TRUE(browse.edit && browse.print && browse.approve && browse.remove && browse.add);
    EXPECT_FALSE(browse.save);
    EXPECT_TRUE(d->commands(true).save);

    expectDone(d->print());
    EXPECT_EQ(d->state(), DocState::Printed);
    EXPECT_EQ(d->stateText(), stocktext::StatePrinted);
    EXPECT_EQ(d->save().message(), stocktext::PrintedNoChange);
    EXPECT_EQ(d->print().message(), stocktext::PrintedOnlyPrivileged);

    // a document superseded by a batch split is not approved
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET InOutFlags = InOutFlags | 24"));
    EXPECT_EQ(d->approve().message(), stocktext::Superseded);

    // rights are tested again by the steps
    deniedRights = {800202, 800203, 800204, 800502};
    EXPECT_EQ(d->print().message(), stocktext::NoRightPrint);
    EXPECT_EQ(d->privilegedPrint().message(), stocktext::NoRightPrint);
    EXPECT_EQ(d->approve().message(), stocktext::NoRightApprove);
    EXPECT_EQ(d->remove().message(), stocktext::NoRightDelete);
    const DocCommands none = d->commands(false);
    EXPECT_FALSE(none.print || none.approve || none.remove);
    EXPECT_EQ(count(QStringLiteral("SELECT PrintNum FROM StoreGoodsInOut")), 1);
}

// The approval's stock test goes after its mark in the approval's one round trip: each line
// against the stock before the approval less what the lines of its goods and state up to it
// take, in their order. What it refuses is told by the test of the usual way, and leaves
// nothing behind.
TEST_F(StockDocumentTest, AnApprovalTestsTheStockItsLinesTakeInTheirOrder)
{
    params[int(SysParam::PrintSeparateFromApproval)] = 1;
    testsupport::Relay relay(testsupport::TestDatabase::instance().settings().port);
    const std::unique_ptr<Connection> own = relayedConnection(relay);
    ASSERT_TRUE(own->isOpen());
    Connection& relayed = *own;
    struct Case {
        const char* name;
        // B: the case's brick, S: the brick as a sample (another state), T: its tile; quantity
        QVector<std::pair<char, const char*>> lines;
        char shortOf;   // the goods refused (S: the brick), 0: approved
    };
    const Case cases[] = {
        {"all that is there", {{'B', "6"}, {'B', "4"}}, 0},
        {"two lines of one goods count together", {{'B', "6"}, {'B', "4.0001"}}, 'B'},
        {"a return line before gives back", {{'B', "-3"}, {'B', "13"}}, 0},
        {"a return line after comes too late", {{'B', "13"}, {'B', "-3"}}, 'B'},
        {"each goods its own stock", {{'B', "10"}, {'T', "0.5"}}, 'T'},
        {"another state has its own stock", {{'B', "10"}, {'S', "1"}}, 'S'},
    };
    // the connection's first such commit writes its fence row
    {
        receive(Store, addGoods(QStringLiteral("W01")), "1");
        auto first = newDoc(OtherStockOutKind::instance(), 0, &relayed);
        line(*first, QStringLiteral("W01"), "1");
        expectDone(first->save());
        expectDone(first->print());
        expectDone(first->approve());
    }
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 10 bricks and no tiles; each may go negative at a save, never at an approval
        const QString brick = QStringLiteral("B%1").arg(++n, 2, 10, QLatin1Char('0'));
        const QString tile = QStringLiteral("T%1").arg(n, 2, 10, QLatin1Char('0'));
        const int brickId = addGoods(brick, 2);
        const int tileId = addGoods(tile, 2);
        receive(Store, brickId, "10");
        auto d = newDoc(OtherStockOutKind::instance(), 0, &relayed);
        for (const auto& [goods, qty] : c.lines)
            line(*d, goods == 'T' ? tile : brick, qty, "8", goods == 'S' ? u("样品") : u("成品"));
        expectDone(d->save());
        expectDone(d->print());
        const int r = d->header().InOutRecnum;
        const int before = relay.roundTrips();
        const StepResult approved = d->approve();
        if (!c.shortOf) {
            expectDone(approved);
            EXPECT_EQ(relay.roundTrips() - before, 1);
            EXPECT_EQ(header(r, "InOutFlags").toInt(), 7);
            continue;
        }
        const QString goods = c.shortOf == 'T' ? tile : brick;
        EXPECT_EQ(approved.message(), stocktext::GoodsPrefix + goods + QLatin1Char('/') + goods + u("砖") + stocktext::NegativeAtApproval);
        EXPECT_EQ(header(r, "InOutFlags").toInt(), 3);
        EXPECT_EQ(stockOf(Store, brickId), money("10"));
        EXPECT_EQ(stockOf(Store, tileId), money("0"));
        EXPECT_EQ(logged(u("审核其他出库单号：") + d->header().InOutNo), 0);
    }
    EXPECT_EQ(differences(), 0);
}

TEST_F(StockDocumentTest, StockTestsAtSaveAndApproval)
{
    const int brick = addGoods(QStringLiteral("B01"));
    const int free = addGoods(QStringLiteral("F01"), 2);   // may go negative
    receive(Store, brick, "10");
    receive(Store, free, "10");

    // another open document holds 4 bricks: 6 are left to save
    auto held = newDoc();
    line(*held, QStringLiteral("B01"), "4");
    expectDone(held->save());

    const QString refused = stocktext::GoodsPrefix + u("B01/B01砖") + stocktext::NegativeAtSave;
    struct Case {
        const char* name;
        QVector<std::pair<const char*, const char*>> lines;   // goods number, quantity
        QString state;
        QString saveAnswer;
    };
    const Case cases[] = {
        {"within what is left", {{"B01", "6"}}, u("成品"), QString()},
        {"one more than is left", {{"B01", "6.0001"}}, u("成品"), refused},
        {"two lines of one goods count together", {{"B01", "4"}, {"B01", "3"}}, u("成品"), refused},
        {"a return line before gives back", {{"B01", "-3"}, {"B01", "9"}}, u("成品"), QString()},
        {"a goods that may go negative passes", {{"F01", "500"}}, u("成品"), QString()},
        {"another state has its own stock", {{"B01", "1"}}, u("样品"), refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = newDoc();
        for (const auto& [code, qty] : c.lines) line(*d, QString::fromLatin1(code), qty, "8", c.state);
        const StepResult r = d->save();
        EXPECT_EQ(r.message(), c.saveAnswer);
        EXPECT_EQ(d->lines().currentRow(), 0);
        if (r.ok()) expectDone(d->remove());
    }

    // a re-save no longer counts the document's own stored lines as held
    auto six = newDoc();
    line(*six, QStringLiteral("B01"), "6");
    expectDone(six->save());
    expectDone(six->save());

    // the approval test: current stock only, every goods, unless parameter 30 is 1
    auto big = newDoc();
    line(*big, QStringLiteral("F01"), "11");
    expectDone(big->save());
    expectDone(big->print());
    EXPECT_EQ(big->approve().message(), stocktext::GoodsPrefix + u("F01/F01砖") + stocktext::NegativeAtApproval);
    EXPECT_EQ(stockOf(Store, free), money("10"));
    params[int(SysParam::NegativeStockAllowed)] = 1;
    expectDone(big->approve());
    EXPECT_EQ(stockOf(Store, free), money("-1"));

    // the held document and the six both fit the 10 bricks; printing one that also
    // approves tests what is there
    params[int(SysParam::NegativeStockAllowed)] = 0;
    params[int(SysParam::PrintSeparateFromApproval)] = 0;
    expectDone(held->print());
    expectDone(six->print());
    EXPECT_EQ(stockOf(Store, brick), money("0"));
    auto late = newDoc();
    line(*late, QStringLiteral("B01"), "1");
    sql(QStringLiteral("UPDATE GoodsInfoList SET GoodsFlag = 2 WHERE GoodsCode = :g"), {{QStringLiteral(":g"), brick}});
    expectDone(late->save());
    EXPECT_EQ(late->print().message(), stocktext::GoodsPrefix + u("B01/B01砖") + stocktext::NegativeAtApproval);
    EXPECT_EQ(count(QStringLiteral("SELECT InOutFlags FROM StoreGoodsInOut WHERE InOutRecnum = :r"),
                    {{QStringLiteral(":r"), late->header().InOutRecnum}}),
              1);
    EXPECT_EQ(differences(), 0);
}

// A new document's lines and header go behind its hold and stock test, before either is
// judged: where they fail, what the test refuses is still what the save tells; where the test
// passes, their failure is; and nothing of the save stays either way.
TEST_F(StockDocumentTest, TheStockTestsRefusalComesBeforeAFailureOfTheWritesBehindIt)
{
    const int brick = addGoods(QStringLiteral("B01"));
    receive(Store, brick, "5");
    sql(QStringLiteral("CREATE FUNCTION refuse_note() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                       " IF NEW.Note = 'refused' THEN RAISE EXCEPTION 'this header is not written'; END IF; RETURN NEW; END $$"));
    sql(QStringLiteral("CREATE TRIGGER refuse_note BEFORE INSERT ON StoreGoodsInOut FOR EACH ROW EXECUTE FUNCTION refuse_note()"));
    auto written = [&] { return count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE Note = 'refused'")); };
    const int lines = count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOutDetail"));

    auto tooMany = newDoc();
    tooMany->header().Note = QStringLiteral("refused");
    line(*tooMany, QStringLiteral("B01"), "6");
    EXPECT_EQ(tooMany->save().message(), stocktext::GoodsPrefix + u("B01/B01砖") + stocktext::NegativeAtSave);
    EXPECT_EQ(tooMany->header().InOutRecnum, 0);

    auto fits = newDoc();
    fits->header().Note = QStringLiteral("refused");
    line(*fits, QStringLiteral("B01"), "5");
    try {
        fits->save();
        ADD_FAILURE() << "the header cannot have been written";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("this header is not written"))) << e.message().toStdString();
    }
    EXPECT_EQ(fits->header().InOutRecnum, 0);

    EXPECT_EQ(written(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOutDetail")), lines);
    // the connection goes on: the same document saves once the header may be written
    fits->header().Note = QString();
    expectDone(fits->save());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOutDetail WHERE InOutRecnum = :r"),
                    {{QStringLiteral(":r"), fits->header().InOutRecnum}}),
              1);
    EXPECT_EQ(differences(), 0);
}

// Lines typed into a new document find their goods in the list the program keeps at the
// version the document started at, without a statement each, and every goods change another
// workstation commits is seen by the next document; a number the list lacks is asked for.
TEST_F(StockDocumentTest, TypedLinesFindTheirGoodsAsTheGoodsListStoodWhenTheDocumentStarted)
{
    const int brick = addGoods(QStringLiteral("B01"));
    addGoods(QStringLiteral("B02"));
    addGoods(QStringLiteral("B03"));
    auto d = newDoc();
    line(*d, QStringLiteral("B01"), "1");
    const std::unique_ptr<Connection> other = otherWorkstation();
    {
        // another workstation holds the goods list: a line that read it would wait
        Transaction held(*other);
        other->execute(QStringLiteral("LOCK TABLE GoodsInfoList IN ACCESS EXCLUSIVE MODE"));
        sql(QStringLiteral("SET lock_timeout = '2s'"));
        line(*d, QStringLiteral("b02"), "1");
        line(*d, QStringLiteral("B03"), "1");
        held.rollback();
        sql(QStringLiteral("SET lock_timeout = 0"));
    }
    EXPECT_EQ(d->lines().value(1, QStringLiteral("GoodsName")).toString(), u("B02砖"));

    // renamed, stopped, added, and a number given to other goods since
    other->execute(QStringLiteral("UPDATE GoodsInfoList SET GoodsName = '改名砖' WHERE GoodsCode = :g"), {{QStringLiteral(":g"), brick}});
    other->execute(QStringLiteral("UPDATE GoodsInfoList SET GoodsFlag = 1 WHERE SelfCode = 'B02'"));
    other->execute(QStringLiteral("UPDATE GoodsInfoList SET SelfCode = 'B03-OLD' WHERE SelfCode = 'B03'"));
    const int added = addGoods(QStringLiteral("N01"));
    const int renumbered = addGoods(QStringLiteral("B03"));
    line(*d, QStringLiteral("N01"), "1");   // not in the list the document started with: asked for
    EXPECT_EQ(d->lines().value(3, QStringLiteral("GoodsCode")).toInt(), added);

    auto next = newDoc();
    line(*next, QStringLiteral("B01"), "1");
    EXPECT_EQ(next->lines().value(0, QStringLiteral("GoodsName")).toString(), u("改名砖"));
    const StepResult stopped = next->putLine({QStringLiteral("B02"), u("成品"), QStringLiteral("1"), QStringLiteral("1"), QString(), {}});
    EXPECT_EQ(stopped.message(), stocktext::WrongGoods);
    line(*next, QStringLiteral("B03"), "1");
    EXPECT_EQ(next->lines().value(1, QStringLiteral("GoodsCode")).toInt(), renumbered);
    line(*next, QStringLiteral("N01"), "1");
    EXPECT_EQ(next->lines().value(2, QStringLiteral("GoodsCode")).toInt(), added);

    // goods deleted: the next document finds none of them
    sql(QStringLiteral("DELETE FROM GoodsInfoList WHERE SelfCode = 'N01'"));
    auto third = newDoc();
    EXPECT_EQ(third->putLine({QStringLiteral("N01"), u("成品"), QStringLiteral("1"), QStringLiteral("1"), QString(), {}}).message(),
              stocktext::WrongGoods);

    // a version read longer ago than it stands is read again before a line is found by it
    GoodsLines lines(db(), goodsLineFields(), false, {});
    const qint64 version = scalar(QStringLiteral("SELECT Version FROM GoodsListVersion")).toLongLong();
    lines.setGoodsVersion(version);
    const LineInput b01{QStringLiteral("B01"), u("成品"), QStringLiteral("1"), QStringLiteral("1"), QString(), {}};
    expectDone(lines.put(b01));
    other->execute(QStringLiteral("UPDATE GoodsInfoList SET GoodsFlag = 1 WHERE GoodsCode = :g"), {{QStringLiteral(":g"), brick}});
    lines.setGoodsVersion(version, std::chrono::steady_clock::now() - goodsListVersionStands - std::chrono::seconds(1));
    EXPECT_EQ(lines.put(b01).message(), stocktext::WrongGoods);
}

TEST_F(StockDocumentTest, BadInputIsRefusedAndChangesNothing)
{
    addGoods(QStringLiteral("B01"));
    addGoods(QStringLiteral("OLD"), 1);   // stopped
    const QString big = QStringLiteral("10000000000");
    struct Case {
        const char* name;
        LineInput in;
        const QString answer;
        const char* focus;
    };
    const Case cases[] = {
        {"no goods", {QString(), u("成品"), QStringLiteral("1"), QStringLiteral("1"), QString(), {}}, stocktext::NoGoods, "EDSelfCode"},
        {"unknown goods", {QStringLiteral("X99"), u("成品"), QStringLiteral("1"), QStringLiteral("1"), QString(), {}}, stocktext::WrongGoods, "EDSelfCode"},
        {"stopped goods", {QStringLiteral("OLD"), u("成品"), QStringLiteral("1"), QStringLiteral("1"), QString(), {}}, stocktext::WrongGoods, "EDSelfCode"},
        {"a number with a quote", {QStringLiteral("B01' OR '1'='1"), u("成品"), QStringLiteral("1"), QStringLiteral("1"), QString(), {}}, stocktext::WrongGoods, "EDSelfCode"},
        {"no state", {QStringLiteral("B01"), QString(), QStringLiteral("1"), QStringLiteral("1"), QString(), {}}, stocktext::NoGoodsState, "GoodsState"},
        {"another state", {QStringLiteral("B01"), u("次品"), QStringLiteral("1"), QStringLiteral("1"), QString(), {}}, stocktext::NoGoodsState, "GoodsState"},
        {"zero", {QStringLiteral("B01"), u("成品"), QStringLiteral("0.00"), QStringLiteral("1"), QString(), {}}, stocktext::ZeroQuantity, "EDAmount"},
        {"not a number", {QStringLiteral("B01"), u("成品"), QStringLiteral("12a"), QStringLiteral("1"), QString(), {}}, stocktext::WrongQuantity, "EDAmount"},
        {"huge quantity", {QStringLiteral("B01"), u("成品"), big, QStringLiteral("1"), QString(), {}}, stocktext::WrongQuantity, "EDAmount"},
        {"endless digits", {QStringLiteral("B01"), u("成品"), QString(40, QLatin1Char('9')), QStringLiteral("1"), QString(), {}}, stocktext::WrongQuantity, "EDAmount"},
        {"price not a number", {QStringLiteral("B01"), u("成品"), QStringLiteral("1"), QStringLiteral("abc"), QString(), {}}, stocktext::WrongPrice, "EDSalePrice"},
        {"no price", {QStringLiteral("B01"), u("成品"), QStringLiteral("1"), QString(), QString(), {}}, stocktext::WrongPrice, "EDSalePrice"},
        {"huge price", {QStringLiteral("B01"), u("成品"), QStringLiteral("1"), QStringLiteral("-") + big, QString(), {}}, stocktext::WrongPrice, "EDSalePrice"},
        {"amount out of range", {QStringLiteral("B01"), u("成品"), QStringLiteral("999999999"), QStringLiteral("999999999"), QString(), {}}, stocktext::MoneyOutOfRange, "EDAmount"},
        // each figure fits, their product not within the bound of every amount
        {"10 000 000 at 1 000 000", {QStringLiteral("B01"), u("成品"), QStringLiteral("10000000"), QStringLiteral("1000000"), QString(), {}}, stocktext::MoneyOutOfRange, "EDAmount"},
        {"100 000 at 99 999 999", {QStringLiteral("B01"), u("成品"), QStringLiteral("100000"), QStringLiteral("99999999"), QString(), {}}, stocktext::MoneyOutOfRange, "EDAmount"},
        {"a return of 1 000 000 at 1 000 000", {QStringLiteral("B01"), u("成品"), QStringLiteral("-1000000"), QStringLiteral("1000000"), QString(), {}}, stocktext::MoneyOutOfRange, "EDAmount"},
        // figures read as typed: never another figure
        {"an exponent", {QStringLiteral("B01"), u("成品"), QStringLiteral("1e5"), QStringLiteral("1"), QString(), {}}, stocktext::WrongQuantity, "EDAmount"},
        {"full-width digits", {QStringLiteral("B01"), u("成品"), u("１２"), QStringLiteral("1"), QString(), {}}, stocktext::WrongQuantity, "EDAmount"},
        {"more decimals than a line keeps", {QStringLiteral("B01"), u("成品"), QStringLiteral("1.00001"), QStringLiteral("1"), QString(), {}}, stocktext::WrongQuantity, "EDAmount"},
        {"a price with an exponent", {QStringLiteral("B01"), u("成品"), QStringLiteral("1"), QStringLiteral("2E1"), QString(), {}}, stocktext::WrongPrice, "EDSalePrice"},
        // a note the line's column cannot keep, in characters
        {"a note of 256 characters", {QStringLiteral("B01"), u("成品"), QStringLiteral("1"), QStringLiteral("1"), QString(256, QChar(0x7816)), {}}, u("说明超过255个字符！"), "EDNote"},
    };
    auto d = newDoc();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StepResult r = d->putLine(c.in);
        EXPECT_EQ(r.message(), c.answer);
        EXPECT_EQ(r.focus(), QLatin1String(c.focus));
        EXPECT_EQ(d->lines().recordCount(), 0);
    }
    EXPECT_EQ(stocktext::MoneyOutOfRange, u("商品金额超出范围（金额的绝对值须小于1,000,000,000,000）！"));
    // the most a line holds
    expectDone(d->putLine({QStringLiteral("B01"), u("成品"), QStringLiteral("100000"), QStringLiteral("9999999.9999"), QString(255, QChar(0x7816)), {}}));
    d->lines().clearRows();
    // a negative quantity is a return on a single document, refused on a transfer
    expectDone(d->putLine({QStringLiteral("B01"), u("成品"), QStringLiteral("-2"), QStringLiteral("1"), QString(), {}}));
    auto t = newDoc(TransferKind::instance());
    EXPECT_EQ(t->putLine({QStringLiteral("B01"), u("成品"), QStringLiteral("-2"), QStringLiteral("1"), QString(), {}}).message(),
              stocktext::NegativeQuantity);

    // Lines that reach the list another way (a grid cell, an import) are checked at save;
    // the list moves to the line at fault, and a stored document keeps its lines.
    receive(Store, d->lines().value(0, QStringLiteral("GoodsCode")).toInt(), "100");
    d->lines().clearRows();
    line(*d, QStringLiteral("B01"), "2");
    line(*d, QStringLiteral("B01"), "3");
    expectDone(d->save());
    const int r = d->header().InOutRecnum;
    struct Broken {
        const char* name;
        const char* field;
        QVariant value;
        const QString answer;
    };
    const Broken broken[] = {
        {"state typed into the grid", "GoodsState", u("好砖"), stocktext::NoGoodsState},
        {"zero quantity", "Amount", money("0").toVariant(), stocktext::ZeroQuantity},
        {"no quantity", "Amount", QVariant(), stocktext::WrongQuantity},
        {"huge quantity", "Amount", Currency::fromInt(20'000'000'000LL).toVariant(), stocktext::WrongQuantity},
        {"huge price", "SalePrice", Currency::fromInt(-20'000'000'000LL).toVariant(), stocktext::WrongPrice},
        {"goods gone", "GoodsCode", 999999, stocktext::GoodsPrefix + u("B01/B01砖") + stocktext::GoodsGone},
        {"a note typed into the grid past its column", "Notes", QString(300, QLatin1Char('x')), u("说明超过255个字符！")},
    };
    for (const Broken& b : broken) {
        SCOPED_TRACE(b.name);
        auto e = std::make_unique<StockDocument>(OtherStockOutKind::instance(), env());
        ASSERT_TRUE(e->load(r));
        e->lines().setValue(1, QLatin1String(b.field), b.value);
        const StepResult s = e->save();
        EXPECT_EQ(s.message(), b.answer);
        EXPECT_EQ(e->lines().currentRow(), 1);
        EXPECT_EQ(lineCount(r), 2);
    }
    // a line beyond the bound that reached the list another way, and two lines each within the
    // bound whose total is not
    auto e = std::make_unique<StockDocument>(OtherStockOutKind::instance(), env());
    ASSERT_TRUE(e->load(r));
    e->lines().setValue(1, QStringLiteral("Amount"), Currency::fromInt(10'000'000).toVariant());
    e->lines().setValue(1, QStringLiteral("SalePrice"), Currency::fromInt(1'000'000).toVariant());
    EXPECT_EQ(e->save().message(), stocktext::MoneyOutOfRange);
    EXPECT_EQ(e->lines().currentRow(), 1);
    for (int row = 0; row < 2; ++row) {
        e->lines().setValue(row, QStringLiteral("Amount"), Currency::fromInt(600'000'000).toVariant());
        e->lines().setValue(row, QStringLiteral("SalePrice"), Currency::fromInt(1'000).toVariant());
    }
    EXPECT_EQ(e->save().message(), stocktext::MoneyOutOfRange);
    EXPECT_EQ(lineCount(r), 2);

    // header checks, in the order the operator meets them
    auto h = newDoc();
    h->header().StoreID = 0;
    EXPECT_EQ(h->save().message(), stocktext::NoWarehouse);
    EXPECT_EQ(h->save().focus(), QStringLiteral("CMBStore"));
    h->header().StoreID = Store;
    h->header().SellMan = QStringLiteral("  ");
    EXPECT_EQ(h->save().message(), stocktext::NoPerson);
    h->header().SellMan = QStringLiteral("0101");
    EXPECT_EQ(h->save().message(), stocktext::NoLines);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutType = 1")), 1);
    EXPECT_EQ(Currency::fromVariant(header(r, "DJMoneys")), money("40"));
}

TEST_F(StockDocumentTest, APrintRefusesADocumentChangedSinceItsDialogOpened)
{
    const int brick = addGoods(QStringLiteral("B01"));
    receive(Store, brick, "10");
    params[int(SysParam::PrintSeparateFromApproval)] = 0;
    auto d = newDoc(OtherStockOutKind::instance(), Client);
    line(*d, QStringLiteral("B01"), "10");
    expectDone(d->save());
    const int r = d->header().InOutRecnum;

    // the dialog opened on this state; meanwhile the document is saved again elsewhere
    const lifecycle::SeenState seen = d->seen();
    EXPECT_TRUE(seen.taken);
    auto there = newDoc(OtherStockOutKind::instance(), Client);
    ASSERT_TRUE(there->load(r));
    there->header().Note = u("另一台电脑改了备注");
    expectDone(there->save());

    EXPECT_EQ(d->print(seen).message(), doctext::ChangedSinceShown);
    EXPECT_EQ(header(r, "InOutFlags").toInt(), 1);
    EXPECT_EQ(header(r, "PrintNum").toInt(), 0);
    EXPECT_EQ(postings(d->header().InOutNo), 0);
    EXPECT_EQ(stockOf(Store, brick), money("10"));
    EXPECT_EQ(logged(u("审核其他出库单号：") + d->header().InOutNo), 0);

    // a dialog opened on the document as it stands now prints it
    expectDone(d->print(d->seen()));
    EXPECT_EQ(header(r, "PrintNum").toInt(), 1);
    EXPECT_EQ(stockOf(Store, brick), money("0"));
    // and a seen state taken before that print no longer matches
    EXPECT_EQ(d->print(seen).message(), stocktext::PrintedOnlyPrivileged);
}

TEST_F(StockDocumentTest, OrderQuantitiesAndTheKindsOwnStepsJoinTheTransaction)
{
    const int brick = addGoods(QStringLiteral("B01"));
    receive(Store, brick, "100");
    const int order = scalar(QStringLiteral("INSERT INTO OrderInOut (InOutNo, InOutType, StoreID, InOutFlags) VALUES ('DD1', 1, 1, 6)"
                                            " RETURNING OrderRecnum"))
                          .toInt();
    const int orderLine = scalar(QStringLiteral("INSERT INTO OrderInOutDetail (OrderRecnum, GoodsCode, GoodsState, Amount, FHAmount)"
                                                " VALUES (:o, :g, '成品', 50, 0) RETURNING MXRecNum"),
                                 {{QStringLiteral(":o"), order}, {QStringLiteral(":g"), brick}})
                              .toInt();
    auto shipped = [&] {
        return Currency::fromVariant(scalar(QStringLiteral("SELECT FHAmount FROM OrderInOutDetail WHERE MXRecNum = :i"),
                                            {{QStringLiteral(":i"), orderLine}}));
    };
    HookedOutKind kind;
    struct Case {
        int p27, p31;
        const char* afterPrint;
        const char* afterApproval;
    };
    const Case cases[] = {{1, 0, "5", "5"}, {1, 1, "0", "5"}, {0, 1, "5", "5"}, {1, 2, "0", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "27=" << c.p27 << " 31=" << c.p31);
        sql(QStringLiteral("UPDATE OrderInOutDetail SET FHAmount = 0"));
        params[int(SysParam::PrintSeparateFromApproval)] = c.p27;
        params[int(SysParam::OrderQuantityMoment)] = c.p31;
        auto d = newDoc(kind);
        d->header().setExtra(QStringLiteral("OldInOutNo"), QStringLiteral("DD1"));
        line(*d, QStringLiteral("B01"), "5");
        expectDone(d->save());
        bool approvesSeen = false;
        kind.onPrinted = [&](StepContext& ctx) {
            approvesSeen = ctx.approves;
            return StepResult::done();
        };
        expectDone(d->print());
        EXPECT_EQ(approvesSeen, c.p27 == 0);
        EXPECT_EQ(shipped(), money(c.afterPrint));
        if (c.p27 != 0) expectDone(d->approve());
        EXPECT_EQ(shipped(), money(c.afterApproval));
    }

    // a refusal or a failure of the kind's own step undoes the print with everything in it
    params[int(SysParam::PrintSeparateFromApproval)] = 0;
    params[int(SysParam::OrderQuantityMoment)] = 0;
    sql(QStringLiteral("UPDATE OrderInOutDetail SET FHAmount = 0"));
    auto d = newDoc(kind, Client);
    d->header().setExtra(QStringLiteral("OldInOutNo"), QStringLiteral("DD1"));
    line(*d, QStringLiteral("B01"), "5");
    expectDone(d->save());
    const Currency before = stockOf(Store, brick);
    kind.onPrinted = [](StepContext& ctx) {
        ctx.db.execute(QStringLiteral("INSERT INTO z_sys_log (c_userid, c_menu, c_remarks) VALUES ('x', 'receipt', 'written')"));
        return StepResult::refuse(QStringLiteral("收款未完成"));
    };
    EXPECT_EQ(d->print().message(), QStringLiteral("收款未完成"));
    kind.onPrinted = [](StepContext& ctx) -> StepResult {
        ctx.db.execute(QStringLiteral("INSERT INTO no_such_table VALUES (1)"));
        return StepResult::done();
    };
    EXPECT_THROW(d->print(), DbError);
    EXPECT_EQ(shipped(), money("0"));
    EXPECT_EQ(stockOf(Store, brick), before);
    EXPECT_EQ(postings(d->header().InOutNo), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_menu = 'receipt'")), 0);
    EXPECT_EQ(header(d->header().InOutRecnum, "InOutFlags").toInt(), 1);

    // deleting a printed document takes back what its print posted and reported
    params[int(SysParam::PrintSeparateFromApproval)] = 1;
    kind.onPrinted = nullptr;
    expectDone(d->print());
    EXPECT_EQ(shipped(), money("5"));
    const QString no = d->header().InOutNo;
    expectDone(d->remove());
    EXPECT_EQ(shipped(), money("0"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutNo = :n"), {{QStringLiteral(":n"), no}}), 0);
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT sum(YwMoney) FROM ClientYewu WHERE DanCode IN (:n, :hc)"),
                                           {{QStringLiteral(":n"), no}, {QStringLiteral(":hc"), no + QStringLiteral("HC")}})),
              money("0"));
    EXPECT_EQ(postings(no + QStringLiteral("HC")), 1);
    EXPECT_EQ(logged(u("删除其他出库单号：") + no), 1);
    EXPECT_EQ(d->state(), DocState::New);
}

TEST_F(StockDocumentTest, ATransferIsTwoRowsUnderOneNumberAndMovesBothWarehouses)
{
    const int brick = addGoods(QStringLiteral("B01"));
    const int tile = addGoods(QStringLiteral("T01"));
    receive(Store, brick, "10", "6");
    receive(Store, tile, "5", "2");

    auto d = newDoc(TransferKind::instance());
    d->header().InStoreID = Store;
    line(*d, QStringLiteral("B01"), "4", "6");
    EXPECT_EQ(d->save().message(), stocktext::SameWarehouses);
    d->header().InStoreID = OtherStore;
    // the same goods twice, one of them arriving in another state at another price
    d->lines().clearRows();
    ASSERT_TRUE(d->putLine({QStringLiteral("B01"), u("成品"), QStringLiteral("4"), QStringLiteral("6"), QString(),
                            {{QStringLiteral("InGoodsState"), u("半成品")}, {QStringLiteral("InSalePrice"), QStringLiteral("6.5")}}})
                    .ok());
    line(*d, QStringLiteral("B01"), "5", "6");
    line(*d, QStringLiteral("T01"), "5", "2");
    EXPECT_EQ(d->totals().inMoney, money("66"));
    d->header().setExtra(QStringLiteral("YewuFlag"), 1);
    expectDone(d->save());

    const QString no = d->header().InOutNo;
    EXPECT_EQ(no, QStringLiteral("DBD00000001"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutNo = :n AND InOutType = 2 AND YewuFlag = 1"),
                    {{QStringLiteral(":n"), no}}),
              2);
    const int out = d->header().InOutRecnum, in = d->header().InRecnum;
    EXPECT_EQ(header(in, "StoreID").toInt(), OtherStore);
    EXPECT_EQ(header(in, "InOutFlags").toInt(), 0);
    EXPECT_EQ(Currency::fromVariant(header(out, "DJMoneys")), money("64"));
    EXPECT_EQ(Currency::fromVariant(header(in, "DJMoneys")), money("66"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOutDetail WHERE InOutRecnum = :r AND CBPrice IS NULL"),
                    {{QStringLiteral(":r"), in}}),
              3);

    // a re-save keeps the pairing by position and writes no line twice
    expectDone(d->save());
    StockDocument again(TransferKind::instance(), env());
    ASSERT_TRUE(again.load(out));
    EXPECT_EQ(again.header().InRecnum, in);
    EXPECT_EQ(again.header().InStoreID, OtherStore);
    ASSERT_EQ(again.lines().recordCount(), 3);
    EXPECT_EQ(again.lines().value(0, QStringLiteral("InGoodsState")).toString(), u("半成品"));
    EXPECT_EQ(again.lines().value(1, QStringLiteral("InGoodsState")).toString(), u("成品"));
    EXPECT_EQ(Currency::fromVariant(again.lines().value(0, QStringLiteral("InSalePrice"))), money("6.5"));
    EXPECT_EQ(lineCount(in), 3);

    // printing approves both rows when parameter 27 is 0 and tests the source first; the
    // stock goes with the lines
    params[int(SysParam::PrintSeparateFromApproval)] = 0;
    sql(QStringLiteral("UPDATE GoodsInfoList SET GoodsFlag = 2 WHERE GoodsCode = :g"), {{QStringLiteral(":g"), brick}});
    d->lines().setValue(1, QStringLiteral("Amount"), money("7").toVariant());
    expectDone(d->save());
    EXPECT_EQ(d->print().message(), stocktext::GoodsPrefix + u("B01/B01砖") + stocktext::NegativeAtApproval);
    d->lines().setValue(1, QStringLiteral("Amount"), money("6").toVariant());
    expectDone(d->save());
    expectDone(d->print());
    EXPECT_EQ(header(out, "InOutFlags").toInt(), 7);
    EXPECT_EQ(header(in, "InOutFlags").toInt(), 6);
    EXPECT_EQ(header(in, "PrintNum").toInt(), 1);
    EXPECT_EQ(stockOf(Store, brick), money("0"));
    EXPECT_EQ(stockOf(OtherStore, brick), money("6"));
    EXPECT_EQ(stockOf(OtherStore, brick, u("半成品")), money("4"));
    EXPECT_EQ(stockOf(OtherStore, tile), money("5"));
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT AvePrice FROM StoreGoodsShu WHERE StoreID = :s AND GoodsCode = :g AND GoodsState = '半成品'"),
                                           {{QStringLiteral(":s"), OtherStore}, {QStringLiteral(":g"), brick}})),
              money("6.5"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ClientYewu")), 0);
    EXPECT_EQ(differences(), 0);
}

TEST_F(StockDocumentTest, AnAssemblyConsumesAtTheSourceAndProducesAtTheTarget)
{
    const int clay = addGoods(QStringLiteral("C01"));
    const int coal = addGoods(QStringLiteral("K01"));
    const int brick = addGoods(QStringLiteral("B01"));
    receive(Store, clay, "100", "1");
    receive(Store, coal, "10", "3");
    params[int(SysParam::PrintSeparateFromApproval)] = 0;

    auto d = newDoc(AssemblyKind::instance());
    d->header().InStoreID = Store;   // the same warehouse is allowed
    EXPECT_EQ(d->save().message(), stocktext::NoLines);
    // a document that only produces needs no stock
    ASSERT_TRUE(d->putLine({QStringLiteral("B01"), u("成品"), QStringLiteral("5"), QStringLiteral("20"), QString(), {}}, -1, true).ok());
    expectDone(d->save());
    expectDone(d->remove());

    d->startNew();
    d->header().StoreID = Store;
    d->header().InStoreID = OtherStore;
    d->header().SellMan = QStringLiteral("0101");
    line(*d, QStringLiteral("C01"), "50", "1");
    line(*d, QStringLiteral("K01"), "11", "3");
    ASSERT_TRUE(d->putLine({QStringLiteral("B01"), u("成品"), QStringLiteral("20"), QStringLiteral("4.5"), QString(), {}}, -1, true).ok());
    EXPECT_EQ(d->totals().money, money("83"));
    EXPECT_EQ(d->totals().inMoney, money("90"));
    EXPECT_EQ(d->totals().inCount, 1);
    EXPECT_EQ(d->save().message(), stocktext::GoodsPrefix + u("K01/K01砖") + stocktext::NegativeAtSave);
    d->lines().setValue(1, QStringLiteral("Amount"), money("10").toVariant());
    expectDone(d->save());

    StockDocument again(AssemblyKind::instance(), env());
    ASSERT_TRUE(again.load(d->header().InOutRecnum));
    EXPECT_EQ(again.lines().recordCount(), 2);
    ASSERT_EQ(again.inList()->recordCount(), 1);
    EXPECT_EQ(again.inList()->value(0, QStringLiteral("SelfCode")).toString(), QStringLiteral("B01"));
    EXPECT_EQ(again.totals().inMoney, money("90"));
    EXPECT_EQ(Currency::fromVariant(header(again.header().InRecnum, "DJMoneys")), money("90"));
    EXPECT_EQ(Currency::fromVariant(header(again.header().InOutRecnum, "DJMoneys")), money("80"));

    expectDone(again.print());
    EXPECT_EQ(stockOf(Store, clay), money("50"));
    EXPECT_EQ(stockOf(Store, coal), money("0"));
    EXPECT_EQ(stockOf(OtherStore, brick), money("20"));
    EXPECT_EQ(differences(), 0);
}

TEST_F(StockDocumentTest, APriceAdjustmentIsSavedApprovedAndRevaluesTheStock)
{
    const int brick = addGoods(QStringLiteral("B01"), 2);   // negative stock allowed: the test here ignores it
    const int tile = addGoods(QStringLiteral("T01"));
    receive(Store, brick, "10", "5");
    receive(Store, tile, "10", "4");
    auto shu = [this](int goods, const char* column) {
        return Currency::fromVariant(scalar(QStringLiteral("SELECT %1 FROM StoreGoodsShu WHERE StoreID = :s AND GoodsCode = :g"
                                                           " AND GoodsState = '成品'").arg(QLatin1String(column)),
                                            {{QStringLiteral(":s"), Store}, {QStringLiteral(":g"), goods}}));
    };
    auto adjust = [](StockDocument& d, const char* code, const char* qty, const char* oldPrice, const char* newPrice) {
        return d.putLine({QString::fromLatin1(code), u("成品"), QString::fromLatin1(qty), QString::fromLatin1(oldPrice), QString(),
                          {{QStringLiteral("InSalePrice"), QString::fromLatin1(newPrice)}}});
    };

    auto d = newDoc(PriceAdjustmentKind::instance(), Client);
    d->header().InStoreID = 0;   // the pair stays in the one warehouse
    EXPECT_EQ(adjust(*d, "B01", "10", "5", "x").message(), stocktext::WrongNewPrice);
    ASSERT_TRUE(adjust(*d, "B01", "11", "5", "7").ok());
    EXPECT_EQ(d->save().message(), stocktext::GoodsPrefix + u("B01/B01砖") + stocktext::ShortAtSave);
    d->lines().setValue(0, QStringLiteral("Amount"), money("10").toVariant());
    ASSERT_TRUE(adjust(*d, "T01", "4", "4", "6").ok());
    EXPECT_EQ(d->totals().money, money("66"));
    EXPECT_EQ(d->totals().inMoney, money("94"));
    expectDone(d->save());

    // both rows under one number, already printed and approved by the operator
    const QString no = d->header().InOutNo;
    const int out = d->header().InOutRecnum, in = d->header().InRecnum;
    EXPECT_EQ(no, QStringLiteral("TJD00000001"));
    EXPECT_EQ(header(out, "InOutFlags").toInt(), 7);
    EXPECT_EQ(header(in, "InOutFlags").toInt(), 6);
    for (const int r : {out, in}) {
        EXPECT_EQ(header(r, "InOutNo").toString(), no);
        EXPECT_EQ(header(r, "StoreID").toInt(), Store);
        EXPECT_EQ(header(r, "PrintNum").toInt(), 1);
        EXPECT_EQ(header(r, "PrintMan").toString(), QStringLiteral("0101"));
        EXPECT_EQ(header(r, "CheckMan").toString(), QStringLiteral("0101"));
    }
    EXPECT_EQ(d->state(), DocState::Approved);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOutDetail WHERE InOutRecnum = :r AND CBPrice = SalePrice"),
                    {{QStringLiteral(":r"), out}}),
              2);
    // the whole stock of one goods at the new price; part of the other's at a mixed average
    EXPECT_EQ(stockOf(Store, brick), money("10"));
    EXPECT_EQ(shu(brick, "AvePrice"), money("7"));
    EXPECT_EQ(shu(brick, "SPMoney"), money("70"));
    EXPECT_EQ(stockOf(Store, tile), money("10"));
    EXPECT_EQ(shu(tile, "SPMoney"), money("48"));
    EXPECT_EQ(shu(tile, "AvePrice"), money("4.8"));
    EXPECT_EQ(differences(), 0);
    // the difference posted against the in row
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT YwMoney FROM ClientYewu WHERE DanCode = :n AND DataType = '调价货款'"
                                                          " AND InOutRecnum = :r AND ClientID = :c"),
                                           {{QStringLiteral(":n"), no}, {QStringLiteral(":r"), in}, {QStringLiteral(":c"), Client}})),
              money("28"));
    EXPECT_EQ(logged(u("调价单号：") + no), 1);
    // nothing more can happen to it
    EXPECT_EQ(d->save().message(), stocktext::PrintedNoChange);
    EXPECT_EQ(d->print().message(), stocktext::PrintedOnlyPrivileged);
    EXPECT_EQ(d->approve().message(), stocktext::AlreadyApproved);

    // prices lowered without a supplier: nothing posted
    auto e = newDoc(PriceAdjustmentKind::instance());
    ASSERT_TRUE(adjust(*e, "B01", "10", "7", "6.5").ok());
    expectDone(e->save());
    EXPECT_EQ(shu(brick, "AvePrice"), money("6.5"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ClientYewu WHERE DanCode = :n"), {{QStringLiteral(":n"), e->header().InOutNo}}), 0);
    EXPECT_EQ(differences(), 0);
}

TEST(StockRules, RangesOfQuantitiesPricesAndAmounts)
{
    EXPECT_TRUE(valueInRange(Currency::fromInt(9'999'999'999LL)));
    EXPECT_FALSE(valueInRange(Currency::fromInt(10'000'000'000LL)));
    EXPECT_FALSE(valueInRange(Currency::fromInt(-10'000'000'000LL)));
    EXPECT_EQ(lineMoney(money("3"), money("0.33335")).value(), money("1.0002"));   // the price is kept to four decimals first
    EXPECT_EQ(lineMoney(money("0.5"), money("0.0001")).value(), money("0.0001"));   // half away from zero
    EXPECT_EQ(lineMoney(money("-0.5"), money("0.0001")).value(), money("-0.0001"));
    EXPECT_FALSE(lineMoney(Currency::fromInt(9'999'999'999LL), Currency::fromInt(10'001)).has_value());
    Currency sum = Currency::fromInt(99'999'999'999'999LL);
    EXPECT_FALSE(addMoney(sum, Currency::fromInt(1)));
    EXPECT_EQ(sum, Currency::fromInt(99'999'999'999'999LL));
    EXPECT_TRUE(isGoodsState(u("半成品")));
    EXPECT_FALSE(isGoodsState(u("半成品 ")));
}

} // namespace
