// The cash office's steps: account balances after a table of money steps agree with the money
// documents; the account transfer writes its two rows whole and refuses what it cannot move;
// reconciliation stamps and clears a batch in one statement and says what it changed; the
// other receipts and payments take their number, name and log line.
#include "AccountsFixture.h"

#include "cash/AccountBalances.h"
#include "cash/AccountTransfer.h"
#include "cash/CashTexts.h"
#include "cash/MoneyQueries.h"
#include "cash/OtherMoney.h"
#include "db/DataSet.h"

#include <QMap>

using namespace accounts;

namespace {

// Calls the cash steps directly, without forms, and compares their results, their log lines and
// the rows in FinSyInfo. The helpers build valid input, which the tests then bend one field at a
// time.
class CashOfficeTest : public AccountsTest {
protected:
    // Gives the steps a workstation whose log goes to cashLog as "menu/remark" instead of the
    // database. Each call builds a new workstation, but they all append to the same list. The log
    // function holds a pointer to the fixture, so a workstation must not outlive the test.
    Workstation cashEnv()
    {
        Workstation e = moneyEnv();
        e.log = [this](const QString& menu, const QString& remark) { cashLog << menu + QLatin1Char('/') + remark; };
        return e;
    }
    // A free-standing row of the side, dated day, split over the accounts given.
    MoneyRow otherRow(const char* total, QDate day)
    {
        MoneyRow r;
        r.SyType = moneysource::FreeStanding;
        // Free-standing money has no source document; -1 is the value that ends up in the table
        // for it.
        r.FixNum = -1;
        r.CarCode = QStringLiteral("YW01");
        r.UserName = u("李四");
        r.DepartID = Depart;
        r.SyMan = QStringLiteral("0201");
        r.SyDate = QDateTime(day, QTime(10, 0));
        // Only the total is set. The caller has to fill Cash, Bank or the other item so that the
        // parts make up this amount.
        r.SumMoneys = money(total);
        return r;
    }
    // Checks and then saves a row that is expected to pass. On a refusal the test is marked as
    // failed and an empty SavedMoney comes back, so the caller carries on instead of reading a
    // result that is not there.
    SavedMoney saveOther(OtherMoney::Side side, const MoneyRow& row)
    {
        OtherMoney steps(side, cashEnv());
        EXPECT_TRUE(steps.check(row)) << steps.check(row).message().toStdString();
        const Result<SavedMoney> s = steps.save(row, QStringLiteral("其他"));
        EXPECT_TRUE(bool(s));
        return s ? *s : SavedMoney{};
    }
    // Builds a transfer that is complete but for the accounts and amount passed in, so a test can
    // spoil one field and know which rule answers.
    TransferInput transfer(int out, int in, const char* amount, QDate day)
    {
        TransferInput t;
        t.DepartID = Depart;
        t.SyMan = QStringLiteral("0201");
        t.SyDate = QDateTime(day, QTime(15, 0));
        t.SumMoneys = money(amount);
        t.outAccount = out;
        t.inAccount = in;
        t.Notes = u("存入银行");
        return t;
    }
    // The balance rows by account code: "SQInitMoney/OldInitMoney/SkMoney/FkMoney/Yue".
    QMap<QString, QString> balances(const AccountBalanceFilter& f)
    {
        const ListQuery q = AccountBalanceQuery(f);
        SqlResult r = db().run(q.sql(), q.params());
        QMap<QString, QString> out;
        while (r.next()) {
            QStringList figures;
            // The order of these columns fixes the places in the joined text: the closing balance
            // Yue is part 4, counted from 0, and is cut out by that index later on.
            for (const char* c : {"SQInitMoney", "OldInitMoney", "SkMoney", "FkMoney", "Yue"})
                figures << Currency::fromVariant(r.value(QString::fromLatin1(c))).toString(2);
            // Keyed by account code, so the query's row order does not matter and keys() comes out
            // sorted. A second row with the same code would silently replace the first.
            out.insert(r.value(QStringLiteral("KemuCode")).toString(), figures.join(QLatin1Char('/')));
        }
        return out;
    }
    // Log lines in the order written. Tests that save rows as preparation clear it before the step
    // they are about.
    QStringList cashLog;
};

TEST_F(CashOfficeTest, BalancesAgreeWithTheMoneyDocuments)
{
    // Gives the cash account an opening of 1000; the bank accounts stay at zero.
    sql(QStringLiteral("UPDATE CanshuInit SET InitMoney = 1000 WHERE KemuID = 1"));
    // The documents sit on both edges of May and one day outside each, which is where a wrong
    // comparison in the period filter would show.
    const QDate before(2024, 4, 30), first(2024, 5, 1), last(2024, 5, 31), after(2024, 6, 1);
    struct Step {
        const char* what;
        OtherMoney::Side side;
        const char* total;
        QDate day;
        // Spreads the total over accounts, since otherRow leaves it unsplit.
        std::function<void(MoneyRow&)> split;
    };
    using S = OtherMoney::Side;
    // Each step covers a different way for money to reach, or not reach, an account balance. The
    // dates put one receipt before the period, one after it, and the rest on its first or last
    // day.
    const Step steps[] = {
        {"receipt before the period", S::Receipt, "200", before, [](MoneyRow& r) { r.Cash = {CashAccount, money("200")}; }},
        {"payment on the first day from cash and bank",
         S::Payment, "150", first,
         [](MoneyRow& r) {
             r.Cash = {CashAccount, money("100")};
             r.Bank = {BankAccount, money("50")};
         }},
        {"receipt on the last day into banks 2 and 3 with an other part",
         S::Receipt, "90.5", last,
         [](MoneyRow& r) {
             // 30.25 + 40.25 + 20 = 90.5. The 20 goes to the other item, so just 70.50 reaches the
             // two banks.
             r.Bank2 = {BankAccount2, money("30.25")};
             r.Bank3 = {BankAccount3, money("40.25")};
             r.OnthName = u("抹零");
             r.OnthMoney = money("20");
         }},
        {"payment wholly through the other item", S::Payment, "60", first,
         [](MoneyRow& r) {
             // The whole 60 goes through the other item, so this document must leave every account
             // balance as it was.
             r.OnthName = u("代付");
             r.OnthMoney = money("60");
         }},
        {"a payment from bank 2", S::Payment, "5", first, [](MoneyRow& r) { r.Bank2 = {BankAccount2, money("5")}; }},
        {"receipt after the period", S::Receipt, "999", after, [](MoneyRow& r) { r.Cash = {CashAccount, money("999")}; }},
    };
    for (const Step& s : steps) {
        MoneyRow r = otherRow(s.total, s.day);
        s.split(r);
        // Names the step in any failure raised inside saveOther, which is shared by all of them.
        SCOPED_TRACE(s.what);
        saveOther(s.side, r);
    }
    AccountTransfer t(cashEnv());
    // The transfer writes documents too: 300 counts as paid from cash and as received by the bank.
    ASSERT_TRUE(bool(t.save(transfer(CashAccount, BankAccount, "300", first))));

    AccountBalanceFilter f;
    f.from = first;
    f.to = last;
    // Cash: the April receipt of 200 is added to the opening 1000, giving 1200; payments of 100
    // and 300 leave 800. First bank: 300 in, 50 out, 250 left. Bank 2: 30.25 − 5 = 25.25. The
    // receipt of 999 on 1 June appears nowhere, while the one at 10:00 on 31 May does, so the
    // period runs to the end of its last day.
    const QMap<QString, QString> expected{
        {QStringLiteral("XJ01"), QStringLiteral("200.00/1200.00/0.00/400.00/800.00")},
        {QStringLiteral("YH01"), QStringLiteral("0.00/0.00/300.00/50.00/250.00")},
        {QStringLiteral("YH02"), QStringLiteral("0.00/0.00/30.25/5.00/25.25")},
        {QStringLiteral("YH03"), QStringLiteral("0.00/0.00/40.25/0.00/40.25")},
    };
    EXPECT_EQ(balances(f), expected);

    // the closing balances add up to the openings plus the signed account amounts of the
    // documents up to the period's end
    const Currency sumOfDocuments = Currency::fromVariant(scalar(QStringLiteral(
        "SELECT sum(CASE WHEN SyInout = 0 THEN 1 ELSE -1 END * (coalesce(CashMoney, 0) + coalesce(BankMoney, 0)"
        " + coalesce(BankMoney2, 0) + coalesce(BankMoney3, 0))) FROM FinSyInfo WHERE SyDate < '2024-06-01'")));
    Currency closing;
    for (const QString& row : balances(f)) closing += *Currency::parse(row.section(QLatin1Char('/'), 4));
    // 800 + 250 + 25.25 + 40.25 = 1115.50. The documents give 200 − 100 − 50 + 30.25 + 40.25 − 5 =
    // 115.50, the two transfer rows cancelling out, and the opening adds 1000.
    EXPECT_EQ(closing, sumOfDocuments + money("1000"));

    // only the bank accounts; one account picked; both kinds cleared
    f.cash = false;
    EXPECT_EQ(balances(f).keys(), (QStringList{QStringLiteral("YH01"), QStringLiteral("YH02"), QStringLiteral("YH03")}));
    f.cash = true;
    // Picking a bank account also drops the cash accounts, even though cash is switched on again.
    f.bankAccount = BankAccount3;
    EXPECT_EQ(balances(f).keys(), QStringList{QStringLiteral("YH03")});
    f.cashAccount = CashAccount;   // a cash and a bank account at once: nothing
    EXPECT_TRUE(balances(f).isEmpty());
    // A fresh filter removes the picked accounts, so the period has to be set again.
    f = AccountBalanceFilter{};
    f.from = first;
    f.to = last;
    // by print date: nothing is printed, so only the opening balance shows
    f.dateColumn = MoneyDateColumn::PrintDate;
    // The April receipt drops out as well, so the balance brought forward is 1000 and not 1200.
    // Accounts with neither an opening nor a movement get no row.
    EXPECT_EQ(balances(f), (QMap<QString, QString>{{QStringLiteral("XJ01"), QStringLiteral("0.00/1000.00/0.00/0.00/1000.00")}}));
}

// Covers the refusals, a good transfer, a second number and a failure halfway through, counting
// the rows in the table after the refusals and again at the end.
TEST_F(CashOfficeTest, TheTransferWritesBothRowsOrNothing)
{
    const QDate day(2024, 5, 6);
    struct Case {
        const char* what;
        TransferInput in;
        QString refusal;
    };
    // The lambdas are called on the spot: each takes a valid transfer and empties one field. Every
    // case therefore has a single fault, and its message shows which rule caught it.
    const Case cases[] = {
        {"no department", [&] { auto t = transfer(CashAccount, BankAccount, "10", day); t.DepartID = 0; return t; }(),
         cashtext::NoTransferDepartment},
        {"no amount", [&] { auto t = transfer(CashAccount, BankAccount, "10", day); t.SumMoneys.reset(); return t; }(),
         cashtext::NoTransferAmount},
        {"no outgoing account", transfer(0, BankAccount, "10", day), cashtext::NoAccountOut},
        {"an outgoing id that is no account", transfer(99, BankAccount, "10", day), cashtext::NoAccountOut},
        {"no incoming account", transfer(CashAccount, 0, "10", day), cashtext::NoAccountIn},
        {"the same account on both sides", transfer(BankAccount, BankAccount, "10", day), cashtext::SameAccount},
        {"a zero amount", transfer(CashAccount, BankAccount, "0", day), cashtext::TransferNotPositive},
        {"a negative amount", transfer(CashAccount, BankAccount, "-10", day), cashtext::TransferNotPositive},
    };
    AccountTransfer steps(cashEnv());
    for (const Case& c : cases) {
        const Result<SavedTransfer> s = steps.save(c.in);
        EXPECT_FALSE(bool(s)) << c.what;
        EXPECT_EQ(s.refusal().message(), c.refusal) << c.what;
    }
    // None of the refused transfers may leave a row or a log line behind.
    EXPECT_EQ(receipts(), 0);
    EXPECT_TRUE(cashLog.isEmpty());

    const Result<SavedTransfer> s = steps.save(transfer(CashAccount, BankAccount2, "123.4567", day));
    ASSERT_TRUE(bool(s));
    EXPECT_FALSE(s->DanJucode.isEmpty());
    // Folds both rows into one text, the outgoing row first because of the descending SyInout.
    // concat_ws skips NULLs, so a row shows one account and one amount only if its other account
    // columns are NULL; a bank filled in on the cash side would add parts and fail the comparison.
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(concat_ws('|', SyInout, SyType, DanJucode, CashID, CashMoney, BankID, BankMoney,"
                                    " SumMoneys, ComeNote, FixNum IS NULL), ';' ORDER BY SyInout DESC) FROM FinSyInfo"))
                  .toString(),
              QStringLiteral("1|200|%1|1|123.4567|123.4567|账务转出|t;0|200|%1|3|123.4567|123.4567|账务转入|t").arg(s->DanJucode));
    // One log line covers both rows, with 123.4567 rounded to 123.46.
    EXPECT_EQ(cashLog, QStringList{u("账务转移/保存 单号：") + s->DanJucode + u(" 金额：123.46")});
    // a second transfer draws the next number
    const Result<SavedTransfer> s2 = steps.save(transfer(BankAccount2, CashAccount, "1", day));
    ASSERT_TRUE(bool(s2));
    EXPECT_NE(s2->DanJucode, s->DanJucode);

    // an incoming row that cannot be written undoes the outgoing one
    sql(QStringLiteral("ALTER TABLE FinSyInfo ADD CONSTRAINT no_incoming CHECK (SyInout = 1 OR SumMoneys <> 500)"));
    // The constraint lets the outgoing row of 500 through and stops the incoming one, so the
    // failure comes after the first insert. It surfaces as a DbError and not as a refusal, because
    // the input itself was valid.
    EXPECT_THROW(steps.save(transfer(CashAccount, BankAccount, "500", day)), DbError);
    // Two rows from each of the two good transfers; a fifth would be an outgoing row left without
    // its partner.
    EXPECT_EQ(receipts(), 4);
}

TEST_F(CashOfficeTest, ReconciliationStampsAndClearsABatchInOneStatement)
{
    const QDate day(2024, 5, 6);
    // Saves a cash document and returns its record number, the key by which reconciliation is told
    // what was ticked.
    auto cashRow = [&](OtherMoney::Side side, const char* total) {
        MoneyRow r = otherRow(total, day);
        r.Cash = {CashAccount, money(total)};
        return saveOther(side, r).SyRecnum;
    };
    const int a = cashRow(OtherMoney::Side::Receipt, "10");
    const int b = cashRow(OtherMoney::Side::Payment, "20");
    const int c = cashRow(OtherMoney::Side::Receipt, "30");
    // Makes b look reconciled earlier by someone else, with a date old enough to tell from a new
    // stamp.
    sql(QStringLiteral("UPDATE FinSyInfo SET DuizhangMan = 'other', DuizhangDate = '2024-01-01' WHERE SyRecnum = :b"),
        {{QStringLiteral(":b"), b}});
    // Drops the lines written while saving the three documents, so the counts below cover
    // reconciliation alone.
    cashLog.clear();
    // Reads a row's stamp as operator plus whether the date is newer than the planted one. The
    // planted stamp reads "otherfalse", a fresh one "0101true" and a cleared one "-". The coalesce
    // calls are needed because joining a NULL with || would make the whole text NULL.
    auto stamp = [&](int id) {
        return scalar(QStringLiteral("SELECT coalesce(DuizhangMan, '-') || coalesce((DuizhangDate > '2024-01-02')::text, '') FROM FinSyInfo"
                                     " WHERE SyRecnum = :r"),
                      {{QStringLiteral(":r"), id}})
            .toString();
    };

    // marking restamps a row another operator reconciled
    ReconcileOutcome out = ReconcileMoneyDocuments(cashEnv(), MoneyQueryKind::All, {a, b}, true, u("明细对账")).value();
    EXPECT_EQ(out.ticked, 2);
    EXPECT_EQ(out.changed, 2);
    EXPECT_EQ(stamp(a), QStringLiteral("0101true"));
    EXPECT_EQ(stamp(b), QStringLiteral("0101true"));
    // c was not in the list of ids and stays untouched.
    EXPECT_EQ(stamp(c), QStringLiteral("-"));
    // One line for each of the two documents and a closing line for the batch.
    EXPECT_EQ(cashLog.size(), 3);
    EXPECT_TRUE(cashLog.at(0).startsWith(u("明细对账/批量过账 单号：")));
    EXPECT_EQ(cashLog.last(), u("明细对账/批量过账"));

    // clearing touches only reconciled rows
    out = ReconcileMoneyDocuments(cashEnv(), MoneyQueryKind::All, {a, b, c}, false, u("明细对账")).value();
    EXPECT_EQ(out.ticked, 3);
    // c was ticked but never reconciled, so three are ticked and two changed.
    EXPECT_EQ(out.changed, 2);
    EXPECT_EQ(stamp(a), QStringLiteral("-"));
    EXPECT_EQ(stamp(b), QStringLiteral("-"));

    // the sales receipt query reconciles only sales receipts
    out = ReconcileMoneyDocuments(cashEnv(), MoneyQueryKind::SalesReceipts, {a}, true, u("销售收款查询")).value();
    // a is a free-standing receipt, so the narrower query kind leaves it alone although its id was
    // passed.
    EXPECT_EQ(out.changed, 0);
    EXPECT_EQ(stamp(a), QStringLiteral("-"));
}

// Free-standing money goes its command's way: a row of nothing is no receipt or payment, and
// money paid out is no receipt (nor money taken in a payment). The save refuses it whatever
// the caller checked, and writes nothing; a payment's parts go its total's way too.
TEST_F(CashOfficeTest, FreeStandingMoneyIsAboveZeroAndItsPartsGoItsWay)
{
    using S = OtherMoney::Side;
    struct Case {
        S side;
        const char* total;
        std::function<void(MoneyRow&)> split;
        QString refusal;
        // Name of the field the refusal points to, compared with what the check reports.
        const char* focus;
    };
    // The first four cases fail on the total itself: zero or negative, on either side. In the last
    // two the total is positive and a single part goes the wrong way.
    const Case cases[] = {
        {S::Receipt, "0", [](MoneyRow&) {}, cashtext::OtherReceiptNotPositive, "SumMoneys"},
        {S::Receipt, "-500", [](MoneyRow& r) { r.Cash = {CashAccount, money("-500")}; }, cashtext::OtherReceiptNotPositive, "SumMoneys"},
        {S::Payment, "0", [](MoneyRow& r) { r.Cash = {CashAccount, money("0")}; }, cashtext::OtherPaymentNotPositive, "SumMoneys"},
        {S::Payment, "-500", [](MoneyRow& r) { r.Bank = {BankAccount, money("-500")}; }, cashtext::OtherPaymentNotPositive, "SumMoneys"},
        {S::Payment, "100",
         [](MoneyRow& r) {
             // 300 − 200 = 100, so the parts do add up to the total and the sign of the bank part
             // is the one thing wrong.
             r.Cash = {CashAccount, money("300")};
             r.Bank = {BankAccount, money("-200")};
         },
         u("付款金额为正数时，银行金额不能为负数：各项金额须为正数或零（账户之间转款请用“账务转移”）！"), "BankMoney"},
        {S::Receipt, "100",
         [](MoneyRow& r) {
             // Here too the sum is right, 120 − 20 = 100; the refusal is about the negative other
             // item.
             r.Cash = {CashAccount, money("120")};
             r.OnthName = u("抹零");
             r.OnthMoney = money("-20");
         },
         u("收银金额为正数时，其他金额不能为负数：各项金额须为正数或零（账户之间转款请用“账务转移”）！"), "OnthMoney"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        MoneyRow r = otherRow(c.total, QDate(2024, 5, 6));
        c.split(r);
        const OtherMoney steps(c.side, cashEnv());
        // check and save are both called on the same row and must give the same message, which
        // shows that save applies the rules itself.
        const StepResult checked = steps.check(r);
        EXPECT_EQ(checked.message(), c.refusal);
        EXPECT_EQ(checked.focus(), QLatin1String(c.focus));
        const Result<SavedMoney> saved = steps.save(r, QStringLiteral("其他"));
        EXPECT_FALSE(saved.ok());
        EXPECT_EQ(saved.message(), c.refusal);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM FinSyInfo")), 0);
    EXPECT_TRUE(cashLog.isEmpty());

    // A valid receipt goes through the same steps and is stored, so the empty table above is the
    // result of the refusals and not of a save that never writes.
    MoneyRow r = otherRow("500", QDate(2024, 5, 6));
    r.Cash = {CashAccount, money("500")};
    saveOther(S::Receipt, r);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM FinSyInfo WHERE SumMoneys = 500 AND SyInout = 0")), 1);
}

// First looks up source documents by kind and record, then saves a payment that has no source at
// all.
TEST_F(CashOfficeTest, OtherMoneyTakesItsSourceNumberAndLogLine)
{
    // This document names an employee and a department and has no partner; the one below names a
    // partner and has no department. The lookup has to take the name from a different place for
    // each.
    const int staffDoc = scalar(QStringLiteral("INSERT INTO qtsk (Skcode, InOutType, SellMan, DepartID, SKMoneys) VALUES"
                                               " ('FYSQ001', 2, '0201', :d, 80) RETURNING SkRecnum"),
                                {{QStringLiteral(":d"), Depart}})
                             .toInt();
    const int partnerDoc = scalar(QStringLiteral("INSERT INTO qtsk (Skcode, InOutType, ClientID, SKMoneys) VALUES"
                                                 " ('QTSR001', 0, :c, 50) RETURNING SkRecnum"),
                                  {{QStringLiteral(":c"), Client}})
                               .toInt();
    struct Case {
        OtherMoney::Side side;
        int kind, record;
        QString expected;   // number/name/department, empty: none read
    };
    using S = OtherMoney::Side;
    // The same staff document is tried under several kinds and on both sides: an application is
    // read for a payment and for a receipt, a reimbursement for a payment only. The partner
    // document gives department 0, and an unknown record gives nothing.
    const Case cases[] = {
        {S::Payment, moneysource::OtherIncomeExpense, partnerDoc, u("QTSR001/红星建材/0")},
        {S::Payment, moneysource::ExpenseApplication, staffDoc, u("FYSQ001/出纳/%1").arg(Depart)},
        {S::Payment, moneysource::ExpenseReimbursement, staffDoc, u("FYSQ001/出纳/%1").arg(Depart)},
        {S::Receipt, moneysource::ExpenseApplication, staffDoc, u("FYSQ001/出纳/%1").arg(Depart)},
        {S::Receipt, moneysource::ExpenseReimbursement, staffDoc, QString()},
        {S::Payment, moneysource::FreeStanding, staffDoc, QString()},
        {S::Payment, moneysource::OtherIncomeExpense, 999, QString()},
    };
    for (const Case& c : cases) {
        const std::optional<OtherMoneySource> s = OtherMoney(c.side, cashEnv()).source(c.kind, c.record);
        // No source becomes an empty text, which is how the table above writes it.
        const QString got = s ? s->CarCode + u("/") + s->UserName + u("/") + QString::number(s->DepartID) : QString();
        EXPECT_EQ(got, c.expected) << c.kind;
    }

    // a free-standing payment with no number and no name: no partner, record -1, kind 27's number
    MoneyRow r = otherRow("35", QDate(2024, 5, 6));
    // Takes away the number and name that otherRow filled in, to see how their absence is stored.
    r.CarCode = QString();
    r.UserName = QString();
    r.ClientID = Client;   // never written by these dialogs
    r.Bank = {BankAccount, money("35")};
    r.ComeNote = ComposeComeNote(QString(), u("付款"), u("房租"));
    // An invalid date gives an invalid SyDate. This row has no account split either, yet the
    // message is about the date.
    EXPECT_EQ(OtherMoney(OtherMoney::Side::Payment, cashEnv()).check(otherRow("35", QDate())).message(), cashtext::NoPaymentDate);
    const SavedMoney s = saveOther(OtherMoney::Side::Payment, r);
    // CarCode and UserName are turned into empty texts because concat_ws would leave out a NULL
    // and shift the parts after it. The ClientID set above must come out as NULL.
    EXPECT_EQ(scalar(QStringLiteral("SELECT concat_ws('|', SyInout, SyType, FixNum, coalesce(CarCode, ''), coalesce(UserName, ''), ClientID IS NULL, BankMoney, ComeNote)"
                                    " FROM FinSyInfo WHERE SyRecnum = :r"),
                     {{QStringLiteral(":r"), s.SyRecnum}})
                  .toString(),
              u("1|100|-1|||t|35.0000|付款(房租)"));
    EXPECT_FALSE(s.DanJucode.isEmpty());
    // Exactly one line: neither the source lookups nor the refused check logged anything.
    EXPECT_EQ(cashLog, QStringList{u("其他/保存 单号：") + s.DanJucode + u(" 金额：35.00")});
}

} // namespace
