// The simple numbered entries of the organisation: work plans (Workplan) and overtime and
// leave (WorkKaohe). Both are numbered at their first save, printed (DanjuFlag bit 1),
// approved once printed (bit 2), and changed or deleted only while not approved; a work plan is
// completed once after its approval (SjWanchengDate set).
//
// Each kind is described once for the shared life cycle (docs/LifeCycle.h), whose steps
// lock the entry's row and decide on the flags they read there, so two workstations cannot
// both approve, or change an entry the other one approved. The completion of a plan is its
// own step beside them.
#pragma once

#include "Workstation.h"
#include "core/Currency.h"
#include "core/Step.h"
#include "db/Connection.h"
#include "docs/LifeCycle.h"
#include "names/NumberingKinds.h"
#include "names/PrintKinds.h"

#include <QDateTime>
#include <QString>
#include <optional>

enum class EntryKind { WorkPlan, OvertimeLeave };

struct EntryKindInfo {
    QString name;           // 工作计划, 加班请假 (log texts and menus)
    PrintKind print;
    Right complete;         // 完成处理 of work plans
    // table (Workplan, WorkKaohe), number column (JihuaCode, Danhao) and series, rights
    // 新增, 修改, 删除, 审核, the approval's log line, the department scope
    lifecycle::DocKind life;
};
const EntryKindInfo& entryKind(EntryKind kind);

// What the work-plan editor checks.
struct WorkPlanInput {
    int type = -1;           // JihuaType (ValueOrder of lookup list 22), -1 none
    QString content;         // MailTile
    QString person;          // ZherenMan, the chosen person's code; empty when none is chosen
    bool personTyped = false;   // the person box holds a text that names nobody of the list
    int departId = -1;
    bool completion = false;
    int result = -1;         // ResultFlag (list 23), -1 none
    QDate completedOn;       // SjWanchengDate, invalid when not a valid date
};

// What the overtime and leave editor checks.
struct OvertimeInput {
    bool leave = false;      // InoutType 1 "请假", else 0 "加班"
    QString person;          // C_code, the chosen person's code; empty when none is chosen
    int departId = -1;
    QDateTime begin, end;    // invalid when the box holds no valid date-time
    bool hoursGiven = false; // the hours box is not empty
    std::optional<Currency> hours;
    int timePeriod = -1;     // WorkTimeDuan (list 24), -1 none
    int dayType = -1;        // WorkDayType (list 25), -1 none
};

namespace WorkEntrySteps {

// "计划类型不能为空!", "计划内容不能为空!", "请选择责任人!", "请选择部门!"; in completion mode
// "请选择处理结果!" and "请输入完成日期!". Focus: JihuaType, MailTile, ZherenMan, DepartID,
// ResultFlag, SjWanchengDate.
StepResult checkPlan(const WorkPlanInput& in);
// "请选择加班请假人!", "请选择部门!", "请输入开始时间!", "请输入结束时间!", "请输入发生小时!";
// overtime also "加班，必须选择工作时段!" and "加班，必须选择工作日类型!". Focus: C_code,
// DepartID, BeginDate, EndDate, HourAmount, WorkTimeDuan, WorkDayType.
StepResult checkOvertime(const OvertimeInput& in);

// The refusals of an operator without the step's right (the list only disables its buttons).
inline const QString EntryNoRightAdd = QStringLiteral("你没有权限添加！");
inline const QString EntryNoRightEdit = QStringLiteral("你没有权限修改！");
inline const QString EntryNoRightDelete = QStringLiteral("你没有权限删除！");
inline const QString EntryNoRightApprove = QStringLiteral("你没有权限审核！");
inline const QString EntryNoRightComplete = QStringLiteral("你没有权限完成处理！");

// Inside the editor's save transaction, on ws's connection. A new entry (recnum 0) needs the
// kind's add right. An existing one needs its edit right (a completion the complete right),
// is locked and must lie in the operator's departments (RowScope.h); an approved entry is
// not changed ("该单已审核，不能再做修改操作！"), a completion needs an approved plan that is
// not completed yet ("该单未审核，不能完成处理！", "该计划已完成处理！"), an entry another
// workstation deleted is gone ("该单已不存在，请刷新后再试！"), and one changed since the
// editor read it (seen: its version) is refused with the life cycle's sentence.
StepResult lockForChange(EntryKind kind, int recnum, bool completion, const Workstation& ws, const lifecycle::SeenState& seen,
                         const HeaderValues& record);

// Inside the save's transaction, after the entry's insert: its number from the kind's
// numbering series, or its record number when the database has no series for the kind.
// Writes and returns it.
QString assignNumber(EntryKind kind, int recnum, Connection& db = Connection::main());

// Approval, in one transaction on ws's connection: refused without the kind's approve right,
// for an entry outside the operator's departments, for an approved entry ("该单已审核，
// 不需再审核!"), for one the kind does not approve yet (not printed: "该单未打印，不能审核！")
// and for one changed since the list read it (seen, lifecycle::shown); sets bit 2 with
// CheckMan and CheckDate, logs "审核" + name + "单号：" + number.
// Throws DbError (the form says "审核出错！").
StepResult approve(EntryKind kind, int recnum, const Workstation& ws, const lifecycle::SeenState& seen);

// Deletes an entry that is not approved ("该单已经审核不能删除!"); refused without the kind's
// delete right and outside the operator's departments. Throws DbError.
StepResult remove(EntryKind kind, int recnum, const Workstation& ws);

} // namespace WorkEntrySteps
