/*
 * Presents one owned OrderDocument through the generic DocumentModel interface, so a form can bind
 * its header boxes by column name. headerFields() supplies names and types, while headerValue()
 * and setHeaderValue() translate between the nulls of the boxes and the zeros and empty strings of
 * the header struct. Loading, totals, state and the steps are passed on to the document. The Use
 * given at construction narrows this: under Approval, commands() decides only about approving, and
 * save, print and remove refuse before they reach the document.
 */
#include "OrderDocumentModel.h"

#include "SalesTexts.h"

#include "db/Connection.h"

namespace sales {

namespace {

// The header columns of OrderInOut every order form may bind, in the order of the table.
const char* const kCommonColumns[] = {"InOutNo",  "InOutDate", "StoreID",     "ClientID",   "DepartID", "SellMan",
                                      "UserName", "UserTele",  "UserAddress", "DaohuoDate", "Note"};

bool is(const QString& field, const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

// An id of zero or below becomes null, so the box shows no choice; idOf() is the way back and
// turns null into 0.
QVariant idOrNull(int id) { return id > 0 ? QVariant(id) : QVariant(); }
QVariant textOrNull(const QString& s) { return s.trimmed().isEmpty() ? QVariant() : QVariant(s); }
QVariant dateOrNull(const QDateTime& d) { return d.isValid() ? QVariant(d) : QVariant(); }
int idOf(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toInt() : 0; }
QString textOf(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toString().trimmed() : QString(); }

// A date box's value on a date-time: another day keeps the time of day it had.
QDateTime dateOf(const QVariant& value, const QDateTime& before)
{
    // A cleared box arrives as null or as an invalid date. Both give an invalid QDateTime, which
    // headerValue() returns as null again.
    if (!value.isValid() || value.isNull()) return QDateTime();
    if (value.typeId() == QMetaType::QDate) {
        if (!value.toDate().isValid()) return QDateTime();
        // A document at 14:30 moved to the next day stays at 14:30; without a valid earlier value
        // the time is midnight.
        return QDateTime(value.toDate(), before.isValid() ? before.time() : QTime(0, 0));
    }
    return value.toDateTime();
}

} // namespace

// The document keeps a reference to kind, so the kind must outlive this model; the shared
// instance() objects do.
OrderDocumentModel::OrderDocumentModel(const OrderKind& kind, Use use, Workstation env, QObject* parent)
    : DocumentModel(parent), doc_(std::make_unique<OrderDocument>(kind, std::move(env))), use_(use)
{
    connect(doc_.get(), &OrderDocument::totalsChanged, this, &DocumentModel::totalsChanged);
}

OrderDocumentModel::~OrderDocumentModel() = default;

QString OrderDocumentModel::caption() const { return doc_->kind().caption(); }
QString OrderDocumentModel::keyField() const { return QStringLiteral("OrderRecnum"); }
int OrderDocumentModel::documentId() const { return doc_->header().OrderRecnum; }
QString OrderDocumentModel::documentNumber() const { return doc_->header().InOutNo; }

QVector<FieldDef> OrderDocumentModel::headerFields() const
{
    // The table is asked once per model. The list always holds at least the common columns once it
    // is filled, so empty means not read yet.
    if (!fields_.isEmpty()) return fields_;
    QStringList columns;
    for (const char* c : kCommonColumns) columns << QLatin1String(c);
    columns += doc_->kind().headerColumns();
    // types and text lengths as the table has them
    DataSet shape(doc_->db());
    // The condition is never true, so no row comes back and only the column descriptions are used.
    // The names go into the statement as plain text, so headerColumns() must return real column
    // names of OrderInOut.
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
    if (is(field, "InOutNo")) return textOrNull(h.InOutNo);
    if (is(field, "InOutDate")) return dateOrNull(h.InOutDate);
    if (is(field, "StoreID")) return idOrNull(h.StoreID);
    if (is(field, "ClientID")) return idOrNull(h.ClientID);
    if (is(field, "DepartID")) return idOrNull(h.DepartID);
    if (is(field, "SellMan")) return textOrNull(h.SellMan);
    if (is(field, "UserName")) return textOrNull(h.UserName);
    if (is(field, "UserTele")) return textOrNull(h.UserTele);
    if (is(field, "UserAddress")) return textOrNull(h.UserAddress);
    // a date before 1901-01-02 counts as none
    if (is(field, "DaohuoDate"))
        return h.DaohuoDate.isValid() && h.DaohuoDate.date() >= QDate(1901, 1, 2) ? QVariant(h.DaohuoDate) : QVariant();
    if (is(field, "Note")) return textOrNull(h.Note);
    // A column that is not common is looked up among the kind's extras, without regard to case;
    // one that was never set gives an invalid QVariant.
    return h.extra(field);
}

// Common columns are trimmed or converted into the struct's own types. Any other name is stored
// unchanged among the extras and is not refused, so headerValue() finds it there under the same
// name. InOutDate passes its old value to keep the time of day, while DaohuoDate passes none and a
// bare date falls on midnight.
void OrderDocumentModel::setHeaderValue(const QString& field, const QVariant& value)
{
    OrderHeader& h = doc_->header();
    if (is(field, "InOutNo")) h.InOutNo = textOf(value);
    else if (is(field, "InOutDate")) h.InOutDate = dateOf(value, h.InOutDate);
    else if (is(field, "StoreID")) h.StoreID = idOf(value);
    else if (is(field, "ClientID")) h.ClientID = idOf(value);
    else if (is(field, "DepartID")) h.DepartID = idOf(value);
    else if (is(field, "SellMan")) h.SellMan = textOf(value);
    else if (is(field, "UserName")) h.UserName = textOf(value);
    else if (is(field, "UserTele")) h.UserTele = textOf(value);
    else if (is(field, "UserAddress")) h.UserAddress = textOf(value);
    else if (is(field, "DaohuoDate")) h.DaohuoDate = dateOf(value, QDateTime());
    else if (is(field, "Note")) h.Note = textOf(value);
    else h.setExtra(field, value);
}

// The list stays the document's property: the pointer is valid only while this model lives, and
// the caller must not delete it.
DataSet* OrderDocumentModel::lineList() { return &doc_->lines(); }

DocTotals OrderDocumentModel::totals() const
{
    const OrderTotals& t = doc_->totals();
    // The values are matched by position, so their order must follow the fields of DocTotals.
    return {t.count, t.quantity, t.money};
}

void OrderDocumentModel::clearLines() { doc_->clearLines(); }

DocState OrderDocumentModel::state() const
{
    // There is no default branch, so a compiler that checks enum switches can report a newly added
    // state; the return below only serves a value outside the enum.
    switch (doc_->state()) {
    case OrderDocument::State::New: return DocState::New;
    case OrderDocument::State::Saved: return DocState::Saved;
    case OrderDocument::State::Printed: return DocState::Printed;
    case OrderDocument::State::Approved: return DocState::Approved;
    }
    return DocState::New;
}

QString OrderDocumentModel::stateText() const { return doc_->stateText(); }
QString OrderDocumentModel::makerName() const { return doc_->makerName(); }

DocCommands OrderDocumentModel::commands(bool editing) const
{
    DocCommands c;
    // Approving needs a stored order that is not being edited, not yet approved, and the kind's
    // right. Printing is not tested here, so a saved but unprinted order enables the command too.
    if (use_ == Use::Approval) {
        c.approve = !editing && doc_->header().OrderRecnum > 0 && doc_->state() != OrderDocument::State::Approved
                    && hasRight(doc_->kind().approveRight());
        return c;
    }
    const OrderCommands o = doc_->commands(editing);
    c.add = o.add;
    c.edit = o.edit;
    c.remove = o.remove;
    c.save = o.save;
    c.cancel = o.cancel;
    c.print = o.print;
    return c;
}

int OrderDocumentModel::rightOf(DocStep step) const
{
    const OrderKind& k = doc_->kind();
    switch (step) {
    // Saving is not offered under Approval, so no right is named for it; hasRight() takes 0 as no
    // right needed.
    case DocStep::Save: return use_ == Use::Approval ? 0 : k.editRight();
    case DocStep::Print: return k.printRight();
    case DocStep::Approve: return k.approveRight();
    case DocStep::Delete: return k.deleteRight();
    }
    return 0;
}

bool OrderDocumentModel::hasRight(int right) const
{
    const Workstation& e = doc_->env();
    // A workstation without a hasRight function grants every right. The empty function has to be
    // tested first, because calling it would throw.
    return right == 0 || !e.hasRight || e.hasRight(right);
}

void OrderDocumentModel::startNew(const QDateTime& date) { doc_->startNew(date); }
bool OrderDocumentModel::load(int documentId) { return doc_->load(documentId); }

StepResult OrderDocumentModel::save()
{
    // The refusal carries an empty sentence, since the approval form offers no such command and
    // has nothing to explain.
    if (use_ == Use::Approval) return StepResult::refuse(QString());
    return doc_->save();
}

StepResult OrderDocumentModel::print(const PrintFn& printOut)
{
    if (use_ == Use::Approval) return StepResult::refuse(QString());
    return doc_->print(printOut);
}

StepResult OrderDocumentModel::approve() { return doc_->approve(); }

StepResult OrderDocumentModel::remove()
{
    if (use_ == Use::Approval) return StepResult::refuse(QString());
    return doc_->remove();
}

QString OrderDocumentModel::failedText(DocStep step) const
{
    // Only deleting has a sentence of its own for orders; the other steps use the base model's.
    if (step == DocStep::Delete) return ordertext::DeleteFailed;
    return DocumentModel::failedText(step);
}

} // namespace sales
