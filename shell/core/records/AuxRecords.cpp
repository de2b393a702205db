/*
 * Locks, numbers, approves, removes and lists auxiliary records for whatever table and columns a
 * RecordKind describes. The common steps are left to the lifecycle functions, which receive the
 * kind as a DocKind from life(); added here is what these records need besides, such as due dates
 * copied to the register on approval and pictures and detail rows deleted on removal. Table and
 * column names are pasted into the SQL and must come from the kind, while record keys and dates
 * are bound. The locking functions belong in the transaction that makes the change, on the same
 * connection.
 */
#include "AuxRecords.h"

#include "Numbering.h"
#include "RowScope.h"
#include "SysLog.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "names/Documents.h"

namespace records {

namespace {

// The register row's key as the record holds it (a plate is compared as trimmed text).
QVariant masterKey(const DataSet& row, const QString& column)
{
    const QVariant v = row.value(column);
    // An invalid QVariant means that the record names no register row, which copyDueDates tests
    // with isValid(). Blank text counts as none too, while " A1 " becomes "A1".
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    return v;
}

// A person's name by staff code: a join on the code, not a look-up per row.
QString personName(const QString& column, const QString& alias)
{
    // The alias must be one that personJoin has joined for the same column; a code without a staff
    // row gives NULL.
    return QStringLiteral("(case when %1 in ('admin', 'ADMIN') then '管理员' else %2.C_name end)").arg(column, alias);
}

// A left join, so a record whose code is unknown or empty stays in the list. C_code has to be
// unique in DepartPeson, or the record would appear once per match. The leading blank lets the
// text be appended directly.
QString personJoin(const QString& column, const QString& alias)
{
    return QStringLiteral(" left join DepartPeson %1 on %1.C_code = %2").arg(alias, column);
}

QString stateCondition(RecordState s)
{
    // Bit 1 of DanjuFlag is printed and bit 2 approved. PrintedUnapproved masks both with 3 and
    // wants exactly 1, so flags 1 match while 0, 2 and 3 do not. PostgreSQL binds & tighter than
    // =, so no parentheses are needed.
    switch (s) {
    case RecordState::Unprinted: return QStringLiteral("a.DanjuFlag & 1 = 0");
    case RecordState::Printed: return QStringLiteral("a.DanjuFlag & 1 = 1");
    case RecordState::Unapproved: return QStringLiteral("a.DanjuFlag & 2 = 0");
    case RecordState::PrintedUnapproved: return QStringLiteral("a.DanjuFlag & 3 = 1");
    case RecordState::Approved: return QStringLiteral("a.DanjuFlag & 2 = 2");
    case RecordState::EndDateEmpty: return QStringLiteral("a.EndDate is null");
    case RecordState::EndDateSet: return QStringLiteral("a.EndDate is not null");
    case RecordState::Any: break;
    }
    // Empty text stands for no condition; recordListQuery leaves it out.
    return QString();
}

// The kind's dates copied onto every register row the record names, each only forward.
void copyDueDates(const RecordKind& k, const QVariant& id, Connection& db)
{
    if (k.dueDates.isEmpty()) return;
    DataSet row(db);
    row.open(QStringLiteral("SELECT * FROM %1 WHERE Recnum = :id").arg(k.table), {{QStringLiteral(":id"), id}});
    if (row.isEmpty()) return;
    const QVariant master = masterKey(row, k.recordMasterColumn);
    if (!master.isValid()) return;
    for (const DueDateWrite& w : k.dueDates) {
        // An empty date on the record leaves the register's date as it is instead of clearing it.
        if (row.isNull(w.recordColumn)) continue;
        const QDate due = row.asDate(w.recordColumn);
        if (!due.isValid()) continue;
        QString set = QStringLiteral("%1 = :d").arg(w.masterColumn);
        SqlParams p{{QStringLiteral(":d"), due}, {QStringLiteral(":m"), master}};
        // Each accompanying column gets a placeholder of its own, :v0, :v1 and so on, so its value
        // is bound like the date.
        int n = 0;
        for (const auto& [masterColumn, recordColumn] : w.alongWith) {
            const QString name = QStringLiteral(":v%1").arg(n++);
            set += QStringLiteral(", %1 = %2").arg(masterColumn, name);
            p.add(name, row.value(recordColumn));
        }
        // The WHERE clause is what keeps the date from moving back: a register date one day later
        // than the record's leaves the row untouched, accompanying columns included. An equal date
        // still passes, which refreshes those columns.
        db.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :m AND (%4 IS NULL OR %4 <= :d)")
                       .arg(k.masterTable, set, k.masterColumn, w.masterColumn),
                   p);
    }
}

} // namespace

// Built anew from the kind's fields on each call, so a change to the kind needs no second place.
// What is not set here keeps the DocKind defaults, among them texts.gone and
// texts.changedSinceShown, which lockForChange answers with.
lifecycle::DocKind RecordKind::life() const
{
    lifecycle::DocKind d;
    d.table = table;
    d.key = keyColumn();
    d.kindColumn = kindColumn();
    d.kindValue = kindValue;
    d.numberColumn = QStringLiteral("Danhao");
    d.numbering = numbering;
    d.bits.printed = danjuflag::Printed;
    d.bits.approved = danjuflag::Approved;
    d.rights.add = Right(addRight);
    d.rights.edit = Right(editRight);
    d.rights.remove = Right(deleteRight);
    d.rights.print = Right(printRight);
    d.rights.approve = Right(approveRight);
    d.departColumn = QStringLiteral("DepartID");
    d.makerColumn = QStringLiteral("InputMan");
    d.printKind = printKind;
    d.caption = caption;
    d.approveLog = approvalLogText;
    // the removal's line goes with the removal, in its transaction
    d.removeLog = QStringLiteral("删除") + caption + QStringLiteral("单号：");
    d.texts.noRightAdd = NoRightAdd;
    d.texts.noRightEdit = NoRightEdit;
    d.texts.noRightRemove = NoRightDelete;
    d.texts.noRightApprove = NoRightApprove;
    return d;
}

// The tests run in a fixed order, so an approved record is refused as approved even when it has
// also changed since it was shown. evenApproved lifts that one test; the version must match in any
// case. A caller that took no state beforehand (seen.taken false) is refused like one with an old
// version.
StepResult lockForChange(const RecordKind& k, int id, Connection& db, const lifecycle::SeenState& seen, bool evenApproved)
{
    const lifecycle::DocKind life = k.life();
    const std::optional<lifecycle::KindRow> row = lifecycle::lockRow(life, id, db);
    if (!row) return StepResult::refuse(life.texts.gone);
    if (!evenApproved && row->has(life.bits.approved)) return StepResult::refuse(life.texts.approvedNoChange);
    if (!seen.taken || seen.version != row->version) return StepResult::refuse(life.texts.changedSinceShown);
    return StepResult::done();
}

QString assignNumber(const RecordKind& k, int id, Connection& db)
{
    return lifecycle::assignNumber(k.life(), id, db);
}

// True when the kind has no register, when the named register row exists, or when the record names
// none. FOR KEY SHARE then holds that row against deletion and key changes until the transaction
// ends, while others may still update its remaining columns; call it in the transaction that
// writes the record.
bool keepMaster(const RecordKind& k, int id, Connection& db)
{
    if (k.masterTable.isEmpty()) return true;
    // table and column names are the kind's own, never text from outside
    const SqlParams p{{QStringLiteral(":id"), id}};
    if (db.scalar(QStringLiteral("SELECT 1 FROM %1 m JOIN %2 r ON m.%3 = r.%4 WHERE r.Recnum = :id FOR KEY SHARE OF m")
                      .arg(k.masterTable, k.table, k.masterColumn, k.recordMasterColumn),
                  p)
            .isValid())
        return true;
    // Reached when the join found nothing: a NULL reference is acceptable, a value without a
    // register row gives false, and so does a record that is itself gone.
    return db.scalar(QStringLiteral("SELECT %1 IS NULL FROM %2 WHERE Recnum = :id").arg(k.recordMasterColumn, k.table), p).toBool();
}

StepResult lockForSave(const RecordKind& k, int id, const Workstation& ws, const lifecycle::SeenState& seen, const HeaderValues& record)
{
    return lifecycle::lockForSave(k.life(), id, ws, seen, record);
}

// A blank name is answered without a query. Names need not be unique, so the client with the
// lowest ClientID is taken.
std::optional<PartnerContact> partnerContact(const QString& name, Connection& db)
{
    if (name.trimmed().isEmpty()) return std::nullopt;
    DataSet q(db);
    q.open(QStringLiteral("SELECT Address, MobilePhone, TelePhone FROM ClientInfo WHERE ClientName = :n ORDER BY ClientID LIMIT 1"),
           {{QStringLiteral(":n"), name.trimmed()}});
    if (q.isEmpty()) return std::nullopt;
    // The trim removes the joining blank when one of the two numbers is empty.
    return PartnerContact{q.asString(QStringLiteral("Address")),
                          (q.asString(QStringLiteral("MobilePhone")) + QLatin1Char(' ') + q.asString(QStringLiteral("TelePhone"))).trimmed()};
}

// -1 tells a missing record apart from flags 0, which is a record neither printed nor approved.
int storedFlags(const RecordKind& k, int id, Connection& db)
{
    const std::optional<lifecycle::KindRow> row = lifecycle::readRow(k.life(), id, db);
    return row ? row->flags : -1;
}

StepResult approve(const RecordKind& k, int id, const Workstation& ws, const lifecycle::SeenState& seen)
{
    // The dates are copied from within the approval, through the connection it hands to the
    // callback, and not as a separate step after it.
    const Result<lifecycle::KindRow> r = lifecycle::approve(k.life(), id, ws, seen, [&k, id](const lifecycle::KindRow&, Connection& db) {
        copyDueDates(k, id, db);
        return StepResult::done();
    });
    return r ? StepResult::done() : r.refusal();
}

Result<QString> remove(const RecordKind& k, int id, const Workstation& ws)
{
    const Result<lifecycle::KindRow> r = lifecycle::remove(k.life(), id, ws, [&k, id](const lifecycle::KindRow&, Connection& db) {
        const SqlParams p{{QStringLiteral(":id"), id}};
        // A negative flag marks a kind without pictures; 0 is a usable flag. ImgDataInfo rows are
        // told apart by Flag as well as FixNum, because records of different tables can share a
        // key number.
        if (k.pictureFlag >= 0)
            db.execute(QStringLiteral("DELETE FROM ImgDataInfo WHERE FixNum = :id AND Flag = %1").arg(k.pictureFlag), p);
        if (!k.detailTable.isEmpty())
            db.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = :id").arg(k.detailTable, k.detailColumn), p);
        return StepResult::done();
    });
    if (!r) return r.refusal();
    // The number comes from the row that the removal returned, as the record can no longer be
    // read.
    return r->number;
}

ListQuery recordListQuery(const RecordKind& k, const RecordFilter& f, const DataScopes& scopes)
{
    // xmin is PostgreSQL's mark of the transaction that last wrote the row, so RowVersion changes
    // with an update.
    QString select = QStringLiteral("select a.*, a.xmin::text as RowVersion, ");
    if (!k.masterSelect.isEmpty()) select += k.masterSelect + QStringLiteral(", ");
    select += QStringLiteral("(case when a.DanjuFlag & 1 = 0 then '未打印' else '已打印' end) || "
                             "(case when a.DanjuFlag & 2 = 0 then '未审核' else '已审核' end) as InoutName, ");
    QString joins;
    const std::pair<const char*, const char*> persons[] = {
        {"a.InputMan", "InputManName"}, {"a.JsMan", "JsManName"}, {"a.CheckMan", "CheckManName"}, {"a.PrintMan", "PrintManName"}};
    // One counter numbers the aliases: the four fixed persons take p0 to p3 and the kind's extra
    // ones go on from p4, so a new person cannot collide with an earlier join.
    int n = 0;
    auto addPerson = [&](const QString& column, const QString& alias) {
        const QString p = QStringLiteral("p%1").arg(n++);
        select += personName(column, p) + QStringLiteral(" as ") + alias + QStringLiteral(", ");
        joins += personJoin(column, p);
    };
    for (const auto& [column, alias] : persons) addPerson(QString::fromLatin1(column), QString::fromLatin1(alias));
    for (const PersonColumn& c : k.extraPersons) addPerson(QStringLiteral("a.") + c.column, c.nameAlias);
    select += QStringLiteral("d.DepartName");
    if (k.lookupList > 0) {
        select += QStringLiteral(", s.SBValues as RanyouTypeName");
        joins += QStringLiteral(" left join SBItemValue s on s.ItemID = %1 and s.ValueOrder = a.RanyouType").arg(k.lookupList);
    }
    // arg() is applied to each literal before joining, so a percent sign in the kind's own texts
    // is not taken for a marker. The text ends inside its WHERE clause, which the filters below
    // extend.
    ListQuery q(select + QStringLiteral(" from %1 a").arg(k.table) + k.masterJoin + joins
                + QStringLiteral(" left join Department d on d.DepartID = a.DepartID where a.DanjuType = %1").arg(k.kindValue));
    lifecycle::listScope(q, k.life(), scopes);
    if (f.dateOn && !f.dateColumn.isEmpty()) q.dateRange(QStringLiteral("a.") + f.dateColumn, f.from, f.to);
    q.equals(QStringLiteral("a.DepartID"), f.departId, f.departId > 0);
    // Zero is a real type value, so no filter is expressed by a negative number, unlike the
    // department above, where 0 means none.
    q.equals(QStringLiteral("a.RanyouType"), f.typeValue, f.typeValue >= 0);
    for (const auto& [column, text] : f.contains) q.contains(QStringLiteral("a.") + column, text);
    for (const auto& [column, value] : f.equals) {
        const bool blank = value.isNull() || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty());
        if (!blank)
            q.equals(QStringLiteral("a.") + column,
                     value.typeId() == QMetaType::QString ? QVariant(value.toString().trimmed()) : value);
    }
    for (RecordState s : f.states) {
        const QString c = stateCondition(s);
        if (!c.isEmpty()) q.where(c);
    }
    // Recnum settles records of the same DanDate, so their order stays the same from one read to
    // the next.
    return q.orderBy(QStringLiteral("a.DanDate desc, a.Recnum desc"));
}

} // namespace records
