// The purchase plan on the order engine: saved, printed, rejected with a reason, changed and
// approved; the states the approval refuses (unprinted, rejected, approved); and two
// workstations approving one plan at once, which approve it once.
#include "PurchaseFixture.h"

#include "OrderDocument.h"
#include "OrderTexts.h"
#include "PurchaseImport.h"
#include "PurchasePlanKind.h"
#include "SalesOrderKind.h"
#include "TwoWorkstations.h"

using namespace purchase;

namespace {

class PurchasePlanStepsTest : public PurchaseTest {
protected:
    std::unique_ptr<orders::OrderDocument> plan(Connection* c = nullptr)
    {
        addNamedRows();   // the warehouse of the plans
        return std::make_unique<orders::OrderDocument>(PurchasePlanKind::instance(), env(c));
    }
    // A saved plan of qty bricks for the supplier.
    int savedPlan(const char* qty = "100")
    {
        auto d = plan();
        d->startNew();
        d->header().StoreID = Store;
        d->header().ClientID = Supplier;
        d->header().SellMan = QStringLiteral("0101");
        expectDone(d->putLine({QStringLiteral("B01"), u("成品"), QString::fromLatin1(qty), QStringLiteral("4"), QString(), {}}));
        expectDone(d->save());
        return d->header().OrderRecnum;
    }
    std::unique_ptr<orders::OrderDocument> loadedPlan(int recnum, Connection* c = nullptr)
    {
        auto d = plan(c);
        EXPECT_TRUE(d->load(recnum));
        return d;
    }
    int flags(int recnum) { return value("OrderInOut", "OrderRecnum", recnum, "InOutFlags").toInt(); }
    QVariant column(int recnum, const char* c) { return value("OrderInOut", "OrderRecnum", recnum, c); }
    int logged(const QString& remark)
    {
        return count(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_remarks = :r AND c_menu = '采购计划单'"),
                     {{QStringLiteral(":r"), remark}});
    }
};

TEST_F(PurchasePlanStepsTest, SavedPrintedRejectedChangedAndApproved)
{
    const int r = savedPlan();
    auto d = loadedPlan(r);
    const QString no = d->header().InOutNo;
    EXPECT_FALSE(no.isEmpty());
    EXPECT_EQ(flags(r), 0);
    EXPECT_EQ(Currency::fromVariant(column(r, "DJMoneys")), money("400"));
    EXPECT_TRUE(column(r, "DepartID").isNull());
    EXPECT_EQ(logged(u("采购计划单号：") + no), 1);

    expectDone(d->print());
    expectDone(d->print());   // an unapproved plan may be printed again
    EXPECT_EQ(flags(r), 2);
    EXPECT_EQ(column(r, "PrintNum").toInt(), 2);
    EXPECT_EQ(logged(u("打印采购计划单号：") + no), 2);

    // the approver rejects it with a reason and a note on its line
    auto check = loadedPlan(r);
    EXPECT_EQ(check->reject(QStringLiteral("  ")).message(), ordertext::NoReason);
    check->lines().setValue(0, QStringLiteral("Notes"), u("数量太多"));
    expectDone(check->reject(u(" 先买五十 ")));
    EXPECT_EQ(flags(r), 2 | 128);
    EXPECT_EQ(column(r, "ReslutNote").toString(), u("先买五十"));
    EXPECT_EQ(column(r, "ReslutMan").toString(), QStringLiteral("0101"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM OrderInOutDetail WHERE OrderRecnum = :r AND Notes = :n"),
                    {{QStringLiteral(":r"), r}, {QStringLiteral(":n"), u("数量太多")}}),
              1);
    EXPECT_EQ(logged(u("拒审采购计划单单号：") + no), 1);

    // as rejected it is not approved; changed, saved and printed again it is
    EXPECT_EQ(check->approve().message(), ordertext::RejectedNoApprove);
    EXPECT_EQ(flags(r), 2 | 128);
    auto again = loadedPlan(r);
    EXPECT_TRUE(again->rejected());
    again->lines().setValue(0, QStringLiteral("Amount"), money("50").toVariant());
    expectDone(again->save());
    EXPECT_EQ(flags(r), 0);
    EXPECT_TRUE(column(r, "ReslutMan").isNull());
    EXPECT_EQ(Currency::fromVariant(column(r, "DJMoneys")), money("200"));
    expectDone(again->print());
    auto approver = loadedPlan(r);
    expectDone(approver->approve());
    EXPECT_EQ(flags(r), 6);
    EXPECT_EQ(column(r, "CheckMan").toString(), QStringLiteral("0101"));
    EXPECT_FALSE(column(r, "CheckDate").isNull());
    EXPECT_EQ(logged(u("审核采购计划单单号：") + no), 1);

    // approved: no change, no print, no second approval, no delete
    EXPECT_EQ(again->save().message(), ordertext::ApprovedNoChange);
    EXPECT_EQ(again->print().message(), ordertext::ApprovedOnlyPrivileged);
    EXPECT_EQ(again->approve().message(), ordertext::ApprovedNoMore);
    EXPECT_EQ(again->remove().message(), ordertext::ApprovedNoDelete);
    EXPECT_EQ(FindApprovedPlan(env(), no).valueOr(0), r);
}

TEST_F(PurchasePlanStepsTest, ApprovalRefusesWhatIsNotWaitingForIt)
{
    struct Case {
        const char* name;
        int storedFlags;
        bool salesOrder;
        QString answer;   // empty: approved
    };
    const Case cases[] = {
        {"saved, not printed", 0, false, ordertext::NotWaiting},
        {"rejected plan", 2 | 128, false, ordertext::RejectedNoApprove},
        {"rejected without print", 128, false, ordertext::NotWaiting},
        {"approved plan", 6, false, ordertext::ApprovedNoMore},
        {"printed plan", 2, false, QString()},
        // a sales order may be approved as it stands after a rejection
        {"rejected sales order", 1 | 2 | 128, true, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int r = savedPlan();
        if (c.salesOrder) sql(QStringLiteral("UPDATE OrderInOut SET InOutType = 1 WHERE OrderRecnum = :r"), {{QStringLiteral(":r"), r}});
        sql(QStringLiteral("UPDATE OrderInOut SET InOutFlags = :f::int, ReslutMan = CASE WHEN :f::int & 128 = 128 THEN '0101' END"
                           " WHERE OrderRecnum = :r"),
            {{QStringLiteral(":f"), c.storedFlags}, {QStringLiteral(":r"), r}});
        orders::OrderDocument d(c.salesOrder ? static_cast<const orders::OrderKind&>(sales::SalesOrderKind::instance())
                                             : PurchasePlanKind::instance(),
                                env());
        ASSERT_TRUE(d.load(r));
        EXPECT_EQ(d.approve().message(), c.answer);
        EXPECT_EQ(flags(r), c.answer.isEmpty() ? c.storedFlags | 4 : c.storedFlags);
    }
}

TEST_F(PurchasePlanStepsTest, TwoWorkstationsApprovingOnePlanApproveItOnce)
{
    const int r = savedPlan();
    expectDone(loadedPlan(r)->print());

    // both have the plan open; A holds its approval until B waits for the plan's row
    auto a = otherWorkstation(QStringLiteral("wsA")), b = otherWorkstation(QStringLiteral("wsB"));
    auto planA = loadedPlan(r, a.get()), planB = loadedPlan(r, b.get());
    testsupport::TwoWorkstations race;
    const auto [oa, ob] = race.run(race.heldOpen(*a, [&] { return planA->approve(); }), [&] { return planB->approve(); });
    auto answer = [](const testsupport::Outcome& o) { return o.error.isEmpty() ? o.answer : QStringLiteral("error: ") + o.error; };
    EXPECT_EQ(answer(oa), QString());
    EXPECT_EQ(answer(ob), ordertext::ApprovedNoMore);
    EXPECT_EQ(flags(r), 6);
}

} // namespace
