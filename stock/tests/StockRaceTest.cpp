// Two workstations at once, each on its own connection: the second step waits for the first
// one's transaction and then decides on what the first one did.
#include "StockFixture.h"

#include "StockMovementQuery.h"
#include "TwoWorkstations.h"

#include <memory>

using namespace stock;

namespace {

// A stock-out whose own steps hold the first workstation inside its transaction.
class PausingOutKind : public OtherStockOutKind {
public:
    explicit PausingOutKind(testsupport::TwoWorkstations& race) : race_(race) {}
    StepResult printed(StepContext&) const override { pause(); return StepResult::done(); }
    StepResult approved(StepContext&) const override { pause(); return StepResult::done(); }
    // its approval pauses inside the transaction, so it never goes in one round trip
    bool approvedOnlyFollowsUp() const override { return false; }
    // a save pauses once its row and lines are written, its stock keys held
    StepResult saved(StepContext& ctx) const override
    {
        pause();
        return OtherStockOutKind::saved(ctx);
    }
    // The first step that gets here keeps its locks until the other workstation waits for
    // them, and a while longer, so that the waiting shows in the other's time.
    void pause() const { race_.hold(std::chrono::milliseconds(300)); }

private:
    testsupport::TwoWorkstations& race_;
};

class StockRaceTest : public StockTest {
protected:
    using Step = testsupport::TwoWorkstations::Step;

    // A workstation of its own with one document open on it.
    struct Desk {
        std::unique_ptr<Connection> conn;
        std::unique_ptr<StockDocument> doc;
    };
    std::shared_ptr<Desk> desk(const QString& name, const StockKind& kind)
    {
        auto d = std::make_shared<Desk>();
        d->conn = otherWorkstation(name);
        d->doc = std::make_unique<StockDocument>(kind, env(d->conn.get(), name));
        return d;
    }
    // step on a document of kind loaded now on a workstation of its own.
    Step on(const QString& name, const StockKind& kind, int recnum, std::function<StepResult(StockDocument&)> step)
    {
        auto d = desk(name, kind);
        EXPECT_TRUE(d->doc->load(recnum)) << name.toStdString();
        return [d, step] { return step(*d->doc); };
    }

    // A saved and printed stock-out of qty bricks.
    int printedOut(const char* qty)
    {
        auto d = newDoc();
        line(*d, QStringLiteral("B01"), qty);
        expectDone(d->save());
        expectDone(d->print());
        return d->header().InOutRecnum;
    }
};

TEST_F(StockRaceTest, TwoWorkstationsApprovingTheLastUnitsTakeTurns)
{
    const int brick = addGoods(QStringLiteral("B01"), 2);   // may go negative at save, never at approval
    receive(Store, brick, "10");
    const int a = printedOut("10");
    const int b = printedOut("10");

    // A approves and holds its transaction open; B starts meanwhile
    testsupport::TwoWorkstations race;
    PausingOutKind pausing(race);
    const auto [oa, ob] = race.run(on(QStringLiteral("wsA"), pausing, a, [](StockDocument& d) { return d.approve(); }),
                                   on(QStringLiteral("wsB"), OtherStockOutKind::instance(), b, [](StockDocument& d) { return d.approve(); }));
    EXPECT_TRUE(oa.error.isEmpty()) << oa.error.toStdString();
    EXPECT_TRUE(ob.error.isEmpty()) << ob.error.toStdString();
    EXPECT_TRUE(oa.result.ok());
    EXPECT_EQ(ob.result.message(), stocktext::GoodsPrefix + u("B01/B01砖") + stocktext::NegativeAtApproval);
    EXPECT_GE(ob.ms, 200);   // it waited for A's commit
    EXPECT_EQ(stockOf(Store, brick), money("0"));

    // and two that start at the very same moment: one of them gets the units
    receive(Store, brick, "10");
    const int c = printedOut("10");
    const int d = printedOut("10");
    const auto [oc, od] = race.together(on(QStringLiteral("wsC"), OtherStockOutKind::instance(), c, [](StockDocument& x) { return x.approve(); }),
                                        on(QStringLiteral("wsD"), OtherStockOutKind::instance(), d, [](StockDocument& x) { return x.approve(); }));
    EXPECT_TRUE(oc.error.isEmpty() && od.error.isEmpty()) << oc.error.toStdString() << od.error.toStdString();
    EXPECT_EQ(int(oc.result.ok()) + int(od.result.ok()), 1);
    EXPECT_EQ(stockOf(Store, brick), money("0"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutType = 1 AND InOutFlags & 4 = 4")), 2);
    EXPECT_EQ(differences(), 0);
}

TEST_F(StockRaceTest, TwoWorkstationsSavingTheLastUnitsTakeTurns)
{
    const int brick = addGoods(QStringLiteral("B01"));
    receive(Store, brick, "10");
    testsupport::TwoWorkstations race;
    PausingOutKind pausing(race);

    // two new documents for the same 10 bricks, saved at once
    auto saveNew = [this](const QString& name, const StockKind& kind) -> Step {
        auto d = desk(name, kind);
        d->doc->startNew();
        d->doc->header().StoreID = Store;
        d->doc->header().SellMan = QStringLiteral("0101");
        line(*d->doc, QStringLiteral("B01"), "10", "1");
        return [d] { return d->doc->save(); };
    };
    const auto [oa, ob] = race.run(saveNew(QStringLiteral("wsA"), pausing), saveNew(QStringLiteral("wsB"), OtherStockOutKind::instance()));
    EXPECT_TRUE(oa.error.isEmpty() && ob.error.isEmpty()) << oa.error.toStdString() << ob.error.toStdString();
    EXPECT_TRUE(oa.result.ok()) << oa.result.message().toStdString();
    EXPECT_EQ(ob.result.message(), stocktext::GoodsPrefix + u("B01/B01砖") + stocktext::NegativeAtSave);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutType = 1")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT InOutNo FROM StoreGoodsInOut WHERE InOutType = 1")).toString(), QStringLiteral("QTCK00000001"));
}

TEST_F(StockRaceTest, APrintedDocumentCannotBeReSavedFromAnotherWorkstationsCopy)
{
    const int brick = addGoods(QStringLiteral("B01"));
    receive(Store, brick, "10");
    auto d = newDoc();
    line(*d, QStringLiteral("B01"), "4");
    expectDone(d->save());
    const int r = d->header().InOutRecnum;

    // B has the saved document open and changes a line while A prints it
    testsupport::TwoWorkstations race;
    PausingOutKind pausing(race);
    const auto [oa, ob] = race.run(on(QStringLiteral("wsA"), pausing, r, [](StockDocument& x) { return x.print(); }),
                                   on(QStringLiteral("wsB"), OtherStockOutKind::instance(), r, [](StockDocument& x) {
                                       x.lines().setValue(0, QStringLiteral("Amount"), money("9").toVariant());
                                       return x.save();
                                   }));
    EXPECT_TRUE(oa.error.isEmpty() && ob.error.isEmpty()) << oa.error.toStdString() << ob.error.toStdString();
    EXPECT_TRUE(oa.result.ok());
    EXPECT_EQ(ob.result.message(), stocktext::PrintedNoChange);
    EXPECT_GE(ob.ms, 200);

    // the same from a copy loaded before the print, once the print is long done
    d->lines().setValue(0, QStringLiteral("Amount"), money("2").toVariant());
    d->header().InOutFlags = 1;
    EXPECT_EQ(d->save().message(), stocktext::PrintedNoChange);
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT Amount FROM StoreGoodsInOutDetail WHERE InOutRecnum = :r"),
                                           {{QStringLiteral(":r"), r}})),
              money("4"));
    EXPECT_EQ(count(QStringLiteral("SELECT InOutFlags FROM StoreGoodsInOut WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), r}}), 3);

    // two prints at once: one prints, the other is told it was printed
    auto e = newDoc();
    line(*e, QStringLiteral("B01"), "1");
    expectDone(e->save());
    PausingOutKind again(race);
    const auto [o1, o2] = race.run(on(QStringLiteral("wsC"), again, e->header().InOutRecnum, [](StockDocument& x) { return x.print(); }),
                                   on(QStringLiteral("wsD"), OtherStockOutKind::instance(), e->header().InOutRecnum,
                                      [](StockDocument& x) { return x.print(); }));
    EXPECT_TRUE(o1.result.ok());
    EXPECT_EQ(o2.result.message(), stocktext::PrintedOnlyPrivileged);
    EXPECT_EQ(count(QStringLiteral("SELECT PrintNum FROM StoreGoodsInOut WHERE InOutRecnum = :r"),
                    {{QStringLiteral(":r"), e->header().InOutRecnum}}),
              1);
}

} // namespace

TEST_F(StockRaceTest, TwoWorkstationsApprovingOneTransferPairLeaveOneApprovalOnBothRows)
{
    const int brick = addGoods(QStringLiteral("B01"));
    receive(Store, brick, "12");
    testsupport::TwoWorkstations race;
    const TransferKind& transfer = TransferKind::instance();

    // A saved transfer of 4 bricks from Store to OtherStore, printed unless told otherwise.
    auto pair = [&](bool printed) {
        auto d = newDoc(transfer);
        line(*d, QStringLiteral("B01"), "4");
        expectDone(d->save());
        if (printed) expectDone(d->print());
        return d->header().InOutRecnum;
    };
    // Both rows of the pair: approved once, printed once, the stock moved once.
    auto expectOneApproval = [&](int out, const char* at) {
        const SqlParams p{{QStringLiteral(":r"), out}};
        const QString rows = QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutType = 2 AND InOutNo ="
                                            " (SELECT InOutNo FROM StoreGoodsInOut WHERE InOutRecnum = :r)");
        EXPECT_EQ(count(rows, p), 2) << at;
        EXPECT_EQ(count(rows + QStringLiteral(" AND InOutFlags & 6 = 6 AND CheckMan IS NOT NULL AND PrintNum = 1"), p), 2) << at;
        EXPECT_EQ(differences(), 0) << at;
    };
    auto approve = [](StockDocument& d) { return d.approve(); };
    auto print = [](StockDocument& d) { return d.print(); };

    // two approvals of one printed pair at the very same moment: one of them approves
    const int a = pair(true);
    const auto [oa, ob] = race.together(on(QStringLiteral("wsA"), transfer, a, approve), on(QStringLiteral("wsB"), transfer, a, approve));
    EXPECT_TRUE(oa.error.isEmpty() && ob.error.isEmpty()) << oa.error.toStdString() << ob.error.toStdString();
    EXPECT_EQ(int(oa.result.ok()) + int(ob.result.ok()), 1);
    EXPECT_EQ((oa.result.ok() ? ob : oa).result.message(), stocktext::AlreadyApproved);
    expectOneApproval(a, "approve and approve");
    EXPECT_EQ(stockOf(Store, brick), money("8"));
    EXPECT_EQ(stockOf(OtherStore, brick), money("4"));

    // both print and then approve one saved pair at the same moment: one print, one approval
    const int p = pair(false);
    // the print of one of them is refused (printed already); each then approves
    auto printThenApprove = [](StockDocument& d) {
        (void)d.print();
        return d.approve();
    };
    const auto [oe, of] =
        race.together(on(QStringLiteral("wsE"), transfer, p, printThenApprove), on(QStringLiteral("wsF"), transfer, p, printThenApprove));
    EXPECT_TRUE(oe.error.isEmpty() && of.error.isEmpty()) << oe.error.toStdString() << of.error.toStdString();
    EXPECT_EQ(int(oe.result.ok()) + int(of.result.ok()), 1) << oe.result.message().toStdString() << of.result.message().toStdString();
    expectOneApproval(p, "print, approve and print, approve");
    EXPECT_EQ(stockOf(Store, brick), money("4"));
    EXPECT_EQ(stockOf(OtherStore, brick), money("8"));

    // a print that approves (system parameter 27 is 0) against an approval at the same
    // moment: the print approves; the approval finds the pair unprinted or approved already
    params[int(SysParam::PrintSeparateFromApproval)] = 0;
    const int b = pair(false);
    const auto [oc, od] = race.together(on(QStringLiteral("wsC"), transfer, b, print), on(QStringLiteral("wsD"), transfer, b, approve));
    EXPECT_TRUE(oc.error.isEmpty() && od.error.isEmpty()) << oc.error.toStdString() << od.error.toStdString();
    EXPECT_TRUE(oc.result.ok()) << oc.result.message().toStdString();
    EXPECT_TRUE(od.result.message() == stocktext::AlreadyApproved || od.result.message() == stocktext::NotPrinted)
        << od.result.message().toStdString();
    expectOneApproval(b, "print and approve");
    EXPECT_EQ(stockOf(Store, brick), money("0"));
    EXPECT_EQ(stockOf(OtherStore, brick), money("12"));
}

TEST_F(StockRaceTest, AReprintFromTheInRowOfAPairWaitsForTheOutRowAsEveryStepDoes)
{
    // A form's step on a pair locks the out row first. B reprints the pair from its in row
    // (出入查询 → 特权打印) while A holds the out row; A's step then goes on to the in row.
    // Were the reprint to hold the in row while it waits for the out row, the two would
    // deadlock and the database would cancel one of them.
    const int brick = addGoods(QStringLiteral("B01"));
    const int tile = addGoods(QStringLiteral("T01"));
    receive(Store, brick, "100");
    receive(Store, tile, "100");
    auto approve = [](StockDocument& d) { return d.approve(); };
    auto reprint = [](StockDocument& d) { return d.privilegedPrint(); };
    struct Case {
        const char* name;
        const StockKind& kind;
        std::function<void(StockDocument&)> fill;
        bool print;                                       // printed before the race (else the save prints it)
        std::function<StepResult(StockDocument&)> step;   // A's step from the out row
        int prints;                                       // the prints the race adds to each row
    };
    const Case cases[] = {
        {"transfer", TransferKind::instance(), [](StockDocument& d) { line(d, QStringLiteral("B01"), "4"); }, true, approve, 1},
        {"assembly", AssemblyKind::instance(),
         [](StockDocument& d) {
             line(d, QStringLiteral("T01"), "2", "3");
             ASSERT_TRUE(d.putLine({QStringLiteral("B01"), u("成品"), QStringLiteral("1"), QStringLiteral("9"), QString(), {}}, -1, true).ok());
         },
         true, approve, 1},
        {"price adjustment", PriceAdjustmentKind::instance(),
         [](StockDocument& d) {
             ASSERT_TRUE(d.putLine({QStringLiteral("B01"), u("成品"), QStringLiteral("3"), QStringLiteral("5"), QString(),
                                    {{QStringLiteral("InSalePrice"), QStringLiteral("6")}}})
                             .ok());
         },
         false, reprint, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = newDoc(c.kind);
        c.fill(*d);
        expectDone(d->save());
        if (c.print) expectDone(d->print());
        const int out = d->header().InOutRecnum, in = d->header().InRecnum;
        ASSERT_GT(in, 0);
        const int printsBefore = count(QStringLiteral("SELECT PrintNum FROM StoreGoodsInOut WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), in}});

        auto a = desk(QStringLiteral("wsA"), c.kind);
        ASSERT_TRUE(a->doc->load(out));
        auto b = otherWorkstation(QStringLiteral("wsB"));
        const Workstation wsB = env(b.get(), QStringLiteral("0102"));
        testsupport::TwoWorkstations race;
        // A: the out row locked as the form's step locks it first, held until B waits, then the step
        const auto [oa, ob] = race.run(race.heldOpen(*a->conn,
                                                     [&] {
                                                         a->conn->execute(QStringLiteral("SELECT 1 FROM StoreGoodsInOut WHERE InOutRecnum = :r FOR UPDATE"),
                                                                          {{QStringLiteral(":r"), out}});
                                                         race.hold();
                                                         return c.step(*a->doc);
                                                     }),
                                       [&] { return reprintStockDocument(in, wsB); });
        EXPECT_TRUE(race.secondWaited());
        EXPECT_TRUE(oa.done()) << oa.answer.toStdString() << oa.error.toStdString();
        EXPECT_TRUE(ob.done()) << ob.answer.toStdString() << ob.error.toStdString();
        // every print counted on both rows, and both rows approved
        for (const int r : {out, in}) {
            const SqlParams p{{QStringLiteral(":r"), r}};
            EXPECT_EQ(count(QStringLiteral("SELECT PrintNum FROM StoreGoodsInOut WHERE InOutRecnum = :r"), p), printsBefore + c.prints);
            EXPECT_EQ(count(QStringLiteral("SELECT InOutFlags & 6 FROM StoreGoodsInOut WHERE InOutRecnum = :r"), p), 6);
        }
        EXPECT_EQ(differences(), 0);
    }
}

// The goods list's version is drawn as a transaction commits, after every goods row it holds:
// a workstation deleting goods it has locked and another renaming them take turns on the
// goods row and never wait on each other's version.
TEST_F(StockRaceTest, TwoWorkstationsChangingTheSameGoodsTakeTurnsWithoutADeadlock)
{
    const int brick = addGoods(QStringLiteral("B01"));
    const QVariant before = scalar(QStringLiteral("SELECT Version FROM GoodsListVersion"));
    auto a = otherWorkstation(QStringLiteral("wsA")), b = otherWorkstation(QStringLiteral("wsB"));
    const SqlParams goods{{QStringLiteral(":g"), brick}};
    testsupport::TwoWorkstations race;
    const auto [deleted, renamed] = race.run(
        [&] {
            Transaction t(*a);
            a->run(QStringLiteral("SELECT 1 FROM GoodsInfoList WHERE GoodsCode = :g FOR UPDATE"), goods);
            race.hold();
            a->execute(QStringLiteral("DELETE FROM GoodsInfoList WHERE GoodsCode = :g"), goods);
            t.commit();
            return StepResult::done();
        },
        [&] {
            b->execute(QStringLiteral("UPDATE GoodsInfoList SET GoodsName = '改名砖' WHERE GoodsCode = :g"), goods);
            return StepResult::done();
        });
    EXPECT_TRUE(deleted.done()) << deleted.error.toStdString();
    EXPECT_TRUE(renamed.done()) << renamed.error.toStdString();
    EXPECT_TRUE(race.secondWaited());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM GoodsInfoList WHERE GoodsCode = :g"), goods), 0);
    EXPECT_NE(scalar(QStringLiteral("SELECT Version FROM GoodsListVersion")), before);
}
