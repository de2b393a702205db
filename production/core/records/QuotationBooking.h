// What production and outsourcing orders book into the quotation they name: their approval
// adds the order's quantity to the quotation's ordered quantity (SuccNumber) and writes the
// order's price, a note naming the order and the time into the quotation of that number and
// product. The approval calls it inside its own transaction; the quantity and price are
// written exactly, to four decimals, and a failure is never swallowed. The quotation is the
// one of that number the operator's quotation list shows him: one outside his scopes refuses
// the booking step, and is not written.
#pragma once

#include "Workstation.h"
#include "core/Currency.h"
#include "core/Step.h"

#include <QString>

namespace production {

// Raises SuccNumber of the quotation numbered quotationNumber for product by quantity, sets
// SuccPrice to price, SuccNote to note and SuccDate to the server's time; the number of
// quotation rows changed (0: no quotation of that number quotes that product). Refused when
// the number names a quotation outside ws's scopes ("报价单…不在您的数据范围内…"). Runs on
// ws's connection, inside the caller's transaction when one is open; throws DbError on a
// failure.
Result<int> bookQuotationQuantity(const Workstation& ws, const QString& quotationNumber, int product, const Currency& quantity,
                                  const Currency& price, const QString& note);

} // namespace production
