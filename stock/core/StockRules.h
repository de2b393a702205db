// The rules every stock line obeys, wherever it comes from (line dialog, grid, spreadsheet):
// a goods state of the three, and quantities, prices and amounts inside the range the
// database keeps exactly.
#pragma once

#include "core/Currency.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace stock {

// "成品", "半成品", "样品".
const QStringList& goodsStates();
bool isGoodsState(const QString& text);

// A quantity or a unit price: below 10 000 000 000 either way.
bool valueInRange(Currency value);
// Amount × price to four decimals (half away from zero), or nothing when the product leaves
// the bound of every amount (Currency::withinLimit(): below 1 000 000 000 000 either way).
std::optional<Currency> lineMoney(Currency amount, Currency price);
// A sum of amounts that stays inside the same bound; false when it would leave it.
bool addMoney(Currency& sum, Currency add);

} // namespace stock
