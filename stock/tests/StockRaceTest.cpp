// Two workstations at once, each on its own connection and thread: the second step waits
// for the first one's transaction and then decides on what the first one did.
#include "StockFixture.h"

#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using namespace stock;

namespace {

// A stock-out whose own steps let the test hold a workstation inside its transaction.
class PausingOutKind : public OtherStockOutKind {
public:
    StepResult printed(StepContext&) const override { pause(); return StepResult::done(); }
    StepResult approved(StepContext&) const override { pause(); return StepResult::done(); }
    void lineValues(StepContext& ctx, int row, LineValues& line) const override
    {
        OtherStockOutKind::lineValues(ctx, row, line);
        if (row == 0) pause();
    }
    // The first step that gets here tells the test, then keeps its locks for a while.
    void pause() const
    {
        if (paused.exchange(true)) return;
        inside.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
    }
    mutable std::atomic<bool> paused{false};
    mutable std::promise<void> inside;
};

class StockRaceTest : public StockTest {
protected:
    struct Outcome {
        StepResult result;
        QString error;
        qint64 ms = 0;
    };

    // Runs step on a document of kind loaded on a connection of its own, in a thread.
    std::future<Outcome> workstation(const QString& name, const StockKind& kind, int recnum,
                                     std::function<StepResult(StockDocument&)> step,
                                     std::shared_future<void> startAfter = {})
    {
        return std::async(std::launch::async, [=, this, &kind] {
            Outcome o;
            try {
                Connection conn(name);
                QString error;
                if (!conn.open(testsupport::TestDatabase::instance().settings(), &error)) throw DbError(DbError::NotConnected, error);
                {
                    StockDocument doc(kind, env(&conn, name));
                    if (!doc.load(recnum)) throw DbError(DbError::Statement, QStringLiteral("no document"));
                    if (startAfter.valid()) startAfter.wait();
                    QElapsedTimer t;
                    t.start();
                    o.result = step(doc);
                    o.ms = t.elapsed();
                }
            } catch (const DbError& e) {
                o.error = e.message();
            }
            return o;
        });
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
    PausingOutKind pausing;
    std::shared_future<void> aInside = pausing.inside.get_future().share();
    auto first = workstation(QStringLiteral("wsA"), pausing, a, [](StockDocument& d) { return d.approve(); });
    auto second = workstation(QStringLiteral("wsB"), OtherStockOutKind::instance(), b, [](StockDocument& d) { return d.approve(); }, aInside);
    const Outcome oa = first.get(), ob = second.get();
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
    std::promise<void> go;
    std::shared_future<void> start = go.get_future().share();
    auto third = workstation(QStringLiteral("wsC"), OtherStockOutKind::instance(), c, [](StockDocument& x) { return x.approve(); }, start);
    auto fourth = workstation(QStringLiteral("wsD"), OtherStockOutKind::instance(), d, [](StockDocument& x) { return x.approve(); }, start);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    go.set_value();
    const Outcome oc = third.get(), od = fourth.get();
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
    PausingOutKind pausing;
    std::shared_future<void> aInside = pausing.inside.get_future().share();

    // two new documents for the same 10 bricks, saved at once
    auto saveNew = [this](const QString& name, const StockKind& kind, std::shared_future<void> after) {
        return std::async(std::launch::async, [=, this, &kind] {
            Outcome o;
            try {
                Connection conn(name);
                QString error;
                if (!conn.open(testsupport::TestDatabase::instance().settings(), &error)) throw DbError(DbError::NotConnected, error);
                StockDocument doc(kind, env(&conn, name));
                doc.startNew();
                doc.header().StoreID = Store;
                doc.header().SellMan = name;
                const StepResult l = doc.putLine({QStringLiteral("B01"), u("成品"), QStringLiteral("10"), QStringLiteral("1"), QString(), {}});
                if (!l) return Outcome{l, QString(), 0};
                if (after.valid()) after.wait();
                o.result = doc.save();
            } catch (const DbError& e) {
                o.error = e.message();
            }
            return o;
        });
    };
    auto first = saveNew(QStringLiteral("wsA"), pausing, {});
    auto second = saveNew(QStringLiteral("wsB"), OtherStockOutKind::instance(), aInside);
    const Outcome oa = first.get(), ob = second.get();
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
    PausingOutKind pausing;
    std::shared_future<void> aInside = pausing.inside.get_future().share();
    auto printing = workstation(QStringLiteral("wsA"), pausing, r, [](StockDocument& x) { return x.print(); });
    auto saving = workstation(QStringLiteral("wsB"), OtherStockOutKind::instance(), r,
                              [](StockDocument& x) {
                                  x.lines().setValue(0, QStringLiteral("Amount"), money("9").toVariant());
                                  return x.save();
                              },
                              aInside);
    const Outcome oa = printing.get(), ob = saving.get();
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
    PausingOutKind again;
    std::shared_future<void> inside = again.inside.get_future().share();
    auto p1 = workstation(QStringLiteral("wsC"), again, e->header().InOutRecnum, [](StockDocument& x) { return x.print(); });
    auto p2 = workstation(QStringLiteral("wsD"), OtherStockOutKind::instance(), e->header().InOutRecnum,
                          [](StockDocument& x) { return x.print(); }, inside);
    const Outcome o1 = p1.get(), o2 = p2.get();
    EXPECT_TRUE(o1.result.ok());
    EXPECT_EQ(o2.result.message(), stocktext::PrintedOnlyPrivileged);
    EXPECT_EQ(count(QStringLiteral("SELECT PrintNum FROM StoreGoodsInOut WHERE InOutRecnum = :r"),
                    {{QStringLiteral(":r"), e->header().InOutRecnum}}),
              1);
}

} // namespace
