#include "QuotationBooking.h"

#include "db/Connection.h"

namespace production {

int bookQuotationQuantity(Connection& db, const QString& quotationNumber, int product, const Currency& quantity,
                          const Currency& price, const QString& note)
{
    const QString number = quotationNumber.trimmed();
    if (number.isEmpty() || product <= 0) return 0;
    return db.execute(QStringLiteral("UPDATE MadeBaoPrice SET SuccNumber = coalesce(SuccNumber, 0) + :q::numeric(19,4),"
                                     " SuccPrice = :p::numeric(19,4), SuccNote = :n, SuccDate = getdate()"
                                     " WHERE MadeBaoCode = :no AND GoodsCode = :g"),
                      {{QStringLiteral(":q"), quantity.toVariant()}, {QStringLiteral(":p"), price.toVariant()},
                       {QStringLiteral(":n"), note}, {QStringLiteral(":no"), number}, {QStringLiteral(":g"), product}});
}

} // namespace production
