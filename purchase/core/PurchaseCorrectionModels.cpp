/*
 * Presents the price change and the privileged edit to their forms as header fields read and
 * written by column name. Each model creates its engine and hands it to CorrectionModel with the
 * texts for success and failure; the values live in the engine's header, so the model keeps no
 * copy that could drift. A model answers for the fields its form treats specially and passes the
 * others on to CorrectionModel.
 */
#include "PurchaseCorrectionModels.h"

#include "PurchaseTexts.h"

#include "names/Documents.h"

namespace purchase {

namespace {

bool isField(const QString& field, const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }
// An invalid and a null variant both count as no value, so a cleared field is told apart from a
// typed 0.
bool none(const QVariant& v) { return !v.isValid() || v.isNull(); }

} // namespace

// ---------------------------------------------------------------- price change

PurchasePriceChangeModel::PurchasePriceChangeModel(Workstation env, QObject* parent)
    : CorrectionModel(new PurchasePriceChange(std::move(env)), purchasetext::PriceChangeOk, purchasetext::PriceChangeFailed, parent)
{
}

QString PurchasePriceChangeModel::documentNumber() const
{
    // changeNumber() is empty until a change has been written, so the form shows the source's
    // number first and the change's own afterwards.
    return change().changeNumber().isEmpty() ? change().header().InOutNo : change().changeNumber();
}

QVector<FieldDef> PurchasePriceChangeModel::headerFields() const
{
    return {FieldDef::of("InOutNo", FieldType::String, 50), FieldDef::of("InOutDate", FieldType::Date),
            FieldDef::of("StoreID", FieldType::Integer),    FieldDef::of("ClientID", FieldType::Integer),
            FieldDef::of("DepartID", FieldType::Integer),   FieldDef::of("SellMan", FieldType::String, 50),
            FieldDef::of("Note", FieldType::String, 1024)};
}

QVariant PurchasePriceChangeModel::headerValue(const QString& field) const
{
    // Goes through documentNumber() so that the header field switches to the change's number
    // together with it.
    if (isField(field, "InOutNo")) return documentNumber();
    return CorrectionModel::headerValue(field);
}

void PurchasePriceChangeModel::setHeaderValue(const QString& field, const QVariant& value)
{
    // the rest is the source's as stored
    if (isField(field, "Note")) CorrectionModel::setHeaderValue(field, value);
}

DocCommands PurchasePriceChangeModel::commands(bool editing) const
{
    DocCommands c = CorrectionModel::commands(editing);
    // changeId() is 0 until the save has written the change. From then on the command is off, so
    // the same loaded source cannot be saved a second time from this form.
    c.save = c.save && changeId() <= 0;
    return c;
}

// ---------------------------------------------------------------- privileged edit

PurchaseEditModel::PurchaseEditModel(Workstation env, QObject* parent)
    : CorrectionModel(new PurchasePrivilegedEdit(std::move(env)), purchasetext::PrivilegedEditOk, purchasetext::PrivilegedEditFailed,
                      parent)
{
}

QVector<FieldDef> PurchaseEditModel::headerFields() const
{
    return {FieldDef::of("InOutNo", FieldType::String, 50),      FieldDef::of("InOutDate", FieldType::Date),
            FieldDef::of("StoreID", FieldType::Integer),         FieldDef::of("ClientID", FieldType::Integer),
            FieldDef::of("DepartID", FieldType::Integer),        FieldDef::of("SellMan", FieldType::String, 50),
            FieldDef::of("UserName", FieldType::String, 100),    FieldDef::of("UserTele", FieldType::String, 100),
            FieldDef::of("YewuFlag", FieldType::Integer),        FieldDef::of("SonghuoDate", FieldType::DateTime),
            FieldDef::of("UserAddress", FieldType::String, 255), FieldDef::of("Note", FieldType::String, 1024)};
}

QVariant PurchaseEditModel::headerValue(const QString& field) const
{
    const PurchaseEditHeader& h = edit().header();
    // Only the pick-up bit is shown, because the header keeps it as a bool and not the whole
    // stored flag word.
    if (isField(field, "YewuFlag")) return h.needsPickUp ? yewuflag::NeedsDelivery : 0;
    if (isField(field, "SonghuoDate")) return h.SonghuoDate.isValid() ? QVariant(h.SonghuoDate) : QVariant();
    return CorrectionModel::headerValue(field);
}

void PurchaseEditModel::setHeaderValue(const QString& field, const QVariant& value)
{
    PurchaseEditHeader& h = edit().header();
    // number, date and warehouse stay as stored
    if (isField(field, "InOutNo") || isField(field, "InOutDate") || isField(field, "StoreID")) return;
    // The value is masked, so other bits in it do not switch the request on, and an empty value
    // switches it off. SonghuoDate is left alone here, so switching the request off and on again
    // finds the date still in memory.
    if (isField(field, "YewuFlag")) h.needsPickUp = !none(value) && (value.toInt() & yewuflag::NeedsDelivery);
    else if (isField(field, "SonghuoDate")) h.SonghuoDate = none(value) ? QDateTime() : value.toDateTime();
    else CorrectionModel::setHeaderValue(field, value);
}

} // namespace purchase
