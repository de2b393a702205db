// Two workstations on one sale, each on its own connection: printing or approving it at once
// posts the ledger and reports the order quantities once; two approvals of the last units take
// turns and never take the stock below zero.
#include "SalesFixture.h"

#include "TwoWorkstations.h"

#include <memory>

using namespace sales;

namespace {

// A sales kind that holds the first workstation inside its transaction after its print or
// approval marks, until the other workstation waits for it and a while longer.
class PausingSalesKind : public SalesOutKind {
public:
    explicit PausingSalesKind(testsupport::TwoWorkstations& race) : race_(race) {}
    StepResult printed(stock::StepContext& ctx) const override
    {
        race_.hold(std::chrono::milliseconds(300));
        return SalesOutKind::printed(ctx);
    }
    StepResult approved(stock::StepContext& ctx) const override
    {
        race_.hold(std::chrono::milliseconds(300));
        return SalesOutKind::approved(ctx);
    }
    // both hold the transaction open, so neither step goes in one round trip
    bool printedOnlyFollowsUp() const override { return false; }
    bool approvedOnlyFollowsUp() const override { return false; }

private:
    testsupport::TwoWorkstations& race_;
};

class SalesRaceTest : public SalesTest {
protected:
    // A workstation of its own with one sale open on it.
    struct Desk {
        std::unique_ptr<Connection> conn;
        std::unique_ptr<SalesDocument> doc;
    };
    // step on the sale recnum of kind, loaded now on a workstation of its own.
    testsupport::TwoWorkstations::Step on(const QString& name, const SalesOutKind& kind, int recnum,
                                          std::function<StepResult(SalesDocument&)> step)
    {
        auto d = std::make_shared<Desk>();
        d->conn = otherWorkstation(name);
        d->doc = std::make_unique<SalesDocument>(kind, env(d->conn.get(), name));
        EXPECT_TRUE(d->doc->load(recnum)) << name.toStdString();
        return [d, step] { return step(*d->doc); };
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
        params[int(SysParam::PrintSeparateFromApproval)] = c.p27;
        params[int(SysParam::LedgerPostingMoment)] = c.p28;
        params[int(SysParam::OrderQuantityMoment)] = c.p31;
        const int r = savedSale(orderNo, "5");
        if (c.approve) {
            auto d = std::make_unique<SalesDocument>(env());
            ASSERT_TRUE(d->load(r));
            expectDone(d->print());
        }
        const QString no = sale(r, "InOutNo").toString();
        auto step = [approve = c.approve](SalesDocument& d) { return approve ? d.approve() : d.print(); };

        // A holds its transaction after its marks; B starts meanwhile and waits for it
        testsupport::TwoWorkstations race;
        PausingSalesKind pausing(race);
        const auto [oa, ob] = race.run(on(QStringLiteral("wsA%1").arg(round), pausing, r, step),
                                       on(QStringLiteral("wsB%1").arg(round), SalesOutKind::instance(), r, step));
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
    params[int(SysParam::OrderQuantityMoment)] = 1;
    const int a = savedSale(o->header().InOutNo, "8");
    const int b = savedSale(o->header().InOutNo, "8");
    for (const int r : {a, b}) {
        SalesDocument d(env());
        ASSERT_TRUE(d.load(r));
        expectDone(d.print());
    }

    auto approve = [](SalesDocument& d) { return d.approve(); };
    testsupport::TwoWorkstations race;
    const auto [oa, ob] = race.together(on(QStringLiteral("wsA"), SalesOutKind::instance(), a, approve),
                                        on(QStringLiteral("wsB"), SalesOutKind::instance(), b, approve));
    EXPECT_TRUE(oa.error.isEmpty() && ob.error.isEmpty()) << oa.error.toStdString() << ob.error.toStdString();
    EXPECT_EQ(int(oa.answer.isEmpty()) + int(ob.answer.isEmpty()), 1);
    EXPECT_TRUE(QStringList({oa.answer, ob.answer}).contains(stocktext::GoodsPrefix + u("B01/B01砖") + stocktext::NegativeAtApproval));
    EXPECT_EQ(stockOf(Store, brick), money("2"));
    EXPECT_EQ(shipped(o->header().OrderRecnum), money("8"));
    EXPECT_EQ(differences(), 0);
}

} // namespace
