/*
 * Maps one query row to the document a settling dialog shows, and builds the settlement that the
 * money row's save carries out, with its partner ledger part when the system parameter asks for
 * it.
 */
#include "SettleDocument.h"

#include "PartnerLedger.h"
#include "db/Connection.h"
#include "db/SqlResult.h"

namespace accounts {

void ReadSettleColumns(const SqlResult& r, SettleSource& s)
{
    // Columns are read by position, so a select that feeds this must keep these five first and in
    // this order.
    s.recordId = r.value(0).toInt();
    s.number = r.value(1).toString().trimmed();
    s.ClientID = r.value(2).toInt();
    s.DepartID = r.value(3).toInt();
    s.open = Currency::fromVariant(r.value(4));
}

DocumentSettlement SettleWithLedger(const Workstation& env, const MoneyRow& row, const QDateTime& nextDate, int param,
                                    const QString& kind, MoneySaveSteps& steps)
{
    DocumentSettlement settle{row.SumMoneys.value_or(Currency()), nextDate, env.parameter(param) == 1};
    // Leaves steps untouched, so the save writes no ledger row.
    if (!settle.ledgerToo) return settle;
    LedgerPayment p;
    p.DanCode = row.CarCode.value_or(QString());
    p.ClientID = row.ClientID;
    p.SkMoney = settle.amount;
    p.InOutRecnum = row.FixNum;
    p.DataType = kind;
    p.ZDMan = env.operatorId;
    // A name of blanks only counts as none chosen.
    p.SellMan = row.SyMan.trimmed().isEmpty() ? env.operatorId : row.SyMan.trimmed();
    // its SFcode the money row's number, as written
    steps.withRow = LedgerRowInsertFrom(QStringLiteral("m"), QStringLiteral("m.DanJucode"));
    AddLedgerRowValues(p, steps.withRowValues);
    return settle;
}

} // namespace accounts
