// A goods line typed into a line dialog (or read from a workbook), checked in the order the
// operator meets the refusals, and its goods found by number. Every engine of goods lines
// takes its lines this way (the stock documents, the orders); each refusal names the line
// dialog's control to focus.
#pragma once

#include "StockKind.h"

#include "docs/DocumentModel.h"
#include "core/Currency.h"
#include "core/Step.h"

#include <QString>
#include <QVariantHash>

class Connection;
class DataSet;

namespace stock {

struct TypedLine {
    QString code, state;
    Currency amount, price;
};

// Number, goods state, quantity (a number in range, not 0, not below 0 unless negative is
// allowed), price, and their product in range.
Result<TypedLine> readTypedLine(const LineInput& in, bool negativeAllowed);
// The line's goods by its number — stopped goods are never found, and a number that two
// goods share finds neither — as the values a line list holds: GoodsCode, SelfCode,
// ChucangCode, GoodsName, Model, Style, Unit, GoodsState, Amount, SalePrice, Notes.
Result<QVariantHash> goodsLineValues(Connection& db, const TypedLine& line, const QString& notes);
// The values into the list: a new row when row is below 0 or past the end, else the row
// shown; that row becomes the current one. Fields the values lack stay NULL (or as they were).
int putLineValues(DataSet& list, const QVariantHash& values, int row);
// Moneys (Amount × SalePrice) of every line written into the list, and the lines' count,
// quantity and money.
DocTotals lineTotals(DataSet& list);

} // namespace stock
