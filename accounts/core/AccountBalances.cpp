/*
 * Builds the statement that lists cash and bank accounts with their opening balance, the receipts
 * and payments of a period and the closing balance. The chosen date column is put into the SQL as
 * text, the period and account choices are added as bound values and conditions, and an outer
 * query then drops accounts with nothing to show.
 */
#include "AccountBalances.h"

namespace accounts {

// With alias "x" the result is "x.SyDate", with an empty one just "SyDate". The name can come only
// from this fixed list, which matters because it is spliced into SQL where a parameter cannot
// stand.
QString MoneyDateColumnName(MoneyDateColumn c, const QString& alias)
{
    const char* column = "SyDate";
    switch (c) {
    case MoneyDateColumn::SyDate: column = "SyDate"; break;
    case MoneyDateColumn::InputDate: column = "InputDate"; break;
    case MoneyDateColumn::PrintDate: column = "PrintDate"; break;
    case MoneyDateColumn::DuizhangDate: column = "DuizhangDate"; break;
    }
    return (alias.isEmpty() ? QString() : alias + QLatin1Char('.')) + QString::fromLatin1(column);
}

// Each document is spread into up to four account and amount pairs, then summed per account; the
// left join keeps accounts without documents. With InitMoney 100, earlier receipts of 50 and
// payments of 20, SQInitMoney is 30 and OldInitMoney 130; receiving 40 and paying 10 in the period
// gives a Yue of 160.
ListQuery AccountBalanceQuery(const AccountBalanceFilter& f)
{
    const QString d = MoneyDateColumnName(f.dateColumn, QStringLiteral("x"));
    // Documents dated after the period count nowhere and are not read; the period's days are
    // whole days: from its first day's midnight up to the midnight after its last.
    ListQuery q(QStringLiteral(
                    "SELECT a.KemuID, a.KemuCode, a.KemuName, a.KemuFlag, a.InitMoney,"
                    " coalesce(m.before, 0) AS SQInitMoney,"
                    " coalesce(a.InitMoney, 0) + coalesce(m.before, 0) AS OldInitMoney,"
                    " coalesce(m.received, 0) AS SkMoney, coalesce(m.paid, 0) AS FkMoney,"
                    " coalesce(a.InitMoney, 0) + coalesce(m.before, 0) + coalesce(m.received, 0) - coalesce(m.paid, 0) AS Yue"
                    " FROM CanshuInit a LEFT JOIN ("
                    "SELECT s.KemuID,"
                    " sum(CASE WHEN %1 < :from THEN CASE WHEN x.SyInout = 0 THEN s.amount ELSE -s.amount END END) AS before,"
                    " sum(CASE WHEN %1 >= :from AND x.SyInout = 0 THEN s.amount END) AS received,"
                    " sum(CASE WHEN %1 >= :from AND x.SyInout = 1 THEN s.amount END) AS paid"
                    " FROM FinSyInfo x CROSS JOIN LATERAL (VALUES (x.CashID, x.CashMoney), (x.BankID, x.BankMoney),"
                    " (x.BankID2, x.BankMoney2), (x.BankID3, x.BankMoney3)) s(KemuID, amount)"
                    " WHERE s.KemuID IS NOT NULL AND %1 < :until GROUP BY s.KemuID) m ON m.KemuID = a.KemuID"
                    " WHERE a.KemuFlag IN (2, 3)")
                    .arg(d));
    q.bindValue(QStringLiteral(":from"), QDateTime(f.from, QTime(0, 0)));
    // For a period ending 31 March the bound is 1 April 00:00, so a document of 31 March 23:59
    // still counts.
    q.bindValue(QStringLiteral(":until"), QDateTime(f.to.addDays(1), QTime(0, 0)));
    if (f.cashAccount > 0) q.where(QStringLiteral("a.KemuID = :cashacc"), {{QStringLiteral(":cashacc"), f.cashAccount}});
    if (f.bankAccount > 0) q.where(QStringLiteral("a.KemuID = :bankacc"), {{QStringLiteral(":bankacc"), f.bankAccount}});
    // Flag 2 marks the cash accounts and 3 the bank accounts; with both switched off no account is
    // left.
    if (!f.cash) q.where(QStringLiteral("a.KemuFlag <> 2"));
    if (!f.bank) q.where(QStringLiteral("a.KemuFlag <> 3"));
    // Nesting comes last because the conditions above use alias a, which the outer query cannot
    // see. Testing each figure instead of Yue keeps an account that received 50 and paid 50.
    return q.nestedIn(QStringLiteral("SELECT aaa.* FROM (%1) aaa WHERE aaa.InitMoney <> 0 OR aaa.SQInitMoney <> 0 OR aaa.OldInitMoney <> 0"
                                     " OR aaa.FkMoney <> 0 OR aaa.SkMoney <> 0 ORDER BY aaa.KemuCode, aaa.KemuName, aaa.InitMoney"));
}

} // namespace accounts
