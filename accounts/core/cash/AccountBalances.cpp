#include "AccountBalances.h"

namespace accounts {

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

ListQuery AccountBalanceQuery(const AccountBalanceFilter& f)
{
    const QString d = MoneyDateColumnName(f.dateColumn, QStringLiteral("x"));
    // One grouped sum per slot of the document (cash, bank 1 to 3), each over the documents
    // that name an account in that slot (the slots a site never uses are found empty through
    // their partial indexes), then the slots added up per account. Documents dated after the
    // period count nowhere and are not read; the period's days are whole days, from its first
    // day's midnight up to the midnight after its last.
    static const char* const slotColumns[][2] = {
        {"CashID", "CashMoney"}, {"BankID", "BankMoney"}, {"BankID2", "BankMoney2"}, {"BankID3", "BankMoney3"}};
    QStringList parts;
    for (const auto& slot : slotColumns)
        parts << QStringLiteral("SELECT x.%1 AS KemuID,"
                                " sum(x.%2) FILTER (WHERE %3 < :from AND x.SyInout = 0) AS beforeIn,"
                                " sum(x.%2) FILTER (WHERE %3 < :from AND x.SyInout = 1) AS beforeOut,"
                                " sum(x.%2) FILTER (WHERE %3 >= :from AND x.SyInout = 0) AS received,"
                                " sum(x.%2) FILTER (WHERE %3 >= :from AND x.SyInout = 1) AS paid"
                                " FROM FinSyInfo x WHERE x.%1 IS NOT NULL AND %3 < :until GROUP BY x.%1")
                     .arg(QString::fromLatin1(slot[0]), QString::fromLatin1(slot[1]), d);
    ListQuery q(QStringLiteral(
                    "SELECT a.KemuID, a.KemuCode, a.KemuName, a.KemuFlag, a.InitMoney,"
                    " coalesce(m.before, 0) AS SQInitMoney,"
                    " coalesce(a.InitMoney, 0) + coalesce(m.before, 0) AS OldInitMoney,"
                    " coalesce(m.received, 0) AS SkMoney, coalesce(m.paid, 0) AS FkMoney,"
                    " coalesce(a.InitMoney, 0) + coalesce(m.before, 0) + coalesce(m.received, 0) - coalesce(m.paid, 0) AS Yue"
                    " FROM CanshuInit a LEFT JOIN (SELECT u.KemuID,"
                    " coalesce(sum(u.beforeIn), 0) - coalesce(sum(u.beforeOut), 0) AS before,"
                    " sum(u.received) AS received, sum(u.paid) AS paid FROM (%1) u GROUP BY u.KemuID) m ON m.KemuID = a.KemuID"
                    " WHERE a.KemuFlag IN (2, 3)")
                    .arg(parts.join(QStringLiteral(" UNION ALL "))));
    q.bindValue(QStringLiteral(":from"), QDateTime(f.from, QTime(0, 0)));
    q.bindValue(QStringLiteral(":until"), QDateTime(f.to.addDays(1), QTime(0, 0)));
    if (f.cashAccount > 0) q.where(QStringLiteral("a.KemuID = :cashacc"), {{QStringLiteral(":cashacc"), f.cashAccount}});
    if (f.bankAccount > 0) q.where(QStringLiteral("a.KemuID = :bankacc"), {{QStringLiteral(":bankacc"), f.bankAccount}});
    if (!f.cash) q.where(QStringLiteral("a.KemuFlag <> 2"));
    if (!f.bank) q.where(QStringLiteral("a.KemuFlag <> 3"));
    return q.nestedIn(QStringLiteral("SELECT aaa.* FROM (%1) aaa WHERE aaa.InitMoney <> 0 OR aaa.SQInitMoney <> 0 OR aaa.OldInitMoney <> 0"
                                     " OR aaa.FkMoney <> 0 OR aaa.SkMoney <> 0 ORDER BY aaa.KemuCode, aaa.KemuName, aaa.InitMoney"));
}

} // namespace accounts
