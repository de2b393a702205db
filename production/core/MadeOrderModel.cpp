/*
 * Exposes one production order as named header fields. A MadeOrderDocument, owned here, holds the
 * values; headerValue and setHeaderValue translate between its typed members and QVariants, and
 * pass the names they don't handle to DocumentModel. Among the fields handled here, an unset text,
 * number or date reads as a null QVariant. Field definitions come from the database's own
 * description of the columns.
 */
#include "MadeOrderModel.h"

#include "MadeTexts.h"

#include "db/Connection.h"

namespace production {

namespace {

// The order here becomes the order of the fields in headerFields, since the names are joined into
// its SELECT as they stand.
const char* const kColumns[] = {"InOutNo",  "InOutDate",   "StoreID",       "ClientID",   "DepartID",  "SellMan",
                                "SafeMan",  "MassMan",     "UserName",      "UserTele",   "UserAddress", "MadeGoodscode",
                                "MadeNumber", "MadePrice", "BeginDate",     "EndDate",    "OldInOutNo", "MadeBaoCode",
                                "DesignCode", "Notes"};

bool is(const QString& field, const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }
// Trimming serves the blank test alone and the text is returned as held; textOf does the trimming
// on the way in.
QVariant textOrNull(const QString& s) { return s.trimmed().isEmpty() ? QVariant() : QVariant(s); }
QString textOf(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toString().trimmed() : QString(); }
std::optional<Currency> moneyOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return std::nullopt;
    // A blank string counts as no amount, just as null does, so it isn't handed to Currency for
    // conversion.
    if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()) return std::nullopt;
    return Currency::fromVariant(v);
}

} // namespace

MadeOrderModel::MadeOrderModel(const MadeOrderKind& kind, Workstation env, QObject* parent)
    : DocumentModel(env, parent), doc_(std::make_unique<MadeOrderDocument>(kind, env))
{
    watch(doc_.get());
}

MadeOrderModel::~MadeOrderModel() = default;

QVector<FieldDef> MadeOrderModel::headerFields() const
{
    // The description is queried once and kept in fields_; later calls return the kept list
    // without asking the database.
    if (!fields_.isEmpty()) return fields_;
    QStringList columns;
    for (const char* c : kColumns) columns << QLatin1String(c);
    DataSet shape(doc_->db());
    // WHERE false returns no rows but still describes the columns, which is what the loop below
    // reads.
    shape.open(QStringLiteral("SELECT ") + columns.join(QLatin1String(", ")) + QStringLiteral(" FROM MadeInfoMaster WHERE false"));
    for (int c = 0; c < shape.fieldCount(); ++c) {
        FieldDef f = shape.field(c);
        if (is(f.name, "InOutDate") || is(f.name, "BeginDate") || is(f.name, "EndDate")) f.type = FieldType::Date;
        fields_ << f;
    }
    return fields_;
}

QVariant MadeOrderModel::headerValue(const QString& field) const
{
    const MadeHeader& h = doc_->header();
    if (is(field, "SafeMan")) return textOrNull(h.SafeMan);
    if (is(field, "MassMan")) return textOrNull(h.MassMan);
    // Zero or less stands for no product and reads as null; setHeaderValue turns null back into 0.
    if (is(field, "MadeGoodscode")) return h.MadeGoodscode > 0 ? QVariant(h.MadeGoodscode) : QVariant();
    if (is(field, "MadeNumber")) return h.MadeNumber ? h.MadeNumber->toVariant() : QVariant();
    if (is(field, "MadePrice")) return h.MadePrice ? h.MadePrice->toVariant() : QVariant();
    if (is(field, "BeginDate")) return h.BeginDate.isValid() ? QVariant(h.BeginDate) : QVariant();
    if (is(field, "EndDate")) return h.EndDate.isValid() ? QVariant(h.EndDate) : QVariant();
    if (is(field, "OldInOutNo")) return textOrNull(h.OldInOutNo);
    if (is(field, "MadeBaoCode")) return textOrNull(h.MadeBaoCode);
    if (is(field, "DesignCode")) return textOrNull(h.DesignCode);
    if (is(field, "Notes")) return textOrNull(h.Notes);
    return DocumentModel::headerValue(field);
}

void MadeOrderModel::setHeaderValue(const QString& field, const QVariant& value)
{
    MadeHeader& h = doc_->header();
    // Names compare without case, so "safeman" reaches the same member. Names outside this chain,
    // such as StoreID, go to the base class.
    if (is(field, "SafeMan")) h.SafeMan = textOf(value);
    else if (is(field, "MassMan")) h.MassMan = textOf(value);
    else if (is(field, "MadeGoodscode")) h.MadeGoodscode = value.isValid() && !value.isNull() ? value.toInt() : 0;
    else if (is(field, "MadeNumber")) h.MadeNumber = moneyOf(value);
    else if (is(field, "MadePrice")) h.MadePrice = moneyOf(value);
    else if (is(field, "BeginDate")) h.BeginDate = DateBoxValue(value, QDateTime());
    else if (is(field, "EndDate")) h.EndDate = DateBoxValue(value, QDateTime());
    else if (is(field, "OldInOutNo")) h.OldInOutNo = textOf(value);
    else if (is(field, "MadeBaoCode")) h.MadeBaoCode = textOf(value);
    else if (is(field, "DesignCode")) h.DesignCode = textOf(value);
    else if (is(field, "Notes")) h.Notes = textOf(value);
    else DocumentModel::setHeaderValue(field, value);
}

DocCommands MadeOrderModel::commands(bool editing) const
{
    DocCommands c = DocumentModel::commands(editing);
    // Outside editing, approval switches these four commands off, while the others keep what the
    // base class decided.
    if (!editing && doc_->state() == DocState::Approved) {
        c.edit = c.remove = c.print = c.approve = false;
    }
    return c;
}

QString MadeOrderModel::failedText(DocStep step) const
{
    if (step == DocStep::Approve) return madetext::ApprovalFailed;
    return DocumentModel::failedText(step);
}

} // namespace production
