// What production and outsourcing orders book into the production plan they were made
// from: their approval raises the plan's ordered quantity (SuccNumber) by the order's
// quantity, for the plan of that number and product. The approval of those orders calls
// it inside its own transaction; the quantity is added exactly, to four decimals, and a
// failure is never swallowed, so an order is not approved without its booking. The plan is
// the approved one of that number the operator's plan list shows him: one outside his scopes
// refuses the booking step, and is not written.
#pragma once

#include "Workstation.h"
#include "core/Currency.h"
#include "core/Step.h"

#include <QString>

namespace production {

// Adds quantity to SuccNumber of the approved production plan numbered planNumber whose
// product is product; the number of plans raised (0: no approved plan of that number plans
// that product, and nothing changed). Refused when the number names a plan outside ws's
// scopes ("生产计划单…不在您的数据范围内…"). Runs on ws's connection, inside the caller's
// transaction when one is open; throws DbError on a failure.
Result<int> bookPlanQuantity(const Workstation& ws, const QString& planNumber, int product, const Currency& quantity);

} // namespace production
