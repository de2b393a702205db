// The money steps defend themselves, whatever their dialog checked: a receipt for a document
// that is gone (removed on another workstation meanwhile, or never there) writes nothing; money
// goes its document's way and is never zero; no amount reaches the range where sums wrap; a
// voucher is used only when it pays; stored value needs its member; the split is checked again
// inside the save.
#include "AccountsFixture.h"

#include "cash/MemberReceipt.h"
#include "TwoWorkstations.h"

using accounts::MoneyRow;
using accounts::SavedMoney;

namespace {

// Rows are built by the fixture, bent in one respect and handed to the save, whose answer is
// compared with the exact refusal text. Around most refusals the tests take a textual snapshot of
// the money tables before and after, so a partial write shows up as a difference. The table-driven
// tests share their documents between cases, so an accepted receipt stays in force for the cases
// after it. Only the removal test uses two connections; the others save on the fixture's own.
class MoneyGuardsTest : public AccountsTest {
protected:
    // What a refused save must have left as it was.
    QString state()
    {
        // The whole state becomes one string, so a single comparison covers receipts, stored-value
        // journal, partner ledger, stored value, each document's received amount and each
        // voucher's flag. The coalesce calls matter: string_agg and sum give NULL over no rows,
        // and NULL joined with || makes the entire string NULL, which would make any two states
        // look equal. The ORDER BY inside the aggregates keeps the text independent of row order.
        return scalar(QStringLiteral("SELECT (SELECT count(*) FROM FinSyInfo) || '|' || (SELECT count(*) FROM CustomInfo_Xf)"
                                     " || '|' || (SELECT count(*) FROM ClientYewu) || '|' || (SELECT coalesce(sum(DanMoneys), 0) FROM CustomInfo)"
                                     " || '|' || (SELECT coalesce(string_agg(InOutRecnum || ':' || coalesce(SYmoneys, 0), ','"
                                     " ORDER BY InOutRecnum), '') FROM StoreGoodsInOut)"
                                     " || '|' || (SELECT coalesce(string_agg(DjCode || ':' || DjFlag, ',' ORDER BY DjCode), '') FROM CashCouponInfo)"))
            .toString();
    }
    // Calls save without a preceding check, so a refusal seen through this helper comes from the
    // save itself. The null QDateTime means no next payment date is agreed.
    Result<SavedMoney> saveOnly(const MoneyRow& row) { return accounts::SalesReceipt(moneyEnv()).save({row, QDateTime()}); }
};

TEST_F(MoneyGuardsTest, AReceiptForASaleRemovedOnAnotherWorkstationMeanwhileWritesNothing)
{
    // With this parameter on, a receipt that got through would also post to ClientYewu, which
    // gives the zero count at the end its meaning.
    param(SysParam::SalesReceiptToLedger, 1);
    const int m = member(QStringLiteral("HY01"), "500");
    const int doc = salesDocument(QStringLiteral("XSD001"), "500", 16, QStringLiteral("HY01"));
    MoneyRow r = receiptRow(doc, QStringLiteral("XSD001"), "500");
    r.CustomCode = QStringLiteral("HY01");
    r.CustomID = m;
    r.OldHYMoney = money("500");
    r.HYMoney = money("300");
    r.Cash.amount = money("200");

    // workstation A removes the sale (特权删除) and holds its transaction while B saves the
    // receipt its form opened before: B waits for the row and then finds it gone
    auto a = otherWorkstation(QStringLiteral("wsA")), b = otherWorkstation(QStringLiteral("wsB"));
    testsupport::TwoWorkstations two;
    // The order is what is tested: A's delete is done but not committed when B starts, so B cannot
    // simply read that the sale is missing and has to wait for A's outcome.
    const auto [first, second] = two.run(two.heldOpen(*a,
                                                      [&] {
                                                          a->execute(QStringLiteral("DELETE FROM StoreGoodsInOut WHERE InOutRecnum = :r"),
                                                                     {{QStringLiteral(":r"), doc}});
                                                          return StepResult::done();
                                                      }),
                                         [&] { return saveReceipt(r, nullptr, b.get()); });
    EXPECT_TRUE(first.done()) << first.error.toStdString();
    EXPECT_EQ(second.answer, u("该单号不存在！")) << second.error.toStdString();
    // Shows that the two really overlapped. Without it the test would also pass if B had started
    // only after A's commit, when the sale is plainly gone.
    EXPECT_TRUE(two.secondWaited());
    EXPECT_EQ(receipts(), 0);
    // A receipt that took its stored-value part before noticing the missing sale would leave 200
    // here.
    EXPECT_EQ(stored(m), money("500"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CustomInfo_Xf")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ClientYewu")), 0);
}

TEST_F(MoneyGuardsTest, MoneyForADocumentThatNeverExistedWritesNothing)
{
    const int m = member(QStringLiteral("HY01"), "500");
    const QString before = state();
    MoneyRow sale = receiptRow(987654, QStringLiteral("XSD404"), "50");
    EXPECT_EQ(saveOnly(sale).message(), u("该单号不存在！"));
    // a sales document number given to the receipt of a recharge is no journal row either
    MoneyRow recharge = receiptRow(987654, QStringLiteral("CZTX404"), "50");
    recharge.SyType = accounts::moneysource::MemberRecharge;
    recharge.CustomCode = QStringLiteral("HY01");
    recharge.CustomID = m;
    recharge.memberPart = false;
    EXPECT_EQ(accounts::MemberReceipt(moneyEnv()).save(recharge).message(), u("该充值提现记录不存在，不能收款！"));
    EXPECT_EQ(state(), before);
}

TEST_F(MoneyGuardsTest, MoneyGoesItsDocumentsWayAndIsNeverZero)
{
    const int sold = salesDocument(QStringLiteral("XSD001"), "100");
    const int back = salesDocument(QStringLiteral("XSTH01"), "-100", 17);
    struct Case {
        const char* what;
        int doc;
        const char* amount;
        const char* refusal;   // nullptr: saved
    };
    // The cases run in order on the same two documents. The four refused ones must add nothing, so
    // the received amounts after the loop come from the last two alone.
    const Case cases[] = {
        {"nothing received for a sale", sold, "0", "收款金额必须大于零！"},
        {"money handed back on a sale", sold, "-5", "收款金额必须大于零！"},
        {"money taken in for a return", back, "5", "单据金额为负数（退货、红冲），收款金额必须小于零！"},
        {"nothing refunded on a return", back, "0", "单据金额为负数（退货、红冲），收款金额必须小于零！"},
        {"more than is open on a sale: the surplus stands", sold, "150", nullptr},
        {"a return refunded in part", back, "-30", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = state();
        // The number XSD001 is given for the return as well; the amount still lands on the return,
        // because the record number in c.doc decides which document is meant.
        MoneyRow r = receiptRow(c.doc, QStringLiteral("XSD001"), c.amount);
        // A zero receipt is given no cash part at all, so the total of 0 is all there is to object
        // to.
        if (money(c.amount).isZero()) r.Cash = {};
        const Result<SavedMoney> s = saveOnly(r);
        if (c.refusal) {
            EXPECT_EQ(s.message(), u(c.refusal));
            EXPECT_EQ(state(), before);
        } else {
            EXPECT_TRUE(s.ok()) << s.message().toStdString();
        }
    }
    // 150 on a sale of 100: the surplus is neither cut off nor refused. Had the refused -5 been
    // booked too, this would be 145.
    EXPECT_EQ(Currency::fromVariant(sale(sold, "SYmoneys")), money("150"));
    EXPECT_EQ(Currency::fromVariant(sale(back, "SYmoneys")), money("-30"));
}

TEST_F(MoneyGuardsTest, NoAmountReachesTheRangeWhereSumsWrap)
{
    const int doc = salesDocument(QStringLiteral("XSD001"), "100");
    // three boxes whose sum passes 2^63 ten-thousandths and wraps round to 100
    MoneyRow wraps = receiptRow(doc, QStringLiteral("XSD001"), "100");
    // Each box is about 6.1e14 and so breaks the limit of 1e12 alone. The boxes have to be tested
    // one by one before anything is added, since a wrapped sum could look like an ordinary amount.
    // The bank boxes are too large as well, but the answer names the cash box.
    wraps.Cash.amount = money("614891469123685.05");
    wraps.Bank = {BankAccount, money("614891469123685.05")};
    wraps.Bank2 = {BankAccount2, money("614891469123685.06")};
    const QString limit = u("超出范围（金额的绝对值须小于1,000,000,000,000）！");
    EXPECT_EQ(accounts::SalesReceipt(moneyEnv()).check(wraps).message(), u("现金金额") + limit);
    const QString before = state();
    EXPECT_EQ(saveOnly(wraps).message(), u("现金金额") + limit);
    EXPECT_EQ(state(), before);

    struct Case {
        const char* what;
        std::function<void(MoneyRow&)> change;
        const char* name;
    };
    // Each change touches one field and leaves the cash at 100, so most of these rows also have a
    // split that does not add up, or stored value without a member. The range message must still
    // be the answer, which requires the range test to come before those. Exactly 1e12 is already
    // refused, with either sign.
    const Case cases[] = {
        {"the total", [](MoneyRow& r) { r.SumMoneys = money("1000000000000"); }, "收银金额"},
        {"a refund", [](MoneyRow& r) { r.Bank3 = {BankAccount3, money("-1000000000000")}; }, "银行金额3"},
        {"stored value", [](MoneyRow& r) { r.HYMoney = money("99999999999999"); }, "冲抵余额"},
        {"vouchers", [](MoneyRow& r) { r.DJQMoney = money("1000000000000.0001"); }, "代金券额"},
        {"the other item", [](MoneyRow& r) { r.OnthMoney = money("1e14"); }, "其他金额"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MoneyRow r = receiptRow(doc, QStringLiteral("XSD001"), "100");
        c.change(r);
        EXPECT_EQ(saveOnly(r).message(), u(c.name) + limit);
        EXPECT_EQ(state(), before);
    }
    // just below the limit is an amount like any other
    MoneyRow large = receiptRow(doc, QStringLiteral("XSD001"), "999999999999.9999");
    // This is 0.0001 below the limit, the smallest step of an amount. The sale is only for 100,
    // but a surplus is no reason to refuse.
    EXPECT_TRUE(saveOnly(large).ok());
}

TEST_F(MoneyGuardsTest, AVoucherIsMarkedUsedOnlyWhenItPays)
{
    const int doc = salesDocument(QStringLiteral("XSD001"), "100");
    const int elsewhere = scalar(QStringLiteral("INSERT INTO Department (DepartCode, DepartName) VALUES ('Z9', '二店') RETURNING DepartID")).toInt();
    struct Case {
        const char* what;
        const char* codes;
        const char* amount;    // the voucher part; "" none
        const char* refusal;   // nullptr: saved
        const char* used;      // the vouchers used afterwards with what each paid
        const char* listed;    // the receipt's DJQCodeList
    };
    // V1 is worth 30, so in the first three cases it could pay the voucher part alone; the
    // unusable voucher listed beside it still refuses the whole receipt. With no voucher part the
    // codes are not judged, so even the expired VX does no harm. For 30, V1 pays everything and V2
    // drops out of the stored list; for 31, V1 pays 30 and V2 the remaining 1.
    const Case cases[] = {
        {"an expired voucher beside a good one", "V1,VX", "30", "代金券VX不能使用：已过期", "", ""},
        {"a voucher not valid yet", "VF,V1", "30", "代金券VF不能使用：未开始", "", ""},
        {"another store's voucher without parameter 7", "V1,VD", "30", "代金券VD不能使用：非本店使用范围", "", ""},
        {"the voucher box left empty", "V1,VX", "", nullptr, "", ""},
        {"the amount covered before the last voucher", "V1,V2", "30", nullptr, "V1:30", "V1"},
        {"each voucher pays a part", "V1,V2", "31", nullptr, "V1:30 V2:1", "V1,V2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sql(QStringLiteral("DELETE FROM CashCouponInfo"));
        // Vouchers and receipts start afresh for each case, but the sale's received amount does
        // not. The later saved cases therefore go beyond its 100, which the save accepts.
        sql(QStringLiteral("DELETE FROM FinSyInfo"));
        voucherSet(elsewhere);

        MoneyRow r = receiptRow(doc, QStringLiteral("XSD001"), "100");
        r.DJQCodeList = QString::fromLatin1(c.codes);
        // An empty string leaves the voucher part unset and the cash at the full 100. Otherwise
        // the cash is reduced to match, for example 70 beside 30, so the split adds up and only
        // the vouchers can be the reason for a refusal.
        if (*c.amount) {
            r.DJQMoney = money(c.amount);
            r.Cash.amount = money("100") - money(c.amount);
        }
        const Result<SavedMoney> s = saveOnly(r);
        if (c.refusal) {
            EXPECT_EQ(s.message(), u(c.refusal));
            EXPECT_EQ(receipts(), 0);
        } else {
            // ASSERT rather than EXPECT, because the next line reads the saved receipt through s.
            ASSERT_TRUE(s.ok()) << s.message().toStdString();
            EXPECT_EQ(receipt(s->SyRecnum, "DJQCodeList").toString(), QString::fromLatin1(c.listed));
        }
        // Looks for any voucher with a flag set, whichever receipt set it, so a voucher marked by
        // a refused save would show here too. No used voucher gives an empty string instead of
        // NULL.
        EXPECT_EQ(scalar(QStringLiteral("SELECT coalesce(string_agg(DjCode || ':' || (SyMoneys::numeric(19,0))::text, ' ' ORDER BY DjCode), '')"
                                        " FROM CashCouponInfo WHERE DjFlag <> 0"))
                      .toString(),
                  QString::fromLatin1(c.used));
    }
}

TEST_F(MoneyGuardsTest, TheSaveRefusesWhatOnlyTheDialogRefusedBefore)
{
    // The member holds 80, more than the 30 asked for below, so the balance itself cannot cause
    // the refusal.
    const int m = member(QStringLiteral("HY01"), "80");
    const int doc = salesDocument(QStringLiteral("XSD001"), "100", 16, QStringLiteral("HY01"));
    voucher(QStringLiteral("V1"), "30");
    struct Case {
        const char* what;
        std::function<void(MoneyRow&)> change;
        QString refusal;
    };
    // The first two rows add up to 100 (30 + 70), so the sum test cannot hide the missing member
    // or the missing codes. The sale does belong to HY01, but the row names no member, and that is
    // answered with the same text as a balance that is too small. In the third row, 60 in cash
    // stands against a total of 100.
    const Case cases[] = {
        {"stored value used without a member",
         [](MoneyRow& r) {
             r.OldHYMoney = money("80");
             r.HYMoney = money("30");
             r.Cash.amount = money("70");
         },
         moneytext::MemberBalanceShort},
        {"a voucher amount without voucher codes",
         [](MoneyRow& r) {
             r.DJQMoney = money("30");
             r.Cash.amount = money("70");
         },
         moneytext::NoCouponCodes},
        {"a split that does not add up", [](MoneyRow& r) { r.Cash.amount = money("60"); }, moneytext::ReceiptSumDiffers},
        {"no person", [](MoneyRow& r) { r.SyMan.clear(); }, moneytext::NoReceiptPerson},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = state();
        MoneyRow r = receiptRow(doc, QStringLiteral("XSD001"), "100");
        c.change(r);
        EXPECT_EQ(saveOnly(r).message(), c.refusal);
        EXPECT_EQ(state(), before);
    }
    EXPECT_EQ(stored(m), money("80"));
}

} // namespace
