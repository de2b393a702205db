// What a sales receipt writes: its money row with its number, the document's received
// amount and the moment it became fully paid, the partner ledger under parameter 33, the
// member's stored value with its journal row and the vouchers; and that a receipt whose
// follow-ups fail leaves nothing behind, inside a caller's transaction too.
#include "AccountsFixture.h"

#include "ledger/PartnerLedger.h"

using accounts::MoneyRow;
using accounts::SavedMoney;

namespace {

class SalesReceiptTest : public AccountsTest {
protected:
    QVariant sold(int recnum, const char* column) { return sale(recnum, column); }
};

TEST_F(SalesReceiptTest, SaveWritesTheRowAndSettlesTheDocument)
{
    const int doc = salesDocument(QStringLiteral("XSD001"), "100");
    MoneyRow r = receiptRow(doc, QStringLiteral("XSD001"), "60");
    r.Cash.amount = money("35.5");
    r.Bank = {BankAccount, money("24.5")};
    r.OnthName = u("零头");
    r.ComeNote = accounts::ComposeComeNote(QString(), u("销售收款"), u("首付"));
    const QDateTime next(QDate(2024, 6, 1), QTime(10, 0));
    SavedMoney s;
    expectDone(saveReceipt(r, &s, nullptr, next));

    EXPECT_EQ(s.DanJucode, QStringLiteral("SKD00000001"));
    EXPECT_EQ(s.total, money("60"));
    EXPECT_EQ(receipt(s.SyRecnum, "DanJucode").toString(), s.DanJucode);
    EXPECT_EQ(receipt(s.SyRecnum, "SyInout").toInt(), 0);
    EXPECT_EQ(receipt(s.SyRecnum, "SyType").toInt(), 12);
    EXPECT_EQ(receipt(s.SyRecnum, "FixNum").toInt(), doc);
    EXPECT_EQ(receipt(s.SyRecnum, "CarCode").toString(), QStringLiteral("XSD001"));
    EXPECT_EQ(receipt(s.SyRecnum, "UserName").toString(), u("张三"));
    EXPECT_EQ(receipt(s.SyRecnum, "ClientID").toInt(), Client);
    EXPECT_EQ(receipt(s.SyRecnum, "DepartID").toInt(), Depart);
    EXPECT_EQ(receipt(s.SyRecnum, "SyMan").toString(), QStringLiteral("0201"));
    EXPECT_EQ(receipt(s.SyRecnum, "InputMan").toString(), QStringLiteral("0101"));
    EXPECT_EQ(receipt(s.SyRecnum, "SyDate").toDateTime(), QDateTime(QDate(2024, 5, 6), QTime(9, 30)));
    EXPECT_EQ(receipt(s.SyRecnum, "Notes").toString(), u("现场收款"));
    EXPECT_EQ(Currency::fromVariant(receipt(s.SyRecnum, "SumMoneys")), money("60"));
    EXPECT_EQ(receipt(s.SyRecnum, "CashID").toInt(), CashAccount);
    EXPECT_EQ(Currency::fromVariant(receipt(s.SyRecnum, "CashMoney")), money("35.5"));
    EXPECT_EQ(receipt(s.SyRecnum, "BankID").toInt(), BankAccount);
    EXPECT_EQ(Currency::fromVariant(receipt(s.SyRecnum, "BankMoney")), money("24.5"));
    EXPECT_TRUE(receipt(s.SyRecnum, "BankID2").isNull());
    EXPECT_TRUE(receipt(s.SyRecnum, "BankMoney2").isNull());
    EXPECT_TRUE(receipt(s.SyRecnum, "HYMoney").isNull());
    EXPECT_EQ(receipt(s.SyRecnum, "OnthName").toString(), u("零头"));
    EXPECT_TRUE(receipt(s.SyRecnum, "OnthMoney").isNull());
    EXPECT_EQ(receipt(s.SyRecnum, "ComeNote").toString(), u("销售收款(首付)"));

    // part received: the agreed date is kept, nothing closed
    EXPECT_EQ(Currency::fromVariant(sold(doc, "SYmoneys")), money("60"));
    EXPECT_TRUE(sold(doc, "SYDate").isNull());
    EXPECT_EQ(sold(doc, "NextSkDate").toDateTime(), next);
    // parameter 33 off: no ledger row, the ledger's settled amount untouched
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ClientYewu")), 0);
    EXPECT_EQ(Currency::fromVariant(sold(doc, "SKMoneys")), money("0"));

    // the rest closes the document and clears the agreed date
    expectDone(saveReceipt(receiptRow(doc, QStringLiteral("XSD001"), "40"), &s));
    EXPECT_EQ(s.DanJucode, QStringLiteral("SKD00000002"));
    EXPECT_EQ(Currency::fromVariant(sold(doc, "SYmoneys")), money("100"));
    EXPECT_FALSE(sold(doc, "SYDate").isNull());
    EXPECT_TRUE(sold(doc, "NextSkDate").isNull());
    // a receipt beyond what was open is taken whole and leaves the document paid
    expectDone(saveReceipt(receiptRow(doc, QStringLiteral("XSD001"), "0.01")));
    EXPECT_EQ(Currency::fromVariant(sold(doc, "SYmoneys")), money("100.01"));
    EXPECT_FALSE(sold(doc, "SYDate").isNull());

    // a sales return is received back with negative amounts
    const int back = salesDocument(QStringLiteral("XTD001"), "-33.3333", 17);
    MoneyRow ret = receiptRow(back, QStringLiteral("XTD001"), "-33.3333");
    expectDone(saveReceipt(ret));
    EXPECT_EQ(Currency::fromVariant(sold(back, "SYmoneys")), money("-33.3333"));
    EXPECT_FALSE(sold(back, "SYDate").isNull());
}

TEST_F(SalesReceiptTest, Parameter33PostsTheReceiptToThePartnerLedger)
{
    const int doc = salesDocument(QStringLiteral("XSD001"), "100");
    param(SysParam::SalesReceiptToLedger, 1);
    SavedMoney s;
    expectDone(saveReceipt(receiptRow(doc, QStringLiteral("XSD001"), "100"), &s));
    SqlResult q = db().run(QStringLiteral("SELECT DanCode, ClientID, SkMoney, YwMoney, InOutRecnum, DataType, ZDMan, SFType, SFcode,"
                                          " SellMan, YwDate IS NOT NULL FROM ClientYewu"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("XSD001"));
    EXPECT_EQ(q.value(1).toInt(), Client);
    EXPECT_EQ(Currency::fromVariant(q.value(2)), money("100"));
    EXPECT_TRUE(q.isNull(3));
    EXPECT_EQ(q.value(4).toInt(), doc);
    EXPECT_EQ(q.value(5).toString(), u("销售收款"));
    EXPECT_EQ(q.value(6).toString(), QStringLiteral("0101"));
    EXPECT_EQ(q.value(7).toInt(), 0);
    EXPECT_EQ(q.value(8).toString(), s.DanJucode);
    EXPECT_EQ(q.value(9).toString(), QStringLiteral("0201"));
    EXPECT_TRUE(q.value(10).toBool());
    EXPECT_FALSE(q.next());
    EXPECT_EQ(Currency::fromVariant(sold(doc, "SKMoneys")), money("100"));
    EXPECT_FALSE(sold(doc, "SKDate").isNull());

    // a free receipt whose number names no document: posted with record -1, no document touched
    MoneyRow free = receiptRow(-1, QStringLiteral("手写001"), "20");
    expectDone(saveReceipt(free, &s));
    EXPECT_EQ(receipt(s.SyRecnum, "FixNum").toInt(), -1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT InOutRecnum FROM ClientYewu WHERE SFcode = :n"), {{QStringLiteral(":n"), s.DanJucode}}).toInt(), -1);
    EXPECT_EQ(Currency::fromVariant(sold(doc, "SYmoneys")), money("100"));
}

TEST_F(SalesReceiptTest, StoredValueAndVouchersAreUsedWithTheReceipt)
{
    const int m = member(QStringLiteral("HY01"), "80");
    const int doc = salesDocument(QStringLiteral("XSD001"), "100", 16, QStringLiteral("HY01"));
    voucher(QStringLiteral("V1"), "30");
    voucher(QStringLiteral("v2"), "20");
    MoneyRow r = receiptRow(doc, QStringLiteral("XSD001"), "100");
    r.CustomCode = QStringLiteral("HY01");
    r.CustomID = m;
    r.OldHYMoney = money("80");
    r.HYMoney = money("30");
    r.DJQCodeList = QStringLiteral("V1，V2");
    r.DJQMoney = money("50");
    r.Cash.amount = money("20");
    SavedMoney s;
    expectDone(saveReceipt(r, &s));

    EXPECT_EQ(stored(m), money("50"));
    SqlResult j = db().run(QStringLiteral("SELECT XFCode, XFtype, CustomID, OldCzMoneys, CzMoneys, DepartID, JsrMan, Notes, InputMan,"
                                          " XFDate IS NOT NULL FROM CustomInfo_Xf"));
    ASSERT_TRUE(j.next());
    EXPECT_EQ(j.value(0).toString(), QStringLiteral("CZTX00000001"));
    EXPECT_EQ(j.value(1).toInt(), 1);
    EXPECT_EQ(j.value(2).toInt(), m);
    EXPECT_EQ(Currency::fromVariant(j.value(3)), money("80"));
    EXPECT_EQ(Currency::fromVariant(j.value(4)), money("-30"));
    EXPECT_EQ(j.value(5).toInt(), Depart);
    EXPECT_EQ(j.value(6).toString(), QStringLiteral("0101"));
    EXPECT_EQ(j.value(7).toString(), u("抵扣余额"));
    EXPECT_EQ(j.value(8).toString(), QStringLiteral("0101"));
    EXPECT_TRUE(j.value(9).toBool());
    EXPECT_FALSE(j.next());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CashCouponInfo WHERE DjFlag & 1 = 1 AND SyDanCode = :n AND SyDepartID = :d"
                                   " AND SyDate IS NOT NULL"),
                    {{QStringLiteral(":n"), s.DanJucode}, {QStringLiteral(":d"), Depart}}),
              2);
    EXPECT_EQ(Currency::fromVariant(receipt(s.SyRecnum, "HYMoney")), money("30"));
    EXPECT_EQ(receipt(s.SyRecnum, "DJQCodeList").toString(), u("V1，V2"));
    EXPECT_EQ(receipt(s.SyRecnum, "CustomCode").toString(), QStringLiteral("HY01"));

    // a stored-value part of 0 still leaves its journal row; the stored value stays
    MoneyRow zero = receiptRow(doc, QStringLiteral("XSD001"), "1");
    zero.CustomCode = QStringLiteral("HY01");
    zero.CustomID = m;
    zero.OldHYMoney = money("50");
    zero.HYMoney = money("0");
    expectDone(saveReceipt(zero));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CustomInfo_Xf WHERE CzMoneys = 0")), 1);
    EXPECT_EQ(stored(m), money("50"));
}

// The receipt of a sale names the sale's member by its record: once the member editor gave the
// member another code and a new member took the old one, the receipt still shows the member
// who bought (with the code it has now and its own stored value) and takes the stored value
// from that member only. A row that names another member than the sale's is refused whole.
TEST_F(SalesReceiptTest, AReceiptTakesStoredValueFromTheSalesMemberWhateverCodeItHasNow)
{
    const int buyer = member(QStringLiteral("HY01"), "500");
    const int doc = salesDocument(QStringLiteral("XSD001"), "500", 16, QStringLiteral("HY01"));
    sql(QStringLiteral("UPDATE CustomInfo SET CustomCode = 'HY09' WHERE CustomID = :m"), {{QStringLiteral(":m"), buyer}});
    const int holder = member(QStringLiteral("HY01"), "1000", QStringLiteral("13900000000"));

    accounts::SalesReceipt steps(moneyEnv());
    const std::optional<accounts::ReceiptSource> source = steps.source(doc);
    ASSERT_TRUE(source);
    const accounts::ReceiptCustomer shown = steps.customer(*source);
    ASSERT_TRUE(shown.member);
    EXPECT_EQ(shown.member->CustomID, buyer);
    EXPECT_EQ(shown.code, QStringLiteral("HY09"));
    EXPECT_EQ(shown.member->DanMoneys, money("500"));

    MoneyRow r = receiptRow(doc, QStringLiteral("XSD001"), "500");
    r.CustomCode = shown.code;
    r.OldHYMoney = shown.member->DanMoneys;
    r.HYMoney = money("300");
    r.Cash.amount = money("200");
    // a row that names the new holder of the old code is not the sale's member
    MoneyRow other = r;
    other.CustomID = holder;
    other.OldHYMoney = money("1000");
    EXPECT_EQ(saveReceipt(other).message(), moneytext::MemberChanged);
    EXPECT_EQ(receipts(), 0);

    r.CustomID = shown.member->CustomID;
    SavedMoney s;
    expectDone(saveReceipt(r, &s));
    EXPECT_EQ(stored(buyer), money("200"));
    EXPECT_EQ(stored(holder), money("1000"));
    EXPECT_EQ(receipt(s.SyRecnum, "CustomID").toInt(), buyer);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CustomInfo_Xf WHERE CustomID = :m"), {{QStringLiteral(":m"), holder}}), 0);
}

TEST_F(SalesReceiptTest, EachVoucherPaysAtMostItsFaceValueAndKeepsWhatItPaid)
{
    const int doc = salesDocument(QStringLiteral("XSD001"), "100");
    const int elsewhere = scalar(QStringLiteral("INSERT INTO Department (DepartCode, DepartName) VALUES ('Z9', '二店') RETURNING DepartID")).toInt();
    struct Case {
        const char* what;
        const char* codes;
        const char* amount;    // the voucher part; "" none
        const char* refusal;   // nullptr: saved
        const char* paid;      // what each voucher keeps, in code order
    };
    const Case cases[] = {
        {"both wholly", "V1,V2", "50", nullptr, "V1:30 V2:20"},
        {"the second in part", "V1,V2", "40", nullptr, "V1:30 V2:10"},
        {"in the order listed", "V2,V1", "40", nullptr, "V1:20 V2:20"},
        {"codes without an amount leave the voucher unused", "V1", "", nullptr, ""},
        {"one voucher of 30 paying 500", "V1", "500", "代金券额不能大于代金券金额：30.00", ""},
        {"an expired voucher pays nothing", "V1,VX", "30.01", "代金券额不能大于代金券金额：30.00", ""},
        {"a voucher of another department pays nothing", "VD", "0.01", "代金券额不能大于代金券金额：0.00", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sql(QStringLiteral("DELETE FROM CashCouponInfo"));
        sql(QStringLiteral("DELETE FROM FinSyInfo"));
        sql(QStringLiteral("UPDATE StoreGoodsInOut SET SYmoneys = 0, SYDate = NULL"));
        voucherSet(elsewhere);

        MoneyRow r = receiptRow(doc, QStringLiteral("XSD001"), "100");
        r.DJQCodeList = QString::fromLatin1(c.codes);
        if (*c.amount) {
            r.DJQMoney = money(c.amount);
            r.Cash.amount = money("100") - money(c.amount);
        }
        // saved as the dialog would after its checks, and past them: the save holds the rule itself
        const Result<SavedMoney> s = accounts::SalesReceipt(moneyEnv()).save({r, QDateTime()});
        if (c.refusal) {
            EXPECT_EQ(s.message(), u(c.refusal));
            EXPECT_EQ(receipts(), 0);
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CashCouponInfo WHERE DjFlag <> 0 OR SyMoneys IS NOT NULL")), 0);
            EXPECT_EQ(Currency::fromVariant(sold(doc, "SYmoneys")), money("0"));
            continue;
        }
        ASSERT_TRUE(s.ok()) << s.message().toStdString();
        EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(DjCode || ':' || (SyMoneys::numeric(19,0))::text, ' ' ORDER BY DjCode)"
                                        " FROM CashCouponInfo WHERE DjFlag & 1 = 1 AND SyDanCode = :n"),
                         {{QStringLiteral(":n"), s->DanJucode}})
                      .toString(),
                  QString::fromLatin1(c.paid));
    }
}

TEST_F(SalesReceiptTest, AReceiptWhoseFollowUpsFailLeavesNothing)
{
    const int m = member(QStringLiteral("HY01"), "80");
    const int doc = salesDocument(QStringLiteral("XSD001"), "100", 16, QStringLiteral("HY01"));
    voucher(QStringLiteral("V1"), "30");
    voucher(QStringLiteral("V2"), "20", 1);   // used before; parameter 7 is 0, so the check passes
    param(SysParam::SalesReceiptToLedger, 1);
    MoneyRow r = receiptRow(doc, QStringLiteral("XSD001"), "100");
    r.CustomCode = QStringLiteral("HY01");
    r.CustomID = m;
    r.OldHYMoney = money("80");
    r.HYMoney = money("30");
    r.DJQCodeList = QStringLiteral("V1,V2");
    r.DJQMoney = money("30");   // what V1 pays: the used V2 pays nothing
    r.Cash.amount = money("40");

    auto nothingWritten = [&] {
        EXPECT_EQ(receipts(), 0);
        EXPECT_EQ(stored(m), money("80"));
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CustomInfo_Xf")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CashCouponInfo WHERE DjCode = 'V1' AND DjFlag = 0")), 1);
        EXPECT_EQ(Currency::fromVariant(sold(doc, "SYmoneys")), money("0"));
        EXPECT_EQ(Currency::fromVariant(sold(doc, "SKMoneys")), money("0"));
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ClientYewu")), 0);
    };

    // a voucher used before: refused with its state, nothing of the receipt kept
    EXPECT_EQ(saveReceipt(r).message(), u("代金券V2不能使用：已使用"));
    nothingWritten();

    // saved past the dialog's checks: a stored-value part below zero, or a voucher part beyond
    // the vouchers' face value once the stored value was taken; each goes back whole
    const accounts::SalesReceipt steps(moneyEnv());
    MoneyRow negative = r;
    negative.HYMoney = money("-30");
    negative.Cash.amount = money("80");
    EXPECT_EQ(steps.save({negative, QDateTime()}).message(), moneytext::MemberBalanceNegative);
    nothingWritten();
    MoneyRow over = r;
    over.DJQCodeList = QStringLiteral("V1");   // worth 30
    over.DJQMoney = money("50");
    EXPECT_EQ(steps.save({over, QDateTime()}).message(), u("代金券额不能大于代金券金额：30.00"));
    nothingWritten();

    // the stored value went meanwhile
    sql(QStringLiteral("UPDATE CustomInfo SET DanMoneys = 29.99 WHERE CustomID = :m"), {{QStringLiteral(":m"), m}});
    r.DJQCodeList = QStringLiteral("V1");
    r.DJQMoney = money("30");
    r.Cash.amount = money("40");
    EXPECT_EQ(saveReceipt(r).message(), moneytext::MemberBalanceShort);
    sql(QStringLiteral("UPDATE CustomInfo SET DanMoneys = 80 WHERE CustomID = :m"), {{QStringLiteral(":m"), m}});
    nothingWritten();

    // an account that is no longer a cash account
    MoneyRow wrong = r;
    wrong.Cash.accountId = BankAccount;
    EXPECT_EQ(saveReceipt(wrong).message(), moneytext::NoCashAccount);
    nothingWritten();
    // a person no longer on the staff list
    MoneyRow gone = r;
    gone.SyMan = QStringLiteral("0999");
    EXPECT_EQ(saveReceipt(gone).message(), u("经手人“0999”已不存在，请重新选择经手人！"));
    nothingWritten();

    // the database refuses the ledger row: the save fails whole, inside a caller's
    // transaction too, which stays usable and keeps its own work
    sql(QStringLiteral("CREATE FUNCTION refuse_receipt() RETURNS trigger LANGUAGE plpgsql AS $$"
                       " BEGIN RAISE EXCEPTION 'ledger closed'; END $$"));
    sql(QStringLiteral("CREATE TRIGGER refuse_receipt BEFORE INSERT ON ClientYewu FOR EACH ROW WHEN (NEW.DataType = '销售收款')"
                       " EXECUTE FUNCTION refuse_receipt()"));
    {
        Transaction caller(db());
        sql(QStringLiteral("UPDATE StoreGoodsInOut SET Note = 'printed' WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), doc}});
        EXPECT_THROW(saveReceipt(r), DbError);
        EXPECT_TRUE(db().InTransaction());
        sql(QStringLiteral("UPDATE StoreGoodsInOut SET UserTele = '1' WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), doc}});
        caller.commit();
    }
    nothingWritten();
    EXPECT_EQ(sold(doc, "Note").toString(), QStringLiteral("printed"));
    EXPECT_EQ(sold(doc, "UserTele").toString(), QStringLiteral("1"));

    // the numbers the failed saves drew went back with them
    sql(QStringLiteral("DROP TRIGGER refuse_receipt ON ClientYewu"));
    SavedMoney s;
    expectDone(saveReceipt(r, &s));
    EXPECT_EQ(s.DanJucode, QStringLiteral("SKD00000001"));
    EXPECT_EQ(stored(m), money("50"));
}

} // namespace
