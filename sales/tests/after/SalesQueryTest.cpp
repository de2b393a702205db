// The sales query on a fresh database: the privileged delete with the reversal of the
// document's receipts (the "HC" copies, the ledger, the member's stored value, the
// vouchers), its refusals, the fixed filters of the picker's modes, the query form's main
// path, and the return taken from the query that stays editing until it is saved.
#include "StockFormsFixture.h"

#include "FrmSellChaXun.h"
#include "FrmSellTuiDan.h"
#include "Launchers.h"
#include "SalesAfterForms.h"
#include "SalesDocument.h"
#include "SalesOutForms.h"
#include "SalesQuery.h"
#include "SalesTexts.h"
#include "lists/CheckCol.h"
#include "ui/DataGrid.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {
// Expected amounts are written as text and compared as Currency, so no check passes through
// floating point. value() takes the parse as successful, so the text must be a plain amount such
// as "100" or "-5".
Currency money(const char* text) { return Currency::parse(QString::fromLatin1(text)).value(); }
} // namespace

// Fixture for the tests that need a database. document() and receipt() write rows directly by SQL,
// so a test can set up states by flag bits without going through the forms; sum(), exists() and
// listed() read the outcome back. The store, customer, goods and message recorder used here are
// not declared in this class but come from StockFormsTest.
class SalesQueryTest : public StockFormsTest {
protected:
    // Runs the base set-up first, then registers the forms the launchers open, then fixes the
    // system parameters the outcomes depend on. A test that needs another parameter value must set
    // it after this has run.
    void SetUp() override
    {
        StockFormsTest::SetUp();
        // A fatal assertion inside the base SetUp returns from that function alone, so without
        // this check the registration and the parameters would go on over a half-built fixture.
        if (HasFatalFailure()) return;
        RegisterSalesOutForms();
        RegisterSalesAfterForms();
        // SeparateApprovalStep is 1, so a printed but unapproved sale can still be edited; with 0
        // that command would go, as the table of SalesQueryCommands shows ("ERAD" against "RAD").
        // The first element names std::pair, which is what lets the others be written as bare
        // braces.
        for (const auto& [id, v] : {std::pair{SysParam::PrintSeparateFromApproval, 1}, {SysParam::LedgerPostingMoment, 0},
                {SysParam::NegativeStockAllowed, 0}, {SysParam::OrderQuantityMoment, 0},
                {SysParam::SeparateApprovalStep, 1}, {SysParam::SalesReceiptFormMoment, 0}, {SysParam::SalesPriceMode, 0},
                {SysParam::CommissionMode, 0}, {SysParam::SalesLocksMember, 0}})
            setParam(id, v);
    }

    // A sales document (type 16 or 17) of today with one line per quantity at 2.0, written
    // directly; printed ones carry their "销售货款" posting. Its record number.
    int document(const QString& no, int type, int flags, std::initializer_list<const char*> quantities = {"5"})
    {
        // The total starts at 0 because the lines do not exist yet, and RETURNING hands back the
        // record number that the lines, the total and the posting below are tied to.
        const int r = scalar(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutNo, InOutType, InOutFlags, StoreID, ClientID, SellMan,"
                                            " ZDMan, DJMoneys) VALUES (:no, :t, :f, :s, :c, 'S01', 'admin', 0) RETURNING InOutRecnum"),
                             {{QStringLiteral(":no"), no}, {QStringLiteral(":t"), type}, {QStringLiteral(":f"), flags},
                              {QStringLiteral(":s"), store}, {QStringLiteral(":c"), customer}})
                          .toInt();
        // Each quantity becomes a line of its own with the same goods, state and price. The
        // quantity travels as text and is cast in the database, so "2.5" arrives exactly.
        for (const char* q : quantities)
            sql(QStringLiteral("INSERT INTO StoreGoodsInOutDetail (InOutRecnum, GoodsCode, GoodsState, Amount, SalePrice)"
                               " VALUES (:r, :g, '成品', CAST(:a AS numeric), 2)"),
                {{QStringLiteral(":r"), r}, {QStringLiteral(":g"), brick}, {QStringLiteral(":a"), QString::fromLatin1(q)}});
        // The total is taken from the lines just written: {"5", "3"} gives 5 × 2 + 3 × 2 = 16. It
        // must follow the lines, and it must come before the posting below, which copies DJMoneys
        // and would otherwise post 0.
        sql(QStringLiteral("UPDATE StoreGoodsInOut SET DJMoneys = (SELECT sum(Amount * SalePrice) FROM StoreGoodsInOutDetail"
                           " WHERE InOutRecnum = :r) WHERE InOutRecnum = :r"),
            {{QStringLiteral(":r"), r}});
        // Bit 2 marks a printed document. The posting reads number, customer and total from the
        // stored header, so its YwMoney equals DJMoneys and a later reversal has a definite amount
        // to cancel.
        if (flags & 2)
            sql(QStringLiteral("INSERT INTO ClientYewu (DanCode, ClientID, YwDate, YwMoney, SkMoney, InOutRecnum, DataType, ZDMan)"
                               " SELECT InOutNo, ClientID, localtimestamp, DJMoneys, 0, InOutRecnum, '销售货款', 'admin'"
                               " FROM StoreGoodsInOut WHERE InOutRecnum = :r"),
                {{QStringLiteral(":r"), r}});
        return r;
    }
    // A sales receipt of the document as the receipt form writes it, with its "销售收款" row; a
    // member by code and by record.
    void receipt(int rec, const QString& no, const QString& code, const char* sum, const char* cash, const char* hy,
                 const char* djq, const QString& member = QString(), const QString& vouchers = QString())
    {
        // The member's record is looked up by code at the moment of the call, so the member must
        // already exist and a later change of code leaves CustomID on the one who paid. Without a
        // member NULL is bound; CustomCode = NULL matches no row, so CustomID stays NULL too.
        // CarCode holds the document's number, by which the tests add up its receipts.
        sql(QStringLiteral("INSERT INTO FinSyInfo (DanJucode, SyInout, SyType, FixNum, CarCode, CustomCode, CustomID, ClientID, SyMan,"
                           " InputMan, SyDate, SumMoneys, CashMoney, HYMoney, DJQCodeList, DJQMoney) VALUES (:code, 0, 12, :r, :no,"
                           " CAST(:m AS varchar),"
                           " (SELECT CustomID FROM CustomInfo WHERE CustomCode = CAST(:m AS varchar)), :c,"
                           " 'S01', 'S01', localtimestamp, CAST(:sum AS numeric), CAST(:cash AS numeric), CAST(:hy AS numeric),"
                           " :v, CAST(:djq AS numeric))"),
            {{QStringLiteral(":code"), code}, {QStringLiteral(":r"), rec}, {QStringLiteral(":no"), no},
             {QStringLiteral(":m"), member.isEmpty() ? QVariant() : QVariant(member)}, {QStringLiteral(":c"), customer},
             {QStringLiteral(":sum"), QString::fromLatin1(sum)}, {QStringLiteral(":cash"), QString::fromLatin1(cash)},
             {QStringLiteral(":hy"), QString::fromLatin1(hy)}, {QStringLiteral(":v"), vouchers},
             {QStringLiteral(":djq"), QString::fromLatin1(djq)}});
        // SkMoney takes the whole sum, not just the cash: a receipt of 50 paid with 10 cash, 30
        // stored value and 10 voucher posts 50. DanCode is the document's number, while SFcode
        // points to the receipt itself.
        sql(QStringLiteral("INSERT INTO ClientYewu (DanCode, ClientID, YwDate, SkMoney, InOutRecnum, DataType, ZDMan, SFcode)"
                           " VALUES (:no, :c, localtimestamp, CAST(:sum AS numeric), :r, '销售收款', 'S01', :code)"),
            {{QStringLiteral(":no"), no}, {QStringLiteral(":c"), customer}, {QStringLiteral(":sum"), QString::fromLatin1(sum)},
             {QStringLiteral(":r"), rec}, {QStringLiteral(":code"), code}});
    }
    // Reads one amount for a document number. Both :no and :hc (the number with "HC" appended,
    // such as XS0001HC) are bound on each call, though a statement may use just :no.
    Currency sum(const QString& statement, const QString& no)
    {
        return Currency::fromVariant(scalar(statement, {{QStringLiteral(":no"), no}, {QStringLiteral(":hc"), no + QStringLiteral("HC")}}));
    }
    // Looks at the header row alone; whether the lines are gone too has to be asked separately.
    bool exists(int rec)
    {
        return count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), rec}}) == 1;
    }
    // The numbers the form lists, each once, sorted.
    static QStringList listed(TFrmSellChaXun& f)
    {
        QStringList numbers;
        // The list holds one record per document line, so a document with three lines would appear
        // three times without the check for a number already taken.
        for (int row = 0; row < f.ADOQuery1->recordCount(); ++row) {
            const QString n = f.ADOQuery1->value(row, QStringLiteral("InOutNo")).toString().trimmed();
            if (!numbers.contains(n)) numbers << n;
        }
        // Sorting makes the result independent of the list's own order, which is why the expected
        // lists in the tests are written in ascending order.
        numbers.sort();
        return numbers;
    }
};

// Sets up one printed sale with three receipts, the third with its reversal already in place,
// deletes the sale, and then expects the receipts and the ledger to add up to zero while stored
// value and voucher return to their state before the sale.
TEST_F(SalesQueryTest, PrivilegedDeleteReversesReceiptsLedgerStoredValueAndVouchersOnce)
{
    loginAdmin();
    const QString no = QStringLiteral("XS0001");
    // Two lines of 5 and 3 at 2.0 make a posting of 16. The receipts below add up to more than
    // that, which does not matter here: the test is about each amount being cancelled, not about
    // the sale being paid exactly.
    const int rec = document(no, 16, 1 | 2, {"5", "3"});
    // member M01 had 100 and used 30 of it on the first receipt, with voucher Q1 (10)
    sql(QStringLiteral("INSERT INTO CustomInfo (CustomCode, CustomName, DanMoneys) VALUES ('M01', '张三', 70)"));
    // Both vouchers start as used, but by different receipts. Q2 names SK9999, which is not a
    // receipt of this sale, and so shows whether the release is limited to the vouchers of the
    // reversed receipts.
    sql(QStringLiteral("INSERT INTO CashCouponInfo (DjCode, Moneys, DjFlag, SyDate, SyDanCode) VALUES ('Q1', 10, 1, localtimestamp,"
                       " 'SK0001'), ('Q2', 10, 1, localtimestamp, 'SK9999')"));
    // Comes after the member's insert, since receipt() looks the member up by code. The parts make
    // up the sum: 10 cash + 30 stored value + 10 voucher = 50.
    receipt(rec, no, QStringLiteral("SK0001"), "50", "10", "30", "10", QStringLiteral("M01"), QStringLiteral("Q1"));
    receipt(rec, no, QStringLiteral("SK0002"), "6", "6", "0", "0");
    // a receipt already taken back before: not taken back twice
    receipt(rec, no, QStringLiteral("SK0003"), "4", "4", "0", "0");
    // The earlier reversal needs both its rows, this receipt copy with −4 and the ledger row below
    // with −4. With one of them absent, the matching total at the end could not come to zero.
    sql(QStringLiteral("INSERT INTO FinSyInfo (DanJucode, SyInout, SyType, FixNum, CarCode, SumMoneys, CashMoney)"
                       " VALUES ('SK0003HC', 0, 12, :r, :no, -4, -4)"),
        {{QStringLiteral(":r"), rec}, {QStringLiteral(":no"), no}});
    // The reversing ledger row carries the document's number with "HC" in DanCode but the original
    // receipt's code in SFcode, without a suffix.
    sql(QStringLiteral("INSERT INTO ClientYewu (DanCode, ClientID, YwDate, SkMoney, InOutRecnum, DataType, ZDMan, SFcode)"
                       " VALUES ('XS0001HC', :c, localtimestamp, -4, :r, '销售收款', 'S01', 'SK0003')"),
        {{QStringLiteral(":c"), customer}, {QStringLiteral(":r"), rec}});

    // An ASSERT, because after a refused delete the checks below would all fail and hide the
    // actual cause.
    ASSERT_TRUE(sales::deleteSalesDocument(rec, Workstation::program()).ok());

    EXPECT_FALSE(exists(rec));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOutDetail WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), rec}}), 0);
    // receipts: one copy each of the two not yet reversed, under the deleting operator
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM FinSyInfo WHERE CarCode = :no AND DanJucode LIKE '%HC'"),
                    {{QStringLiteral(":no"), no}}),
              3);
    // The three copies counted above are SK0001HC and SK0002HC from this delete and SK0003HC from
    // the set-up; a second reversal of SK0003 would add to them. receipt() enters its rows as S01,
    // so "admin" here proves that the copy takes the operator who deletes and not the one copied
    // from the receipt.
    EXPECT_EQ(scalar(QStringLiteral("SELECT InputMan FROM FinSyInfo WHERE DanJucode = 'SK0001HC'")).toString(), QStringLiteral("admin"));
    // For SumMoneys the rows are 50 + 6 + 4 − 4 − 50 − 6 = 0. The copies are found under the plain
    // document number, so they must keep CarCode unchanged. SK0003HC was written without HYMoney
    // and DJQMoney; a NULL would simply be left out of the sum.
    for (const char* column : {"SumMoneys", "CashMoney", "HYMoney", "DJQMoney"})
        EXPECT_TRUE(sum(QStringLiteral("SELECT coalesce(sum(%1), 0) FROM FinSyInfo WHERE CarCode = :no").arg(QLatin1String(column)), no)
                        .isZero())
            << column;
    // the ledger: the document's posting and its receipts cancel out
    EXPECT_TRUE(sum(QStringLiteral("SELECT sum(YwMoney) FROM ClientYewu WHERE DanCode IN (:no, :hc)"), no).isZero());
    // In the ledger the reversing rows stand under the number with "HC", so both numbers are
    // needed: 50 + 6 + 4 under XS0001 against −4 − 50 − 6 under XS0001HC.
    EXPECT_TRUE(sum(QStringLiteral("SELECT sum(SkMoney) FROM ClientYewu WHERE DanCode IN (:no, :hc)"), no).isZero());
    // the member has the stored value back, with its journal row; the voucher is usable again
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT DanMoneys FROM CustomInfo WHERE CustomCode = 'M01'"))), money("100"));
    // The balance goes from 70 to 100, and the journal must show the same 30 under the text for a
    // balance given back.
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT CzMoneys FROM CustomInfo_Xf WHERE Notes = :n"),
                                           {{QStringLiteral(":n"), salestext::MemberBalanceBack}})),
              money("30"));
    // Released means both marks are gone, the used bit and the receipt's code. In PostgreSQL &
    // binds tighter than =, so the condition reads (DjFlag & 1) = 0; the same expression in C++
    // would group the other way round.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CashCouponInfo WHERE DjCode = 'Q1' AND DjFlag & 1 = 0 AND SyDanCode IS NULL")), 1);
    // Here count() is used to read a single number, the flag itself, and not a number of rows: Q2
    // must still be at 1.
    EXPECT_EQ(count(QStringLiteral("SELECT DjFlag FROM CashCouponInfo WHERE DjCode = 'Q2'")), 1);   // another receipt's
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_menu = '销售查询' AND c_remarks = '删除销售单号：XS0001'")), 1);
}

// The stored value a receipt took goes back to the member who paid, found by its record:
// the member editor may have given that member another code since, and another member the
// old code. Measured before: with the code changed the delete answered ok, its "HC" copy said
// 300 given back and nobody got it; with the old code given to a new member, the new member
// got the 300.
TEST_F(SalesQueryTest, PrivilegedDeleteGivesStoredValueBackToTheMemberWhoPaidWhateverItsCodeIsNow)
{
    loginAdmin();
    struct Case {
        const char* what;
        bool newHolder;   // a new member holds the freed code M001
    };
    const Case cases[] = {{"the member's code changed", false}, {"and its old code given to a new member", true}};
    // Gives each round its own document and receipt numbers (XS091 with SK091, then XS092 with
    // SK092). The clean-up below leaves the ledger rows of the round before standing, so a reused
    // number would mix with them.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // the members of the case before go, and what named them names none
        sql(QStringLiteral("DELETE FROM CustomInfo_Xf"));
        // The order goes from what refers to a member to the member itself: journal rows, the
        // sale's reference and the receipts are dealt with before the CustomInfo rows are deleted.
        sql(QStringLiteral("UPDATE StoreGoodsInOut SET CustomID = NULL WHERE CustomID IS NOT NULL"));
        sql(QStringLiteral("DELETE FROM FinSyInfo WHERE CustomID IS NOT NULL"));
        sql(QStringLiteral("DELETE FROM CustomInfo"));
        const QString no = QStringLiteral("XS09%1").arg(++n);
        const int rec = document(no, 16, 1 | 2, {"250"});   // 500
        // the member had 300 of stored value and paid the sale with it and 200 in cash
        const int payer = scalar(QStringLiteral("INSERT INTO CustomInfo (CustomCode, CustomName, DanMoneys) VALUES ('M001', '张三', 0)"
                                                " RETURNING CustomID"))
                              .toInt();
        // The sale itself names the member both ways, by record and by code. The code stays M001
        // on the sale after the member has been given M009, so it no longer leads to the payer.
        sql(QStringLiteral("UPDATE StoreGoodsInOut SET CustomID = :m, CustomCode = 'M001' WHERE InOutRecnum = :r"),
            {{QStringLiteral(":m"), payer}, {QStringLiteral(":r"), rec}});
        // Must run while the member still has code M001, because receipt() turns the code into
        // CustomID here. The 500 is made up of 200 cash and 300 stored value.
        receipt(rec, no, QStringLiteral("SK09%1").arg(n), "500", "200", "300", "0", QStringLiteral("M001"));
        // the member editor gives the member another code
        sql(QStringLiteral("UPDATE CustomInfo SET CustomCode = 'M009' WHERE CustomID = :m"), {{QStringLiteral(":m"), payer}});
        int holder = 0;
        // The new holder starts with 1000, so a refund found by the old code would show as 1300
        // here and leave the payer at 0.
        if (c.newHolder)
            holder = scalar(QStringLiteral("INSERT INTO CustomInfo (CustomCode, CustomName, DanMoneys) VALUES ('M001', '李四', 1000)"
                                           " RETURNING CustomID"))
                         .toInt();

        ASSERT_TRUE(sales::deleteSalesDocument(rec, Workstation::program()).ok());

        // Reads the balance by record number; reading it by code would run into the very ambiguity
        // this test sets up.
        auto stored = [this](int member) {
            return Currency::fromVariant(scalar(QStringLiteral("SELECT DanMoneys FROM CustomInfo WHERE CustomID = :m"),
                                                {{QStringLiteral(":m"), member}}));
        };
        // The payer was at 0 after the sale, so a balance of exactly 300 means the stored value
        // came back once, without the 200 paid in cash.
        EXPECT_EQ(stored(payer), money("300"));
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CustomInfo_Xf WHERE CustomID = :m AND CzMoneys = 300 AND Notes = :n"),
                        {{QStringLiteral(":m"), payer}, {QStringLiteral(":n"), salestext::MemberBalanceBack}}),
                  1);
        // the reversal's copy names the member it gave the stored value back to
        EXPECT_EQ(scalar(QStringLiteral("SELECT CustomID FROM FinSyInfo WHERE DanJucode = :hc"),
                         {{QStringLiteral(":hc"), QStringLiteral("SK09%1HC").arg(n)}})
                      .toInt(),
                  payer);
        // For the other member an unchanged balance is not enough: there must be no journal row
        // either, which rules out an amount added and taken off again.
        if (c.newHolder) {
            EXPECT_EQ(stored(holder), money("1000"));
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CustomInfo_Xf WHERE CustomID = :m"), {{QStringLiteral(":m"), holder}}), 0);
        }
    }
}

// Goes through the reasons a sale may not be deleted. For each one the check and the delete itself
// must give the same refusal, and the sale must be left as it was, without a single reversing row.
TEST_F(SalesQueryTest, PrivilegedDeleteRefusesWhatMustStay)
{
    loginAdmin();
    struct Case {
        const char* what;
        int flags;
        const QString refusal;
        // Runs after the sale and its receipt are written and receives the sale's record number;
        // it adds what the flags cannot express and is empty where the flags are enough.
        std::function<void(int rec)> also;
    };
    // The first three cases are decided by the sale's own flags, the last three by something
    // beside them: a part whose number is the sale's with "-1" added, a dispatch date, or a
    // delivery row naming the sale. In those three the flags are the 1 | 2 of a sale that the
    // first test deletes without a refusal.
    const Case cases[] = {
        {"approved", 1 | 2 | 4, stocktext::ApprovedNoDelete, {}},
        {"superseded by a batch split", 1 | 2 | 8 | 16, salestext::SplitNoDelete, {}},
        {"a part of a batch split", 1 | 2 | 32, salestext::SplitNoDelete, {}},
        {"with parts standing", 1 | 2, salestext::SplitNoDelete,
         [this](int) { document(QStringLiteral("XS0100-1"), 16, 1 | 2 | 32); }},
        {"dispatched", 1 | 2, stocktext::DispatchedNoDelete,
         [this](int rec) {
             sql(QStringLiteral("UPDATE StoreGoodsInOut SET SongHuoPdDate = localtimestamp WHERE InOutRecnum = :r"),
                 {{QStringLiteral(":r"), rec}});
         }},
        {"on a delivery trip", 1 | 2, stocktext::DispatchedNoDelete,
         [this](int) { sql(QStringLiteral("INSERT INTO CarDelivery (DelCode, DelClassID, InOutNo) VALUES ('PS01', 0, 'XS0100')")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // What a case added would decide the next one: the delivery row names XS0100, which each
        // round uses again, and a part left standing would bring the split refusal into the
        // dispatch cases. The pattern takes the part XS0100-1 along with the sale.
        sql(QStringLiteral("DELETE FROM CarDelivery"));
        sql(QStringLiteral("DELETE FROM StoreGoodsInOut WHERE InOutNo LIKE 'XS0100%'"));
        const int rec = document(QStringLiteral("XS0100"), 16, c.flags);
        // Without a receipt there would be nothing to reverse, and the two "HC" counts below would
        // hold even if the delete started its reversal before refusing.
        receipt(rec, QStringLiteral("XS0100"), QStringLiteral("SK0100"), "10", "10", "0", "0");
        // Calling an empty std::function throws std::bad_function_call, so the cases without an
        // extra step have to be skipped.
        if (c.also) c.also(rec);
        EXPECT_EQ(sales::checkSalesDelete(rec, Workstation::program()).message(), c.refusal);
        // The delete is called although the check has already refused, since it has to refuse by
        // itself and not rely on a caller who asked first.
        EXPECT_EQ(sales::deleteSalesDocument(rec, Workstation::program()).message(), c.refusal);
        EXPECT_TRUE(exists(rec));
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM FinSyInfo WHERE DanJucode LIKE '%HC'")), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ClientYewu WHERE DanCode LIKE '%HC'")), 0);
        sql(QStringLiteral("DELETE FROM FinSyInfo"));
        sql(QStringLiteral("DELETE FROM ClientYewu"));
    }
}

// Writes one document for each state that matters, then opens the query form in several picker
// modes and compares both the preset boxes and the documents listed. A second part works the split
// and follow-up filters on a form without a picker mode.
TEST_F(SalesQueryTest, PickerModesFixTheirFiltersAndOfferTheirDocuments)
{
    loginAdmin();
    document(QStringLiteral("A-open"), 17, 1);                 // unprinted return
    document(QStringLiteral("B-printed"), 16, 1 | 2);          // printed, unapproved, unpaid
    document(QStringLiteral("C-approved"), 16, 1 | 2 | 4);
    document(QStringLiteral("D-source"), 16, 1 | 2 | 8 | 16);  // superseded by a batch split
    document(QStringLiteral("D-source-1"), 16, 1 | 2 | 32);    // a part of it
    document(QStringLiteral("E-visited"), 16, 1 | 2 | 64);     // followed up

    // The three numbers after the mode are positions in the state, type and payment boxes, and
    // withSources is the tick of CBFenpi.
    struct Case {
        int mode;
        int state, type, payment;
        bool withSources;
        QStringList offered;
    };
    // The split pair tells the modes apart. Without the tick D-source is left out and its part
    // D-source-1 can appear; mode 100 sets the tick and turns this round, offering D-source and
    // not the part. No document here has a receipt, so the payment filter of mode 100 meets unpaid
    // documents only.
    const Case cases[] = {
        {-1, 0, 0, 0, false, {"A-open", "B-printed", "C-approved", "D-source-1", "E-visited"}},
        {1, 1, 0, 0, false, {"A-open", "B-printed", "D-source-1", "E-visited"}},
        {2, 2, 1, 0, false, {"C-approved"}},
        {5, 5, 1, 0, false, {"B-printed", "D-source-1", "E-visited"}},
        {100, 4, 0, 3, true, {"B-printed", "C-approved", "D-source", "E-visited"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        TFrmSellChaXun f;
        // The mode is set before the form is opened; the checks that follow look at the boxes as
        // the opened form shows them.
        f.setPickerMode(c.mode);
        open(f);
        EXPECT_EQ(f.COMcheck->currentIndex(), c.state);
        // The state box is locked in each of these modes, even for −1 where it stands at position
        // 0. The type and payment boxes below differ: they are locked just where the mode gives
        // them a position other than 0.
        EXPECT_FALSE(f.COMcheck->isEnabled());
        EXPECT_EQ(f.InOutType->currentIndex(), c.type);
        EXPECT_EQ(f.InOutType->isEnabled(), c.type == 0);
        EXPECT_EQ(f.cmbMoney->currentIndex(), c.payment);
        EXPECT_EQ(f.cmbMoney->isEnabled(), c.payment == 0);
        EXPECT_EQ(f.CBFenpi->isChecked(), c.withSources);
        // isVisibleTo() asks whether the button would show if the form did, so the answer does not
        // depend on the window being on screen. The button that returns a choice must be offered
        // and the plain close button not.
        EXPECT_TRUE(f.BtnResult->isVisibleTo(&f));
        EXPECT_FALSE(f.BtnCloseForm->isVisibleTo(&f));
        ASSERT_TRUE(f.query());
        EXPECT_EQ(listed(f), c.offered);
    }

    // the tab's filters of the split and the follow-up
    TFrmSellChaXun f;
    open(f);
    struct Filter {
        const char* what;
        std::function<void()> set;
        QStringList listed;
    };
    // The steps build on each other on one form, so their order matters: the second keeps type
    // position 3 from the first and just adds the tick, the third takes the tick away and moves to
    // 4, and the fourth puts the type back to 0 before it sets the follow-up box.
    const Filter filters[] = {
        {"split sources without 含分批原单", [&] { f.InOutType->setCurrentIndex(3); }, {}},
        {"split sources", [&] { f.CBFenpi->setChecked(true); }, {"D-source"}},
        {"split parts", [&] { f.CBFenpi->setChecked(false); f.InOutType->setCurrentIndex(4); }, {"D-source-1"}},
        {"followed up", [&] { f.InOutType->setCurrentIndex(0); f.CBHuifang->setCurrentIndex(1); }, {"E-visited"}},
    };
    for (const Filter& x : filters) {
        SCOPED_TRACE(x.what);
        x.set();
        ASSERT_TRUE(f.query());
        EXPECT_EQ(listed(f), x.listed);
    }
}

TEST_F(SalesQueryTest, TheQueryListsLinesDeletesARowAndThePickerReturnsANumber)
{
    loginAdmin();
    EXPECT_TRUE(HasLauncher(QStringLiteral("SelectSalesDocument")));
    // Three lines of one document, 1 + 2 + 3 = 6 pieces at 2.0, which give the 6.00 and 12.00 of
    // the status texts below.
    const int rec = document(QStringLiteral("XS0200"), 16, 1 | 2, {"1", "2", "3"});
    receipt(rec, QStringLiteral("XS0200"), QStringLiteral("SK0200"), "5", "5", "0", "0");

    TFrmSellChaXun f;
    open(f);
    EXPECT_EQ(f.ADOQuery1->recordCount(), 0);   // nothing before 查询
    f.BtnChaxun->click();
    ASSERT_EQ(f.ADOQuery1->recordCount(), 3);
    // The count is of lines, not of documents: one sale stands behind the three.
    EXPECT_EQ(f.StatusCount->text(), QStringLiteral("合计：3条"));
    EXPECT_EQ(f.SPNum->text(), QStringLiteral("数量：6.00"));
    EXPECT_EQ(f.SPMoneys->text(), QStringLiteral("金额：12.00"));
    EXPECT_TRUE(enabled(f, "BtnUpdate"));        // unapproved, parameter 32 = 1
    EXPECT_TRUE(enabled(f, "mnCheck"));
    // A return can be taken from an approved sale, and this one is printed but not approved.
    EXPECT_FALSE(enabled(f, "mnTuihuo"));
    EXPECT_FALSE(enabled(f, "mnEdit"));          // the privileged edit is not registered
    EXPECT_TRUE(enabled(f, "mnDel"));

    // The answer is set before the command is triggered, because the question is asked and
    // answered inside trigger().
    messages->answer(MsgResult::No);
    trigger(f, "mnDel");
    EXPECT_EQ(messages->last(), stocktext::DeleteQuestion);
    EXPECT_TRUE(exists(rec));
    messages->answer(MsgResult::Yes);
    trigger(f, "mnDel");
    EXPECT_FALSE(exists(rec));
    EXPECT_EQ(f.ADOQuery1->recordCount(), 0);   // re-read
    // The delete through the menu reverses the receipt as the direct call does: 5 taken, −5 on the
    // copy.
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT SumMoneys FROM FinSyInfo WHERE DanJucode = 'SK0200HC'"))), money("-5"));

    // the picker: nothing listed yet, then the approved sale taken
    document(QStringLiteral("XS0201"), 16, 1 | 2 | 4);
    // The script must be in place before the launcher is called, since that call returns only once
    // the dialog has closed. The first click on BtnResult, with nothing listed, leaves the form
    // open with a message; the second, after the query, ends it with the number.
    testsupport::ModalScript script;
    onModal<TFrmSellChaXun>(script, [&](TFrmSellChaXun* p) {
        p->BtnResult->click();
        EXPECT_EQ(messages->last(), salestext::PickNothing);
        p->BtnChaxun->click();
        p->BtnResult->click();
    });
    EXPECT_EQ(CallLauncher(QStringLiteral("SelectSalesDocument"), {2}).toString(), QStringLiteral("XS0201"));
    // Counts dialogs the script had no step for; 0 means nothing else came up on the way.
    EXPECT_EQ(script.unexpected(), 0);
}

// A reader gets the list as the operator sees it: the shown columns under their captions,
// none of the hidden fields the statement reads for the commands.
TEST_F(SalesQueryTest, TheListReadsToAReaderAsItsShownColumns)
{
    loginAdmin();
    document(QStringLiteral("XS0300"), 16, 1 | 2, {"1", "2"});
    TFrmSellChaXun f;
    open(f);
    f.BtnChaxun->click();
    ASSERT_EQ(f.ADOQuery1->recordCount(), 2);

    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(f.DBGrid1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name), u("销售查询"));
    QAccessibleTableInterface* t = a->tableInterface();
    ASSERT_NE(t, nullptr);
    // The expected captions come from the grid's own columns, so the test follows a changed
    // layout. The grid position is kept beside each caption because the reader counts shown
    // columns only: with grid column 1 hidden, the reader's column 1 is grid column 2.
    QStringList shown;
    QList<int> positions;
    for (int p = 0; p < f.DBGrid1->gridColumnCount(); ++p) {
        const GridColumn& c = f.DBGrid1->columns()[p];
        if (!c.visible || !f.ADOQuery1->hasField(c.field)) continue;
        shown << c.title;
        positions << p;
    }
    QStringList read;
    for (int c = 0; c < t->columnCount(); ++c) read << t->columnDescription(c);
    EXPECT_EQ(read, shown);
    // Guards the test's own premise: if the list held no more fields than it shows, the search for
    // hidden names below would prove nothing.
    EXPECT_LT(t->columnCount(), f.ADOQuery1->fieldCount());   // the list reads more than it shows
    for (const char* hidden : {"InOutRecnum", "StoreID", "GoodsCode"})
        EXPECT_FALSE(read.contains(QString::fromLatin1(hidden), Qt::CaseInsensitive)) << hidden;
    EXPECT_EQ(t->rowCount(), 2);
    // Row 1 is the second line, counted from 0. The same cell is asked for by the reader's column
    // number on one side and by the grid position on the other.
    for (int c = 0; c < t->columnCount(); ++c)
        EXPECT_EQ(t->cellAt(1, c)->text(QAccessible::Name), f.DBGrid1->cellText(1, positions[c])) << read[c].toStdString();
}

// The list reads the columns its grid shows, not every column of the document and its line:
// the same rows, in the same order, with the same value in every shown column as the
// statement that read them all.
TEST_F(SalesQueryTest, TheShownColumnsHoldWhatTheStatementOfEveryColumnHeld)
{
    loginAdmin();
    const int depart = scalar(QStringLiteral("INSERT INTO Department (DepartCode, DepartName) VALUES ('D1', '销售一部') RETURNING DepartID")).toInt();
    // The quantities 1 and 2.5 make a total of 7, so with the SYmoneys of 2 set below WKmoneys is
    // 5; the fraction also shows up any rounding that differs between the two statements.
    const int named = document(QStringLiteral("XS0600"), 16, 1 | 2 | 4, {"1", "2.5"});
    // Fills the optional columns, so that the comparison is between values and not between NULLs.
    // The staff columns alternate between K01 and S01, which lets a name joined through a wrong
    // column stand out.
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET ZDMan = 'K01', SellMan2 = 'K01', CheckMan = 'S01', PrintMan = 'K01',"
                       " EndHuifangMan = 'K01', DepartID = :d, YewuFlag = 1, SYmoneys = 2, CheckDate = localtimestamp,"
                       " PrintDate = localtimestamp, OldInOutNo = 'DD01', CustomCode = 'M01', UserName = '张三',"
                       " UserTele = '139', UserAddress = '城东路', SonghuoDate = localtimestamp, NextSkDate = localtimestamp,"
                       " YewuHuifangResult = '满意', HuifangEnd = '一般', EndHuifangDate = localtimestamp, Introducer = '李四',"
                       " Note = '备注' WHERE InOutRecnum = :r"),
        {{QStringLiteral(":d"), depart}, {QStringLiteral(":r"), named}});
    // With CBPrice at 1.25 the cost amounts are 1 × 1.25 = 1.25 and 2.5 × 1.25 = 3.125; the
    // statement gives them because bit 1 is set in the flags.
    sql(QStringLiteral("UPDATE StoreGoodsInOutDetail SET CBPrice = 1.25, Notes = '说明' WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), named}});
    // The opposite case: a staff code without a row, no salesman and no customer. An inner join to
    // any of these tables would drop the line, so it must still be counted among the three.
    const int unnamed = document(QStringLiteral("XS0601"), 17, 1);
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET ZDMan = 'X99', SellMan = NULL, ClientID = NULL WHERE InOutRecnum = :r"),
        {{QStringLiteral(":r"), unnamed}});
    document(QStringLiteral("XS0602"), 16, 1 | 2 | 8 | 16);   // superseded by a batch split: not listed

    // The yardstick: it reads all columns with the full set of joins. Its order ends with the
    // line's key MXRecNum, which leaves no ties within a document and allows the two results to be
    // compared row by row.
    const QString everyColumn = QStringLiteral(
        "SELECT a.*, b.MXRecNum, b.GoodsCode, b.GoodsState, b.Amount, b.SalePrice, b.CBPrice, b.OldSalePrice,"
        " b.Discount, b.TcMoney, b.TcMoney2, b.BCAmount, b.MXFlag, b.Notes,"
        " c.SelfCode, c.ChucangCode, c.GoodsName, c.Model, c.Style, c.Unit, m.MuluName, s.TypeName AS StoreName,"
        " b.Amount * b.SalePrice AS Moneyes,"
        " CASE WHEN a.InOutFlags & 1 = 1 THEN b.Amount * coalesce(b.CBPrice, 0) END AS CBMoneyes,"
        " coalesce(a.DJMoneys, 0) - coalesce(a.SYmoneys, 0) AS WKmoneys,"
        " CASE a.InOutType WHEN 16 THEN '销售单' WHEN 17 THEN '退货单' END AS InOutTypeName,"
        " (CASE WHEN coalesce(a.YewuFlag, 0) & 1 = 1 THEN '需送货' ELSE '' END)"
        " || (CASE WHEN a.InOutFlags & 2 = 0 THEN '未打印' ELSE '已打印' END)"
        " || (CASE WHEN a.InOutFlags & 4 = 0 THEN '未审核' ELSE '已审核' END) AS InoutName,"
        " p1.C_name AS ZDManName, p2.C_name AS SellManName, p3.C_name AS CheckManName, p4.C_name AS PrintManName,"
        " p5.C_name AS ShiyongManName, p6.C_name AS EndHuifangManName, p7.C_name AS SellManName2,"
        " k.ClientName, d.DepartName"
        " FROM StoreGoodsInOut a JOIN StoreGoodsInOutDetail b ON b.InOutRecnum = a.InOutRecnum"
        " JOIN GoodsInfoList c ON c.GoodsCode = b.GoodsCode"
        " LEFT JOIN GoodsMulu m ON m.MuluID = c.MuluID"
        " LEFT JOIN YansecimaKf s ON s.StoreID = a.StoreID"
        " LEFT JOIN DepartPeson p1 ON p1.C_code = a.ZDMan"
        " LEFT JOIN DepartPeson p2 ON p2.C_code = a.SellMan"
        " LEFT JOIN DepartPeson p3 ON p3.C_code = a.CheckMan"
        " LEFT JOIN DepartPeson p4 ON p4.C_code = a.PrintMan"
        " LEFT JOIN DepartPeson p5 ON p5.C_code = a.ShiyongMan"
        " LEFT JOIN DepartPeson p6 ON p6.C_code = a.EndHuifangMan"
        " LEFT JOIN DepartPeson p7 ON p7.C_code = a.SellMan2"
        " LEFT JOIN ClientInfo k ON k.ClientID = a.ClientID"
        " LEFT JOIN Department d ON d.DepartID = a.DepartID"
        " WHERE a.InOutType IN (16, 17) AND a.InOutFlags & 16 = 0 ORDER BY a.InOutDate DESC, a.InOutRecnum DESC, b.MXRecNum");
    DataSet all(db());
    all.open(everyColumn);

    // The form is built but not opened; it serves just to supply the fields of its grid. No
    // visibility is asked for, so a column that is hidden in the grid is compared as well.
    const TFrmSellChaXun form;
    QStringList shown;
    for (const GridColumn& c : form.DBGrid1->columns()) shown << c.field;
    const ListQuery q = sales::salesQuery(DataScopes{}, sales::SalesFilter{}, shown);
    DataSet list(db());
    list.open(q.sql(), q.params());
    // The fixed number comes first, because two empty results would also agree with each other.
    // Two lines of XS0600 and one of XS0601 make 3.
    ASSERT_EQ(list.recordCount(), 3);
    ASSERT_EQ(list.recordCount(), all.recordCount());
    // The bound is half the full field count plus five: with 100 fields in the full statement the
    // list would have to stay below 55.
    EXPECT_LT(list.fieldCount(), all.fieldCount() / 2 + 5);   // the shown columns and the keys, not every column
    for (const QString& field : shown) {
        ASSERT_TRUE(list.hasField(field)) << field.toStdString();
        for (int row = 0; row < all.recordCount(); ++row)
            EXPECT_EQ(list.value(row, field), all.value(row, field)) << field.toStdString() << " row " << row;
    }

    // a name not shown is not read, nor is its table joined
    const ListQuery narrow = sales::salesQuery(DataScopes{}, sales::SalesFilter{}, {QStringLiteral("InOutDate")});
    // InOutDate needs none of these tables, so finding one of their names in the statement means a
    // join was added without a shown column asking for it.
    for (const char* table : {"DepartPeson", "ClientInfo", "Department", "GoodsMulu", "YansecimaKf"})
        EXPECT_FALSE(narrow.sql().contains(QLatin1String(table), Qt::CaseInsensitive)) << table;
}

// A column the operator shows through 设置显示列 that the list did not read is read then: the
// last 查询 once more (not the filter boxes as changed since), the row the operator stood on kept.
TEST_F(SalesQueryTest, AColumnShownThroughTheChooserIsReadWithItsData)
{
    loginAdmin();
    document(QStringLiteral("XS0700"), 16, 1 | 2, {"1", "2", "3"});
    TFrmSellChaXun f;
    open(f);
    const int client = f.DBGrid1->positionOfField(QStringLiteral("ClientName"));
    ASSERT_GE(client, 0);
    // Hidden before the first query, so that the list is read without the field; the check after
    // the query confirms it, as otherwise the chooser would have nothing to fetch.
    f.DBGrid1->setColumnVisibleAt(client, false);
    f.BtnChaxun->click();
    ASSERT_EQ(f.ADOQuery1->recordCount(), 3);
    EXPECT_FALSE(f.ADOQuery1->hasField(QStringLiteral("ClientName")));
    // Rows are set from 0 but recNo() counts from 1, so row 1 here is the recNo() of 2 expected
    // after the re-read.
    f.ADOQuery1->setCurrentRow(1);
    // No document has this number and BtnChaxun is not clicked again. Had the re-read taken the
    // boxes as they stand, the list would come back empty.
    f.InOutNo->setText(QStringLiteral("XS9999"));

    testsupport::ModalScript dialogs;
    dialogs.then([](QDialog* d) {
        auto* dlg = qobject_cast<TCheckCol*>(d);
        // The entry is found by the field name kept in its user data, not by its caption, which is
        // what the operator sees.
        for (int i = 0; i < dlg->CheckListBox1->count(); ++i)
            if (dlg->CheckListBox1->item(i)->data(Qt::UserRole).toString() == QLatin1String("ClientName"))
                dlg->CheckListBox1->item(i)->setCheckState(Qt::Checked);
        dlg->BtnSave->click();
        return dlg->result();
    });
    trigger(f, "BtnColumns");
    EXPECT_EQ(dialogs.unexpected(), 0);
    ASSERT_EQ(f.ADOQuery1->recordCount(), 3);
    EXPECT_EQ(f.ADOQuery1->recNo(), 2);
    for (int row = 0; row < 3; ++row) {
        // The value is checked in the data and again in the grid cell, since the column has to be
        // read and also shown.
        EXPECT_EQ(f.ADOQuery1->value(row, QStringLiteral("ClientName")).toString(), u("城东工地"));
        EXPECT_EQ(f.DBGrid1->cellText(row, f.DBGrid1->positionOfField(QStringLiteral("ClientName"))), u("城东工地"));
    }
    EXPECT_EQ(f.StatusCount->text(), QStringLiteral("合计：3条"));
}

TEST_F(SalesQueryTest, AReturnTakenFromTheQueryStaysEditingUntilItIsSaved)
{
    loginAdmin();
    // Approved by bit 4, which a sale needs before a return can be taken from it.
    const int sale = document(QStringLiteral("XS0300"), 16, 1 | 2 | 4, {"4"});
    testsupport::ModalScript script;
    // Cancelling empties the lines but does not end the editing, so the sale can be taken over
    // again by its number; only the save ends it. closeNow() then lets the launcher call below
    // return.
    onModal<TFrmSellTuiDan>(script, [&](TFrmSellTuiDan* f) {
        EXPECT_TRUE(f->isEditing());
        EXPECT_EQ(f->doc().lines().recordCount(), 1);
        trigger(*f, "BtnCancel");
        EXPECT_TRUE(f->isEditing());
        EXPECT_TRUE(f->doc().lines().isEmpty());   // what was taken over is dropped
        EXPECT_TRUE(f->takeSale(QStringLiteral("XS0300")));
        trigger(*f, "BtnSave");
        EXPECT_EQ(messages->last(), stocktext::SaveOk);
        EXPECT_FALSE(f->isEditing());
        f->closeNow();
    });
    CallLauncher(QStringLiteral("ShowSalesReturn"), {-1, 0, 1, sale});
    EXPECT_EQ(script.unexpected(), 0);
    // The sale was taken over twice, but the first time was cancelled before a save, so exactly
    // one return may refer to it.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutType = 17 AND TuiInOutNo = 'XS0300'")), 1);
}

// Works on the statement alone and opens no form. It first checks that each name arrives, or is
// NULL where there is none, and then that the database gets them through joins.
TEST_F(SalesQueryTest, EachLineCarriesItsNamesFromJoinsNotFromALookUpPerLine)
{
    const int depart = scalar(QStringLiteral("INSERT INTO Department (DepartCode, DepartName) VALUES ('D1', '销售一部') RETURNING DepartID")).toInt();
    const int named = document(QStringLiteral("XS0400"), 16, 1, {"1", "2"});
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET ZDMan = 'K01', SellMan2 = 'K01', CheckMan = 'S01', PrintMan = 'K01',"
                       " ShiyongMan = 'S01', EndHuifangMan = 'K01', DepartID = :d WHERE InOutRecnum = :r"),
        {{QStringLiteral(":d"), depart}, {QStringLiteral(":r"), named}});
    // codes without a staff row, no customer, no department: empty names, the line still listed
    const int unnamed = document(QStringLiteral("XS0401"), 17, 1);
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET ZDMan = 'X99', SellMan = 'X99', ClientID = NULL WHERE InOutRecnum = :r"),
        {{QStringLiteral(":r"), unnamed}});

    const ListQuery q = sales::salesQuery(DataScopes{}, sales::SalesFilter{});
    DataSet ds(db());
    ds.open(q.sql(), q.params());
    ASSERT_EQ(ds.recordCount(), 3);
    // locate() moves the data set to the line, and the reads without a row number below refer to
    // that current line.
    ASSERT_TRUE(ds.locate(QStringLiteral("InOutNo"), QStringLiteral("XS0400")));
    const std::pair<const char*, const char*> names[] = {
        {"ZDManName", "库管老王"},     {"SellManName", "业务小李"},   {"SellManName2", "库管老王"},
        {"CheckManName", "业务小李"},  {"PrintManName", "库管老王"},  {"ShiyongManName", "业务小李"},
        {"EndHuifangManName", "库管老王"}, {"ClientName", "城东工地"}, {"DepartName", "销售一部"},
        {"StoreName", "成品库"},       {"MuluName", "成品"},          {"InOutTypeName", "销售单"},
    };
    for (const auto& [field, name] : names) EXPECT_EQ(ds.asString(QLatin1String(field)), u(name)) << field;
    ASSERT_TRUE(ds.locate(QStringLiteral("InOutNo"), QStringLiteral("XS0401")));
    // The names must be NULL and not an empty text: that is what an outer join yields for a code
    // without a matching row.
    for (const char* field : {"ZDManName", "SellManName", "CheckManName", "ClientName", "DepartName"})
        EXPECT_TRUE(ds.value(QLatin1String(field)).isNull()) << field;
    EXPECT_EQ(ds.asString(QStringLiteral("InOutTypeName")), u("退货单"));

    // the statement's plan holds no sub-select run for each line
    QStringList perLine;
    // EXPLAIN plans the statement without running it and returns the plan as lines of text.
    // PostgreSQL shows a sub-select that depends on the outer row as a SubPlan node, so a name
    // looked up that way would be found here.
    SqlResult plan = db().run(QStringLiteral("EXPLAIN ") + q.sql(), q.params());
    while (plan.next())
        if (plan.value(0).toString().contains(QLatin1String("SubPlan"))) perLine << plan.value(0).toString().trimmed();
    EXPECT_TRUE(perLine.isEmpty()) << perLine.join(QLatin1Char('|')).toStdString();
}

// The query's commands come from the sale's kind: each state of a sale or a return offers
// what the query has always offered for it, with print and approval one step (parameter 32
// is 0) or two. Letters: E 修改, R 特权打印, A 审核, D 删除, T 退货.
TEST(SalesQueryCommands, EachStateOffersTheCommandsItAlwaysOffered)
{
    Workstation ws;
    // All rights are granted, so in the table the commands depend on type, flags and approval mode
    // alone.
    ws.hasRight = [](int) { return true; };
    struct Case {
        int type, flags;
        bool separate;
        const char* offered;
    };
    // With one step for print and approval a printed sale loses E; approval leaves R, and T for a
    // sale but not for a return. The split and follow-up bits change nothing, so a split source is
    // still offered D although the delete itself refuses it. Type 1 is neither sale nor return and
    // gets no command.
    const Case cases[] = {
        {16, 1, true, "ED"},           {16, 1 | 2, true, "ERAD"},       {16, 1 | 2 | 4, true, "RT"},
        {16, 1, false, "ED"},          {16, 1 | 2, false, "RAD"},       {16, 1 | 2 | 4, false, "RT"},
        {16, 1 | 2 | 8 | 16, true, "ERAD"}, {16, 1 | 2 | 32, false, "RAD"}, {16, 1 | 2 | 4 | 32 | 64, true, "RT"},
        {17, 0, true, "ED"},           {17, 2, true, "ERAD"},           {17, 2 | 4, true, "R"},
        {17, 2, false, "RAD"},         {17, 2 | 4, false, "R"},         {1, 1 | 2, true, ""},
    };
    for (const Case& c : cases) {
        const sales::RowCommands r = sales::rowCommands(c.type, c.flags, c.separate, ws);
        // The letters are always added in the order E, R, A, D, T, so the strings in the table
        // have to keep to it.
        QString got;
        if (r.edit) got += QLatin1Char('E');
        if (r.reprint) got += QLatin1Char('R');
        if (r.approve) got += QLatin1Char('A');
        if (r.remove) got += QLatin1Char('D');
        if (r.returnGoods) got += QLatin1Char('T');
        EXPECT_EQ(got, QLatin1String(c.offered)) << c.type << "/" << c.flags << "/" << c.separate;
        // Has no letter of its own because it does not vary with the state: with all rights given
        // it holds for both types, whatever the flags.
        EXPECT_EQ(r.privilegedEdit, c.type == 16 || c.type == 17) << c.type;
    }
    // without a right, its command goes
    ws.hasRight = [](int id) { return id != int(Right::SalesQueryPrivilegedDelete) && id != int(Right::SalesOutboundEdit); };
    const sales::RowCommands r = sales::rowCommands(16, 1, true, ws);
    EXPECT_FALSE(r.edit);
    EXPECT_FALSE(r.remove);
}
