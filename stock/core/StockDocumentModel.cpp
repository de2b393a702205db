#include "StockDocumentModel.h"

#include "db/Connection.h"

namespace stock {

namespace {

// The header columns every stock document form may bind, in the order of the table.
const char* const kCommonColumns[] = {"InOutNo", "InOutDate", "StoreID", "ClientID", "DepartID", "SellMan", "ShiyongMan",
                                      "UserName", "UserTele", "UserAddress", "Note"};

bool is(const QString& field, const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

QVariant idOrNull(int id) { return id > 0 ? QVariant(id) : QVariant(); }
QVariant textOrNull(const QString& s) { return s.trimmed().isEmpty() ? QVariant() : QVariant(s); }
int idOf(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toInt() : 0; }
QString textOf(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toString().trimmed() : QString(); }

} // namespace

StockDocumentModel::StockDocumentModel(const StockKind& kind, Workstation env, QObject* parent)
    : DocumentModel(parent), own_(std::make_unique<StockDocument>(kind, std::move(env))), doc_(own_.get())
{
    adopt();
}

StockDocumentModel::StockDocumentModel(StockDocument& document, QObject* parent) : DocumentModel(parent), doc_(&document)
{
    adopt();
}

StockDocumentModel::~StockDocumentModel() = default;

void StockDocumentModel::adopt()
{
    connect(doc_, &StockDocument::totalsChanged, this, &DocumentModel::totalsChanged);
}

QString StockDocumentModel::caption() const { return doc_->kind().caption(); }
QString StockDocumentModel::keyField() const { return QStringLiteral("InOutRecnum"); }
int StockDocumentModel::documentId() const { return doc_->header().InOutRecnum; }
QString StockDocumentModel::documentNumber() const { return doc_->header().InOutNo; }

QVector<FieldDef> StockDocumentModel::headerFields() const
{
    if (!fields_.isEmpty()) return fields_;
    // types and text lengths as the table has them
    QStringList columns;
    for (const char* c : kCommonColumns) columns << QLatin1String(c);
    columns += doc_->kind().headerColumns();
    DataSet shape(doc_->db());
    shape.open(QStringLiteral("SELECT ") + columns.join(QLatin1String(", ")) + QStringLiteral(" FROM StoreGoodsInOut WHERE false"));
    for (int c = 0; c < shape.fieldCount(); ++c) {
        FieldDef f = shape.field(c);
        // the date box shows the date; the time of day stays the document's
        if (is(f.name, "InOutDate")) f.type = FieldType::Date;
        fields_ << f;
    }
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
    if (is(field, "InOutNo")) return textOrNull(h.InOutNo);
    if (is(field, "InOutDate")) return h.InOutDate.isValid() ? QVariant(h.InOutDate) : QVariant();
    if (is(field, "StoreID")) return idOrNull(h.StoreID);
    if (is(field, "InStoreID")) return idOrNull(h.InStoreID);
    if (is(field, "ClientID")) return idOrNull(h.ClientID);
    if (is(field, "DepartID")) return idOrNull(h.DepartID);
    if (is(field, "SellMan")) return textOrNull(h.SellMan);
    if (is(field, "ShiyongMan")) return textOrNull(h.ShiyongMan);
    if (is(field, "UserName")) return textOrNull(h.UserName);
    if (is(field, "UserTele")) return textOrNull(h.UserTele);
    if (is(field, "UserAddress")) return textOrNull(h.UserAddress);
    if (is(field, "Note")) return textOrNull(h.Note);
    return h.extra(field);
}

void StockDocumentModel::setHeaderValue(const QString& field, const QVariant& value)
{
    StockHeader& h = doc_->header();
    if (is(field, "InOutNo")) h.InOutNo = textOf(value);
    else if (is(field, "InOutDate")) {
        if (!value.isValid() || value.isNull()) h.InOutDate = QDateTime();
        else if (value.typeId() == QMetaType::QDate) {
            // another day, the same time of day
            const QTime time = h.InOutDate.isValid() ? h.InOutDate.time() : QTime(0, 0);
            h.InOutDate = QDateTime(value.toDate(), time);
        } else {
            h.InOutDate = value.toDateTime();
        }
    } else if (is(field, "StoreID")) h.StoreID = idOf(value);
    else if (is(field, "InStoreID")) h.InStoreID = idOf(value);
    else if (is(field, "ClientID")) h.ClientID = idOf(value);
    else if (is(field, "DepartID")) h.DepartID = idOf(value);
    else if (is(field, "SellMan")) h.SellMan = textOf(value);
    else if (is(field, "ShiyongMan")) h.ShiyongMan = textOf(value);
    else if (is(field, "UserName")) h.UserName = textOf(value);
    else if (is(field, "UserTele")) h.UserTele = textOf(value);
    else if (is(field, "UserAddress")) h.UserAddress = textOf(value);
    else if (is(field, "Note")) h.Note = textOf(value);
    else h.setExtra(field, value);
}

DataSet* StockDocumentModel::lineList() { return &doc_->lines(); }

DocTotals StockDocumentModel::totals() const
{
    const StockTotals& t = doc_->totals();
    return {t.count, t.quantity, t.money};
}

void StockDocumentModel::clearLines() { doc_->clearLines(); }

DocState StockDocumentModel::state() const
{
    switch (doc_->state()) {
    case StockDocument::State::New: return DocState::New;
    case StockDocument::State::Saved: return DocState::Saved;
    case StockDocument::State::Printed: return DocState::Printed;
    case StockDocument::State::Approved: return DocState::Approved;
    }
    return DocState::New;
}

QString StockDocumentModel::stateText() const { return doc_->stateText(); }
QString StockDocumentModel::makerName() const { return doc_->makerName(); }

DocCommands StockDocumentModel::commands(bool editing) const
{
    const StockCommands s = doc_->commands(editing);
    DocCommands c;
    c.add = s.add;
    c.edit = s.edit;
    c.remove = s.remove;
    c.save = s.save;
    c.cancel = s.cancel;
    c.print = s.print;
    c.approve = s.approve;
    return c;
}

int StockDocumentModel::rightOf(DocStep step) const
{
    const StockKind& k = doc_->kind();
    switch (step) {
    case DocStep::Save: return k.editRight();
    case DocStep::Print: return k.printRight();
    case DocStep::Approve: return k.approveRight();
    case DocStep::Delete: return k.deleteRight();
    }
    return 0;
}

bool StockDocumentModel::hasRight(int right) const
{
    const Workstation& e = doc_->env();
    return right == 0 || !e.hasRight || e.hasRight(right);
}

void StockDocumentModel::startNew(const QDateTime& date) { doc_->startNew(date); }
bool StockDocumentModel::load(int documentId) { return doc_->load(documentId); }

StepResult StockDocumentModel::save() { return doc_->save(); }
StepResult StockDocumentModel::print(const PrintFn& printOut) { return doc_->print(printOut); }
StepResult StockDocumentModel::approve() { return doc_->approve(); }
StepResult StockDocumentModel::remove() { return doc_->remove(); }

ListQuery openStockDocuments(const StockKind& kind, const DataScopes& scopes, const DataScope& partnerScope)
{
    ListQuery q(QStringLiteral("select InOutRecnum from StoreGoodsInOut where InOutFlags & 4 = 0"));
    q.equals(QStringLiteral("InOutType"), kind.inOutType());
    if (kind.paired()) q.where(QStringLiteral("InOutFlags & 1 = 1"));
    q.departScope(scopes).storeScope(scopes).clientScope(partnerScope).ownRecords(scopes, QStringLiteral("ZDMan"));
    return q.orderBy(QStringLiteral("InOutRecnum"));
}

int openPairedDocument(const StockKind& kind, const QString& number, Connection& db)
{
    if (number.trimmed().isEmpty()) return 0;
    return db.scalar(QStringLiteral("SELECT InOutRecnum FROM StoreGoodsInOut WHERE InOutNo = :no AND InOutType = :t"
                                    " AND InOutFlags & 5 = 1 ORDER BY InOutRecnum LIMIT 1"),
                     {{QStringLiteral(":no"), number.trimmed()}, {QStringLiteral(":t"), kind.inOutType()}})
        .toInt();
}

} // namespace stock
