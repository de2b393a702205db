#include "WorkEntrySteps.h"

#include "Numbering.h"
#include "RowScope.h"
#include "SysLog.h"
#include "core/Currency.h"
#include "db/DataSet.h"
#include "names/Documents.h"

namespace {

const QString gone = QStringLiteral("该单已不存在，请刷新后再试！");

struct Locked {
    int flags = 0;
    QString number;
    bool completed = false;
};

// The entry's row, locked until the caller's transaction ends.
std::optional<Locked> lockEntry(const EntryKindInfo& k, int recnum, Connection& db)
{
    const bool plan = k.table == QLatin1String("Workplan");
    DataSet q(db);
    q.open(QStringLiteral("SELECT DanjuFlag, %1 AS number, %2 AS completed FROM %3 WHERE Recnum = :r FOR UPDATE")
               .arg(k.numberColumn, plan ? QStringLiteral("SjWanchengDate IS NOT NULL") : QStringLiteral("false"), k.table),
           {{QStringLiteral(":r"), recnum}});
    if (q.isEmpty()) return std::nullopt;
    return Locked{q.asInteger(QStringLiteral("DanjuFlag")), q.asString(QStringLiteral("number")),
                  q.value(QStringLiteral("completed")).toBool()};
}

// An entry of a department the operator's list shows.
StepResult inScope(const EntryKindInfo& k, int recnum, const Workstation& ws)
{
    return checkRowScope(ws, {k.table, QStringLiteral("Recnum"), recnum});
}

} // namespace

const EntryKindInfo& entryKind(EntryKind kind)
{
    static const EntryKindInfo plan{QStringLiteral("Workplan"), QStringLiteral("JihuaCode"), QStringLiteral("工作计划"),
                                    NumberingKind::WorkPlan, PrintKind::WorkPlan,
                                    Right::WorkPlanAdd, Right::WorkPlanEdit, Right::WorkPlanDelete, Right::WorkPlanApprove,
                                    Right::WorkPlanComplete};
    static const EntryKindInfo overtime{QStringLiteral("WorkKaohe"), QStringLiteral("Danhao"), QStringLiteral("加班请假"),
                                        NumberingKind::OvertimeLeave, PrintKind::OvertimeLeave,
                                        Right::OvertimeLeaveAdd, Right::OvertimeLeaveEdit, Right::OvertimeLeaveDelete,
                                        Right::OvertimeLeaveApprove, Right::OvertimeLeaveEdit};
    return kind == EntryKind::WorkPlan ? plan : overtime;
}

namespace WorkEntrySteps {

StepResult checkPlan(const WorkPlanInput& in)
{
    if (in.type < 0) return StepResult::refuse(QStringLiteral("计划类型不能为空!"), QStringLiteral("JihuaType"));
    if (in.content.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("计划内容不能为空!"), QStringLiteral("MailTile"));
    // a typed text that names nobody of the list is no responsible person either
    if (in.person.isEmpty() || in.personTyped) return StepResult::refuse(QStringLiteral("请选择责任人!"), QStringLiteral("ZherenMan"));
    if (in.departId < 0) return StepResult::refuse(QStringLiteral("请选择部门!"), QStringLiteral("DepartID"));
    if (in.completion) {
        if (in.result < 0) return StepResult::refuse(QStringLiteral("请选择处理结果!"), QStringLiteral("ResultFlag"));
        if (!in.completedOn.isValid()) return StepResult::refuse(QStringLiteral("请输入完成日期!"), QStringLiteral("SjWanchengDate"));
    }
    return StepResult::done();
}

StepResult checkOvertime(const OvertimeInput& in)
{
    if (in.person.isEmpty()) return StepResult::refuse(QStringLiteral("请选择加班请假人!"), QStringLiteral("C_code"));
    if (in.departId < 0) return StepResult::refuse(QStringLiteral("请选择部门!"), QStringLiteral("DepartID"));
    if (!in.begin.isValid()) return StepResult::refuse(QStringLiteral("请输入开始时间!"), QStringLiteral("BeginDate"));
    if (!in.end.isValid()) return StepResult::refuse(QStringLiteral("请输入结束时间!"), QStringLiteral("EndDate"));
    // an hours text that is no amount is refused like an empty one
    if (!in.hoursGiven || !in.hours) return StepResult::refuse(QStringLiteral("请输入发生小时!"), QStringLiteral("HourAmount"));
    if (!in.leave) {
        if (in.timePeriod < 0) return StepResult::refuse(QStringLiteral("加班，必须选择工作时段!"), QStringLiteral("WorkTimeDuan"));
        if (in.dayType < 0) return StepResult::refuse(QStringLiteral("加班，必须选择工作日类型!"), QStringLiteral("WorkDayType"));
    }
    return StepResult::done();
}

StepResult lockForChange(EntryKind kind, int recnum, bool completion, const Workstation& ws)
{
    const EntryKindInfo& k = entryKind(kind);
    if (recnum <= 0) return ws.right(k.add) ? StepResult::done() : StepResult::refuse(EntryNoRightAdd);
    if (completion && !ws.right(k.complete)) return StepResult::refuse(EntryNoRightComplete);
    if (!completion && !ws.right(k.edit)) return StepResult::refuse(EntryNoRightEdit);
    const auto row = lockEntry(k, recnum, ws.connection());
    if (!row) return StepResult::refuse(gone);
    if (StepResult r = inScope(k, recnum, ws); !r) return r;
    const bool approved = row->flags & danjuflag::Approved;
    if (completion) {
        if (!approved) return StepResult::refuse(QStringLiteral("该单未审核，不能完成处理！"));
        if (row->completed) return StepResult::refuse(QStringLiteral("该计划已完成处理！"));
        return StepResult::done();
    }
    if (approved) return StepResult::refuse(QStringLiteral("该单已审核，不能再做修改操作！"));
    return StepResult::done();
}

QString assignNumber(EntryKind kind, int recnum, Connection& db)
{
    const EntryKindInfo& k = entryKind(kind);
    QString number = GetDocumentNumber(k.numbering, &db);
    if (number.isEmpty()) number = QString::number(recnum);
    db.execute(QStringLiteral("UPDATE %1 SET %2 = :n WHERE Recnum = :r").arg(k.table, k.numberColumn),
               {{QStringLiteral(":n"), number}, {QStringLiteral(":r"), recnum}});
    return number;
}

StepResult approve(EntryKind kind, int recnum, const Workstation& ws)
{
    const EntryKindInfo& k = entryKind(kind);
    if (!ws.right(k.approve)) return StepResult::refuse(EntryNoRightApprove);
    Connection& db = ws.connection();
    const QString operatorCode = ws.operatorId;
    Transaction t(db);
    const auto row = lockEntry(k, recnum, db);
    if (!row) return StepResult::refuse(gone);
    if (StepResult r = inScope(k, recnum, ws); !r) return r;
    if (row->flags & danjuflag::Approved) return StepResult::refuse(QStringLiteral("该单已审核，不需再审核!"));
    db.execute(QStringLiteral("UPDATE %1 SET DanjuFlag = DanjuFlag | %2, CheckMan = :m, CheckDate = localtimestamp WHERE Recnum = :r")
                   .arg(k.table)
                   .arg(danjuflag::Approved),
               {{QStringLiteral(":m"), operatorCode.trimmed()}, {QStringLiteral(":r"), recnum}});
    write_sys_log(db, operatorCode, k.name, QStringLiteral("审核") + k.name + QStringLiteral("单号：") + row->number);
    t.commit();
    return StepResult::done();
}

StepResult remove(EntryKind kind, int recnum, const Workstation& ws)
{
    const EntryKindInfo& k = entryKind(kind);
    if (!ws.right(k.remove)) return StepResult::refuse(EntryNoRightDelete);
    Connection& db = ws.connection();
    Transaction t(db);
    const auto row = lockEntry(k, recnum, db);
    if (!row) return StepResult::refuse(gone);
    if (StepResult r = inScope(k, recnum, ws); !r) return r;
    if (row->flags & danjuflag::Approved) return StepResult::refuse(QStringLiteral("该单已经审核不能删除!"));
    db.execute(QStringLiteral("DELETE FROM %1 WHERE Recnum = :r").arg(k.table), {{QStringLiteral(":r"), recnum}});
    t.commit();
    return StepResult::done();
}

} // namespace WorkEntrySteps
