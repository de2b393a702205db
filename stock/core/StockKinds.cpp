/*
 * Holds the rules in which five kinds of stock document differ: other stock-out, other stock-in,
 * transfer, assembly and split, and price adjustment. Each kind is one shared constant object, and
 * whatever belongs to a document arrives as an argument. For a transfer or a price adjustment, a
 * typed line goes through takeLineInput into the document's list, checkLine tests it again there,
 * and inLines derives the in row's lines from that same list. On load, takeInLines brings the
 * stored in values back beside the out lines. The price adjustment goes further in its saved step:
 * it marks the document finished, posts the difference to the partner's ledger and refreshes the
 * header.
 */
#include "StockKinds.h"

#include "StockDocument.h"
#include "StockRules.h"
#include "StockTexts.h"

#include "db/Connection.h"

namespace stock {

namespace {

// NULL, a missing value and text that is no number all come out as 0, so a column passed through
// here is never written as NULL.
QVariant intOrZero(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toInt() : 0; }

} // namespace

// ---- other stock-out

const OtherStockOutKind& OtherStockOutKind::instance()
{
    // Built on the first call and then shared by every document of the kind, so the class must
    // stay free of per-document state.
    static const OtherStockOutKind kind;
    return kind;
}

QString OtherStockOutKind::caption() const { return QStringLiteral("其他出库单"); }
QString OtherStockOutKind::numberLabel() const { return QStringLiteral("其他出库单号："); }
QString OtherStockOutKind::postingText() const { return QStringLiteral("其他出库货款"); }
QStringList OtherStockOutKind::headerColumns() const { return {QStringLiteral("YewuCode"), QStringLiteral("YewuFlag")}; }

// Only YewuFlag is forced to a number; YewuCode passes as the header holds it, so a document
// without one stores NULL there.
QVariant OtherStockOutKind::headerValue(const StockDocument& doc, const QString& column) const
{
    const QVariant v = doc.header().extra(column);
    if (column.compare(QLatin1String("YewuFlag"), Qt::CaseInsensitive) == 0) return intOrZero(v);
    return v;
}

// ---- other stock-in

const OtherStockInKind& OtherStockInKind::instance()
{
    static const OtherStockInKind kind;
    return kind;
}

QString OtherStockInKind::caption() const { return QStringLiteral("其他入库单"); }
QString OtherStockInKind::numberLabel() const { return QStringLiteral("其他入库单号："); }
QString OtherStockInKind::postingText() const { return QStringLiteral("其他入库货款"); }

// ---- transfer

const TransferKind& TransferKind::instance()
{
    static const TransferKind kind;
    return kind;
}

QString TransferKind::caption() const { return QStringLiteral("调拨单"); }
QString TransferKind::numberLabel() const { return QStringLiteral("调拨单号："); }
QStringList TransferKind::headerColumns() const { return {QStringLiteral("YewuFlag"), QStringLiteral("SonghuoDate")}; }

QVariant TransferKind::headerValue(const StockDocument& doc, const QString& column) const
{
    const QVariant v = doc.header().extra(column);
    if (column.compare(QLatin1String("YewuFlag"), Qt::CaseInsensitive) == 0) return intOrZero(v);
    return v;
}

// Replaces the default check entirely, which is why the person and the empty list are tested again
// here. The first failure returns, so the order decides which message the operator sees.
StepResult TransferKind::checkHeader(const StockDocument& doc) const
{
    const StockHeader& h = doc.header();
    if (h.StoreID <= 0) return StepResult::refuse(stocktext::NoSourceWarehouse, QStringLiteral("CMBStore"));
    if (h.InStoreID <= 0) return StepResult::refuse(stocktext::NoTargetWarehouse, QStringLiteral("CMBInStore"));
    // Comes after both tests for a chosen warehouse: with 0 and 0 the operator is told that the
    // source is missing, not that the two are the same. No single box is at fault, so none is
    // focused.
    if (h.StoreID == h.InStoreID) return StepResult::refuse(stocktext::SameWarehouses);
    if (h.SellMan.trimmed().isEmpty()) return StepResult::refuse(stocktext::NoPerson, QStringLiteral("CMBSellMan"));
    if (doc.lines().isEmpty()) return StepResult::refuse(stocktext::NoLines);
    return StepResult::done();
}

QVector<FieldDef> TransferKind::extraLineFields() const
{
    return {FieldDef::of(QStringLiteral("InGoodsState"), FieldType::String, 20),
            FieldDef::of(QStringLiteral("InSalePrice"), FieldType::Money),
            FieldDef::of(QStringLiteral("InMoneys"), FieldType::Money, 0, true)};
}

// Both in fields are optional and fall back to the out side of the line. The list's fields are
// written only at the end, so a refused line leaves them untouched.
StepResult TransferKind::takeLineInput(const LineInput& in, LineFields& fields) const
{
    QString state, price;
    for (auto it = in.extra.begin(); it != in.extra.end(); ++it) {
        if (it.key().compare(QLatin1String("InGoodsState"), Qt::CaseInsensitive) == 0) state = it.value().toString().trimmed();
        if (it.key().compare(QLatin1String("InSalePrice"), Qt::CaseInsensitive) == 0) price = it.value().toString();
    }
    // a line entered without an in state keeps its out state on the target
    if (state.isEmpty()) state = in.GoodsState.trimmed();
    // Tested after the fallback, so this refuses a line only when the state finally chosen is not
    // a valid one.
    if (!isGoodsState(state)) return StepResult::refuse(stocktext::NoGoodsState, QStringLiteral("InGoodsState"));
    Currency inPrice;
    // A price that was typed must parse and be in range, or the line is refused. With an out price
    // of 10, typing 12.50 gives 12.50 and leaving the box blank gives 10.
    if (!price.trimmed().isEmpty()) {
        const auto p = Currency::parseTyped(price);
        if (!p || !valueInRange(*p))
            return StepResult::refuse(stocktext::WrongPrice + Currency::separatorFault(price), QStringLiteral("InSalePrice"));
        inPrice = *p;
    } else {
        // An out price that does not parse leaves the in price at its default and is not refused
        // at this point; the range of the copied price is tested by checkLine.
        const auto p = Currency::parseTyped(in.SalePrice);
        if (p) inPrice = *p;
    }
    fields.insert(QStringLiteral("InGoodsState"), state);
    fields.insert(QStringLiteral("InSalePrice"), inPrice.toVariant());
    return StepResult::done();
}

// Repeats the tests of takeLineInput because list values can also come from takeInLines, which
// tests nothing. Refusals focus the grid, since no line dialog is involved.
StepResult TransferKind::checkLine(const StockDocument& doc, int row) const
{
    const DataSet& l = doc.lines();
    if (!isGoodsState(l.value(row, QStringLiteral("InGoodsState")).toString().trimmed()))
        return StepResult::refuse(stocktext::NoGoodsState, QStringLiteral("RzDBGrid1"));
    const Currency price = Currency::fromVariant(l.value(row, QStringLiteral("InSalePrice")));
    if (!valueInRange(price)) return StepResult::refuse(stocktext::WrongPrice, QStringLiteral("RzDBGrid1"));
    // Quantity and price can each be in range while their product is not; the money is worked out
    // here only to find that out.
    if (!lineMoney(Currency::fromVariant(l.value(row, QStringLiteral("Amount"))), price))
        return StepResult::refuse(stocktext::MoneyOutOfRange, QStringLiteral("RzDBGrid1"));
    return StepResult::done();
}

// Both rows of the pair come from one list; the in row merely reads its state and price from other
// columns. A line of 5 at 10 with an in price of 12 goes out as 50 and comes in as 60.
QVector<LineValues> TransferKind::inLines(const StockDocument& doc) const
{
    return linesOf(doc.lines(), QStringLiteral("InGoodsState"), QStringLiteral("InSalePrice"));
}

// Matches lines by position alone, so the out lines must already be loaded and both sets must be
// in the same line order. Surplus lines on either side are left alone.
void TransferKind::takeInLines(StockDocument& doc, const DataSet& stored) const
{
    DataSet& l = doc.lines();
    for (int row = 0; row < l.recordCount() && row < stored.recordCount(); ++row) {
        l.setValue(row, QStringLiteral("InGoodsState"), stored.value(row, QStringLiteral("GoodsState")));
        l.setValue(row, QStringLiteral("InSalePrice"), stored.value(row, QStringLiteral("SalePrice")));
    }
}

// ---- assembly and split

const AssemblyKind& AssemblyKind::instance()
{
    static const AssemblyKind kind;
    return kind;
}

QString AssemblyKind::caption() const { return QStringLiteral("组装拆分单"); }
QString AssemblyKind::numberLabel() const { return QStringLiteral("组装拆分单号："); }

// The lines tested are those of the second list, and a document without that list counts as having
// none. Unlike a transfer, source and target may be the same warehouse.
StepResult AssemblyKind::checkHeader(const StockDocument& doc) const
{
    const StockHeader& h = doc.header();
    if (h.StoreID <= 0) return StepResult::refuse(stocktext::NoSourceWarehouse, QStringLiteral("CMBStore"));
    if (h.InStoreID <= 0) return StepResult::refuse(stocktext::NoTargetWarehouse, QStringLiteral("CMBInStore"));
    if (h.SellMan.trimmed().isEmpty()) return StepResult::refuse(stocktext::NoPerson, QStringLiteral("CMBSellMan"));
    if (!doc.inList() || doc.inList()->isEmpty()) return StepResult::refuse(stocktext::NoLines);
    return StepResult::done();
}

// ---- price adjustment

const PriceAdjustmentKind& PriceAdjustmentKind::instance()
{
    static const PriceAdjustmentKind kind;
    return kind;
}

QString PriceAdjustmentKind::caption() const { return QStringLiteral("调价单"); }
QString PriceAdjustmentKind::numberLabel() const { return QStringLiteral("调价单号："); }
QString PriceAdjustmentKind::postingText() const { return QStringLiteral("调价货款"); }
QString PriceAdjustmentKind::saveTestShortText() const { return stocktext::ShortAtSave; }

QVector<FieldDef> PriceAdjustmentKind::extraLineFields() const
{
    return {FieldDef::of(QStringLiteral("InSalePrice"), FieldType::Money),
            FieldDef::of(QStringLiteral("InMoneys"), FieldType::Money, 0, true)};
}

// The new price is the point of the document, so there is no fallback to the old price as on a
// transfer line.
StepResult PriceAdjustmentKind::takeLineInput(const LineInput& in, LineFields& fields) const
{
    QString price;
    for (auto it = in.extra.begin(); it != in.extra.end(); ++it)
        if (it.key().compare(QLatin1String("InSalePrice"), Qt::CaseInsensitive) == 0) price = it.value().toString();
    const auto p = Currency::parseTyped(price);
    if (!p || !valueInRange(*p)) return StepResult::refuse(stocktext::WrongNewPrice, QStringLiteral("EDInSalePrice"));
    fields.insert(QStringLiteral("InSalePrice"), p->toVariant());
    return StepResult::done();
}

StepResult PriceAdjustmentKind::checkLine(const StockDocument& doc, int row) const
{
    const DataSet& l = doc.lines();
    const QVariant v = l.value(row, QStringLiteral("InSalePrice"));
    // Tested before the conversion, so that a line without a new price is refused as such and not
    // judged by whatever number NULL converts to.
    if (!v.isValid() || v.isNull()) return StepResult::refuse(stocktext::WrongNewPrice, QStringLiteral("RzDBGrid1"));
    const Currency price = Currency::fromVariant(v);
    if (!valueInRange(price)) return StepResult::refuse(stocktext::WrongNewPrice, QStringLiteral("RzDBGrid1"));
    if (!lineMoney(Currency::fromVariant(l.value(row, QStringLiteral("Amount"))), price))
        return StepResult::refuse(stocktext::MoneyOutOfRange, QStringLiteral("RzDBGrid1"));
    return StepResult::done();
}

// Reads the sale price already placed in the line, so the caller must fill the common values
// first. The default copying of lineColumns does not take place for this kind.
void PriceAdjustmentKind::lineValues(StepContext&, int, LineValues& line) const
{
    // the goods leave at their old price, which is also their cost
    line.extra.push_back({QStringLiteral("CBPrice"), line.SalePrice.toVariant()});
}

// The goods return in the same state, so only the price column differs from the out lines.
QVector<LineValues> PriceAdjustmentKind::inLines(const StockDocument& doc) const
{
    return linesOf(doc.lines(), QStringLiteral("GoodsState"), QStringLiteral("InSalePrice"));
}

void PriceAdjustmentKind::takeInLines(StockDocument& doc, const DataSet& stored) const
{
    DataSet& l = doc.lines();
    for (int row = 0; row < l.recordCount() && row < stored.recordCount(); ++row)
        l.setValue(row, QStringLiteral("InSalePrice"), stored.value(row, QStringLiteral("SalePrice")));
}

// Runs inside the save's transaction once both rows and their lines are written, because the
// ledger entry reads the stored totals of the two rows.
StepResult PriceAdjustmentKind::saved(StepContext& ctx) const
{
    StockHeader& h = ctx.doc.header();
    // printed and approved at once, the out row first: the database revalues the stock
    ctx.markPrintedAndApproved();
    // Without a partner nothing is posted. The amount is the in total less the out total: 5 pieces
    // going from 10 to 12 post 60 - 50 = 10, and a price cut posts a negative amount. The entry
    // carries the in row's number and key.
    if (h.ClientID > 0)
        ctx.db.execute(QStringLiteral("INSERT INTO ClientYewu (DanCode, ClientID, YwDate, YwMoney, InOutRecnum, InputDate, DataType, ZDMan)"
                                      " SELECT i.InOutNo, i.ClientID, getdate(), round(i.DJMoneys - o.DJMoneys, 2), i.InOutRecnum,"
                                      " getdate(), :t, :op FROM StoreGoodsInOut i, StoreGoodsInOut o"
                                      " WHERE i.InOutRecnum = :in AND o.InOutRecnum = :out"),
                       {{QStringLiteral(":t"), postingText()}, {QStringLiteral(":op"), ctx.env.operatorId},
                        {QStringLiteral(":in"), h.InRecnum}, {QStringLiteral(":out"), h.InOutRecnum}});
    // The marks were written in the database, while the header in memory got only its flag bits.
    // Reading the out row back gives the form the printer, approver, dates and count as stored.
    DataSet m(ctx.db);
    m.open(QStringLiteral("SELECT InOutFlags, PrintMan, PrintNum, PrintDate, CheckMan, CheckDate FROM StoreGoodsInOut"
                          " WHERE InOutRecnum = :r"),
           {{QStringLiteral(":r"), h.InOutRecnum}});
    if (!m.isEmpty()) {
        h.InOutFlags = m.asInteger(QStringLiteral("InOutFlags"));
        h.PrintMan = m.asString(QStringLiteral("PrintMan"));
        h.PrintNum = m.asInteger(QStringLiteral("PrintNum"));
        h.PrintDate = m.asDateTime(QStringLiteral("PrintDate"));
        h.CheckMan = m.asString(QStringLiteral("CheckMan"));
        h.CheckDate = m.asDateTime(QStringLiteral("CheckDate"));
    }
    return StepResult::done();
}

} // namespace stock
