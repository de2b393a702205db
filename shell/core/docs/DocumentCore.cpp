/*
 * Moves the common header columns between database rows, form fields and typed members, and
 * derives the display state, the offered commands and the line totals from them. read() fills a
 * header from a row, while value() and setValue() exchange single fields with a form, with NULL
 * outside standing for 0 or an empty string inside. Columns that only one kind has go to a
 * separate list searched by name. DocumentCore works on the header it is handed and keeps no copy;
 * what changes in it is the list of follow-up forms.
 */
#include "DocumentCore.h"

#include "LoginState.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/SqlText.h"
#include "names/Documents.h"

namespace {

bool is(const QString& field, const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

// Negative ids become NULL as well as 0, so neither is handed on as a reference.
QVariant idOrNull(int id) { return id > 0 ? QVariant(id) : QVariant(); }
// Text of spaces alone counts as none; other text is passed on untrimmed, whereas textOf() trims
// what comes in.
QVariant textOrNull(const QString& s) { return s.trimmed().isEmpty() ? QVariant() : QVariant(s); }
int idOf(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toInt() : 0; }
QString textOf(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toString().trimmed() : QString(); }

const QString kStateApproved = QStringLiteral("单据已审核");
const QString kStatePrinted = QStringLiteral("单据已打印未审核");
const QString kStateOpen = QStringLiteral("单据未打印未审核");

} // namespace

QDateTime DateBoxValue(const QVariant& value, const QDateTime& before)
{
    if (!value.isValid() || value.isNull()) return QDateTime();
    // Only a plain QDate lacks a time of day. With before at 14:20, a new day becomes that day at
    // 14:20; with no valid before it becomes midnight. A QDateTime keeps its own time.
    if (value.typeId() == QMetaType::QDate) {
        if (!value.toDate().isValid()) return QDateTime();
        return QDateTime(value.toDate(), before.isValid() ? before.time() : QTime(0, 0));
    }
    return value.toDateTime();
}

// ---- the common header

bool DocumentHeader::value(const QString& field, QVariant& out) const
{
    // out is left untouched when the field is unknown. InOutFlags, ZDMan and the print and
    // approval columns are not in this chain, so a form cannot bind them through here.
    if (is(field, "InOutNo")) out = textOrNull(InOutNo);
    else if (is(field, "InOutDate")) out = InOutDate.isValid() ? QVariant(InOutDate) : QVariant();
    else if (is(field, "StoreID")) out = idOrNull(StoreID);
    else if (is(field, "ClientID")) out = idOrNull(ClientID);
    else if (is(field, "DepartID")) out = idOrNull(DepartID);
    else if (is(field, "SellMan")) out = textOrNull(SellMan);
    else if (is(field, "UserName")) out = textOrNull(UserName);
    else if (is(field, "UserTele")) out = textOrNull(UserTele);
    else if (is(field, "UserAddress")) out = textOrNull(UserAddress);
    else if (is(field, "Note")) out = textOrNull(Note);
    else return false;
    return true;
}

HeaderValues headerValues(const DocumentHeader& h)
{
    // The lambda holds h by reference and reads it at each call, so later changes to the header
    // are seen. An unknown column, including one kept among the extras, looks the same as an empty
    // one.
    return HeaderValues([&h](const QString& column) {
        QVariant v;
        return h.value(column, v) ? v : QVariant();
    });
}

// Covers the same ten fields as value(); a column added to one belongs in the other too. InOutDate
// is passed to DateBoxValue() as the earlier value, so its time of day is read before it is
// overwritten.
bool DocumentHeader::setValue(const QString& field, const QVariant& v)
{
    if (is(field, "InOutNo")) InOutNo = textOf(v);
    else if (is(field, "InOutDate")) InOutDate = DateBoxValue(v, InOutDate);
    else if (is(field, "StoreID")) StoreID = idOf(v);
    else if (is(field, "ClientID")) ClientID = idOf(v);
    else if (is(field, "DepartID")) DepartID = idOf(v);
    else if (is(field, "SellMan")) SellMan = textOf(v);
    else if (is(field, "UserName")) UserName = textOf(v);
    else if (is(field, "UserTele")) UserTele = textOf(v);
    else if (is(field, "UserAddress")) UserAddress = textOf(v);
    else if (is(field, "Note")) Note = textOf(v);
    else return false;
    return true;
}

qsizetype DocumentHeader::findExtra(const QString& column) const
{
    // The length test spares the caseless comparison for names that cannot match.
    for (qsizetype i = 0; i < extra_.size(); ++i)
        if (sameText(extra_[i].first, column)
            || (extra_[i].first.size() == column.size() && extra_[i].first.compare(column, Qt::CaseInsensitive) == 0))
            return i;
    return -1;
}

// A missing column and one stored as NULL can both come back as a null variant; hasExtra() tells
// them apart.
QVariant DocumentHeader::extra(const QString& column) const
{
    const qsizetype i = findExtra(column);
    return i < 0 ? QVariant() : extra_[i].second;
}

bool DocumentHeader::hasExtra(const QString& column) const { return findExtra(column) >= 0; }

// Replacing in place keeps each column in the list once, whatever its case; the spelling first
// used stays.
void DocumentHeader::setExtra(const QString& column, const QVariant& value)
{
    const qsizetype i = findExtra(column);
    if (i < 0) extra_.push_back({column, value});
    else extra_[i].second = value;
}

void DocumentHeader::read(const DataSet& h, const QStringList& extraColumns)
{
    // Leaves the member changes alone. Extras not named in extraColumns also keep their earlier
    // values, so reusing a header for another document needs clearExtra() first.
    InOutNo = h.asString(QStringLiteral("InOutNo"));
    InOutFlags = h.asInteger(QStringLiteral("InOutFlags"));
    InOutDate = h.asDateTime(QStringLiteral("InOutDate"));
    StoreID = h.asInteger(QStringLiteral("StoreID"));
    ClientID = h.asInteger(QStringLiteral("ClientID"));
    DepartID = h.asInteger(QStringLiteral("DepartID"));
    SellMan = h.asString(QStringLiteral("SellMan"));
    ZDMan = h.asString(QStringLiteral("ZDMan"));
    UserName = h.asString(QStringLiteral("UserName"));
    UserTele = h.asString(QStringLiteral("UserTele"));
    UserAddress = h.asString(QStringLiteral("UserAddress"));
    Note = h.asString(QStringLiteral("Note"));
    PrintMan = h.asString(QStringLiteral("PrintMan"));
    PrintNum = h.asInteger(QStringLiteral("PrintNum"));
    PrintDate = h.asDateTime(QStringLiteral("PrintDate"));
    CheckMan = h.asString(QStringLiteral("CheckMan"));
    CheckDate = h.asDateTime(QStringLiteral("CheckDate"));
    // RowVersion is optional in the query. Without it the version is empty, and
    // DocumentEngine::seenAsHeld() then never matches, so a print or an approval takes its longer
    // route.
    version = h.hasField(QStringLiteral("RowVersion")) ? h.asString(QStringLiteral("RowVersion")) : QString();
    for (const QString& c : extraColumns) setExtra(c, h.value(c));
}

Right rightOf(const lifecycle::KindRights& rights, DocStep step)
{
    // Without a default label, a compiler that checks enum switches can report a newly added step;
    // a value outside the cases falls through to a default Right.
    switch (step) {
    case DocStep::Save: return rights.edit;
    case DocStep::Print: return rights.print;
    case DocStep::Approve: return rights.approve;
    case DocStep::Delete: return rights.remove;
    }
    return Right{};
}

lifecycle::StateBits documentStateBits()
{
    lifecycle::StateBits b;
    b.printed = stockflag::Printed;
    b.approved = stockflag::Approved;
    return b;
}

// ---- the core

DocumentCore::DocumentCore(Workstation env, DocumentTable table) : env_(std::move(env)), table_(std::move(table)) {}

DocState DocumentCore::stateOf(int id, const DocumentHeader& h, const lifecycle::StateBits& bits, bool datesCount)
{
    // The test for 0 matters: a kind with no such mark passes 0, and (flags & 0) == 0 would hold
    // for any document.
    auto has = [&h](int bit) { return bit != 0 && (h.InOutFlags & bit) == bit; };
    if (id <= 0) return DocState::New;
    // Approval is tested before printing because a document can carry both marks: flags 6 contain
    // printed 2 and approved 4 and must give Approved.
    if (has(bits.approved) || (datesCount && h.CheckDate.isValid())) return DocState::Approved;
    if (has(bits.printed) || (datesCount && h.PrintDate.isValid())) return DocState::Printed;
    return DocState::Saved;
}

// Looks at neither flags nor id, unlike stateOf(), so a new document without dates reads as open.
QString DocumentCore::stateText(const DocumentHeader& h)
{
    if (h.CheckDate.isValid()) return kStateApproved;
    if (h.PrintDate.isValid()) return kStatePrinted;
    return kStateOpen;
}

QString DocumentCore::makerName(const DocumentHeader& h)
{
    return h.ZDMan.trimmed().isEmpty() ? QString() : GetOperatorName(h.ZDMan);
}

DocCommands DocumentCore::commands(bool editing, int id, const DocumentHeader& h, const lifecycle::KindRights& rights,
                                   bool approveHere) const
{
    DocCommands c;
    // While editing, only save and cancel are set here, whatever the rights; the early return
    // leaves the other commands at their defaults.
    if (editing) {
        c.save = c.cancel = true;
        return c;
    }
    c.add = true;
    // Needs both a stored record and a number, so a new document offers only add.
    const bool numbered = id > 0 && !h.InOutNo.trimmed().isEmpty();
    c.edit = numbered && right(rights.edit);
    c.remove = numbered && right(rights.remove);
    c.print = numbered && right(rights.print);
    c.approve = approveHere && numbered && right(rights.approve);
    return c;
}

QVector<FollowUp> DocumentCore::takeFollowUps()
{
    QVector<FollowUp> out;
    // The swap empties the member as it hands the list over, so a second call returns nothing and
    // no form is opened twice.
    out.swap(followUps_);
    return out;
}

DocTotals DocumentCore::lineTotals(const DataSet& lines)
{
    DocTotals t;
    // Signs are kept: amounts of 5 and -2 give a quantity of 3 with a count of 2. An empty list
    // gives the default totals.
    for (int row = 0; row < lines.recordCount(); ++row) {
        ++t.count;
        t.quantity += Currency::fromVariant(lines.value(row, QStringLiteral("Amount")));
        t.money += Currency::fromVariant(lines.value(row, QStringLiteral("Moneys")));
    }
    return t;
}
