/*
 * Resolves the quotation number to a row id through the operator's scoped lookup, then changes the
 * rows of that id and product in one UPDATE, whose row count is the result.
 */
#include "QuotationBooking.h"

#include "ProductionRecordQueries.h"
#include "db/Connection.h"

namespace production {

Result<int> bookQuotationQuantity(const Workstation& ws, const QString& quotationNumber, int product, const Currency& quantity,
                                  const Currency& price, const QString& note)
{
    const QString number = quotationNumber.trimmed();
    if (number.isEmpty() || product <= 0) return 0;
    const Result<QVariant> quotation = findReached(ws, quotationLookup(), number, QStringLiteral("报价单"));
    if (!quotation) return quotation.refusal();
    if (!quotation->isValid()) return 0;
    // SuccNumber accumulates while price, note and date are overwritten: with 10 stored, booking
    // 2.5 leaves 12.5. Without coalesce a null SuccNumber would stay null, as null plus a number
    // is null.
    return ws.connection().execute(QStringLiteral("UPDATE MadeBaoPrice SET SuccNumber = coalesce(SuccNumber, 0) + :q::numeric(19,4),"
                                                  " SuccPrice = :p::numeric(19,4), SuccNote = :n, SuccDate = getdate()"
                                                  " WHERE PriceID = :id AND GoodsCode = :g"),
                                   {{QStringLiteral(":q"), quantity.toVariant()}, {QStringLiteral(":p"), price.toVariant()},
                                    {QStringLiteral(":n"), note}, {QStringLiteral(":id"), *quotation}, {QStringLiteral(":g"), product}});
}

} // namespace production
