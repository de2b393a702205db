// Two workstations, each on its own connection, receiving at the same moment: one member's
// stored value is never spent twice, one voucher pays once, and two receipts of one document
// both count, the later one closing it.
#include "AccountsFixture.h"

#include "SalesCorrection.h"
#include "TwoWorkstations.h"

using accounts::MoneyRow;
using accounts::SavedMoney;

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
    auto paidFromStoredValue = [this, m](int doc, const QString& no) {
        MoneyRow r = receiptRow(doc, no, "60");
        r.Cash = {};
        r.CustomCode = QStringLiteral("HY01");
        r.CustomID = m;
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

// A receipt whose dialog read the sale before another workstation's 销售特权修改 moved the sale
// (or, through another part, its whole split family) to another customer: the receipt waits
// for the sale's row, then finds the customer changed and writes nothing — the old customer
// gets no money against a receivable it no longer has. Opened again, it is booked to the new
// customer.
TEST_F(ReceiptRaceTest, AReceiptOfASaleMovedToAnotherCustomerMeanwhileIsRefusedWhole)
{
    param(SysParam::SalesReceiptToLedger, 1);
    const int newCustomer = seed::partner(db(), {.code = QStringLiteral("KH02"), .name = u("城西工地"), .kind = 1});
    struct Case {
        const char* what;
        bool family;   // the receipt is for one part, the edit changes the other
    };
    const Case cases[] = {{"a sale", false}, {"a part of a split family", true}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString base = QStringLiteral("XSD%1").arg(++n, 3, 10, QLatin1Char('0'));
        int received = 0, edited = 0;
        QString receivedNo = base;
        if (c.family) {
            // the split sale and its two parts, each the customer's
            const int source = salesDocument(base, "100");
            sql(QStringLiteral("UPDATE StoreGoodsInOut SET InOutFlags = 1 | 2 | 8 | 16 WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), source}});
            receivedNo = base + QStringLiteral("-1");
            received = salesDocument(receivedNo, "40");
            edited = salesDocument(base + QStringLiteral("-2"), "60");
            sql(QStringLiteral("UPDATE StoreGoodsInOut SET InOutFlags = 1 | 2 | 32 WHERE InOutRecnum IN (:a, :b)"),
                {{QStringLiteral(":a"), received}, {QStringLiteral(":b"), edited}});
        } else {
            received = edited = salesDocument(base, "100");
        }
        sql(QStringLiteral("UPDATE StoreGoodsInOut SET SellMan = '0201' WHERE InOutNo LIKE :b || '%'"), {{QStringLiteral(":b"), base}});
        const MoneyRow read = receiptRow(received, receivedNo, "40");   // the dialog shows the customer

        auto a = otherWorkstation(QStringLiteral("wsA")), b = otherWorkstation(QStringLiteral("wsB"));
        testsupport::TwoWorkstations two;
        const auto [first, second] = two.run(two.heldOpen(*a,
                                                          [&] {
                                                              sales::SalesPrivilegedEdit edit(operatorOn(*a, QStringLiteral("admin")));
                                                              EXPECT_TRUE(edit.load(edited));
                                                              edit.header().ClientID = newCustomer;
                                                              return edit.save();
                                                          }),
                                             [&] { return saveReceipt(read, nullptr, b.get()); });
        EXPECT_TRUE(first.done()) << first.answer.toStdString() << first.error.toStdString();
        EXPECT_TRUE(two.secondWaited());
        EXPECT_EQ(second.answer, accounts::MoneyPartnerChanged(accounts::MoneyDirection::Receipt, u("城西工地")))
            << second.error.toStdString();
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM FinSyInfo WHERE FixNum = :r"), {{QStringLiteral(":r"), received}}), 0);
        EXPECT_EQ(Currency::fromVariant(sale(received, "SYmoneys")), money("0"));
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ClientYewu WHERE ClientID = :c"), {{QStringLiteral(":c"), Client}}), 0);

        // opened again: the new customer's receipt and ledger
        MoneyRow again = read;
        again.ClientID = newCustomer;
        SavedMoney s;
        expectDone(saveReceipt(again, &s));
        EXPECT_EQ(receipt(s.SyRecnum, "ClientID").toInt(), newCustomer);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ClientYewu WHERE SFcode = :n AND ClientID = :c"),
                        {{QStringLiteral(":n"), s.DanJucode}, {QStringLiteral(":c"), newCustomer}}),
                  1);
    }
}

} // namespace
