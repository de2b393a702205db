/*
 * Carries values between the field names a correction form binds to and the plain members of the
 * two engines. A read is answered from the engine's header or split parts, with blank text,
 * invalid dates and unset amounts turned into null; a write goes the other way and turns null back
 * into the member's own empty value. Names the privileged edit does not handle itself go on to
 * CorrectionModel, while the split's setter ends without it, so a form cannot alter the sale being
 * split. The text shown after a save is built from lists the engine keeps for its last save, so it
 * must be asked for before the next one.
 */
#include "SalesCorrectionModels.h"

#include "SalesTexts.h"

#include "names/Documents.h"

namespace sales {

namespace {

// The case of a field name does not matter: "sellman2" reaches the same member as "SellMan2".
bool isField(const QString& field, const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }
bool none(const QVariant& v) { return !v.isValid() || v.isNull(); }
// Trimming serves only the blank test here: "  " reads as null, but " A" comes back with its
// space. Typed text loses its outer spaces on the way in, in textOf.
QVariant textAsTypedOrNull(const QString& s) { return s.trimmed().isEmpty() ? QVariant() : QVariant(s); }
QString textOf(const QVariant& v) { return none(v) ? QString() : v.toString().trimmed(); }
QVariant dateOrNull(const QDateTime& d) { return d.isValid() ? QVariant(d) : QVariant(); }
// The form sees YewuFlag reduced to this one bit, either 0 or NeedsDelivery.
int deliveryBit(bool on) { return on ? yewuflag::NeedsDelivery : 0; }
// Other bits in the value are ignored, so YewuFlag cannot carry them into the engine; null counts
// as no delivery.
bool deliveryOf(const QVariant& v) { return !none(v) && (v.toInt() & yewuflag::NeedsDelivery); }

} // namespace

// ---------------------------------------------------------------- privileged edit

SalesPrivilegedEditModel::SalesPrivilegedEditModel(Workstation env, QObject* parent)
    : CorrectionModel(new SalesPrivilegedEdit(std::move(env)), salestext::PrivilegedEditOk, salestext::PrivilegedEditFailed, parent)
{
}

QVector<FieldDef> SalesPrivilegedEditModel::headerFields() const
{
    // InOutNo and InOutDate are offered for showing only; setHeaderValue drops whatever is written
    // to them.
    return {FieldDef::of("InOutNo", FieldType::String, 50),       FieldDef::of("InOutDate", FieldType::Date),
            FieldDef::of("ClientID", FieldType::Integer),         FieldDef::of("DepartID", FieldType::Integer),
            FieldDef::of("SellMan", FieldType::String, 50),       FieldDef::of("SellMan2", FieldType::String, 50),
            FieldDef::of("UserName", FieldType::String, 100),     FieldDef::of("UserTele", FieldType::String, 100),
            FieldDef::of("UserAddress", FieldType::String, 255),  FieldDef::of("YewuFlag", FieldType::Integer),
            FieldDef::of("SonghuoDate", FieldType::DateTime),     FieldDef::of("Invoice", FieldType::String, 50),
            FieldDef::of("ReceMoneys", FieldType::Money),         FieldDef::of("Introducer", FieldType::String, 50),
            FieldDef::of("Note", FieldType::String, 1024)};
}

QVariant SalesPrivilegedEditModel::headerValue(const QString& field) const
{
    const PrivilegedEditHeader& h = edit().header();
    if (isField(field, "SellMan2")) return textAsTypedOrNull(h.SellMan2);
    if (isField(field, "Invoice")) return textAsTypedOrNull(h.Invoice);
    if (isField(field, "Introducer")) return textAsTypedOrNull(h.Introducer);
    if (isField(field, "YewuFlag")) return deliveryBit(h.needsDelivery);
    if (isField(field, "SonghuoDate")) return dateOrNull(h.SonghuoDate);
    // No amount must read as null and not as 0: null is the empty box that stores the lines'
    // total, while 0 is an amount of its own.
    if (isField(field, "ReceMoneys")) return h.ReceMoneys ? h.ReceMoneys->toVariant() : QVariant();
    return CorrectionModel::headerValue(field);
}

void SalesPrivilegedEditModel::setHeaderValue(const QString& field, const QVariant& value)
{
    // The return below is what protects these three names. Without it they would run through the
    // chain and end in CorrectionModel::setHeaderValue.
    PrivilegedEditHeader& h = edit().header();
    // number, date and warehouse stay as stored
    if (isField(field, "InOutNo") || isField(field, "InOutDate") || isField(field, "StoreID")) return;
    // The delivery bit and SonghuoDate are taken independently of each other, so a form may set
    // them in either order and a date survives here while the bit is off.
    if (isField(field, "SellMan2")) h.SellMan2 = textOf(value);
    else if (isField(field, "Invoice")) h.Invoice = textOf(value);
    else if (isField(field, "Introducer")) h.Introducer = textOf(value);
    else if (isField(field, "YewuFlag")) h.needsDelivery = deliveryOf(value);
    else if (isField(field, "SonghuoDate")) h.SonghuoDate = none(value) ? QDateTime() : value.toDateTime();
    else if (isField(field, "ReceMoneys")) h.ReceMoneys = none(value) ? std::nullopt : std::optional(Currency::fromVariant(value));
    else CorrectionModel::setHeaderValue(field, value);
}

// After a save, each list that is not empty adds a line of its own, its numbers joined as in
// "A-1、A-2". An edit that touched no other document shows the base text alone.
QString SalesPrivilegedEditModel::doneText(DocStep step) const
{
    QString done = CorrectionModel::doneText(step);
    if (step != DocStep::Save) return done;
    if (!edit().alsoChanged().isEmpty())
        done += QLatin1Char('\n') + salestext::PrivilegedEditFamilyChanged.arg(edit().alsoChanged().join(QStringLiteral("、")));
    if (!edit().salesmenChanged().isEmpty())
        done += QLatin1Char('\n') + salestext::PrivilegedEditFamilySalesmenChanged.arg(edit().salesmenChanged().join(QStringLiteral("、")));
    if (!edit().returnsChanged().isEmpty())
        done += QLatin1Char('\n') + salestext::PrivilegedEditReturnsChanged.arg(edit().returnsChanged().join(QStringLiteral("、")));
    return done;
}

// ---------------------------------------------------------------- batch split

SalesBatchSplitModel::SalesBatchSplitModel(Workstation env, QObject* parent)
    : CorrectionModel(new SalesBatchSplit(std::move(env)), salestext::SplitOk, salestext::SplitFailed, parent)
{
}

QVector<FieldDef> SalesBatchSplitModel::headerFields() const
{
    return {FieldDef::of("InOutDate", FieldType::Date),          FieldDef::of("ClientID", FieldType::Integer),
            FieldDef::of("DepartID", FieldType::Integer),        FieldDef::of("SellMan", FieldType::String, 50),
            FieldDef::of("SellMan2", FieldType::String, 50),     FieldDef::of("UserName", FieldType::String, 100),
            FieldDef::of("UserTele", FieldType::String, 100),    FieldDef::of("UserAddress", FieldType::String, 255),
            FieldDef::of("StoreID1", FieldType::Integer),        FieldDef::of("YewuFlag1", FieldType::Integer),
            FieldDef::of("SonghuoDate1", FieldType::DateTime),   FieldDef::of("Note1", FieldType::String, 1024),
            FieldDef::of("StoreID2", FieldType::Integer),        FieldDef::of("YewuFlag2", FieldType::Integer),
            FieldDef::of("SonghuoDate2", FieldType::DateTime),   FieldDef::of("Note2", FieldType::String, 1024)};
}

QVariant SalesBatchSplitModel::headerValue(const QString& field) const
{
    // SellMan2 belongs to the sale although it ends in 2. In the loop it would be cut to
    // "SellMan", match none of the part names and be left to CorrectionModel.
    if (isField(field, "SellMan2")) return textAsTypedOrNull(split().source().SellMan2);
    // The last character picks the part and the rest of the name picks the member: "StoreID2"
    // gives the remainder's StoreID. A name that fits neither part falls through to the base.
    for (const auto& [suffix, part] : {std::pair{'1', &split().batch()}, std::pair{'2', &split().rest()}}) {
        if (!field.endsWith(QLatin1Char(suffix))) continue;
        const QString name = field.chopped(1);
        // 0 stands for no warehouse chosen and must show as an empty box, not as a warehouse with
        // the number 0.
        if (isField(name, "StoreID")) return part->StoreID > 0 ? QVariant(part->StoreID) : QVariant();
        if (isField(name, "YewuFlag")) return deliveryBit(part->needsDelivery);
        if (isField(name, "SonghuoDate")) return dateOrNull(part->SonghuoDate);
        if (isField(name, "Note")) return textAsTypedOrNull(part->Note);
    }
    return CorrectionModel::headerValue(field);
}

void SalesBatchSplitModel::setHeaderValue(const QString& field, const QVariant& value)
{
    // the sale is shown as stored; only the two parts are the operator's
    for (const auto& [suffix, part] : {std::pair{'1', &split().batch()}, std::pair{'2', &split().rest()}}) {
        // Names without a part's ending are dropped silently, and so is "SellMan2", whose
        // shortened name matches nothing below.
        if (!field.endsWith(QLatin1Char(suffix))) continue;
        const QString name = field.chopped(1);
        if (isField(name, "StoreID")) part->StoreID = none(value) ? 0 : value.toInt();
        else if (isField(name, "YewuFlag")) part->needsDelivery = deliveryOf(value);
        else if (isField(name, "SonghuoDate")) part->SonghuoDate = none(value) ? QDateTime() : value.toDateTime();
        else if (isField(name, "Note")) part->Note = textOf(value);
    }
}

QString SalesBatchSplitModel::doneText(DocStep step) const
{
    if (step != DocStep::Save) return CorrectionModel::doneText(step);
    // value() gives an empty string when the list is shorter than two, where indexing would be out
    // of range. This batch comes first, then the remainder.
    return salestext::SplitOk + split().newNumbers().value(0) + QLatin1Char(',') + split().newNumbers().value(1);
}

QString SalesBatchSplitModel::noRightText(DocStep step) const
{
    return step == DocStep::Save ? salestext::SplitNoRight : CorrectionModel::noRightText(step);
}

} // namespace sales
