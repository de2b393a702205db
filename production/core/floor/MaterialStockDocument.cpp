/*
 * Writes the material issue and receipt documents of the production floor through the stock
 * engine. The writer fills a new stock document's header and lines from plain structs and saves
 * it, all on the caller's workstation. The kind handed in supplies the type, captions, named
 * person and header column. Both kinds share one saved hook, which dates the stored row on the
 * server and then marks the document printed and approved.
 */
#include "MaterialStockDocument.h"

#include "StockDocument.h"

#include "db/Connection.h"
#include "db/DataSet.h"

namespace production {

namespace {

// The column is named twice, by headerColumns of both kinds and by setExtra in the writer; one
// constant keeps the two the same.
const QString kMaterialYewuCode = QStringLiteral("YewuCode");

// Printed and approved from the start, dated at the movement: the database moves the
// stock of the lines as the approval bit is set.
StepResult stampFloorDocument(stock::StepContext& ctx)
{
    ctx.db.execute(QStringLiteral("UPDATE StoreGoodsInOut SET InOutDate = getdate() WHERE InOutRecnum = :r"),
                   {{QStringLiteral(":r"), ctx.doc.header().InOutRecnum}});
    ctx.markPrintedAndApproved();
    return StepResult::done();
}

// A movement's person is the order's 总负责人, shown in the card of the movement forms.
QVector<stock::NamedPerson> movementPerson(const stock::StockDocument& doc)
{
    return {{doc.header().SellMan, QStringLiteral("总负责人"), QStringLiteral("CMBSellMan")}};
}

} // namespace

const MaterialIssueKind& MaterialIssueKind::instance()
{
    // Built at the first call and kept until the program ends, so references to it stay valid.
    static const MaterialIssueKind k;
    return k;
}
QString MaterialIssueKind::caption() const { return QStringLiteral("材料出库单"); }
QString MaterialIssueKind::numberLabel() const { return QStringLiteral("材料出库单号："); }
QStringList MaterialIssueKind::headerColumns() const { return {kMaterialYewuCode}; }
QVector<stock::NamedPerson> MaterialIssueKind::persons(const stock::StockDocument& doc) const { return movementPerson(doc); }
StepResult MaterialIssueKind::saved(stock::StepContext& ctx) const { return stampFloorDocument(ctx); }

const MaterialReceiptKind& MaterialReceiptKind::instance()
{
    static const MaterialReceiptKind k;
    return k;
}
QString MaterialReceiptKind::caption() const { return QStringLiteral("材料入库单"); }
QString MaterialReceiptKind::numberLabel() const { return QStringLiteral("材料入库单号："); }
QStringList MaterialReceiptKind::headerColumns() const { return {kMaterialYewuCode}; }
QVector<stock::NamedPerson> MaterialReceiptKind::persons(const stock::StockDocument& doc) const { return movementPerson(doc); }
StepResult MaterialReceiptKind::saved(stock::StepContext& ctx) const { return stampFloorDocument(ctx); }

Result<int> writeFloorStockDocument(const stock::StockKind& kind, const Workstation& ws, const FloorDocHeader& header,
                                    const QVector<FloorDocLine>& lines)
{
    stock::StockDocument doc(kind, ws);
    doc.startNew(header.InOutDate);
    stock::StockHeader& h = doc.header();
    h.InOutNo = header.InOutNo;
    h.StoreID = header.StoreID;
    h.DepartID = header.DepartID;
    h.SellMan = header.SellMan;
    h.Note = header.Note;
    h.UserName = header.UserName;
    h.UserTele = header.UserTele;
    h.UserAddress = header.UserAddress;
    h.setExtra(kMaterialYewuCode, header.YewuCode);
    DataSet& list = doc.lines();
    // The totals rest while rows are appended and are worked out once by recalc after the loop,
    // not again for each line.
    doc.setTotalsSuspended(true);
    for (const FloorDocLine& l : lines) {
        QVariantList row;
        // Values go in by position, so the row follows the data set's own column order; names are
        // compared in lower case. Columns SelfCode, GoodsCode, Amount would give null, the goods
        // code, the amount: a column not known here stays null.
        for (int c = 0; c < list.fieldCount(); ++c) {
            const QString name = list.field(c).name.toLower();
            if (name == QLatin1String("goodscode")) row << l.GoodsCode;
            else if (name == QLatin1String("goodsstate")) row << l.GoodsState;
            else if (name == QLatin1String("amount")) row << l.Amount.toVariant();
            else if (name == QLatin1String("saleprice")) row << l.SalePrice.toVariant();
            else row << QVariant();
        }
        list.appendRow(row);
    }
    doc.setTotalsSuspended(false);
    doc.recalc();
    // A refusal by the engine goes back as it is; the record number is read only after a save that
    // succeeded.
    if (StepResult r = doc.save(); !r) return Result<int>(r);
    return doc.header().InOutRecnum;
}

} // namespace production
