#include "StockKind.h"

#include "StockDocument.h"
#include "StockTexts.h"

namespace stock {

void StepContext::followUp(const QString& launcher, const QVariantList& args) { doc.core().followUp(launcher, args); }

QVariant StockKind::headerValue(const StockDocument& doc, const QString& column) const
{
    return doc.header().extra(column);
}

StepResult StockKind::checkHeader(const StockDocument& doc) const
{
    const StockHeader& h = doc.header();
    if (h.StoreID <= 0) return StepResult::refuse(stocktext::NoWarehouse, QStringLiteral("CMBStore"));
    if (h.SellMan.trimmed().isEmpty()) return StepResult::refuse(stocktext::NoPerson, QStringLiteral("CMBSellMan"));
    if (doc.lines().isEmpty()) return StepResult::refuse(stocktext::NoLines);
    return StepResult::done();
}

StepResult StockKind::takeLineInput(const LineInput& in, QVariantHash& fields) const
{
    for (const FieldDef& f : extraLineFields()) {
        if (f.calculated) continue;
        for (auto it = in.extra.begin(); it != in.extra.end(); ++it)
            if (it.key().compare(f.name, Qt::CaseInsensitive) == 0) fields.insert(f.name, it.value());
    }
    return StepResult::done();
}

QString StockKind::saveTestShortText() const { return stocktext::NegativeAtSave; }

StepResult StockKind::checkLine(const StockDocument&, int) const { return StepResult::done(); }

void StockKind::lineValues(StepContext& ctx, int row, LineValues& line) const
{
    for (const QString& c : lineColumns()) line.extra.push_back({c, ctx.doc.lines().value(row, c)});
}

QVector<LineValues> StockKind::inLines(const StockDocument& doc) const
{
    return doc.inList() ? linesOf(*doc.inList()) : QVector<LineValues>();
}

void StockKind::takeInLines(StockDocument& doc, const DataSet& stored) const
{
    DataSet* l = doc.inList();
    if (!l) return;
    l->appendRowsFrom(stored);
}

} // namespace stock
