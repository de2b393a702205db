/*
 * Writes the money side of the partner ledger: one ClientYewu row per payment, plus the settled
 * amount of the document the payment names. Posting inserts the row first and then raises the
 * document, both on the caller's connection. The insert text and the code that binds its values
 * are separate functions, so that another statement can carry the same row; their placeholder
 * names must stay in step.
 */
#include "PartnerLedger.h"

#include "cash/MoneyDocument.h"

#include "db/Connection.h"

namespace accounts {

void PostLedgerPayment(Connection& db, const LedgerPayment& payment)
{
    WriteLedgerRow(db, payment);
    // A free-standing payment, such as an advance with -1, ends here with its ledger row alone.
    if (payment.InOutRecnum <= 0) return;
    // The addition happens in the database, so no earlier read can go stale: SKMoneys 300 plus a
    // payment of 700 gives 1000, and NULL counts as 0. SQL evaluates both assignments on the row's
    // old values, so the SKDate expression sees SKMoneys before the raise.
    db.execute(QStringLiteral("UPDATE StoreGoodsInOut SET SKMoneys = coalesce(SKMoneys, 0) + :m, SKDate = %1 WHERE InOutRecnum = :r")
                   .arg(PaidDateAfter(QStringLiteral("SKMoneys"), QStringLiteral("SKDate"))),
               {{QStringLiteral(":m"), payment.SkMoney.toVariant()}, {QStringLiteral(":r"), payment.InOutRecnum}});
}

QString LedgerRowInsert()
{
    return QStringLiteral("INSERT INTO ClientYewu (DanCode, ClientID, YwDate, SkMoney, InOutRecnum, InputDate, DataType, ZDMan,"
                          " SFType, SFcode, SellMan) VALUES (:yno, :yc, getdate(), :ym, :yr, getdate(), :yt, :yop, :ysf, :ysfc, :yman)");
}

QString LedgerRowInsertFrom(const QString& source, const QString& sfcode)
{
    // typed where the select list gives the values no column to take their type from
    return QStringLiteral("INSERT INTO ClientYewu (DanCode, ClientID, YwDate, SkMoney, InOutRecnum, InputDate, DataType, ZDMan,"
                          " SFType, SFcode, SellMan) SELECT CAST(:yno AS varchar), CAST(:yc AS integer), getdate(), CAST(:ym AS numeric),"
                          " CAST(:yr AS integer), getdate(), CAST(:yt AS varchar), CAST(:yop AS varchar), CAST(:ysf AS integer), ")
           + sfcode + QStringLiteral(", CAST(:yman AS varchar) FROM ") + source;
}

void AddLedgerRowValues(const LedgerPayment& payment, SqlParams& p)
{
    p.add(QStringLiteral(":yno"), payment.DanCode.trimmed());
    // 0 becomes NULL here, whereas InOutRecnum below is stored as it stands, -1 included.
    p.add(QStringLiteral(":yc"), payment.ClientID > 0 ? QVariant(payment.ClientID) : QVariant());
    p.add(QStringLiteral(":ym"), payment.SkMoney.toVariant());
    p.add(QStringLiteral(":yr"), payment.InOutRecnum);
    p.add(QStringLiteral(":yt"), payment.DataType);
    p.add(QStringLiteral(":yop"), payment.ZDMan);
    p.add(QStringLiteral(":ysf"), payment.SFType);
    p.add(QStringLiteral(":ysfc"), payment.SFcode);
    p.add(QStringLiteral(":yman"), payment.SellMan);
}

void WriteLedgerRow(Connection& db, const LedgerPayment& payment)
{
    SqlParams p;
    AddLedgerRowValues(payment, p);
    db.execute(LedgerRowInsert(), p);
}

} // namespace accounts
