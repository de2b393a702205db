// What production and outsourcing orders book into the production plan they were made
// from: their approval raises the plan's ordered quantity (SuccNumber) by the order's
// quantity, for the plan of that number and product. The approval of those orders calls
// it inside its own transaction; the quantity is added exactly, to four decimals, and a
// failure is never swallowed, so an order is not approved without its booking.
#pragma once

#include "core/Currency.h"

#include <QString>

class Connection;

namespace production {

// Adds quantity to SuccNumber of the production plan numbered planNumber whose product is
// product; the number of plans raised (0: no plan of that number plans that product, and
// nothing changed). Runs on db, inside the caller's transaction when one is open; throws
// DbError on a failure.
int bookPlanQuantity(Connection& db, const QString& planNumber, int product, const Currency& quantity);

} // namespace production
