#include "PartnerLedger.h"

#include "cash/MoneyDocument.h"

#include "db/Connection.h"

namespace accounts {

void PostLedgerPayment(Connection& db, const LedgerPayment& payment)
{
    WriteLedgerRow(db, payment);
    if (payment.InOutRecnum <= 0) return;
    db.execute(QStringLiteral("UPDATE StoreGoodsInOut SET SKMoneys = coalesce(SKMoneys, 0) + :m, SKDate = %1 WHERE InOutRecnum = :r")
                   .arg(PaidDateAfter(QStringLiteral("SKMoneys"), QStringLiteral("SKDate"))),
               {{QStringLiteral(":m"), payment.SkMoney.toVariant()}, {QStringLiteral(":r"), payment.InOutRecnum}});
}

void WriteLedgerRow(Connection& db, const LedgerPayment& payment)
{
    db.execute(QStringLiteral("INSERT INTO ClientYewu (DanCode, ClientID, YwDate, SkMoney, InOutRecnum, InputDate, DataType, ZDMan,"
                              " SFType, SFcode, SellMan) VALUES (:no, :c, getdate(), :m, :r, getdate(), :t, :op, :sf, :sfc, :man)"),
               {{QStringLiteral(":no"), payment.DanCode.trimmed()},
                {QStringLiteral(":c"), payment.ClientID > 0 ? QVariant(payment.ClientID) : QVariant()},
                {QStringLiteral(":m"), payment.SkMoney.toVariant()},
                {QStringLiteral(":r"), payment.InOutRecnum},
                {QStringLiteral(":t"), payment.DataType},
                {QStringLiteral(":op"), payment.ZDMan},
                {QStringLiteral(":sf"), payment.SFType},
                {QStringLiteral(":sfc"), payment.SFcode},
                {QStringLiteral(":man"), payment.SellMan}});
}

} // namespace accounts
