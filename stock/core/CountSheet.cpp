/*
 * Takes the edits of a count sheet from the grid's rows to the database. prepare opens two columns
 * for editing and caches the updates, check posts the open row and validates the pending ones, and
 * write sends them in a single UPDATE. write validates nothing itself, so a step calls check
 * first; the rows it gets are const, so clearing their pending state is left to the caller.
 */
#include "CountSheet.h"

#include "StockRules.h"
#include "StockTexts.h"
#include "db/Connection.h"
#include "db/DataSet.h"

#include <QStringList>

namespace stock::countsheet {

namespace {

const QString kCounted = QStringLiteral("SRNumber");
const QString kPrice = QStringLiteral("AvePrice");

bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

// An array literal of the values, for one statement over every edited line.
QString arrayText(const QStringList& items) { return QLatin1Char('{') + items.join(QLatin1Char(',')) + QLatin1Char('}'); }

} // namespace

void prepare(DataSet& rows)
{
    for (int i = 0; i < rows.fieldCount(); ++i) {
        const QString& n = rows.field(i).name;
        // Case is ignored because PostgreSQL folds unquoted column names to lower case, so
        // SRNumber may arrive as srnumber.
        rows.field(i).readOnly = n.compare(kCounted, Qt::CaseInsensitive) != 0 && n.compare(kPrice, Qt::CaseInsensitive) != 0;
    }
    rows.setCachedUpdates(true);
    rows.setEditable(true);
}

StepResult check(DataSet& rows)
{
    if (rows.state() == DataSet::State::Edit) rows.post();
    const QString grid = QString::fromLatin1(GridName);
    for (int p : rows.pendingRows()) {
        const QVariant q = rows.rawValue(p, kCounted);
        const QVariant a = rows.rawValue(p, kPrice);
        const Currency qty = Currency::fromVariant(q);
        const Currency price = Currency::fromVariant(a);
        // An empty quantity is refused, since it would otherwise pass as 0; an empty price passes,
        // and write stores it as NULL.
        if (isNull(q) || qty.isNegative() || !valueInRange(qty)) return StepResult::refuse(stocktext::WrongQuantity, grid);
        if (price.isNegative() || !valueInRange(price)) return StepResult::refuse(stocktext::WrongPrice, grid);
        if (!lineMoney(qty, price)) return StepResult::refuse(stocktext::MoneyOutOfRange, grid);
    }
    return StepResult::done();
}

int write(Connection& db, const DataSet& rows, int pdid)
{
    QStringList keys, counted, prices;
    // The three lists grow together, one entry per row, because unnest pairs them by position:
    // rows 7 and 9, the first without a price, give the keys {7,9} and a price array whose first
    // element is NULL.
    for (int p : rows.pendingRows()) {
        keys << QString::number(rows.rawValue(p, QStringLiteral("PDRecNum")).toInt());
        counted << Currency::fromVariant(rows.rawValue(p, kCounted)).toSqlText();
        const QVariant a = rows.rawValue(p, kPrice);
        prices << (isNull(a) ? QStringLiteral("NULL") : Currency::fromVariant(a).toSqlText());
    }
    if (keys.isEmpty()) return 0;
    // The test on PDID keeps a key that belongs to another sheet from being updated.
    return db.execute(QStringLiteral("UPDATE StorePDDetail d SET SRNumber = e.counted, AvePrice = e.price"
                                     " FROM unnest(CAST(:k AS integer[]), CAST(:c AS numeric[]), CAST(:a AS numeric[]))"
                                     "      AS e(key, counted, price)"
                                     " WHERE d.PDRecNum = e.key AND d.PDID = :pdid"),
                      {{QStringLiteral(":k"), arrayText(keys)},
                       {QStringLiteral(":c"), arrayText(counted)},
                       {QStringLiteral(":a"), arrayText(prices)},
                       {QStringLiteral(":pdid"), pdid}});
}

bool changed(const DataSet& rows, int physicalRow)
{
    const auto money = [&](const char* f) { return Currency::fromVariant(rows.rawValue(physicalRow, QLatin1String(f))); };
    // an empty price counts as 0, as the posting takes it
    return money("SRNumber") != money("ZMNumber") || money("AvePrice") != money("OldAvePrice");
}

void recalcMoney(DataSet& rows, int row)
{
    if (!rows.hasField(QStringLiteral("Moneys")) || row < 0 || row >= rows.recordCount()) return;
    const auto m = lineMoney(Currency::fromVariant(rows.value(row, kCounted)), Currency::fromVariant(rows.value(row, kPrice)));
    // A product out of range has no amount, and the cell is emptied instead of keeping the
    // previous figure.
    rows.setValue(row, QStringLiteral("Moneys"), m ? m->toVariant() : QVariant());
}

} // namespace stock::countsheet
