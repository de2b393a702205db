#include "SettleDocument.h"

#include "PartnerLedger.h"
#include "db/Connection.h"
#include "db/SqlResult.h"

namespace accounts {

void ReadSettleColumns(const SqlResult& r, SettleSource& s)
{
    s.recordId = r.value(0).toInt();
    s.number = r.value(1).toString().trimmed();
    s.ClientID = r.value(2).toInt();
    s.DepartID = r.value(3).toInt();
    s.open = Currency::fromVariant(r.value(4));
}

void SettleWithLedger(Connection& db, const Workstation& env, const MoneyRow& row, const SavedMoney& saved,
                      const QDateTime& nextDate, const QVector<int>& types, int param, const QString& kind)
{
    const bool ledger = env.parameter(param) == 1;
    if (!ledger) {
        SettleStockDocument(db, row.FixNum, saved.total, nextDate, types, false);
        return;
    }
    LedgerPayment p;
    p.DanCode = row.CarCode.value_or(QString());
    p.ClientID = row.ClientID;
    p.SkMoney = saved.total;
    p.InOutRecnum = row.FixNum;
    p.DataType = kind;
    p.ZDMan = env.operatorId;
    p.SFcode = saved.DanJucode;
    p.SellMan = row.SyMan.trimmed().isEmpty() ? env.operatorId : row.SyMan.trimmed();
    // the document settled and its ledger row written by one statement
    SqlParams values;
    AddLedgerRowValues(p, values);
    SettleStockDocument(db, row.FixNum, saved.total, nextDate, types, true, LedgerRowInsert(), values);
}

} // namespace accounts
