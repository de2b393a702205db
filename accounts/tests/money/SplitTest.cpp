// The checks of a receipt before anything is written: the header in the dialog's order, the
// split of the total over cash, three banks, stored value, vouchers and the "other" item.
#include "AccountsFixture.h"

#include "docs/Coupons.h"

using accounts::MoneyRow;

namespace {

// Runs sales receipts of 100 through the check of accounts::SalesReceipt and compares the answer
// with the sentence the dialog would show. Tables of small changes are applied to a valid cash
// row: one table for refusals, one for accepted splits, one for the sign rule, where the save must
// give the same answer as the check. The last test switches a system parameter between checks of
// one row. Vouchers and members are put into the database first, because the check reads vouchers'
// face values and state from there.
class SplitTest : public AccountsTest {
protected:
    // Builds the steps anew for each call, so nothing held by an earlier SalesReceipt can
    // influence the next answer.
    StepResult check(const MoneyRow& row) { return accounts::SalesReceipt(moneyEnv()).check(row); }
    // A receipt of 100 for no document, split by the case.
    MoneyRow base() { return receiptRow(-1, QStringLiteral("XSD001"), "100"); }
};

// The first three cases break two rules at once, and the expected message shows which is tested
// first: department before customer, customer before total, date before person. The later cases
// mostly keep the parts adding up to 100, so that the refusal comes from the rule named and not
// from the sum.
TEST_F(SplitTest, RefusalsComeInTheOrderOfTheDialog)
{
    using namespace moneytext;
    // V1 and V2 together are worth 50, the limit that the voucher cases below run into.
    voucher(QStringLiteral("V1"), "30");
    voucher(QStringLiteral("V2"), "20");
    voucher(QStringLiteral("V3"), "500", 1);   // used: pays nothing more
    struct Case {
        const char* what;
        std::function<void(MoneyRow&)> change;
        QString message;
    };
    const Case cases[] = {
        {"no department", [](MoneyRow& r) { r.DepartID = 0; r.ClientID = 0; }, NoDepartment},
        {"no customer", [](MoneyRow& r) { r.ClientID = 0; r.SumMoneys.reset(); }, NoCustomer},
        {"no date", [](MoneyRow& r) { r.SyDate = QDateTime(); r.SyMan.clear(); }, NoReceiptDate},
        {"no person", [](MoneyRow& r) { r.SyMan = QStringLiteral(" "); }, NoReceiptPerson},
        {"no total", [](MoneyRow& r) { r.SumMoneys.reset(); }, NoReceiptAmount},
        {"cash amount without its account", [](MoneyRow& r) { r.Cash.accountId = 0; }, NoCashAccount},
        {"cash account without an amount", [](MoneyRow& r) { r.Cash.amount.reset(); }, NoCashAmount},
        {"bank amount without its account",
         [](MoneyRow& r) {
             // 60 + 40 makes the full 100, which leaves the account of 0, meaning none chosen, as
             // the one fault.
             r.Cash.amount = money("60");
             r.Bank = {0, money("40")};
         },
         NoBankAccount},
        {"bank 2 account without an amount", [](MoneyRow& r) { r.Bank2 = {BankAccount2, std::nullopt}; }, NoBankAmount2},
        {"bank 3 amount without its account",
         [](MoneyRow& r) {
             r.Cash.amount = money("90");
             r.Bank3 = {0, money("10")};
         },
         NoBankAccount3},
        {"more stored value than shown",
         [](MoneyRow& r) {
             // The shown balance is one cent below the 30 to be taken, while 70 + 30 still equals
             // the total.
             r.Cash.amount = money("70");
             r.HYMoney = money("30");
             r.OldHYMoney = money("29.99");
         },
         MemberBalanceShort},
        {"stored value without a member shown",
         [](MoneyRow& r) {
             r.Cash.amount = money("99");
             r.HYMoney = money("1");
         },
         MemberBalanceShort},
        {"a negative stored-value part credits no stored value (cash 200 on a sale of 100)",
         [](MoneyRow& r) {
             // 200 - 100 equals the total and -100 is not above the shown balance of 0, so neither
             // the sum nor the balance limit would stop this row; it needs the sign rule.
             r.Cash.amount = money("200");
             r.HYMoney = money("-100");
             r.OldHYMoney = money("0");
         },
         MemberBalanceNegative},
        {"a negative voucher part",
         [](MoneyRow& r) {
             r.Cash.amount = money("110");
             r.DJQCodeList = QStringLiteral("V1");
             r.DJQMoney = money("-10");
         },
         CouponAmountNegative},
        {"one voucher of 30 paying 100",
         [](MoneyRow& r) {
             // Clears the account along with the amount; an account left without an amount would
             // be refused as NoCashAmount.
             r.Cash = {};
             r.DJQCodeList = QStringLiteral("V1");
             r.DJQMoney = money("100");
         },
         u("代金券额不能大于代金券金额：30.00")},
        {"vouchers paying beyond the face values of the usable ones",
         [](MoneyRow& r) {
             // Usable face values are 30 + 20 = 50: v2 is found despite its lower case, the used
             // V3 and the unknown V404 add nothing. 50.01 is one cent too much, and the cash of
             // 49.99 keeps the sum at 100.
             r.Cash.amount = money("49.99");
             r.DJQCodeList = QStringLiteral("V1,v2,V3,V404");
             r.DJQMoney = money("50.01");
         },
         u("代金券额不能大于代金券金额：50.00")},
        {"voucher amount without codes",
         [](MoneyRow& r) {
             // The codes are a single blank, which has to count as no codes at all.
             r.Cash.amount = money("50");
             r.DJQMoney = money("50");
             r.DJQCodeList = QStringLiteral(" ");
         },
         NoCouponCodes},
        {"other amount without a name",
         [](MoneyRow& r) {
             r.Cash.amount = money("95");
             r.OnthMoney = money("5");
         },
         NoOtherName},
        {"split 0.0002 short", [](MoneyRow& r) { r.Cash.amount = money("99.9998"); }, ReceiptSumDiffers},
        {"split 0.0002 over", [](MoneyRow& r) { r.Cash.amount = money("100.0002"); }, ReceiptSumDiffers},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh row for each case, so that one case's change doesn't leak into the next.
        MoneyRow r = base();
        c.change(r);
        EXPECT_EQ(check(r).message(), c.message);
    }
}

// The accepted side of the same limits: a difference of 0.0001 between parts and total passes in
// either direction, where 0.0002 is refused above.
TEST_F(SplitTest, AcceptedSplits)
{
    const int m = member(QStringLiteral("HY01"), "50");
    voucher(QStringLiteral("V1"), "20");
    struct Case {
        const char* what;
        std::function<void(MoneyRow&)> change;
    };
    const Case cases[] = {
        {"cash and three banks",
         [](MoneyRow& r) {
             r.Cash.amount = money("10");
             r.Bank = {BankAccount, money("20")};
             r.Bank2 = {BankAccount2, money("30.5")};
             r.Bank3 = {BankAccount3, money("39.5")};
         }},
        {"0.0001 short", [](MoneyRow& r) { r.Cash.amount = money("99.9999"); }},
        {"0.0001 over", [](MoneyRow& r) { r.Cash.amount = money("100.0001"); }},
        {"an account with 0", [](MoneyRow& r) { r.Bank = {BankAccount, money("0")}; }},
        {"an other name without an amount", [](MoneyRow& r) { r.OnthName = u("抹零"); }},
        {"wholly through the other item",
         [](MoneyRow& r) {
             r.Cash = {};
             r.OnthName = u("抵货款");
             r.OnthMoney = money("100");
         }},
        {"stored value, vouchers and cash",
         [m](MoneyRow& r) {
             // Both limits are met exactly: 50 of a shown balance of 50 and 20 of a voucher worth
             // 20, with 30 in cash making up the 100.
             r.CustomCode = QStringLiteral("HY01");
             r.CustomID = m;
             r.OldHYMoney = money("50");
             r.HYMoney = money("50");
             r.DJQCodeList = QStringLiteral("V1");
             r.DJQMoney = money("20");
             r.Cash.amount = money("30");
         }},
        {"voucher codes without an amount are not counted", [](MoneyRow& r) { r.DJQCodeList = QStringLiteral("V9"); }},
        {"vouchers paying part of their face value",
         [](MoneyRow& r) {
             r.DJQCodeList = QStringLiteral("V1");
             r.DJQMoney = money("15");
             r.Cash.amount = money("85");
         }},
        {"a receipt of 0 without a split",
         [](MoneyRow& r) {
             // With a total of 0 and no part filled in, the empty split adds up and no account is
             // demanded.
             r.Cash = {};
             r.SumMoneys = money("0");
         }},
        {"a return received back in negative amounts",
         [](MoneyRow& r) {
             r.SumMoneys = money("-100");
             r.Cash.amount = money("-60");
             r.Bank = {BankAccount, money("-40")};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MoneyRow r = base();
        c.change(r);
        const StepResult res = check(r);
        EXPECT_TRUE(res.ok()) << res.message().toStdString();
    }
}

// Every part of a receipt has the sign of its total or is zero: a receipt of 100 is never
// cash +1000 and bank −900 (money moved between two accounts inside a receipt is a
// transfer's). The check names the part's box; the save, which a caller may reach without the
// check, refuses the same and writes nothing.
TEST_F(SplitTest, EveryPartGoesTheTotalsWayOrIsZero)
{
    const int m = member(QStringLiteral("HY01"), "50");
    voucher(QStringLiteral("V1"), "20");
    // %1 takes the label of the offending part's box, so each case fixes both the sentence and the
    // part it names.
    const QString positive = u("收银金额为正数时，%1不能为负数：各项金额须为正数或零（账户之间转款请用“账务转移”）！");
    const QString negative = u("收银金额为负数时，%1不能为正数：各项金额须为负数或零！");
    const QString zero = u("收银金额为零时，%1也须为零（账户之间转款请用“账务转移”）！");
    struct Case {
        const char* what;
        std::function<void(MoneyRow&)> change;
        QString message;
        const char* focus;
    };
    // The parts add up to the total in each case, so only the sign rule can refuse. Negative
    // stored value and negative vouchers on a positive receipt are missing here because they have
    // messages of their own, tested above.
    const Case cases[] = {
        {"cash +1000 and bank -900 on a receipt of 100",
         [](MoneyRow& r) {
             r.Cash.amount = money("1000");
             r.Bank = {BankAccount, money("-900")};
         },
         positive.arg(u("银行金额")), "BankMoney"},
        {"bank 3 at the bound against cash",
         [](MoneyRow& r) {
             // The two parts differ by exactly 100.0000, so the sum has to stay exact to four
             // decimals at this size. Cash is named, being the part against the total's sign.
             r.Cash.amount = money("-999999999899.9999");
             r.Bank3 = {BankAccount3, money("999999999999.9999")};
         },
         positive.arg(u("现金金额")), "CashMoney"},
        {"a return received back with a positive bank part",
         [](MoneyRow& r) {
             r.SumMoneys = money("-100");
             r.Cash.amount = money("-150");
             r.Bank2 = {BankAccount2, money("50")};
         },
         negative.arg(u("银行金额2")), "BankMoney2"},
        {"a return paid partly from stored value",
         [m](MoneyRow& r) {
             r.SumMoneys = money("-100");
             r.Cash.amount = money("-150");
             r.CustomCode = QStringLiteral("HY01");
             r.CustomID = m;
             // The shown balance covers the 50, which rules out MemberBalanceShort as the reason.
             r.OldHYMoney = money("50");
             r.HYMoney = money("50");
         },
         negative.arg(u("冲抵余额")), "HYMoney"},
        {"a return paid partly with vouchers",
         [](MoneyRow& r) {
             r.SumMoneys = money("-100");
             r.Cash.amount = money("-110");
             r.DJQCodeList = QStringLiteral("V1");
             r.DJQMoney = money("10");
         },
         negative.arg(u("代金券额")), "DJQMoney"},
        {"a receipt of 0 moving 50 from the bank into cash",
         [](MoneyRow& r) {
             // Both parts break the rule for a zero total; cash is reported because it is examined
             // before the bank.
             r.SumMoneys = money("0");
             r.Cash.amount = money("50");
             r.Bank = {BankAccount, money("-50")};
         },
         zero.arg(u("现金金额")), "CashMoney"},
        {"a negative other part",
         [](MoneyRow& r) {
             r.Cash.amount = money("110");
             // The name is filled in so that NoOtherName can't be the answer.
             r.OnthName = u("抹零");
             r.OnthMoney = money("-10");
         },
         positive.arg(u("其他金额")), "OnthMoney"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MoneyRow r = base();
        c.change(r);
        const StepResult checked = check(r);
        EXPECT_EQ(checked.message(), c.message);
        EXPECT_EQ(checked.focus(), QLatin1String(c.focus));
        // Saves the row although the check has just refused it, as a caller that skips the check
        // would.
        const Result<accounts::SavedMoney> saved = accounts::SalesReceipt(moneyEnv()).save({r, QDateTime()});
        EXPECT_EQ(saved.message(), c.message);
    }
    // Counted once after the loop: a row written by any of the saves would still be there.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM FinSyInfo")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CustomInfo_Xf")), 0);
}

// The same row is checked with the parameter off and then on. Off, a used voucher merely adds
// nothing to the limit; on, its presence among the codes is enough for a refusal.
TEST_F(SplitTest, Parameter7AsksForUsableVouchers)
{
    voucher(QStringLiteral("V1"), "20");
    voucher(QStringLiteral("V2"), "20", 1);   // used
    MoneyRow r = base();
    r.Cash.amount = money("60");
    // The codes are separated by a full-width comma. The limit of 20.00 expected below shows that
    // V1 was still recognised as a code of its own.
    r.DJQCodeList = QStringLiteral("V1，V2");
    r.DJQMoney = money("40");
    // not examined: the used voucher only pays nothing (the save refuses to mark it)
    EXPECT_EQ(check(r).message(), u("代金券额不能大于代金券金额：20.00"));
    // Now V1 alone covers the voucher part and 20 + 80 makes 100, so the row passes with the used
    // V2 still listed.
    r.DJQMoney = money("20");
    r.Cash.amount = money("80");
    EXPECT_TRUE(check(r).ok());
    param(SysParam::ReceiptChecksVouchers, 1);
    EXPECT_EQ(check(r).message(), u("已使用"));
    // Dropping V2 is what makes the row acceptable again; the amounts set next are the same as
    // before.
    r.DJQCodeList = QStringLiteral("V1");
    r.DJQMoney = money("20");
    r.Cash.amount = money("80");
    EXPECT_TRUE(check(r).ok());
}

} // namespace
