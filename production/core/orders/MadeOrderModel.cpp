/*
 * Presents the header of a MadeOrderDocument to the document form as values looked up by field
 * name. Reading turns an unset member into a null variant, and writing turns null or blank input
 * back into the unset state, so an empty box survives the round trip. Names that are not matched
 * here go on to DocumentModel, in both directions. The field definitions are taken from the
 * database table on first use and then kept. Commands and failure texts start from the base's
 * answer and differ for an approved order and for the approve step.
 */
#include "MadeOrderModel.h"

#include "MadeTexts.h"

#include "db/Connection.h"

namespace production {

namespace {

// The sequence here is the sequence of the fields headerFields returns. Each name goes into a
// SELECT on MadeInfoMaster, so it has to be a column of that table.
const char* const kColumns[] = {"InOutNo",  "InOutDate",   "StoreID",       "ClientID",   "DepartID",  "SellMan",
                                "SafeMan",  "MassMan",     "UserName",      "UserTele",   "UserAddress", "MadeGoodscode",
                                "MadeNumber", "MadePrice", "BeginDate",     "EndDate",    "OldInOutNo", "MadeBaoCode",
                                "DesignCode", "Notes"};

// PostgreSQL folds unquoted names to lower case, so a match that ignores case accepts both
// InOutDate and inoutdate.
bool isField(const QString& field, const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }
// Blanks alone count as empty, but other text is returned untrimmed: " a " keeps its blanks.
QVariant textAsTypedOrNull(const QString& s) { return s.trimmed().isEmpty() ? QVariant() : QVariant(s); }
QString textOf(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toString().trimmed() : QString(); }
// Keeps "not entered" apart from zero: null or a blank string gives nullopt, while "0" is handed
// to Currency.
std::optional<Currency> moneyOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return std::nullopt;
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
    if (!fields_.isEmpty()) return fields_;
    QStringList columns;
    for (const char* c : kColumns) columns << QLatin1String(c);
    DataSet shape(doc_->db());
    // WHERE false returns no rows, just the description of the columns, which is all that is
    // needed here.
    shape.open(QStringLiteral("SELECT ") + columns.join(QLatin1String(", ")) + QStringLiteral(" FROM MadeInfoMaster WHERE false"));
    for (int c = 0; c < shape.fieldCount(); ++c) {
        FieldDef f = shape.field(c);
        // These three are set to Date whatever type the column reports.
        if (isField(f.name, "InOutDate") || isField(f.name, "BeginDate") || isField(f.name, "EndDate")) f.type = FieldType::Date;
        fields_ << f;
    }
    return fields_;
}

QVariant MadeOrderModel::headerValue(const QString& field) const
{
    const MadeHeader& h = doc_->header();
    if (isField(field, "SafeMan")) return textAsTypedOrNull(h.SafeMan);
    if (isField(field, "MassMan")) return textAsTypedOrNull(h.MassMan);
    // Null stands for no product. setHeaderValue stores 0 for a null value, which reads back as
    // null here.
    if (isField(field, "MadeGoodscode")) return h.MadeGoodscode > 0 ? QVariant(h.MadeGoodscode) : QVariant();
    if (isField(field, "MadeNumber")) return h.MadeNumber ? h.MadeNumber->toVariant() : QVariant();
    if (isField(field, "MadePrice")) return h.MadePrice ? h.MadePrice->toVariant() : QVariant();
    if (isField(field, "BeginDate")) return h.BeginDate.isValid() ? QVariant(h.BeginDate) : QVariant();
    if (isField(field, "EndDate")) return h.EndDate.isValid() ? QVariant(h.EndDate) : QVariant();
    if (isField(field, "OldInOutNo")) return textAsTypedOrNull(h.OldInOutNo);
    if (isField(field, "MadeBaoCode")) return textAsTypedOrNull(h.MadeBaoCode);
    if (isField(field, "DesignCode")) return textAsTypedOrNull(h.DesignCode);
    if (isField(field, "Notes")) return textAsTypedOrNull(h.Notes);
    return DocumentModel::headerValue(field);
}

void MadeOrderModel::setHeaderValue(const QString& field, const QVariant& value)
{
    MadeHeader& h = doc_->header();
    if (isField(field, "SafeMan")) h.SafeMan = textOf(value);
    else if (isField(field, "MassMan")) h.MassMan = textOf(value);
    else if (isField(field, "MadeGoodscode")) h.MadeGoodscode = value.isValid() && !value.isNull() ? value.toInt() : 0;
    else if (isField(field, "MadeNumber")) h.MadeNumber = moneyOf(value);
    else if (isField(field, "MadePrice")) h.MadePrice = moneyOf(value);
    else if (isField(field, "BeginDate")) h.BeginDate = DateBoxValue(value, QDateTime());
    else if (isField(field, "EndDate")) h.EndDate = DateBoxValue(value, QDateTime());
    else if (isField(field, "OldInOutNo")) h.OldInOutNo = textOf(value);
    else if (isField(field, "MadeBaoCode")) h.MadeBaoCode = textOf(value);
    else if (isField(field, "DesignCode")) h.DesignCode = textOf(value);
    else if (isField(field, "Notes")) h.Notes = textOf(value);
    else DocumentModel::setHeaderValue(field, value);
}

DocCommands MadeOrderModel::commands(bool editing) const
{
    DocCommands c = DocumentModel::commands(editing);
    // Applies when the form is not being edited; commands other than these four keep the base's
    // answer.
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
