// Settling documents against the partner ledger: the bounds of each amount against the
// document as it stands, the settled date, the series of each side, two workstations on one
// document, the statistics agreeing with the ledger after a run of money steps, and the
// detail's rows with the kind of their documents.
#include "LedgerFixture.h"

#include "TwoWorkstations.h"

using namespace accounts;

namespace {

// Adds nothing to LedgerTest; GoogleTest takes the suite name from the class, so these tests are
// reported and filtered under a name of their own.
class LedgerSettlementTest : public LedgerTest {};

// Settles a single document per case and compares the refusal, the open amount, the settled date
// and the number of ledger rows.
TEST_F(LedgerSettlementTest, AmountsAreBoundByTheOpenAmountInTheDocumentsOwnWay)
{
    struct Case {
        const char* name;
        const char* amount;       // the document's DJMoneys
        const char* already;      // SKMoneys before
        const char* paid;         // this settlement's amount
        bool accepted;
        const char* openAfter;
        bool settled;             // SKDate stamped
    };
    // An amount must have the sign of its document and may not go past what is open. With 100 and
    // 40 already received, 60 is open: 60 is accepted and 60.0001 is refused. A return of -30
    // takes -30, but neither -30.01 nor 10.
    const Case cases[] = {
        {"exact", "100.0001", "0", "100.0001", true, "0", true},
        {"partial", "100", "40", "50", true, "10", false},
        {"rest after partial", "100", "40", "60", true, "0", true},
        {"over refused", "100", "40", "60.0001", false, "60", false},
        {"zero refused", "100", "0", "0", false, "100", false},
        {"negative on a sale refused", "100", "0", "-10", false, "100", false},
        {"return exact", "-30", "0", "-30", true, "0", true},
        {"return over refused", "-30", "0", "-30.01", false, "-30", false},
        {"positive on a return refused", "-30", "0", "10", false, "-30", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A number of its own for each case, so documents left by earlier cases cannot get in the
        // way.
        const QString no = QStringLiteral("QT%1").arg(++n);
        const int doc = approved(no, c.amount, 1, Client);
        // The earlier payment is written on the document directly and has no ledger row; the bound
        // is therefore tested against the document's own SKMoneys.
        sql(QStringLiteral("UPDATE StoreGoodsInOut SET SKMoneys = :m WHERE InOutRecnum = :r"),
            {{QStringLiteral(":m"), money(c.already).toVariant()}, {QStringLiteral(":r"), doc}});
        // Counted after the document is prepared, so the difference below is due to the settlement
        // alone.
        const int rowsBefore = count(QStringLiteral("SELECT count(*) FROM ClientYewu"));
        const auto r = settle(LedgerSide::Receivable, documents({{doc, no, money(c.paid)}}));
        EXPECT_EQ(r.ok(), c.accepted) << r.message().toStdString();
        // For "partial", 100 − (40 + 50) = 10 stays open; after a refusal the open amount is what
        // it was before.
        EXPECT_EQ(column(doc, "DJMoneys") - column(doc, "SKMoneys"), money(c.openAfter));
        // The date appears once nothing is open. "partial" leaves 10 and gets none, and a refused
        // settlement does not stamp either.
        EXPECT_EQ(!sale(doc, "SKDate").isNull(), c.settled);
        // An accepted settlement adds one ledger row for its document, a refused one adds none.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ClientYewu")), rowsBefore + (c.accepted ? 1 : 0));
        if (!c.accepted) EXPECT_FALSE(r.message().isEmpty());
    }
}

// Settles the same two documents twice, with just the second amount changed in between.
TEST_F(LedgerSettlementTest, ARefusedDocumentRefusesTheWholeSettlementAndAnAcceptedOneIsLoggedWithNumberAndAmount)
{
    const int a = approved(QStringLiteral("QT1"), "50", 1, Client);
    const int b = approved(QStringLiteral("QT2"), "20", 1, Client);
    // QT1 would pass by itself with 50 of 50; QT2 asks for 25 of 20. The message names QT2, and
    // QT1 must stay unpaid with nothing logged.
    auto r = settle(LedgerSide::Receivable, documents({{a, QStringLiteral("QT1"), money("50")}, {b, QStringLiteral("QT2"), money("25")}}));
    EXPECT_EQ(r.message(), u("单据QT2的本次收款超出未收金额！"));
    EXPECT_EQ(column(a, "SKMoneys"), money("0"));
    EXPECT_TRUE(logLines.isEmpty());

    r = settle(LedgerSide::Receivable, documents({{a, QStringLiteral("QT1"), money("50")}, {b, QStringLiteral("QT2"), money("5.5")}}));
    ASSERT_TRUE(r.ok()) << r.message().toStdString();
    // 50 + 5.5 = 55.5, the total over both documents.
    EXPECT_EQ(r->total, money("55.5"));
    // both rows under the one settlement number, each under its document's number
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ClientYewu WHERE SFcode = :n AND DataType = '销售收款' AND SFType = 1"
                                   " AND SellMan = '0201' AND ZDMan = '0101'"),
                    {{QStringLiteral(":n"), r->number}}),
              2);
    // One line for the whole settlement with its number and total, not one for each document.
    EXPECT_EQ(logLines, QStringList{u("应收账款|应收账款单号：") + r->number + u("，金额：55.50")});
}

// Settles one document on each side and compares the start of the two numbers with their series.
TEST_F(LedgerSettlementTest, ReceiptsComeFromTheReceiptSeriesAndPaymentsFromThePaymentSeries)
{
    const int sold = approved(QStringLiteral("QT1"), "10", 1, Client);
    const int bought = approved(QStringLiteral("QR1"), "10", 0, Supplier);
    // The prefixes are asked of the database's own numbering function, so the test does not depend
    // on how the series are set up.
    const QString receiptPrefix = scalar(QStringLiteral("SELECT left(dbo.fn_GetDanCode(getdate(), 26), 2)")).toString();
    const QString paymentPrefix = scalar(QStringLiteral("SELECT left(dbo.fn_GetDanCode(getdate(), 27), 2)")).toString();
    const auto in = settle(LedgerSide::Receivable, documents({{sold, QStringLiteral("QT1"), money("10")}}));
    const auto out = settle(LedgerSide::Payable, documents({{bought, QStringLiteral("QR1"), money("10")}}));
    // Both must have succeeded before the numbers are read, as a refused settlement has none.
    ASSERT_TRUE(in.ok() && out.ok());
    EXPECT_TRUE(in->number.startsWith(receiptPrefix)) << in->number.toStdString();
    EXPECT_TRUE(out->number.startsWith(paymentPrefix)) << out->number.toStdString();
    // a document of the other side is not settled here
    const int other = approved(QStringLiteral("QR2"), "10", 0, Supplier);
    EXPECT_EQ(settle(LedgerSide::Receivable, documents({{other, QStringLiteral("QR2"), money("10")}})).message(),
              u("单据QR2已不在应收账款中！"));
}

// Lets two settlements of 70 meet on a document of 100: each fits alone, together they would make
// 140.
TEST_F(LedgerSettlementTest, TwoWorkstationsSettlingOneDocumentNeverTakeItBeyondItsAmount)
{
    const int doc = approved(QStringLiteral("QT1"), "100", 1, Client);
    // Each side gets a workstation of its own, so that one can be made to wait for the other.
    auto a = otherWorkstation(QStringLiteral("wsA")), b = otherWorkstation(QStringLiteral("wsB"));
    testsupport::TwoWorkstations two;
    // both read the list while 100 was open, and each settles 70
    const auto [first, second] = two.run(
        two.heldOpen(*a, [&] { return settle(LedgerSide::Receivable, documents({{doc, QStringLiteral("QT1"), money("70")}}), a.get()).refusal(); }),
        [&] { return settle(LedgerSide::Receivable, documents({{doc, QStringLiteral("QT1"), money("70")}}), b.get()).refusal(); });
    EXPECT_TRUE(first.done()) << first.answer.toStdString() << first.error.toStdString();
    EXPECT_EQ(second.answer, u("单据QT1的本次收款超出未收金额！"));
    // Shows that the two really overlapped. Run one after the other they would give the same
    // answers, and the test would prove nothing about locking.
    EXPECT_TRUE(two.secondWaited());
    EXPECT_EQ(column(doc, "SKMoneys"), money("70"));
    // The refused settlement has left no ledger row beside the document's total of 70.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ClientYewu WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), doc}}), 1);
}

// Runs openings, postings, a receipt, settlements, advances and a reversal through the ledger,
// then compares three views of it: the balance, the summary and the sum of the detail rows.
TEST_F(LedgerSettlementTest, StatisticsAgreeWithTheLedgerToTheCentAfterARunOfMoneySteps)
{
    param(SysParam::SalesReceiptToLedger, 1);   // sales receipts post to the ledger too
    const Workstation ws = ledgerEnv();
    // The openings are created first, so that SaveOpenings then changes them from 0.00, as the log
    // lines below show.
    CreateMissingOpenings(ws, LedgerSide::Receivable);
    CreateMissingOpenings(ws, LedgerSide::Payable);
    ASSERT_TRUE(SaveOpenings(ws, LedgerSide::Receivable, {{Client, u("红星建材"), money("300.25"), QString()}}));
    ASSERT_TRUE(SaveOpenings(ws, LedgerSide::Payable, {{Supplier, u("宏达砂石"), money("80.1"), QString()}}));
    EXPECT_EQ(logLines, (QStringList{u("应收期初|期初：红星建材 0.00 → 300.25"), u("应付期初|期初：宏达砂石 0.00 → 80.10")}));
    logLines.clear();
    // The amounts carry four decimals and include a return, so that rounding or a lost sign along
    // the way would change the final balance.
    const int out1 = approved(QStringLiteral("QT1"), "1000.3333", 1, Client);
    const int out2 = approved(QStringLiteral("QT2"), "-120.5", 1, Client);
    const int in1 = approved(QStringLiteral("QR1"), "777.7777", 0, Supplier);
    posted(out1, u("其他出库货款"));
    posted(out2, u("其他出库货款"));
    posted(in1, u("其他入库货款"));
    const int sold = salesDocument(QStringLiteral("XS1"), "66.66");
    posted(sold, u("销售货款"));
    // Part of the sale is received through the receipt step and not through a settlement; with the
    // parameter set above, these 16.66 belong in the ledger as well.
    ASSERT_EQ(saveReceipt(receiptRow(sold, QStringLiteral("XS1"), "16.66")).message(), QString());

    // One settlement mixes a part payment of 333.3333 with a return settled in full at -120.5.
    ASSERT_TRUE(settle(LedgerSide::Receivable, documents({{out1, QStringLiteral("QT1"), money("333.3333")},
                                                          {out2, QStringLiteral("QT2"), money("-120.5")}})).ok());
    // An advance has no documents: partner and amount are given directly.
    SettlementInput advance = documents({});
    advance.advance = true;
    advance.ClientID = Client;
    advance.advanceAmount = money("50.05");
    ASSERT_TRUE(settle(LedgerSide::Receivable, advance).ok());
    ASSERT_TRUE(settle(LedgerSide::Payable, documents({{in1, QStringLiteral("QR1"), money("700")}})).ok());
    // The same input is used again for the supplier, so both the partner and the amount have to be
    // replaced.
    advance.ClientID = Supplier;
    advance.advanceAmount = money("10");
    ASSERT_TRUE(settle(LedgerSide::Payable, advance).ok());
    // a reversal pair cancels out
    sql(QStringLiteral("INSERT INTO ClientYewu (DanCode, ClientID, YwDate, YwMoney, SkMoney, DataType)"
                       " SELECT DanCode || 'HC', ClientID, getdate(), -YwMoney, -SkMoney, DataType FROM ClientYewu WHERE DanCode = 'QT2'"));

    struct Expect {
        LedgerSide side;
        int client;
        const char* balance;   // worked out by hand
    };
    // customer: −300.25 opening − 1000.3333 − 66.66 goods + 16.66 + 333.3333 + 50.05 received (QT2 and its copies cancel)
    // supplier: 80.1 opening + 777.7777 goods − 700 − 10 paid
    for (const Expect& e : {Expect{LedgerSide::Receivable, Client, "-967.2"}, Expect{LedgerSide::Payable, Supplier, "147.8777"}}) {
        // The sign follows the side's view: what the customer still owes is negative, what is owed
        // to the supplier is positive.
        EXPECT_EQ(ledgerBalance(e.side, e.client), money(e.balance));
        // Once from 2016 and once from today: the closing balance must not depend on where the
        // period starts, even though the sums within the period may.
        for (const QDate& from : {QDate(2016, 1, 1), QDate::currentDate()}) {
            StatisticsFilter f;
            f.from = from;
            f.to = QDate::currentDate();
            const ListQuery q = ledgerSummaryQuery(e.side, f, DataScopes());
            SqlResult r = db().run(q.sql(), q.params());
            ASSERT_TRUE(r.next());
            EXPECT_EQ(r.value(QStringLiteral("ClientID")).toInt(), e.client);
            EXPECT_EQ(Currency::fromVariant(r.value(QStringLiteral("Yue"))), money(e.balance));
            // One row and no more: the other partner belongs to the other side and must not show
            // here.
            EXPECT_FALSE(r.next());
            // the detail rows of the period add up to the summary's period sums
            const ListQuery d = ledgerDetailQuery(e.side, f, DataScopes());
            SqlResult rows = db().run(d.sql(), d.params());
            Currency goods, paid;
            while (rows.next()) {
                goods += Currency::fromVariant(rows.value(QStringLiteral("YwMoney")));
                paid += Currency::fromVariant(rows.value(QStringLiteral("SkMoney")));
            }
            // The query is run again because looking for a second row has already moved past the
            // first.
            r = db().run(q.sql(), q.params());
            ASSERT_TRUE(r.next());
            EXPECT_EQ(Currency::fromVariant(r.value(QStringLiteral("YwMoney"))), goods);
            EXPECT_EQ(Currency::fromVariant(r.value(QStringLiteral("SkMoney"))), paid);
        }
    }
    // the documents' settled amounts are the ledger's payments against them
    EXPECT_EQ(column(out1, "SKMoneys"), money("333.3333"));
    // 333.3333 of 1000.3333 is paid, so the document is still open, while the return below was
    // settled in full and is dated.
    EXPECT_TRUE(sale(out1, "SKDate").isNull());
    EXPECT_FALSE(sale(out2, "SKDate").isNull());
}

// Puts one row of each sort into the ledger by hand and compares the whole list of each side with
// what is expected.
TEST_F(LedgerSettlementTest, TheDetailListsEachRowOfItsSideOnceWithTheKindOfItsDocument)
{
    const int other = approved(QStringLiteral("QT1"), "100", 1, Client);
    const int sold = salesDocument(QStringLiteral("XS1"), "60");
    const int bought = approved(QStringLiteral("QR1"), "70", 0, Supplier);
    struct Row {
        const char* danCode;   // also the row's key in the list
        int client;
        QVariant document;     // InOutRecnum
        int kind;              // InOutType listed; -1 without a stock document
        const char* dataType;
    };
    // The kind comes from the stock document a row points to, not from its own text: SK1 is a
    // receipt but lists 16, the kind of the sale. With no document, with -1, or with an id that
    // does not exist, the row must still be listed, with kind -1.
    const Row rows[] = {
        {"QC", Client, QVariant(), -1, "期初"},                  // an opening row
        {"QT1", Client, other, 1, "其他出库货款"},
        {"XS1", Client, sold, 16, "销售货款"},
        {"SK1", Client, sold, 16, "销售收款"},                   // a receipt against the sale
        {"SK2", Client, -1, -1, "销售收款"},                     // a free-standing receipt
        {"YS1", Client, QVariant(), -1, "预收款"},               // an advance
        {"XS9", Client, 987654, -1, "销售货款"},                 // its document is gone
        {"QR1", Supplier, bought, 0, "其他入库货款"},
    };
    for (const Row& r : rows)
        sql(QStringLiteral("INSERT INTO ClientYewu (DanCode, ClientID, YwDate, YwMoney, InOutRecnum, DataType)"
                           " VALUES (:no, :c, getdate(), 1, :r, :t)"),
            {{QStringLiteral(":no"), QString::fromLatin1(r.danCode)}, {QStringLiteral(":c"), r.client},
             {QStringLiteral(":r"), r.document}, {QStringLiteral(":t"), u(r.dataType)}});
    StatisticsFilter f;
    // Starting a day early keeps rows written just before midnight inside the period.
    f.from = QDate::currentDate().addDays(-1);
    f.to = QDate::currentDate();
    for (const LedgerSide side : {LedgerSide::Receivable, LedgerSide::Payable}) {
        const int partner = side == LedgerSide::Receivable ? Client : Supplier;
        const ListQuery q = ledgerDetailQuery(side, f, DataScopes());
        DataSet ds(db());
        ds.open(q.sql(), q.params());
        QHash<QString, int> listed;
        for (int i = 0; i < ds.recordCount(); ++i) {
            // Each listed row must belong to this side's partner, so no row can appear on both
            // sides.
            EXPECT_EQ(ds.value(i, QStringLiteral("ClientID")).toInt(), partner);
            const QString no = ds.value(i, QStringLiteral("DanCode")).toString();
            // Checked before the insert, which would overwrite an earlier entry and hide a row
            // listed twice.
            EXPECT_FALSE(listed.contains(no)) << no.toStdString();
            // A NULL kind would read as 0, the kind of QR1. Rows without a document are expected
            // as -1, so the query has to supply that value itself.
            listed.insert(no, ds.value(i, QStringLiteral("InOutType")).toInt());
        }
        QHash<QString, int> expected;
        for (const Row& r : rows)
            if (r.client == partner) expected.insert(QString::fromLatin1(r.danCode), r.kind);
        // Comparing the whole tables also catches a row that was left out, which the checks inside
        // the loop cannot see.
        EXPECT_EQ(listed, expected);
    }
}

} // namespace
