// Two workstations, each on its own connection, receiving at the same moment: one member's
// stored value is never spent twice, one voucher pays once, and two receipts of one document
// both count, the later one closing it.
#include "AccountsFixture.h"

#include "TwoWorkstations.h"

using accounts::MoneyRow;

namespace {

class ReceiptRaceTest : public AccountsTest {
protected:
    // Workstation A saves first inside a transaction it holds open until B waits for it; B
    // saves meanwhile and waits for A. The answers are the refusals, empty when saved.
    std::pair<testsupport::Outcome, testsupport::Outcome> race(const MoneyRow& first, const MoneyRow& second)
    {
        auto a = otherWorkstation(QStringLiteral("wsA")), b = otherWorkstation(QStringLiteral("wsB"));
        testsupport::TwoWorkstations two;
        return two.run(two.heldOpen(*a, [&] { return saveReceipt(first, nullptr, a.get()); }),
                       [&] { return saveReceipt(second, nullptr, b.get()); });
    }
};

TEST_F(ReceiptRaceTest, OneStoredValueIsNeverSpentTwice)
{
    const int m = member(QStringLiteral("HY01"), "100");
    const int d1 = salesDocument(QStringLiteral("XSD001"), "60", 16, QStringLiteral("HY01"));
    const int d2 = salesDocument(QStringLiteral("XSD002"), "60", 16, QStringLiteral("HY01"));
    auto paidFromStoredValue = [this](int doc, const QString& no) {
        MoneyRow r = receiptRow(doc, no, "60");
        r.Cash = {};
        r.CustomCode = QStringLiteral("HY01");
        r.OldHYMoney = money("100");   // both workstations show the stored value before either saved
        r.HYMoney = money("60");
        return r;
    };
    const auto [a, b] = race(paidFromStoredValue(d1, QStringLiteral("XSD001")), paidFromStoredValue(d2, QStringLiteral("XSD002")));
    EXPECT_TRUE(a.error.isEmpty() && b.error.isEmpty()) << a.error.toStdString() << b.error.toStdString();
    EXPECT_TRUE(a.answer.isEmpty()) << a.answer.toStdString();
    EXPECT_EQ(b.answer, moneytext::MemberBalanceShort);
    EXPECT_EQ(stored(m), money("40"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CustomInfo_Xf")), 1);
    EXPECT_EQ(receipts(), 1);
    EXPECT_EQ(Currency::fromVariant(sale(d2, "SYmoneys")), money("0"));
}

TEST_F(ReceiptRaceTest, OneVoucherPaysOnce)
{
    voucher(QStringLiteral("V1"), "50");
    const int d1 = salesDocument(QStringLiteral("XSD001"), "50");
    const int d2 = salesDocument(QStringLiteral("XSD002"), "50");
    param(SysParam::ReceiptChecksVouchers, 1);   // both pass the status test before either saved
    auto paidWithVoucher = [this](int doc, const QString& no) {
        MoneyRow r = receiptRow(doc, no, "50");
        r.Cash = {};
        r.DJQCodeList = QStringLiteral("V1");
        r.DJQMoney = money("50");
        return r;
    };
    const auto [a, b] = race(paidWithVoucher(d1, QStringLiteral("XSD001")), paidWithVoucher(d2, QStringLiteral("XSD002")));
    EXPECT_TRUE(a.error.isEmpty() && b.error.isEmpty()) << a.error.toStdString() << b.error.toStdString();
    EXPECT_TRUE(a.answer.isEmpty()) << a.answer.toStdString();
    EXPECT_EQ(b.answer, u("代金券V1不能使用：已使用"));
    EXPECT_EQ(receipts(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SyDanCode FROM CashCouponInfo WHERE DjCode = 'V1'")).toString(),
              scalar(QStringLiteral("SELECT DanJucode FROM FinSyInfo")).toString());
}

TEST_F(ReceiptRaceTest, TwoReceiptsOfOneDocumentBothCountAndTheLaterClosesIt)
{
    const int doc = salesDocument(QStringLiteral("XSD001"), "100");
    param(SysParam::SalesReceiptToLedger, 1);
    const auto [a, b] = race(receiptRow(doc, QStringLiteral("XSD001"), "60"), receiptRow(doc, QStringLiteral("XSD001"), "40"));
    EXPECT_TRUE(a.error.isEmpty() && b.error.isEmpty()) << a.error.toStdString() << b.error.toStdString();
    EXPECT_TRUE(a.answer.isEmpty() && b.answer.isEmpty()) << a.answer.toStdString() << b.answer.toStdString();
    EXPECT_EQ(Currency::fromVariant(sale(doc, "SYmoneys")), money("100"));
    EXPECT_FALSE(sale(doc, "SYDate").isNull());
    EXPECT_EQ(Currency::fromVariant(sale(doc, "SKMoneys")), money("100"));
    EXPECT_FALSE(sale(doc, "SKDate").isNull());
    EXPECT_EQ(count(QStringLiteral("SELECT count(DISTINCT DanJucode) FROM FinSyInfo")), 2);
}

} // namespace
