// Two workstations on one sale, each on its own connection and thread: printing or approving
// it at once posts the ledger and reports the order quantities once; two approvals of the
// last units take turns and never take the stock below zero.
#include "SalesFixture.h"

#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using namespace sales;

namespace {

// A sales kind that holds the first workstation inside its transaction for a while, after
// its print or approval marks.
class PausingSalesKind : public SalesOutKind {
public:
    StepResult printed(stock::StepContext& ctx) const override
    {
        pause();
        return SalesOutKind::printed(ctx);
    }
    StepResult approved(stock::StepContext& ctx) const override
    {
        pause();
        return SalesOutKind::approved(ctx);
    }
    void pause() const
    {
        if (paused.exchange(true)) return;
        inside.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
    }
    mutable std::atomic<bool> paused{false};
    mutable std::promise<void> inside;
};

class SalesRaceTest : public SalesTest {
protected:
    struct Outcome {
        QString answer;   // the refusal, empty when done
        QString error;
        qint64 ms = 0;
    };

    // Runs step on the sale recnum of kind, loaded on a connection of its own, in a thread.
    std::future<Outcome> workstation(const QString& name, const SalesOutKind& kind, int recnum,
                                     std::function<StepResult(SalesDocument&)> step, std::shared_future<void> startAfter = {})
    {
        return std::async(std::launch::async, [=, this, &kind] {
            Outcome o;
            try {
                Connection conn(name);
                QString error;
                if (!conn.open(testsupport::TestDatabase::instance().settings(), &error)) throw DbError(DbError::NotConnected, error);
                SalesDocument doc(kind, env(&conn, name));
                if (!doc.load(recnum)) throw DbError(DbError::Statement, QStringLiteral("no document"));
                if (startAfter.valid()) startAfter.wait();
                QElapsedTimer t;
                t.start();
                o.answer = step(doc).message();
                o.ms = t.elapsed();
            } catch (const DbError& e) {
                o.error = e.message();
            }
            return o;
        });
    }

    // A saved sale of qty bricks from an approved order of 20.
    int savedSale(const QString& orderNo, const char* qty)
    {
        auto d = newSale();
        d->header().setExtra(salescol::OldInOutNo, orderNo);
        saleLine(*d, QStringLiteral("B01"), qty);
        expectDone(d->save());
        return d->header().InOutRecnum;
    }
};

TEST_F(SalesRaceTest, PrintingOrApprovingOneSaleAtOncePostsOnce)
{
    receive(Store, addGoods(QStringLiteral("B01")), "100");
    auto o = approvedOrder("20");
    const QString orderNo = o->header().InOutNo;

    struct Case {
        int p27, p28, p31;
        bool approve;   // else print
    };
    const Case cases[] = {{1, 0, 0, false}, {0, 1, 1, false}, {1, 1, 1, true}};
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "27=" << c.p27 << " 28=" << c.p28 << " 31=" << c.p31 << (c.approve ? " approve" : " print"));
        params[27] = c.p27;
        params[28] = c.p28;
        params[31] = c.p31;
        const int r = savedSale(orderNo, "5");
        if (c.approve) {
            auto d = std::make_unique<SalesDocument>(env());
            ASSERT_TRUE(d->load(r));
            expectDone(d->print());
        }
        const QString no = sale(r, "InOutNo").toString();
        auto step = [approve = c.approve](SalesDocument& d) { return approve ? d.approve() : d.print(); };

        // A holds its transaction after its marks; B starts meanwhile and waits for it
        PausingSalesKind pausing;
        std::shared_future<void> aInside = pausing.inside.get_future().share();
        auto first = workstation(QStringLiteral("wsA%1").arg(round), pausing, r, step);
        auto second = workstation(QStringLiteral("wsB%1").arg(round), SalesOutKind::instance(), r, step, aInside);
        const Outcome oa = first.get(), ob = second.get();
        ++round;
        EXPECT_TRUE(oa.error.isEmpty() && ob.error.isEmpty()) << oa.error.toStdString() << ob.error.toStdString();
        EXPECT_TRUE(oa.answer.isEmpty()) << oa.answer.toStdString();
        EXPECT_EQ(ob.answer, c.approve ? stocktext::AlreadyApproved : stocktext::PrintedOnlyPrivileged);
        EXPECT_GE(ob.ms, 200);
        EXPECT_EQ(sale(r, "PrintNum").toInt(), 1);
        EXPECT_EQ(postings(no), 1);
        EXPECT_EQ(shipped(o->header().OrderRecnum), money("5") * round);
    }
    EXPECT_EQ(differences(), 0);
}

TEST_F(SalesRaceTest, TwoApprovalsOfTheLastUnitsNeverGoBelowZero)
{
    const int brick = addGoods(QStringLiteral("B01"), 2);   // may be saved short, never approved short
    receive(Store, brick, "10");
    auto o = approvedOrder("20");
    params[31] = 1;
    const int a = savedSale(o->header().InOutNo, "8");
    const int b = savedSale(o->header().InOutNo, "8");
    for (const int r : {a, b}) {
        SalesDocument d(env());
        ASSERT_TRUE(d.load(r));
        expectDone(d.print());
    }

    std::promise<void> go;
    std::shared_future<void> start = go.get_future().share();
    auto approve = [](SalesDocument& d) { return d.approve(); };
    auto first = workstation(QStringLiteral("wsA"), SalesOutKind::instance(), a, approve, start);
    auto second = workstation(QStringLiteral("wsB"), SalesOutKind::instance(), b, approve, start);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    go.set_value();
    const Outcome oa = first.get(), ob = second.get();
    EXPECT_TRUE(oa.error.isEmpty() && ob.error.isEmpty()) << oa.error.toStdString() << ob.error.toStdString();
    EXPECT_EQ(int(oa.answer.isEmpty()) + int(ob.answer.isEmpty()), 1);
    EXPECT_TRUE(QStringList({oa.answer, ob.answer}).contains(stocktext::GoodsPrefix + u("B01/B01砖") + stocktext::NegativeAtApproval));
    EXPECT_EQ(stockOf(Store, brick), money("2"));
    EXPECT_EQ(shipped(o->header().OrderRecnum), money("8"));
    EXPECT_EQ(differences(), 0);
}

} // namespace
