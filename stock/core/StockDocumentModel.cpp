/*
 * Presents a stock document to a form as named header values and builds the lookups for open
 * documents. InStoreID and ShiyongMan, which only StockHeader holds, are handled here by name;
 * other names go on to DocumentModel, so reading and writing must branch on the same two. Both
 * constructors leave doc_ pointing at the engine and watched, and the methods work through doc_
 * whoever owns it.
 */
#include "StockDocumentModel.h"
#include "names/Documents.h"

#include "StockTexts.h"

#include "db/Connection.h"

namespace stock {

namespace {

// The header columns every stock document form may bind, in the order of the table.
const char* const kCommonColumns[] = {"InOutNo", "InOutDate", "StoreID", "ClientID", "DepartID", "SellMan", "ShiyongMan",
                                      "UserName", "UserTele", "UserAddress", "Note"};

bool is(const QString& field, const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

} // namespace

// doc_ takes its pointer from own_, so own_ must stay declared before doc_ in the class. The
// document keeps a reference to kind, which must therefore outlive the model.
StockDocumentModel::StockDocumentModel(const StockKind& kind, Workstation env, QObject* parent)
    : DocumentModel(env, parent), own_(std::make_unique<StockDocument>(kind, env)), doc_(own_.get())
{
    watch(doc_);
}

// own_ stays null here, so the destructor leaves the caller's document alone.
StockDocumentModel::StockDocumentModel(StockDocument& document, QObject* parent)
    : DocumentModel(document.env(), parent), doc_(&document)
{
    watch(doc_);
}

StockDocumentModel::~StockDocumentModel() = default;

QVector<FieldDef> StockDocumentModel::headerFields() const
{
    // Filled on the first call and reused, so the table is asked for its shape once per model.
    if (!fields_.isEmpty()) return fields_;
    // types and text lengths as the table has them
    QStringList columns;
    for (const char* c : kCommonColumns) columns << QLatin1String(c);
    columns += doc_->kind().headerColumns();
    DataSet shape(doc_->db());
    // WHERE false brings back no row but still describes the columns. A name from headerColumns()
    // that the table lacks makes the statement fail.
    shape.open(QStringLiteral("SELECT ") + columns.join(QLatin1String(", ")) + QStringLiteral(" FROM StoreGoodsInOut WHERE false"));
    for (int c = 0; c < shape.fieldCount(); ++c) {
        FieldDef f = shape.field(c);
        // the date box shows the date; the time of day stays the document's
        if (is(f.name, "InOutDate")) f.type = FieldType::Date;
        fields_ << f;
    }
    // The in warehouse belongs to the pair's other row, so its field is described by hand.
    if (doc_->kind().paired()) {
        FieldDef in;
        in.name = QStringLiteral("InStoreID");
        in.type = FieldType::Integer;
        fields_ << in;
    }
    return fields_;
}

QVariant StockDocumentModel::headerValue(const QString& field) const
{
    const StockHeader& h = doc_->header();
    // Zero means no warehouse and reads as an empty value; setHeaderValue turns an empty value
    // back into 0.
    if (is(field, "InStoreID")) return h.InStoreID > 0 ? QVariant(h.InStoreID) : QVariant();
    if (is(field, "ShiyongMan")) return h.ShiyongMan.trimmed().isEmpty() ? QVariant() : QVariant(h.ShiyongMan);
    return DocumentModel::headerValue(field);
}

void StockDocumentModel::setHeaderValue(const QString& field, const QVariant& value)
{
    StockHeader& h = doc_->header();
    const bool none = !value.isValid() || value.isNull();
    if (is(field, "InStoreID")) h.InStoreID = none ? 0 : value.toInt();
    else if (is(field, "ShiyongMan")) h.ShiyongMan = none ? QString() : value.toString().trimmed();
    else DocumentModel::setHeaderValue(field, value);
}

ListQuery openStockDocuments(const StockKind& kind, const DataScopes& scopes, const DataScope& partnerScope)
{
    ListQuery q(QStringLiteral("select InOutRecnum from StoreGoodsInOut where %1").arg(flagsClear("InOutFlags", stockflag::Approved)));
    q.equals(QStringLiteral("InOutType"), kind.inOutType());
    // Without this a pair would be listed twice, once for each row.
    if (kind.paired()) q.where(flagsSet("InOutFlags", stockflag::Outbound));
    q.departScope(scopes).storeScope(scopes).clientScope(partnerScope).ownRecords(scopes, QStringLiteral("ZDMan"));
    return q.orderBy(QStringLiteral("InOutRecnum"));
}

Result<int> openPairedDocument(const StockKind& kind, const QString& number, Connection& db)
{
    // A blank number becomes 0 without a query and is refused below, as is a number not found.
    // Where several documents share the number, the lowest InOutRecnum wins.
    const int id = number.trimmed().isEmpty()
                       ? 0
                       : db.scalar(QStringLiteral("SELECT InOutRecnum FROM StoreGoodsInOut WHERE InOutNo = :no AND InOutType = :t"
                                                  " AND %1 ORDER BY InOutRecnum LIMIT 1")
                                                      .arg(flagsCondition("InOutFlags", stockflag::Outbound | stockflag::Approved, stockflag::Outbound)),
                                   {{QStringLiteral(":no"), number.trimmed()}, {QStringLiteral(":t"), kind.inOutType()}})
                             .toInt();
    if (id <= 0) return Result<int>::refuse(stocktext::NoDocument);
    return id;
}

} // namespace stock
