/*
 * Presents one order to the document-form base under column names. The model owns the
 * OrderDocument, lends it to the base through watch and engine(), and leaves to DocumentModel
 * every answer it does not override. Header values go by field name: DaohuoDate is handled here,
 * the other columns by the base. The Use given at construction stays fixed, and commands, rightOf
 * and save branch on it.
 */
#include "OrderDocumentModel.h"

#include "OrderTexts.h"

#include "db/Connection.h"

namespace orders {

namespace {

// The header columns of OrderInOut every order form may bind, in the order of the table.
const char* const kCommonColumns[] = {"InOutNo",  "InOutDate", "StoreID",     "ClientID",   "DepartID", "SellMan",
                                      "UserName", "UserTele",  "UserAddress", "DaohuoDate", "Note"};

// Ignores case, so daohuodate and DaohuoDate name the same field; PostgreSQL folds unquoted names
// to lower case.
bool is(const QString& field, const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

} // namespace

OrderDocumentModel::OrderDocumentModel(const OrderKind& kind, Use use, Workstation env, QObject* parent)
    : DocumentModel(env, parent), doc_(std::make_unique<OrderDocument>(kind, env)), use_(use)
{
    // The base gets a plain pointer; doc_ keeps the ownership.
    watch(doc_.get());
}

OrderDocumentModel::~OrderDocumentModel() = default;

QVector<FieldDef> OrderDocumentModel::headerFields() const
{
    // Filled by the first call that yields columns and reused afterwards; an empty result is not
    // remembered, so the next call queries again.
    if (!fields_.isEmpty()) return fields_;
    QStringList columns;
    for (const char* c : kCommonColumns) columns << QLatin1String(c);
    columns += doc_->kind().headerColumns();
    // types and text lengths as the table has them
    DataSet shape(doc_->db());
    // WHERE false returns no row but still describes the columns, which is all that is needed
    // here.
    shape.open(QStringLiteral("SELECT ") + columns.join(QLatin1String(", ")) + QStringLiteral(" FROM OrderInOut WHERE false"));
    for (int c = 0; c < shape.fieldCount(); ++c) {
        FieldDef f = shape.field(c);
        // the date boxes show the date; the document date keeps its time of day
        if (is(f.name, "InOutDate") || is(f.name, "DaohuoDate")) f.type = FieldType::Date;
        fields_ << f;
    }
    return fields_;
}

QVariant OrderDocumentModel::headerValue(const QString& field) const
{
    const OrderHeader& h = doc_->header();
    // a date before 1901-01-02 counts as none
    if (is(field, "DaohuoDate"))
        return h.DaohuoDate.isValid() && h.DaohuoDate.date() >= QDate(1901, 1, 2) ? QVariant(h.DaohuoDate) : QVariant();
    return DocumentModel::headerValue(field);
}

void OrderDocumentModel::setHeaderValue(const QString& field, const QVariant& value)
{
    if (is(field, "DaohuoDate")) doc_->header().DaohuoDate = DateBoxValue(value, QDateTime());
    else DocumentModel::setHeaderValue(field, value);
}

DocCommands OrderDocumentModel::commands(bool editing) const
{
    if (use_ == Use::Entry) return DocumentModel::commands(editing);
    DocCommands c;
    // The other commands keep their defaults. An order without a row has OrderRecnum 0 and cannot
    // be approved.
    c.approve = !editing && doc_->header().OrderRecnum > 0 && doc_->state() != DocState::Approved
                && hasRight(doc_->kind().approveRight());
    return c;
}

Right OrderDocumentModel::rightOf(DocStep step) const
{
    // An empty Right means that no right governs the step.
    if (step == DocStep::Save && use_ == Use::Approval) return Right{};
    return DocumentModel::rightOf(step);
}

StepResult OrderDocumentModel::save()
{
    // Refuses with an empty message, so there is no sentence to show.
    if (use_ == Use::Approval) return StepResult::refuse(QString());
    return doc_->save();
}

QString OrderDocumentModel::failedText(DocStep step) const
{
    if (step == DocStep::Delete) return ordertext::DeleteFailed;
    return DocumentModel::failedText(step);
}

} // namespace orders
