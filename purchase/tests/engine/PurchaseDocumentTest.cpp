// Purchase receipts and returns on the stock-document engine: what print and approval write
// under each setting of the parameters, the return's stock tests and signs, the plan and
// receipt imports, the ledger kept balanced through payments and deletes.
#include "PurchaseFixture.h"

#include "Launchers.h"
#include "OrderDocument.h"
#include "PurchaseImport.h"
#include "PurchasePlanKind.h"

using namespace purchase;

namespace {

// How often the documents opened the payment form (a stand-in registered by the tests).
int paymentForms = 0;

// Fixture for documents run against the test database, with the payment form replaced by a
// counter. Opening the form is then a number a test can compare, and no window is needed.
class PurchaseDocumentTest : public PurchaseTest {
protected:
    // The base fixture is set up first. The counter is zeroed here because it lives at file scope
    // and would otherwise carry over from one test to the next; the launcher takes a lambda
    // without captures, which can reach the counter only because of that scope.
    void SetUp() override
    {
        PurchaseTest::SetUp();
        paymentForms = 0;
        RegisterLauncher(PaymentLauncher, [](const QVariantList&) {
            ++paymentForms;
            return QVariant(false);
        });
    }
    // Reads the plan's received quantity through the fixture's shipped(), so a plan made with 30
    // received reads 100 after a receipt of 70 has been counted.
    Currency received(int plan) { return shipped(plan); }
};

// One row of parameter settings with the state expected after print and again after approval. The
// expected numbers are running totals for the row, not what a single step added, so a follow-up
// that ran at both steps would show as 2 instead of 1.
struct MomentCase {
    const char* name;
    // Values for PrintSeparateFromApproval, LedgerPostingMoment, OrderQuantityMoment and
    // PurchasePaymentFormMoment, in that order.
    int p27, p28, p31, p22;
    // after print: flags, goods postings, plan received, payment forms
    int printFlags, printPostings;
    // 30 means the receipt has not been counted on the plan yet; 100 is those 30 plus the 70 of
    // the receipt.
    const char* printReceived;
    int printForms;
    // after approval (when print did not approve): the same
    int approveFlags, approvePostings;
    const char* approveReceived;
    int approveForms;
};

// Flags 2 is printed only and 6 is printed and approved, bit 4 being the approval. In the second
// row the follow-ups are set to approval but still run at print, because print approves there. In
// the last row the value 5 matches neither moment, so neither step posts or counts anything.
const MomentCase kMoments[] = {
    {"print approves, follow-ups at print", 0, 0, 0, 1, 6, 1, "100", 1, 6, 1, "100", 1},
    {"print approves, follow-ups of approval run at print", 0, 1, 1, 2, 6, 1, "100", 1, 6, 1, "100", 1},
    {"separate approval, follow-ups at print", 1, 0, 0, 1, 2, 1, "100", 1, 6, 1, "100", 1},
    {"separate approval, follow-ups at approval", 1, 1, 1, 2, 2, 0, "30", 0, 6, 1, "100", 1},
    {"follow-ups switched off", 1, 5, 5, 0, 2, 0, "30", 0, 6, 0, "30", 0},
};

// Approval is attempted in every row, including those where print has already approved, to show
// that the refused second approval repeats no follow-up.
TEST_F(PurchaseDocumentTest, PrintAndApprovalWriteEachFollowUpOnce)
{
    for (const MomentCase& m : kMoments) {
        SCOPED_TRACE(m.name);
        param(SysParam::PrintSeparateFromApproval, m.p27);
        param(SysParam::LedgerPostingMoment, m.p28);
        param(SysParam::OrderQuantityMoment, m.p31);
        param(SysParam::PurchasePaymentFormMoment, m.p22);
        paymentForms = 0;
        // The four settings are packed into the plan number so that each row has its own plan: 1,
        // 1, 1, 2 gives JH-1112 and 0, 0, 0, 1 gives JH-1.
        const QString planNo = QStringLiteral("JH-%1").arg(m.p27 * 1000 + m.p28 * 100 + m.p31 * 10 + m.p22);
        // 100 planned with 30 already received leaves 70 open, which is exactly the quantity of
        // the receipt.
        const int plan = approvedPlan(planNo, "100", "30");
        const int r = savedReceipt("70", "4", planNo);
        auto d = loaded(r);
        const QString no = d->header().InOutNo;

        expectDone(d->print());
        OpenFollowUps(d->takeFollowUps());   // as the form does once the step has committed
        EXPECT_EQ(doc(r, "InOutFlags").toInt(), m.printFlags);
        EXPECT_EQ(ledgerRows(no, u("采购入库货款")), m.printPostings);
        EXPECT_EQ(received(plan), money(m.printReceived));
        EXPECT_EQ(paymentForms, m.printForms);

        const StepResult a = d->approve();
        // The follow-ups are taken after a refused approval too; one queued by the refusal would
        // push the form count past the expected total.
        OpenFollowUps(d->takeFollowUps());
        // Where print has set bit 4 the approval must be refused; in the other rows it is the step
        // that sets the bit.
        if (m.printFlags & 4) EXPECT_EQ(a.message(), stocktext::AlreadyApproved);
        else expectDone(a);
        EXPECT_EQ(doc(r, "InOutFlags").toInt(), m.approveFlags);
        EXPECT_EQ(ledgerRows(no, u("采购入库货款")), m.approvePostings);
        EXPECT_EQ(received(plan), money(m.approveReceived));
        EXPECT_EQ(paymentForms, m.approveForms);
        EXPECT_EQ(d->approve().message(), stocktext::AlreadyApproved);
    }
    // a posting carries the document's amount and the supplier
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT max(YwMoney) FROM ClientYewu WHERE DataType = '采购入库货款'"))),
              money("280"));
    // Covers the postings of all rows together. A posting with a NULL client would not be counted
    // here, since a comparison with NULL is never true in SQL.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ClientYewu WHERE ClientID <> :c"), {{QStringLiteral(":c"), Supplier}}), 0);
}

TEST_F(PurchaseDocumentTest, SaveChecksAndWritesTheReceipt)
{
    auto d = purchaseDoc();
    // A supplier of 0 counts as none. The refused save leaves the document usable: the same object
    // gets its supplier and is saved further down.
    d->header().ClientID = 0;
    line(*d, QStringLiteral("B01"), "10", "4.5");
    EXPECT_EQ(d->save().message(), purchasetext::NoSupplier);
    d->header().ClientID = Supplier;
    // quantities are typed positive: the receipt takes no negative line, a zero or no number
    for (const char* bad : {"-5", "0", "abc"})
        EXPECT_FALSE(d->putLine({QStringLiteral("B01"), u("成品"), QString::fromLatin1(bad), QStringLiteral("4"), QString(), {}}).ok())
            << bad;
    EXPECT_EQ(d->putLine({QStringLiteral("NOPE"), u("成品"), QStringLiteral("1"), QStringLiteral("4"), QString(), {}}).message(),
              stocktext::WrongGoods);
    // A delivery date without the haulage flag is accepted in the header, but the save stores it
    // as NULL, as checked below.
    d->header().setExtra(purchasecol::SonghuoDate, QDateTime(QDate(2024, 6, 1), QTime(8, 0)));   // without 需拉货
    expectDone(d->save());
    const int r = d->header().InOutRecnum;
    EXPECT_EQ(doc(r, "InOutType").toInt(), 11);
    // 10 × 4.5 = 45, which also shows that none of the refused lines above got into the list.
    EXPECT_EQ(Currency::fromVariant(doc(r, "DJMoneys")), money("45"));
    EXPECT_EQ(doc(r, "YewuFlag").toInt(), 0);
    EXPECT_TRUE(doc(r, "SonghuoDate").isNull());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOutDetail WHERE InOutRecnum = :r AND CBPrice IS NULL"),
                    {{QStringLiteral(":r"), r}}),
              1);
    EXPECT_EQ(logged(u("采购入库单号：") + d->header().InOutNo, u("采购入库单")), 1);
    // money paid against a saved receipt (another workstation's payment) stops a second save
    {
        const int r2 = savedReceipt("3", "2");
        sql(QStringLiteral("UPDATE StoreGoodsInOut SET SYmoneys = 1 WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), r2}});
        EXPECT_EQ(loaded(r2)->save().message(), purchasetext::PaidNoChange);
    }
    // receiving stock is counted by the database once approved
    param(SysParam::PrintSeparateFromApproval, 0);
    // The parameter was set to 0 just before, so this one print also approves, and approval is
    // what brings the goods into stock.
    expectDone(d->print());
    EXPECT_EQ(stockOf(Store, brick), money("10"));
    EXPECT_EQ(differences(), 0);
}

// A receipt line keeps the bound of every amount, so that one payment can settle it and the
// supplier's sums stay readable: 10 000 000 at 1 000 000 is refused in the line dialog and,
// reaching the list another way (the grid, an import), at save; nothing is written or posted.
TEST_F(PurchaseDocumentTest, ALineBeyondTheBoundIsNeitherSavedNorPosted)
{
    param(SysParam::PurchasePaymentToLedger, 1);
    auto d = purchaseDoc();
    const StepResult typed = d->putLine({QStringLiteral("B01"), u("成品"), QStringLiteral("10000000"), QStringLiteral("1000000"), QString(), {}});
    // The refusal names the field to return to and adds no line, so the list is still empty below.
    EXPECT_EQ(typed.message(), stocktext::MoneyOutOfRange);
    EXPECT_EQ(typed.focus(), QStringLiteral("EDAmount"));
    EXPECT_EQ(d->lines().recordCount(), 0);

    line(*d, QStringLiteral("B01"), "10", "4");
    // setValue() writes straight into the list and skips the tests of putLine(), so the save has
    // to test the amounts itself.
    d->lines().setValue(0, QStringLiteral("Amount"), Currency::fromInt(10'000'000).toVariant());
    d->lines().setValue(0, QStringLiteral("SalePrice"), Currency::fromInt(1'000'000).toVariant());
    EXPECT_EQ(d->save().message(), stocktext::MoneyOutOfRange);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ClientYewu")), 0);
    EXPECT_EQ(supplierBalance(), Currency());

    // the most one receipt holds is saved
    d->lines().setValue(0, QStringLiteral("Amount"), Currency::fromInt(1'000'000).toVariant());
    // 1 000 000 × 999 999.9999 = 999 999 999 900, just 100 short of 10^12. The document refused a
    // moment ago is reused, so the refusal has not spoiled it.
    d->lines().setValue(0, QStringLiteral("SalePrice"), money("999999.9999").toVariant());
    expectDone(d->save());
    EXPECT_EQ(Currency::fromVariant(doc(d->header().InOutRecnum, "DJMoneys")), money("999999999900"));
}

// The two goods differ in one point: B02 may go below its stock when a return is saved, B01 may
// not. Saving also counts what other saved returns hold, while approval looks at the current stock
// alone.
TEST_F(PurchaseDocumentTest, ReturnStoresNegativeLinesAndTestsStock)
{
    receive(Store, brick, "5");
    const int flexible = addGoods(QStringLiteral("B02"), 2);
    receive(Store, flexible, "3");
    // another return already holds 2 of each
    for (const char* code : {"B01", "B02"}) {
        // These returns are saved but never printed. They take nothing out of stock, yet they
        // lower what a later return may take: B01 has 5 − 2 = 3 left, B02 has 3 − 2 = 1.
        auto held = purchaseDoc(PurchaseReturnKind::instance());
        line(*held, QString::fromLatin1(code), "-2");
        expectDone(held->save());
    }

    auto d = purchaseDoc(PurchaseReturnKind::instance());
    // the dialog hands over the typed quantity negated: a typed −4 arrives as 4
    EXPECT_EQ(d->putLine({QStringLiteral("B01"), u("成品"), QStringLiteral("4"), QStringLiteral("4"), QString(), {}}).message(),
              stocktext::NegativeQuantity);
    // 4 is within the stock of 5 but above the 3 left after the held return, so the save is
    // refused.
    line(*d, QStringLiteral("B01"), "-4");
    EXPECT_EQ(d->save().message(), u("商品编号/名称:B01/B01砖是负库不允许保存！"));
    d->clearLines();
    // lines of one goods are tested together: 2 + 2 > 5 − 2
    line(*d, QStringLiteral("B01"), "-2");
    line(*d, QStringLiteral("B01"), "-2");
    EXPECT_FALSE(d->save().ok());
    d->clearLines();
    // Exactly the 3 that are left, the largest quantity of B01 that still passes.
    line(*d, QStringLiteral("B01"), "-3");
    line(*d, QStringLiteral("B02"), "-4");   // negative stock allowed for this goods
    expectDone(d->save());
    // 3 + 4 = 7 units at 8, the price line() uses when none is given, stored with a minus sign.
    EXPECT_EQ(Currency::fromVariant(doc(d->header().InOutRecnum, "DJMoneys")), money("-56"));
    // a re-save does not count the return's own saved lines as held
    expectDone(d->save());

    // approval: current stock only, whatever the goods allows
    expectDone(d->print());
    // B02 would end at 3 − 4 = −1. Approval refuses this even though the save let it through, and
    // only the system parameter set next lifts the refusal.
    EXPECT_EQ(d->approve().message(), u("商品编号/名称:B02/B02砖是负库不允许审核！"));
    param(SysParam::NegativeStockAllowed, 1);
    expectDone(d->approve());
    // 5 − 3 = 2: the 2 held by the other return are still in stock, because that return was never
    // approved.
    EXPECT_EQ(stockOf(Store, brick), money("2"));
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT YwMoney FROM ClientYewu WHERE DataType = '采购退货货款'"))),
              money("-56"));
    EXPECT_EQ(differences(), 0);
}

TEST_F(PurchaseDocumentTest, ImportsTakePlansAndReceipts)
{
    approvedPlan(QStringLiteral("JH01"), "100", "30", "3.5");
    approvedPlan(QStringLiteral("JH02"), "10", "10");
    EXPECT_EQ(FindApprovedPlan(env(), QStringLiteral("NONE")).valueOr(0), 0);
    sql(QStringLiteral("INSERT INTO OrderInOut (InOutType, InOutNo, InOutFlags, StoreID) VALUES (0, 'JH03', 2, 1)"));
    EXPECT_EQ(FindApprovedPlan(env(), QStringLiteral("JH03")).valueOr(0), 0);   // printed, not approved

    // Mode 0 takes what is still open (100 − 30 = 70) and mode 1 the full planned quantity. A plan
    // received in full gives no line in mode 0, but its supplier and number are still carried into
    // the header.
    struct {
        int mode;
        const char* plan;
        int lines;
        const char* quantity;
    } cases[] = {{0, "JH01", 1, "70"}, {1, "JH01", 1, "100"}, {0, "JH02", 0, nullptr}, {1, "JH02", 1, "10"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.mode).arg(QLatin1String(c.plan)).toStdString());
        auto d = std::make_unique<stock::StockDocument>(PurchaseReceiptKind::instance(), env());
        d->startNew();
        TakePlan(*d, FindApprovedPlan(env(), QString::fromLatin1(c.plan)).valueOr(0), c.mode);
        EXPECT_EQ(d->lines().recordCount(), c.lines);
        EXPECT_EQ(d->header().ClientID, Supplier);
        EXPECT_EQ(d->header().extra(purchasecol::OldInOutNo).toString(), QString::fromLatin1(c.plan));
        if (c.quantity) {
            EXPECT_EQ(d->lines().asCurrency(QStringLiteral("Amount")), money(c.quantity));
        }
    }

    // a return takes an approved receipt whole, negated
    param(SysParam::PrintSeparateFromApproval, 0);
    auto r = purchaseDoc();
    r->header().setExtra(purchasecol::OldInOutNo, QStringLiteral("JH01"));
    line(*r, QStringLiteral("B01"), "10", "4");
    line(*r, QStringLiteral("B01"), "4", "5");
    expectDone(r->save());
    EXPECT_EQ(FindApprovedReceipt(env(), r->header().InOutNo).valueOr(0), 0);
    // Must come before the lookup and the return: print approves here, which makes the receipt
    // findable and puts its 14 units into stock for the return to take.
    expectDone(r->print());
    const int receipt = FindApprovedReceipt(env(), r->header().InOutNo).valueOr(0);
    ASSERT_EQ(receipt, r->header().InOutRecnum);
    auto ret = purchaseDoc(PurchaseReturnKind::instance());
    ret->header().ClientID = 0;
    TakeReceipt(*ret, receipt);
    ASSERT_EQ(ret->lines().recordCount(), 2);
    EXPECT_EQ(Currency::fromVariant(ret->lines().value(0, QStringLiteral("Amount"))), money("-10"));
    // −(10 × 4 + 4 × 5) = −60; the two lines of the same goods stay separate and keep their own
    // prices.
    EXPECT_EQ(ret->totals().money, money("-60"));
    EXPECT_EQ(ret->header().extra(purchasecol::TuiInOutNo).toString(), r->header().InOutNo);
    EXPECT_EQ(ret->header().extra(purchasecol::OldInOutNo).toString(), QStringLiteral("JH01"));
    expectDone(ret->save());
    EXPECT_EQ(doc(ret->header().InOutRecnum, "TuiInOutNo").toString(), r->header().InOutNo);
}

// Follows the supplier's balance through its whole course: 280 at print, 180 after the first
// payment, 0 after the second, and still 0 once deletion has reversed the goods and both payments.
TEST_F(PurchaseDocumentTest, PaymentsAndDeleteKeepTheLedgerBalanced)
{
    param(SysParam::PurchasePaymentToLedger, 1);
    const int plan = approvedPlan(QStringLiteral("JH09"), "100");
    const int r = savedReceipt("70", "4", QStringLiteral("JH09"));
    auto d = loaded(r);
    const QString no = d->header().InOutNo;

    // money only against a printed document
    EXPECT_EQ(pay(paymentRow(r, no, "100")).message(), purchasetext::PaymentNotPrinted);
    expectDone(d->print());
    EXPECT_EQ(supplierBalance(), money("280"));
    expectDone(pay(paymentRow(r, no, "100")));
    EXPECT_EQ(supplierBalance(), money("180"));
    EXPECT_EQ(Currency::fromVariant(doc(r, "SYmoneys")), money("100"));
    // The paid date stays empty while 180 of the 280 is open, and is set by the payment that
    // covers the rest.
    EXPECT_TRUE(doc(r, "SYDate").isNull());
    accounts::MoneyRow rest = paymentRow(r, no, "180");
    // The amount moves from cash to bank. The parts must add up to the payment's sum, so the cash
    // part has to be emptied when the bank part is filled.
    rest.Cash = {};
    rest.Bank = {BankAccount, money("180")};
    expectDone(pay(rest));
    EXPECT_FALSE(doc(r, "SYDate").isNull());
    EXPECT_EQ(supplierBalance(), Currency());
    EXPECT_EQ(ledgerRows(no, u("采购付款")), 2);
    // a payment whose split does not add up writes nothing
    accounts::MoneyRow wrong = paymentRow(r, no, "50");
    // 40 in cash against a sum of 50: refused before anything is written, so the payment count
    // below stays at 2.
    wrong.Cash = {CashAccount, money("40")};
    EXPECT_EQ(pay(wrong).message(), purchasetext::PaymentSumDiffers);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM FinSyInfo")), 2);

    // a paid document is not saved again
    EXPECT_EQ(d->save().message(), stocktext::PrintedNoChange);
    EXPECT_EQ(received(plan), money("70"));

    // deleting it reverses goods, payments and the plan, under the deleting operator
    auto other = std::make_unique<stock::StockDocument>(PurchaseReceiptKind::privilegedInstance(), env(nullptr, QStringLiteral("0102")));
    ASSERT_TRUE(other->load(r));
    // The right that remove() asks for with this kind; without it the document and its money stay
    // as they are.
    deniedRights.insert(600804);
    EXPECT_EQ(other->remove().message(), stocktext::NoRightDelete);
    deniedRights.clear();
    expectDone(other->remove());
    EXPECT_FALSE(doc(r, "InOutRecnum").isValid());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOutDetail WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), r}}), 0);
    EXPECT_EQ(supplierBalance(), Currency());
    // Three reversing rows under the document number with HC added: one for the goods posting and
    // one for each of the two payments.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ClientYewu WHERE DanCode = :hc AND ZDMan = '0102'"),
                    {{QStringLiteral(":hc"), no + QStringLiteral("HC")}}),
              3);
    // Each column must cancel by itself: cash 100 and bank 180 are reversed in the part they were
    // paid from, not just in the total.
    for (const char* column : {"SumMoneys", "CashMoney", "BankMoney"})
        EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT coalesce(sum(%1), 0) FROM FinSyInfo").arg(QLatin1String(column)))),
                  Currency())
            << column;
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM FinSyInfo WHERE DanJucode LIKE '%HC' AND InputMan = '0102'")), 2);
    EXPECT_EQ(received(plan), Currency());
    EXPECT_EQ(logged(u("删除采购单号：") + no, u("采购查询")), 1);
}

// Print approves here, and approval is what blocks the deletion; a document that is only printed
// can be deleted, as the test above does.
TEST_F(PurchaseDocumentTest, ApprovedDocumentIsNotDeleted)
{
    param(SysParam::PrintSeparateFromApproval, 0);
    auto d = loaded(savedReceipt("5"));
    expectDone(d->print());
    EXPECT_EQ(d->remove().message(), stocktext::ApprovedNoDelete);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut")), 1);
}

// Takes one quantity from plan to receipt to payment, each step relying on the state left by the
// one before.
TEST_F(PurchaseDocumentTest, PlanIsApprovedReceivedAndPaid)
{
    param(SysParam::PrintSeparateFromApproval, 0);
    param(SysParam::PurchasePaymentToLedger, 1);
    addNamedRows();   // the warehouse of the plan
    orders::OrderDocument plan(PurchasePlanKind::instance(), env());
    plan.startNew();
    plan.header().StoreID = Store;
    plan.header().SellMan = QStringLiteral("0101");
    expectDone(plan.putLine({QStringLiteral("B01"), u("成品"), QStringLiteral("100"), QStringLiteral("4"), QString(), {}}));
    EXPECT_EQ(plan.save().message(), purchasetext::NoSupplier);
    plan.header().ClientID = Supplier;
    expectDone(plan.save());
    EXPECT_EQ(FindApprovedPlan(env(), plan.header().InOutNo).valueOr(0), 0);
    expectDone(plan.print());
    // A plan needs its own approval even with the parameter at 0: print does not approve it the
    // way it approves a receipt.
    expectDone(plan.approve());
    const int planRec = FindApprovedPlan(env(), plan.header().InOutNo).valueOr(0);
    ASSERT_EQ(planRec, plan.header().OrderRecnum);

    auto d = std::make_unique<stock::StockDocument>(PurchaseReceiptKind::instance(), env());
    d->startNew();
    // Nothing is typed into this receipt; what the save needs comes from startNew() and from the
    // plan. Mode 0 takes the full 100, as nothing has been received yet.
    TakePlan(*d, planRec, 0);
    expectDone(d->save());
    expectDone(d->print());
    EXPECT_EQ(received(planRec), money("100"));
    // 100 × 4 = 400 owed from the print on, which the single payment below brings back to zero.
    EXPECT_EQ(supplierBalance(), money("400"));
    expectDone(pay(paymentRow(d->header().InOutRecnum, d->header().InOutNo, "400")));
    EXPECT_EQ(supplierBalance(), Currency());
    EXPECT_EQ(stockOf(Store, brick), money("100"));
}

} // namespace
