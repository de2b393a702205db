// When a document counts as fully paid, the same for a sales receipt and a purchase payment
// (both settle through the money engine): the cashier's amount is taken whole, and a document
// whose amount is covered reads as paid — in its own columns and in the partner ledger's —
// however far the money went past it.
#include "PurchaseFixture.h"

#include "ledger/PartnerLedger.h"

namespace {

class PaidDocumentTest : public PurchaseTest {};

TEST_F(PaidDocumentTest, ADocumentIsPaidOnceItsAmountIsCovered)
{
    param(SysParam::SalesReceiptToLedger, 1);
    param(SysParam::PurchasePaymentToLedger, 1);
    struct Case {
        const char* name;
        const char* amount;                    // the document's amount
        std::vector<const char*> settlements;  // received or paid, in order
        const char* settled;                   // SYmoneys afterwards
        bool paid;
    };
    const Case cases[] = {
        {"exactly the open amount", "350", {"350"}, "350", true},
        {"one cent less", "350", {"349.99"}, "349.99", false},
        {"one cent more", "350", {"350.01"}, "350.01", true},
        {"a further payment on a paid document", "350", {"350", "50"}, "400", true},
        // money back is no settlement of the document (a reversal moves it): refused
        {"the surplus handed back", "350", {"400", "-50"}, "400", true},
        {"a refund beyond the surplus", "350", {"400", "-100"}, "400", true},
        {"a return settled exactly", "-33.3333", {"-33.3333"}, "-33.3333", true},
        {"a return settled in part", "-350", {"-100"}, "-100", false},
        {"a return settled beyond its amount", "-350", {"-350.01"}, "-350.01", true},
    };
    struct Kind {
        const char* name;
        int type, returnType;
        std::function<StepResult(int, const QString&, const char*)> settle;
        std::function<int(const QString&, const char*, int)> document;
    };
    const Kind kinds[] = {
        {"sales receipt", 16, 17,
         [this](int doc, const QString& no, const char* m) { return saveReceipt(receiptRow(doc, no, m)); },
         [this](const QString& no, const char* m, int type) { return salesDocument(no, m, type); }},
        {"purchase payment", 11, 12, [this](int doc, const QString& no, const char* m) { return pay(paymentRow(doc, no, m)); },
         [this](const QString& no, const char* m, int type) { return purchaseDocument(no, m, type); }},
    };
    int n = 0;
    for (const Kind& k : kinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(k.name) + ": " + c.name);
            const QString no = QStringLiteral("DJ%1").arg(++n, 4, 10, QLatin1Char('0'));
            const int doc = k.document(no, c.amount, money(c.amount) < Currency() ? k.returnType : k.type);
            auto paidAt = [&] { return sale(doc, "SYDate").toDateTime().toString(Qt::ISODateWithMs); };
            QString firstPaid;
            for (const char* m : c.settlements) {
                const StepResult r = k.settle(doc, no, m);
                // money goes the document's way: against it the step refuses and writes nothing
                if (money(m).isNegative() != money(c.amount).isNegative()) {
                    EXPECT_FALSE(r.ok());
                    continue;
                }
                expectDone(r);
                if (firstPaid.isEmpty()) firstPaid = paidAt();
            }
            EXPECT_EQ(Currency::fromVariant(sale(doc, "SYmoneys")), money(c.settled));
            EXPECT_EQ(Currency::fromVariant(sale(doc, "SKMoneys")), money(c.settled));
            EXPECT_EQ(!sale(doc, "SYDate").isNull(), c.paid);
            EXPECT_EQ(!sale(doc, "SKDate").isNull(), c.paid);
            // paid since the first settlement covered it: that moment stays the paid date
            if (c.paid && !firstPaid.isEmpty()) {
                EXPECT_EQ(paidAt(), firstPaid);
            }
        }
    }
}

TEST_F(PaidDocumentTest, APaymentPaysSomethingTheDocumentsWay)
{
    param(SysParam::PurchasePaymentToLedger, 1);
    const int doc = purchaseDocument(QStringLiteral("CGRK01"), "350", 11);
    const int back = purchaseDocument(QStringLiteral("CGTH01"), "-350", 12);
    struct Case {
        int doc;
        const char* amount;
        const char* refusal;
    };
    const Case cases[] = {
        {doc, "0", "付款金额必须大于零！"},
        {doc, "-5", "付款金额必须大于零！"},
        {back, "5", "单据金额为负数（退货、红冲），付款金额必须小于零！"},
        {back, "0", "单据金额为负数（退货、红冲），付款金额必须小于零！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        accounts::MoneyRow r = paymentRow(c.doc, QStringLiteral("CG"), c.amount);
        if (money(c.amount).isZero()) r.Cash = {};
        EXPECT_EQ(purchase::PurchasePayment(moneyEnv()).save({r, QDateTime()}).message(), u(c.refusal));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM FinSyInfo")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ClientYewu WHERE DataType = :t"), {{QStringLiteral(":t"), accounts::ledgerkind::PurchasePayment}}), 0);
    // beyond what is open stays a payment: the surplus stands in the partner ledger
    expectDone(pay(paymentRow(doc, QStringLiteral("CGRK01"), "400")));
    expectDone(pay(paymentRow(back, QStringLiteral("CGTH01"), "-100")));
}

} // namespace
