/*
 * Checks, numbers, approves, completes and deletes two kinds of numbered entries, work plans and
 * overtime or leave. entryKind keeps one description per kind, and the shared lifecycle functions
 * work from it, so approving, deleting and numbering here only choose the description and pass the
 * outcome on. The two check functions look at the editor's input alone and read no database.
 * Within a save, lockForChange belongs before the write and assignNumber after the insert, in the
 * same transaction; completing a plan is the one change whose rules are decided here.
 */
#include "WorkEntrySteps.h"

#include "names/Documents.h"

namespace {

// Fills in what both kinds share: the key Recnum, the flag bits, the department column and the
// refusal texts. Whatever belongs to one kind alone, such as the completion column of plans, is
// added by entryKind afterwards.
lifecycle::DocKind entryLife(const QString& table, const QString& numberColumn, const QString& name, NumberingKind numbering,
                             PrintKind print, Right add, Right edit, Right remove, Right printRight, Right approve)
{
    lifecycle::DocKind d;
    d.table = table;
    d.key = QStringLiteral("Recnum");
    d.numberColumn = numberColumn;
    d.numbering = int(numbering);
    d.bits.printed = danjuflag::Printed;
    d.bits.approved = danjuflag::Approved;
    // an entry is printed before it is approved: the step refuses what the list does not offer
    d.approves = lifecycle::Approves::PrintedRows;
    d.rights.add = add;
    d.rights.edit = edit;
    d.rights.remove = remove;
    d.rights.print = printRight;
    d.rights.approve = approve;
    d.departColumn = QStringLiteral("DepartID");
    d.scopeFirstOnSave = true;
    d.printKind = int(print);
    d.caption = name;
    // For work plans this gives "审核工作计划单号：".
    d.approveLog = QStringLiteral("审核") + name + QStringLiteral("单号：");
    d.texts.noRightAdd = WorkEntrySteps::EntryNoRightAdd;
    d.texts.noRightEdit = WorkEntrySteps::EntryNoRightEdit;
    d.texts.noRightRemove = WorkEntrySteps::EntryNoRightDelete;
    d.texts.noRightApprove = WorkEntrySteps::EntryNoRightApprove;
    return d;
}

} // namespace

// Each description is built once and lives until the program ends, so the reference may be kept.
// Every kind other than WorkPlan gets the overtime description, so a third EntryKind would need
// its own branch here.
const EntryKindInfo& entryKind(EntryKind kind)
{
    static const EntryKindInfo plan = [] {
        const QString name = QStringLiteral("工作计划");
        EntryKindInfo k{name, PrintKind::WorkPlan, Right::WorkPlanComplete,
                        entryLife(QStringLiteral("Workplan"), QStringLiteral("JihuaCode"), name, NumberingKind::WorkPlan,
                                  PrintKind::WorkPlan, Right::WorkPlanAdd, Right::WorkPlanEdit, Right::WorkPlanDelete,
                                  Right::WorkPlanPrint, Right::WorkPlanApprove)};
        // Only plans have a completion column; the text set beside it is also the one
        // lockForChange gives when a plan is completed a second time.
        k.life.completedColumn = QStringLiteral("SjWanchengDate");
        k.life.texts.completedNoChange = QStringLiteral("该计划已完成处理！");
        return k;
    }();
    static const EntryKindInfo overtime = [] {
        const QString name = QStringLiteral("加班请假");
        return EntryKindInfo{name, PrintKind::OvertimeLeave, Right::OvertimeLeaveEdit,
                             entryLife(QStringLiteral("WorkKaohe"), QStringLiteral("Danhao"), name, NumberingKind::OvertimeLeave,
                                       PrintKind::OvertimeLeave, Right::OvertimeLeaveAdd, Right::OvertimeLeaveEdit,
                                       Right::OvertimeLeaveDelete, Right::OvertimeLeavePrint, Right::OvertimeLeaveApprove)};
    }();
    return kind == EntryKind::WorkPlan ? plan : overtime;
}

namespace WorkEntrySteps {

// Stops at the first failure, so the operator gets one sentence and one field to focus at a time.
// Negative means nothing chosen for type, department and result; 0 is a valid choice.
StepResult checkPlan(const WorkPlanInput& in)
{
    if (in.type < 0) return StepResult::refuse(QStringLiteral("计划类型不能为空!"), QStringLiteral("JihuaType"));
    if (in.content.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("计划内容不能为空!"), QStringLiteral("MailTile"));
    // a typed text that names nobody of the list is no responsible person either
    if (in.person.isEmpty() || in.personTyped) return StepResult::refuse(QStringLiteral("请选择责任人!"), QStringLiteral("ZherenMan"));
    if (in.departId < 0) return StepResult::refuse(QStringLiteral("请选择部门!"), QStringLiteral("DepartID"));
    // An ordinary save passes with no result and no completion date; both count only when the plan
    // is being completed.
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
    // Leave needs neither work period nor day type: with both at -1 it passes, while overtime is
    // refused at the first of them.
    if (!in.leave) {
        if (in.timePeriod < 0) return StepResult::refuse(QStringLiteral("加班，必须选择工作时段!"), QStringLiteral("WorkTimeDuan"));
        if (in.dayType < 0) return StepResult::refuse(QStringLiteral("加班，必须选择工作日类型!"), QStringLiteral("WorkDayType"));
    }
    return StepResult::done();
}

StepResult lockForChange(EntryKind kind, int recnum, bool completion, const Workstation& ws, const lifecycle::SeenState& seen,
                         const HeaderValues& record)
{
    const EntryKindInfo& k = entryKind(kind);
    // A new entry takes the ordinary path even in completion mode, as there is no stored row whose
    // approval could be tested. The record argument is used on this path only.
    if (!completion || recnum <= 0) return lifecycle::lockForSave(k.life, recnum, ws, seen, record);
    // the completion of a plan: an approved plan, completed once, under its own right
    if (!ws.right(k.complete)) return StepResult::refuse(EntryNoRightComplete);
    // Locks the row first, so the flags, completion and version tested below are the stored ones
    // and stay so until the caller's transaction ends.
    const Result<lifecycle::KindRow> row = lifecycle::lockInScope(k.life, recnum, ws);
    if (!row) return row.refusal();
    if (!row->has(k.life.bits.approved)) return StepResult::refuse(QStringLiteral("该单未审核，不能完成处理！"));
    // Tested before the version, because a completion elsewhere changes the version too: the
    // operator then learns that the plan is completed, not merely that it changed.
    if (row->completed) return StepResult::refuse(k.life.texts.completedNoChange);
    // A state that was never taken is refused like an old one, so a caller must pass what the
    // editor really read.
    if (!seen.taken || seen.version != row->version) return StepResult::refuse(k.life.texts.changedSinceShown);
    return StepResult::done();
}

// recnum must be that of the row already inserted, since the number is written to it.
QString assignNumber(EntryKind kind, int recnum, Connection& db)
{
    return lifecycle::assignNumber(entryKind(kind).life, recnum, db);
}

StepResult approve(EntryKind kind, int recnum, const Workstation& ws, const lifecycle::SeenState& seen)
{
    // The life cycle hands back the row on success; callers here need only the outcome, so it is
    // reduced to done or the refusal.
    const Result<lifecycle::KindRow> r = lifecycle::approve(entryKind(kind).life, recnum, ws, seen);
    return r ? StepResult::done() : r.refusal();
}

// Unlike approve, this takes no seen state, so the version the list showed plays no part in a
// deletion.
StepResult remove(EntryKind kind, int recnum, const Workstation& ws)
{
    const Result<lifecycle::KindRow> r = lifecycle::remove(entryKind(kind).life, recnum, ws);
    return r ? StepResult::done() : r.refusal();
}

} // namespace WorkEntrySteps
