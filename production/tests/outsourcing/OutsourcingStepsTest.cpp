// The outsourcing order's steps on the production order's engine (contractor required,
// series 49, the bookings of its approval, the safety officer kept), the payment's
// arithmetic and refusals, the lists of payments and open balances with the posting, and
// what a privileged edit of an approved, paid order carries along: its bookings in the plan
// and the quotation, its payments, and the price of every intake.
#include "OutsourcingFixture.h"

#include "floor/IntakeSteps.h"
#include "orders/PrivilegedEditSteps.h"
#include "outsourcing/OutsourcingQueries.h"
#include "db/DataSet.h"

#include <tuple>

using namespace production;

namespace {

// Checks the outsourcing rules without any form: documents, payments and edits run directly
// against the test database, and the tables are read back for the result. Tests that need an order
// to start from call entrust, which gives an approved one unless told otherwise, and settle it
// through pay, which returns the refusal or an empty string once the payment is stored. Where a
// rule must hold after whatever step, the expected value is computed from the tables too, so that
// bookings, payments and orders are checked against each other.
class OutsourcingStepsTest : public OutsourcingTest {};

TEST_F(OutsourcingStepsTest, AnOrderNeedsItsContractorIsNumberedPrintedAndApprovedWithItsBookings)
{
    auto d = newEntrust("40");
    d->header().ClientID = 0;
    EXPECT_EQ(d->save().message(), u("请选择委托单位！"));
    d->header().ClientID = Contractor;
    expectDone(d->save());
    const int r = d->header().ScRecNum;
    EXPECT_EQ(made(r, "InOutType").toInt(), 1);
    EXPECT_TRUE(d->header().InOutNo.startsWith(QStringLiteral("WTJG"))) << d->header().InOutNo.toStdString();
    EXPECT_EQ(Currency::fromVariant(made(r, "DJMoneys")), money("100"));
    // a safety officer the order has is kept by a save, although the form offers none
    sql(QStringLiteral("UPDATE MadeInfoMaster SET SafeMan = '0101' WHERE ScRecNum = :r"), {{QStringLiteral(":r"), r}});
    // A second document loads the order afresh; d was filled before the safety officer was written
    // into the table and does not know him.
    auto again = std::make_unique<MadeOrderDocument>(OutsourcingOrderKind::instance(), env());
    ASSERT_TRUE(again->load(r));
    expectDone(again->save());
    EXPECT_EQ(made(r, "SafeMan").toString(), QStringLiteral("0101"));
    // a production order's form does not load it
    MadeOrderDocument asProduction(ProductionOrderKind::instance(), env());
    EXPECT_FALSE(asProduction.load(r));

    EXPECT_EQ(again->approve().message(), madetext::PrintFirst);
    expectDone(again->print());
    expectDone(again->approve());
    // A second approval is refused, so the plan below holds 40 and not 80.
    EXPECT_EQ(again->approve().message(), madetext::ApprovedAlready);
    EXPECT_EQ(planBooked(), money("40"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT SuccNote FROM MadeBaoPrice WHERE MadeBaoCode = 'BJ001'")).toString(),
              u("委托加工单：") + again->header().InOutNo);
    // Each step that went through has left exactly one log entry, and the two refused approvals
    // added none.
    for (const char* entry : {"建立委托加工单", "更新委托加工单", "打印委托加工单", "审核委托加工单"})
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MadeInfo_Log WHERE ScRecNum = :r AND LogNote = :t"),
                        {{QStringLiteral(":r"), r}, {QStringLiteral(":t"), u(entry)}}),
                  1)
            << entry;
}

// The order's amount is 12.3456 × 2.5 = 30.864.
struct PaidCase {
    const char* name;
    std::vector<const char*> payments;
    const char* paid;
    bool fullyPaid;
};

TEST_F(OutsourcingStepsTest, PaymentsRaiseThePaidSumAndMarkTheOrderPaidOnceNothingIsOpen)
{
    // The open balance is not rounded to two decimals: after 30.86 there is still 30.864 - 30.86 =
    // 0.004 open and the order stays unpaid. Paying more than is open is accepted, and the paid
    // sum then exceeds the amount.
    const PaidCase cases[] = {
        {"exactly the open balance", {"30.864"}, "30.864", true},
        {"two decimals short of it", {"30.86"}, "30.86", false},
        {"less", {"20"}, "20", false},
        {"more", {"31"}, "31", true},
        {"a later payment settles the rest", {"10", "20.864"}, "30.864", true},
        {"a later payment on a paid order", {"30.864", "5"}, "35.864", true},
    };
    for (const PaidCase& c : cases) {
        const int r = entrust();
        QDateTime firstPaid;
        for (const char* amount : c.payments) {
            EXPECT_EQ(pay(payment(r, amount)), QString()) << c.name;
            // Keeps the first date the order shows: with 10 and 20.864 it appears after the second
            // payment, with 30.864 and 5 after the first, and the 5 must not move it.
            if (!firstPaid.isValid()) firstPaid = made(r, "SYDate").toDateTime();
        }
        EXPECT_EQ(Currency::fromVariant(made(r, "SYmoneys")), money(c.paid)) << c.name;
        EXPECT_EQ(!made(r, "SYDate").isNull(), c.fullyPaid) << c.name;
        if (c.fullyPaid && firstPaid.isValid()) EXPECT_EQ(made(r, "SYDate").toDateTime(), firstPaid) << c.name;
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM FinSyInfo WHERE FixNum = :r AND SyType = 13 AND SyInout = 1"
                                       " AND DanJucode <> '' AND ClientID = :k"),
                        {{QStringLiteral(":r"), r}, {QStringLiteral(":k"), Contractor}}),
                  int(c.payments.size()))
            << c.name;
    }
}

TEST_F(OutsourcingStepsTest, APaymentSetsOrClearsTheAgreedDateAndLogsIntoTheOrder)
{
    const int r = entrust();
    const QDateTime next(QDate::currentDate().addDays(3), QTime(9, 0));
    EXPECT_EQ(pay(payment(r, "10", next)), QString());
    EXPECT_EQ(made(r, "NextSkDate").toDateTime(), next);
    // A payment given without a next date removes the one agreed earlier instead of keeping it.
    EXPECT_EQ(pay(payment(r, "5")), QString());
    EXPECT_TRUE(made(r, "NextSkDate").isNull());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM MadeInfo_Log WHERE ScRecNum = :r AND LogNote = :t"),
                    {{QStringLiteral(":r"), r}, {QStringLiteral(":t"), u("委托付款 金额：10.00")}}),
              1);
}

TEST_F(OutsourcingStepsTest, PaymentsThatCannotStandAreRefusedAndWriteNothing)
{
    const int approved = entrust(), unapproved = entrust(false);
    // Each case departs from a payable input in one respect: the amount, the order, or what change
    // alters once payment has built the input. An empty change is skipped.
    struct Refused {
        int order;
        const char* amount;
        std::function<void(OutsourcingPaymentInput&)> change;
        QString message;
    };
    const Refused cases[] = {
        {approved, "0", {}, outsourcingtext::AmountNotPositive},
        {approved, "-5", {}, outsourcingtext::AmountNotPositive},
        {unapproved, "10", {}, outsourcingtext::NotApproved},
        {approved, "10", [](OutsourcingPaymentInput& in) { in.row.ClientID = 0; }, u("请选择委托单位！")},
        {approved, "10", [](OutsourcingPaymentInput& in) { in.row.OnthMoney = money("9.99"); }, u("付款明细金额和付款金额不等，请检查后才保存！")},
    };
    for (const Refused& c : cases) {
        OutsourcingPaymentInput in = payment(c.order, c.amount);
        if (c.change) c.change(in);
        EXPECT_EQ(pay(in), c.message) << c.amount;
    }
    // Checked before the payment without an order is stored, because the count covers the whole
    // table.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM FinSyInfo")), 0);
    EXPECT_EQ(Currency::fromVariant(made(approved, "SYmoneys")), Currency());
    // a payment that names no order is stored without one
    EXPECT_EQ(pay(payment(0, "10")), QString());
    // No order is stored as -1, not as the 0 that was passed in.
    EXPECT_EQ(scalar(QStringLiteral("SELECT FixNum FROM FinSyInfo WHERE CarCode = 'WT-FREE'")).toInt(), -1);
}

TEST_F(OutsourcingStepsTest, ThePaymentQueryFindsByAnyBankColumnAndPostsAndUnpostsTheTicked)
{
    const int r = entrust();
    // Moves the whole 10 from OnthMoney to the second bank column, so the detail still equals the
    // total and the payment is accepted.
    OutsourcingPaymentInput viaBank = payment(r, "10");
    viaBank.row.OnthMoney.reset();
    viaBank.row.OnthName.clear();
    viaBank.row.Bank2 = {3, money("10")};
    EXPECT_EQ(pay(viaBank), QString());
    EXPECT_EQ(pay(payment(r, "5")), QString());

    auto rows = [&](const OutsourcingPaymentFilter& f) {
        const ListQuery q = outsourcingPaymentsQuery(env().scopes, f);
        DataSet ds(db());
        ds.open(q.sql(), q.params());
        return ds.recordCount();
    };
    OutsourcingPaymentFilter f;
    EXPECT_EQ(rows(f), 2);
    f.bankId = 3;
    EXPECT_EQ(rows(f), 1);
    f = {};
    f.dated = true;
    f.from = f.to = QDate::currentDate();   // the to date counts whole
    EXPECT_EQ(rows(f), 2);

    const QList<int> ids = [&] {
        QList<int> l;
        DataSet ds(db());
        ds.open(QStringLiteral("SELECT SyRecnum FROM FinSyInfo ORDER BY SyRecnum"));
        for (int i = 0; i < ds.recordCount(); ++i) l << ds.value(i, QStringLiteral("SyRecnum")).toInt();
        return l;
    }();
    // The value returned counts the payments handled, whether or not they changed: unposting both
    // further down gives 2 although only one was posted.
    EXPECT_EQ(postOutsourcingPayments(env(), {ids[0]}, true).value(), 1);
    f = {};
    // State 4 finds the posted payments: one after the first posting, none once both are unposted.
    f.state = 4;
    EXPECT_EQ(rows(f), 1);
    EXPECT_EQ(value("FinSyInfo", "SyRecnum", ids[0], "DuizhangMan").toString(), QStringLiteral("0101"));
    // unposting one never posted changes nothing and is no failure
    EXPECT_EQ(postOutsourcingPayments(env(), ids, false).value(), 2);
    EXPECT_EQ(rows(f), 0);

    // the batch checks the operator's right itself, whatever the list showed him
    for (const auto& [post, right, sentence] : {std::tuple{true, Right::OutsourcingPaymentQueryBatchReconcile, "你没有权限对账！"},
                                                std::tuple{false, Right::OutsourcingPaymentQueryBatchUnreconcile, "你没有权限反对账！"}}) {
        // Both are posted with full rights first; otherwise the refused unposting would have
        // nothing to change and the comparison would prove nothing.
        if (!post) ASSERT_EQ(postOutsourcingPayments(env(), ids, true).value(), 2);
        Workstation ws = env();
        // Only the one right is withheld, so the refusal can come from no other. The init capture
        // is there because C++17 does not let a lambda capture a structured binding by name.
        ws.hasRight = [right = right](int id) { return id != int(right); };
        // string_agg leaves out nulls, so they are written as '-' to keep every row in the
        // comparison; with both posted it reads 0101,0101.
        const QString before = scalar(QStringLiteral("SELECT string_agg(coalesce(DuizhangMan, '-'), ',') FROM FinSyInfo")).toString();
        EXPECT_EQ(postOutsourcingPayments(ws, ids, post).message(), QString::fromUtf8(sentence));
        EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(coalesce(DuizhangMan, '-'), ',') FROM FinSyInfo")).toString(), before);
    }
}

// A privileged edit of an approved order of 100 at 2.5 that is paid and has an intake of 10:
// whatever the edit does or refuses, the plan and the quotation hold what the approved
// orders book, the payments listed for each contractor are what his orders were paid, no
// order owes less than it was paid, and every intake carries the order's price.
TEST_F(OutsourcingStepsTest, APrivilegedEditCarriesTheBookingsPaymentsAndIntakesOfItsOrder)
{
    constexpr int Other = 9;
    seed::partner(db(), {.id = Other, .code = QStringLiteral("GY09"), .name = u("新兴建材厂"), .kind = 0});
    seed::staff(db(), {.code = QStringLiteral("0102"), .name = u("库管小王"), .roles = staffrole::Storekeeper, .onDuty = 1});
    // One edit of a fresh order worth 100 × 2.5 = 250. Quantity, price and contractor are what the
    // edit asks for, paid is what was paid before it.
    struct Case {
        const char* name;
        const char* paid;
        const char* quantity;
        const char* price;
        int contractor;          // -1: kept
        const char* refusal;     // nullptr: saved
        bool intakeAfterwards;   // an intake typed on a card read before the edit
    };
    // The edited amount may fall to what was paid but not below: 60 × 2.5 = 150 passes with 150
    // paid, 40 × 2.5 = 100 is refused with 200 paid.
    const Case cases[] = {
        {"数量减少", "100", "60", "2.5", -1, nullptr, false},
        {"数量增加", "100", "120", "2.5", -1, nullptr, false},
        {"单价改变", "100", "100", "3", -1, nullptr, false},
        {"数量和单价", "100", "60", "3", -1, nullptr, false},
        {"金额低于已付", "200", "40", "2.5", -1, "该单已付款200.00，修改后的金额100.00不能低于已付金额！", false},
        {"金额等于已付", "150", "60", "2.5", -1, nullptr, false},
        {"更换委托单位", "100", "100", "2.5", Other, nullptr, false},
        {"清除已付款的委托单位", "100", "100", "2.5", 0, "该单已有付款，委托单位不能为空！", false},
        {"旧入库卡片", "100", "100", "3", -1, nullptr, true},
    };
    auto sum = [&](const QString& sql, const SqlParams& p = {}) { return Currency::fromVariant(scalar(sql, p)); };
    // Ends in AND, to be completed with the plan or the quotation. arg fills both places of %1,
    // and in PostgreSQL & binds tighter than =, so the mask is applied before the comparison.
    const QString approvedOrders = QStringLiteral("SELECT coalesce(sum(MadeNumber), 0) FROM MadeInfoMaster WHERE InOutFlags & %1 = %1 AND ")
                                       .arg(madeflag::Approved);
    auto listedFor = [&](int contractor) {
        OutsourcingPaymentFilter f;
        f.clientId = contractor;
        const ListQuery q = outsourcingPaymentsQuery(env().scopes, f);
        DataSet ds(db());
        ds.open(q.sql(), q.params());
        Currency total;
        for (int i = 0; i < ds.recordCount(); ++i) total += Currency::fromVariant(ds.value(i, QStringLiteral("SumMoneys")));
        return total;
    };
    // Uses the price and version of the card handed over, not of the order as it is now, so a card
    // read earlier can be played back after the edit.
    auto intakeOn = [&](int r, const OrderCard& card) {
        IntakeInput in;
        in.ScRecNum = r;
        in.quantity = QStringLiteral("5");
        in.price = card.MadePrice ? card.MadePrice->toString(4) : QString();
        in.storekeeper = QStringLiteral("0102");
        in.date = QDateTime::currentDateTime();
        in.version = card.version;
        return takeIntake(env(), in);
    };
    // The orders of all cases stay in the same plan and quotation, so the sums grow: 60 after the
    // first case, 60 + 120 = 180 after the second. The checks at the end therefore compute what
    // they expect.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int r = entrust(true, "100");
        ASSERT_EQ(pay(payment(r, c.paid)), QString());
        ASSERT_TRUE(intakeOn(r, *readOrderCard(db(), r)).ok());
        // Read after the first intake, so that the edit is what makes it stale.
        const OrderCard card = *readOrderCard(db(), r);
        const QString before = scalar(QStringLiteral("SELECT concat_ws('|', MadeNumber, MadePrice, ClientID, SYmoneys) FROM MadeInfoMaster"
                                                     " WHERE ScRecNum = :r"),
                                      {{QStringLiteral(":r"), r}})
                                   .toString();

        PrivilegedEditInput in;
        in.sellMan = made(r, "SellMan").toString();
        in.quantity = QString::fromLatin1(c.quantity);
        in.price = QString::fromLatin1(c.price);
        // 0 is passed on as the wish to remove the contractor; only -1 leaves clientId unset.
        if (c.contractor >= 0) in.clientId = c.contractor;
        // xmin is PostgreSQL's mark of the transaction that last wrote the row. It is read after
        // the payment and the intake, since a write to the order's row changes it and an older
        // value would no longer match.
        in.version = made(r, "xmin::text").toString();
        const StepResult edit = savePrivilegedEdit(env(), r, in);
        if (c.refusal) {
            EXPECT_EQ(edit.message(), u(c.refusal));
            EXPECT_EQ(scalar(QStringLiteral("SELECT concat_ws('|', MadeNumber, MadePrice, ClientID, SYmoneys) FROM MadeInfoMaster"
                                            " WHERE ScRecNum = :r"),
                             {{QStringLiteral(":r"), r}})
                          .toString(),
                      before);
        } else {
            expectDone(edit);
            EXPECT_EQ(Currency::fromVariant(made(r, "MadeNumber")), money(c.quantity));
            EXPECT_EQ(made(r, "ClientID").toInt(), c.contractor > 0 ? c.contractor : Contractor);
        }
        if (c.intakeAfterwards) {
            // the card still shows 2.5: its intake would stand at the old price beside the
            // repriced one, so it is refused until the order is read again
            EXPECT_EQ(intakeOn(r, card).message(), madetext::CardChanged);
            EXPECT_TRUE(intakeOn(r, *readOrderCard(db(), r)).ok());
        }

        // the plan and the quotation book what the approved orders hold, the quotation at the
        // price of the last order booked
        EXPECT_EQ(planBooked(), sum(approvedOrders + QStringLiteral("OldInOutNo = :no"), {{QStringLiteral(":no"), planNo}}));
        EXPECT_EQ(sum(QStringLiteral("SELECT SuccNumber FROM MadeBaoPrice WHERE MadeBaoCode = 'BJ001'")),
                  sum(approvedOrders + QStringLiteral("MadeBaoCode = 'BJ001'")));
        // Holds after a refused edit too: this order was the last one approved, so its unchanged
        // 2.5 is still the price booked last.
        EXPECT_EQ(sum(QStringLiteral("SELECT SuccPrice FROM MadeBaoPrice WHERE MadeBaoCode = 'BJ001'")),
                  Currency::fromVariant(made(r, "MadePrice")));
        // what is paid is covered by the amount and listed for the contractor it was paid to
        EXPECT_FALSE(Currency::fromVariant(made(r, "DJMoneys")) < Currency::fromVariant(made(r, "SYmoneys")));
        EXPECT_EQ(sum(QStringLiteral("SELECT sum(SumMoneys) FROM FinSyInfo WHERE SyType = 13 AND FixNum = :r"), {{QStringLiteral(":r"), r}}),
                  Currency::fromVariant(made(r, "SYmoneys")));
        // Both are checked because payments left behind by a change of contractor would be too
        // much for one and too little for the other: the 100 has to move with the order.
        for (int contractor : {Contractor, Other})
            EXPECT_EQ(listedFor(contractor),
                      sum(QStringLiteral("SELECT coalesce(sum(SYmoneys), 0) FROM MadeInfoMaster WHERE InOutType = 1 AND ClientID = :c"),
                          {{QStringLiteral(":c"), contractor}}))
                << contractor;
        // every intake stands at the order's price
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut a JOIN StoreGoodsInOutDetail b ON b.InOutRecnum = a.InOutRecnum"
                                       " JOIN MadeInfoMaster m ON m.InOutNo = a.YewuCode WHERE m.ScRecNum = :r AND a.InOutType = 20"
                                       " AND b.GoodsState = '成品' AND b.SalePrice IS DISTINCT FROM m.MadePrice"),
                        {{QStringLiteral(":r"), r}}),
                  0);
    }
}

TEST_F(OutsourcingStepsTest, OpenBalancesListOwingOrdersAndThePaymentsDueThoseWithinTheWindow)
{
    const int open = entrust(), paid = entrust(), dueToday = entrust(), dueLater = entrust();
    auto noPrice = newEntrust();
    // Without a price there is no amount to owe. The order is also unapproved, so it is the last
    // check, which admits unapproved orders, that shows it being left out.
    noPrice->header().MadePrice.reset();
    expectDone(noPrice->save());
    EXPECT_EQ(pay(payment(paid, "30.864")), QString());
    // A payment of 1 leaves 29.864 open, so these two stay in the list and differ in the agreed
    // date alone.
    EXPECT_EQ(pay(payment(dueToday, "1", QDateTime(QDate::currentDate(), QTime(18, 0)))), QString());
    EXPECT_EQ(pay(payment(dueLater, "1", QDateTime(QDate::currentDate().addDays(1), QTime(8, 0)))), QString());

    // Without days the open balances are listed whatever their date, with a number only those due
    // within that many days. Approval 2 keeps to approved orders, 0 takes the unapproved as well.
    auto listed = [&](std::optional<int> days, int approval = 2) {
        OutsourcingBalanceFilter f;
        f.approval = approval;
        const ListQuery q = outsourcingBalancesQuery(env().scopes, f, days);
        DataSet ds(db());
        ds.open(q.sql(), q.params());
        QList<int> ids;
        for (int i = 0; i < ds.recordCount(); ++i) ids << ds.value(i, QStringLiteral("ScRecNum")).toInt();
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    EXPECT_EQ(listed(std::nullopt), (QList<int>{open, dueToday, dueLater}));
    // The window counts whole days: 0 takes in today at 18:00 whatever the time is now, and 1 adds
    // tomorrow. The order without an agreed date falls in neither.
    EXPECT_EQ(listed(0), (QList<int>{dueToday}));
    EXPECT_EQ(listed(1), (QList<int>{dueToday, dueLater}));
    const int unapproved = entrust(false);
    EXPECT_EQ(listed(std::nullopt, 0), (QList<int>{open, dueToday, dueLater, unapproved}));
}

} // namespace
