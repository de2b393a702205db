// Two workstations at once, each on its own connection: the first one holds its step's
// transaction open until the second one's step waits for it; the second then decides on what
// the first one did.
#include "PurchaseFixture.h"

#include "TwoWorkstations.h"

using namespace purchase;

namespace {

class PurchaseRaceTest : public PurchaseTest {
protected:
    // Runs first on workstation A inside a transaction it keeps open until B waits for it, and
    // second on workstation B meanwhile; the answers of both (empty: done).
    std::pair<QString, QString> race(std::function<StepResult(Connection&)> first, std::function<StepResult(Connection&)> second)
    {
        auto a = otherWorkstation(QStringLiteral("wsA")), b = otherWorkstation(QStringLiteral("wsB"));
        testsupport::TwoWorkstations two;
        const auto [oa, ob] = two.run(two.heldOpen(*a, [&] { return first(*a); }), [&] { return second(*b); });
        auto answer = [](const testsupport::Outcome& o) { return o.error.isEmpty() ? o.answer : QStringLiteral("error: ") + o.error; };
        return {answer(oa), answer(ob)};
    }

    std::function<StepResult(Connection&)> approval(int recnum)
    {
        return [this, recnum](Connection& c) {
            stock::StockDocument d(PurchaseReceiptKind::instance(), env(&c));
            if (!d.load(recnum)) return StepResult::refuse(QStringLiteral("no document"));
            return d.approve();
        };
    }
};

TEST_F(PurchaseRaceTest, TwoApprovalsPostOnce)
{
    param(SysParam::PrintSeparateFromApproval, 1);
    param(SysParam::LedgerPostingMoment, 1);
    auto d = loaded(savedReceipt("10"));
    expectDone(d->print());
    const auto [a, b] = race(approval(d->header().InOutRecnum), approval(d->header().InOutRecnum));
    EXPECT_EQ(a, QString());
    EXPECT_EQ(b, stocktext::AlreadyApproved);
    EXPECT_EQ(ledgerRows(d->header().InOutNo, u("采购入库货款")), 1);
    EXPECT_EQ(stockOf(Store, brick), money("10"));
}

TEST_F(PurchaseRaceTest, TwoReturnsOfTheLastUnitsNeverGoBelowZero)
{
    receive(Store, brick, "5");
    auto save = [this](Connection& c) {
        auto r = purchaseDoc(PurchaseReturnKind::instance(), &c);
        line(*r, QStringLiteral("B01"), "-4");
        return r->save();
    };
    const auto [a, b] = race(save, save);
    EXPECT_EQ(a, QString());
    EXPECT_EQ(b, u("商品编号/名称:B01/B01砖是负库不允许保存！"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutType = 12")), 1);
}

TEST_F(PurchaseRaceTest, TwoPaymentsOfOneDocumentBothCount)
{
    param(SysParam::PrintSeparateFromApproval, 0);
    param(SysParam::PurchasePaymentToLedger, 1);
    auto d = loaded(savedReceipt("10"));   // 40
    expectDone(d->print());
    const int r = d->header().InOutRecnum;
    const QString no = d->header().InOutNo;
    auto payment = [this, r, no](Connection& c) {
        accounts::MoneyRow row = paymentRow(r, no, "20");
        return pay(row, nullptr, &c);
    };
    const auto [a, b] = race(payment, payment);
    EXPECT_EQ(a, QString());
    EXPECT_EQ(b, QString());
    EXPECT_EQ(Currency::fromVariant(doc(r, "SYmoneys")), money("40"));
    EXPECT_FALSE(doc(r, "SYDate").isNull());
    EXPECT_EQ(ledgerRows(no, u("采购付款")), 2);
    EXPECT_EQ(supplierBalance(), Currency());
}

} // namespace
