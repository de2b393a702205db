#include "AuxRecords.h"

#include "Numbering.h"
#include "RowScope.h"
#include "SysLog.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "names/Documents.h"

namespace records {

namespace {

const QString recordGone = QStringLiteral("该单已不存在，请刷新后再试！");
// A step waiting for another workstation's lock on the record gives up after this long.
constexpr int kRecordLockWaitMs = 5000;

// The record's row, locked until the caller's transaction ends; empty when it is gone.
void lockRecord(const RecordKind& k, int id, DataSet& row)
{
    row.open(QStringLiteral("SELECT * FROM %1 WHERE Recnum = :id AND DanjuType = :k FOR UPDATE").arg(k.table),
             {{QStringLiteral(":id"), id}, {QStringLiteral(":k"), k.kindValue}});
}

// The register row's key as the record holds it (a plate is compared as trimmed text).
QVariant masterKey(const DataSet& row, const QString& column)
{
    const QVariant v = row.value(column);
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
    return QStringLiteral("(case when %1 in ('admin', 'ADMIN') then '管理员' else %2.C_name end)").arg(column, alias);
}

QString personJoin(const QString& column, const QString& alias)
{
    return QStringLiteral(" left join DepartPeson %1 on %1.C_code = %2").arg(alias, column);
}

QString stateCondition(RecordState s)
{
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
    return QString();
}

} // namespace

StepResult lockForChange(const RecordKind& k, int id, Connection& db, bool evenApproved)
{
    db.setTransactionLockTimeout(kRecordLockWaitMs);
    DataSet row(db);
    lockRecord(k, id, row);
    if (row.isEmpty()) return StepResult::refuse(recordGone);
    if (!evenApproved && (row.asInteger(QStringLiteral("DanjuFlag")) & danjuflag::Approved))
        return StepResult::refuse(QStringLiteral("该单已审核，不能再做修改操作！"));
    return StepResult::done();
}

QString assignNumber(const RecordKind& k, int id, Connection& db)
{
    const QString had = db.scalar(QStringLiteral("SELECT Danhao FROM %1 WHERE Recnum = :id").arg(k.table),
                                  {{QStringLiteral(":id"), id}})
                            .toString()
                            .trimmed();
    if (!had.isEmpty()) return had;
    QString number = GetDocumentNumber(k.numbering, &db).trimmed();
    if (number.isEmpty()) number = QString::number(id);
    db.execute(QStringLiteral("UPDATE %1 SET Danhao = :n WHERE Recnum = :id").arg(k.table),
               {{QStringLiteral(":n"), number}, {QStringLiteral(":id"), id}});
    return number;
}

namespace {

// A record of the kind the operator's list shows: its department, and its maker under 104060.
StepResult inScope(const RecordKind& k, int id, const Workstation& ws)
{
    return checkRowScope(ws, {k.table, RecordKind::keyColumn(), id, QStringLiteral("DepartID"), QStringLiteral("InputMan")});
}

} // namespace

StepResult lockForSave(const RecordKind& k, int id, const Workstation& ws)
{
    if (id <= 0) return ws.right(k.addRight) ? StepResult::done() : StepResult::refuse(NoRightAdd);
    if (!ws.right(k.editRight)) return StepResult::refuse(NoRightEdit);
    if (StepResult r = lockForChange(k, id, ws.connection()); !r) return r;
    return inScope(k, id, ws);
}

std::optional<PartnerContact> partnerContact(const QString& name, Connection& db)
{
    if (name.trimmed().isEmpty()) return std::nullopt;
    DataSet q(db);
    q.open(QStringLiteral("SELECT Address, MobilePhone, TelePhone FROM ClientInfo WHERE ClientName = :n ORDER BY ClientID LIMIT 1"),
           {{QStringLiteral(":n"), name.trimmed()}});
    if (q.isEmpty()) return std::nullopt;
    return PartnerContact{q.asString(QStringLiteral("Address")),
                          (q.asString(QStringLiteral("MobilePhone")) + QLatin1Char(' ') + q.asString(QStringLiteral("TelePhone"))).trimmed()};
}

int storedFlags(const RecordKind& k, int id, Connection& db)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT DanjuFlag FROM %1 WHERE Recnum = :id AND DanjuType = :k").arg(k.table),
                                 {{QStringLiteral(":id"), id}, {QStringLiteral(":k"), k.kindValue}});
    return v.isValid() ? v.toInt() : -1;
}

StepResult approve(const RecordKind& k, int id, const Workstation& ws)
{
    if (!ws.right(k.approveRight)) return StepResult::refuse(NoRightApprove);
    Connection& db = ws.connection();
    const StepResult approvedAlready = StepResult::refuse(QStringLiteral("该单已审核，不需再审核!"));
    Transaction t(db);
    db.setTransactionLockTimeout(kRecordLockWaitMs);
    DataSet row(db);
    lockRecord(k, id, row);
    if (row.isEmpty()) return StepResult::refuse(recordGone);
    if (StepResult r = inScope(k, id, ws); !r) return r;
    const int flags = row.asInteger(QStringLiteral("DanjuFlag"));
    if (flags & danjuflag::Approved) return approvedAlready;
    if (!(flags & danjuflag::Printed) && row.isNull(QStringLiteral("PrintDate")))
        return StepResult::refuse(QStringLiteral("该单未打印，不能审核！"));
    const int changed = db.execute(QStringLiteral("UPDATE %1 SET DanjuFlag = DanjuFlag | %2, CheckMan = :m, CheckDate = getdate() "
                                                  "WHERE Recnum = :id AND DanjuFlag & %2 = 0")
                                       .arg(k.table)
                                       .arg(danjuflag::Approved),
                                   {{QStringLiteral(":m"), ws.operatorId.trimmed()}, {QStringLiteral(":id"), id}});
    if (changed != 1) return approvedAlready;

    // the dates as the record holds them now, each moving the register's date only forward
    const QVariant master = masterKey(row, k.recordMasterColumn);
    if (master.isValid()) {
        for (const DueDateWrite& w : k.dueDates) {
            if (row.isNull(w.recordColumn)) continue;
            const QDate due = row.asDate(w.recordColumn);
            if (!due.isValid()) continue;
            QString set = QStringLiteral("%1 = :d").arg(w.masterColumn);
            SqlParams p{{QStringLiteral(":d"), due}, {QStringLiteral(":m"), master}};
            int n = 0;
            for (const auto& [masterColumn, recordColumn] : w.alongWith) {
                const QString name = QStringLiteral(":v%1").arg(n++);
                set += QStringLiteral(", %1 = %2").arg(masterColumn, name);
                p.add(name, row.value(recordColumn));
            }
            db.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :m AND (%4 IS NULL OR %4 <= :d)")
                           .arg(k.masterTable, set, k.masterColumn, w.masterColumn),
                       p);
        }
    }
    write_sys_log(db, ws.operatorId, k.caption, k.approvalLogText + row.asString(QStringLiteral("Danhao")));
    t.commit();
    return StepResult::done();
}

Result<QString> remove(const RecordKind& k, int id, const Workstation& ws)
{
    if (!ws.right(k.deleteRight)) return Result<QString>::refuse(NoRightDelete);
    Connection& db = ws.connection();
    Transaction t(db);
    db.setTransactionLockTimeout(kRecordLockWaitMs);
    DataSet row(db);
    lockRecord(k, id, row);
    if (row.isEmpty()) return Result<QString>::refuse(recordGone);
    if (StepResult r = inScope(k, id, ws); !r) return r;
    if (row.asInteger(QStringLiteral("DanjuFlag")) & danjuflag::Approved)
        return Result<QString>::refuse(QStringLiteral("该单已经审核不能删除!"));
    const SqlParams p{{QStringLiteral(":id"), id}};
    if (k.pictureFlag >= 0)
        db.execute(QStringLiteral("DELETE FROM ImgDataInfo WHERE FixNum = :id AND Flag = %1").arg(k.pictureFlag), p);
    if (!k.detailTable.isEmpty())
        db.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = :id").arg(k.detailTable, k.detailColumn), p);
    db.execute(QStringLiteral("DELETE FROM %1 WHERE Recnum = :id").arg(k.table), p);
    t.commit();
    return row.asString(QStringLiteral("Danhao"));
}

ListQuery recordListQuery(const RecordKind& k, const RecordFilter& f, const DataScopes& scopes)
{
    QString select = QStringLiteral("select a.*, ");
    if (!k.masterSelect.isEmpty()) select += k.masterSelect + QStringLiteral(", ");
    select += QStringLiteral("(case when a.DanjuFlag & 1 = 0 then '未打印' else '已打印' end) || "
                             "(case when a.DanjuFlag & 2 = 0 then '未审核' else '已审核' end) as InoutName, ");
    QString joins;
    const std::pair<const char*, const char*> persons[] = {
        {"a.InputMan", "InputManName"}, {"a.JsMan", "JsManName"}, {"a.CheckMan", "CheckManName"}, {"a.PrintMan", "PrintManName"}};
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
    ListQuery q(select + QStringLiteral(" from %1 a").arg(k.table) + k.masterJoin + joins
                + QStringLiteral(" left join Department d on d.DepartID = a.DepartID where a.DanjuType = %1").arg(k.kindValue));
    q.departScope(scopes, QStringLiteral("a"));
    q.ownRecords(scopes, QStringLiteral("a.InputMan"));
    if (f.dateOn && !f.dateColumn.isEmpty()) q.dateRange(QStringLiteral("a.") + f.dateColumn, f.from, f.to);
    q.equals(QStringLiteral("a.DepartID"), f.departId, f.departId > 0);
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
    return q.orderBy(QStringLiteral("a.DanDate desc, a.Recnum desc"));
}

} // namespace records
