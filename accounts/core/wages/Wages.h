// Piece-work entries (MadeManListGs rows of TypeFlag 1), the wage and commission run of a
// month and the lists over its results.
//
// The run itself is the database's (dbo.P_InertRepCalGs): the client works out the month's
// period and calls it inside one transaction, so a run is whole or not at all, and a second
// run of a month replaces the first one's rows.
#pragma once

#include "Workstation.h"
#include "core/Currency.h"
#include "core/Step.h"
#include "docs/LifeCycle.h"
#include "lists/ListQuery.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace accounts {

// ---------------------------------------------------------------------------- wage period
struct WagePeriod {
    QDate begin, end;
};

// The period of year and month: "本月" (dayFlag bit 1 clear) the month itself; "跨月" from day
// day1 of the month before to one month later less a day. nullopt when day1 names no day of
// the month before.
std::optional<WagePeriod> wagePeriod(int year, int month, int dayFlag, int day1);
// The same with the settings of SysSetInfo. Throws DbError.
std::optional<WagePeriod> readWagePeriod(int year, int month, Connection& db);

inline const QString WageLogMenu = QStringLiteral("提成核算");
// The refusals of an operator without the step's right (the forms only hide or disable the
// command): the run 501200, piece-work approval 501805 and delete 501803.
inline const QString WageNoRight = QStringLiteral("你没有权限进行此操作！");
inline const QString PieceNoRightAdd = QStringLiteral("你没有权限添加！");
inline const QString PieceNoRightEdit = QStringLiteral("你没有权限修改！");
inline const QString PieceNoRightApprove = QStringLiteral("你没有权限审核！");
inline const QString PieceNoRightDelete = QStringLiteral("你没有权限删除！");
inline const QString BadPeriod = QStringLiteral("核算期间的开始日期无效，请检查跨月起始日！");

// A run of the month already stored.
bool monthCalculated(int year, int month, Connection& db);
// The run of year and month: the procedure and the log line ("核算" + Y + "年" + MM + "月 提成",
// with the total wage of the month) in one transaction. Refused without right 501200 and when
// the period is invalid;
// throws DbError when the procedure fails (nothing is kept).
StepResult runWages(const Workstation& ws, int year, int month);

// ---------------------------------------------------------------------------- the lists
struct WageFilter {
    int year = 0, month = 0;
    int departId = 0;       // 0: all
    QString person;         // empty: all
};
ListQuery wageResultQuery(const WageFilter& f);
// The commission lines of a period (department -1: all; person empty: all).
ListQuery commissionDetailQuery(const WagePeriod& p, int departId, const QString& person);

struct RewardFilter {
    bool dateOn = true;
    QDate from, to;
    int departId = 0;
    QString person;
    int type = 0;   // 0 全部, 1 投诉, 2 回访满意, 3 回访不满意
};
ListQuery rewardQuery(const RewardFilter& f);

// ---------------------------------------------------------------------------- piece-work
struct PieceWorkInput {
    QString worker;              // 计件员 (a staff code; empty: none or an unknown text)
    int departId = -1;
    QDateTime begin, end;        // invalid: no valid date and time
    QString workValue;           // 工作量 as typed
    QString workMoneys;          // 工资金额 as typed
    QString inputMan;            // 经办人
};
// In the editor's order: "请选择计件员!", "请选择部门!", "请输入开始时间!", "请输入结束时间!",
// "结束时间不能早于开始时间!", "请输入工资金额!", "工资金额必须是不小于0的数字!", "工作量必须是不小于0的数字!"
// (a typed quantity), "请选择经办人!"; the focus on the field.
StepResult checkPieceWork(const PieceWorkInput& in);
// An amount as typed: nullopt blank, else the exact value (invalid text: refused by the check).
std::optional<Currency> pieceAmount(const QString& text);

struct PieceWorkFilter {
    bool dateOn = true;
    int dateColumn = 0;          // 0 发生日期, 1 打印日期, 2 审核日期
    QDate from, to;
    int departId = 0;
    int timeSlot = -1;           // ValueOrder of list 24; -1: any
    QString notes, danhao;
    int approval = 0;            // 0 any, 1 未审核, 2 已审核
    int printState = 0;          // 0 any, 1 未打印, 2 已打印
    int personRole = 0;          // 0 计件员, 1 制单员, 2 打印员, 3 审核员
    QString person;
};
ListQuery pieceWorkQuery(const PieceWorkFilter& f, const DataScopes& scopes);
ListQuery pieceWorkSummaryQuery(const PieceWorkFilter& f, const DataScopes& scopes);

inline const QString PieceWorkMenu = QStringLiteral("计件工资录入");
// The piece-work entry as the shared life cycle lives it (docs/LifeCycle.h): MadeManListGs
// rows of TypeFlag 1 by GsRecnum, DanjuFlag bit 1 printed, bit 2 approved, within the
// operator's departments.
const lifecycle::DocKind& pieceWorkLife();
// Inside the editor's save transaction: a new entry (gsRecnum 0) needs right 501801; a changed
// one right 501802, and its row is locked and must be in the operator's departments and not
// approved ("该单已审核，不能再做修改操作！") nor changed since the editor read it (seen: its
// version). Throws DbError.
StepResult lockPieceForSave(const Workstation& ws, int gsRecnum, const lifecycle::SeenState& seen, const HeaderValues& record);
// Approves a printed entry: locked, "该单已审核，不需再审核!" when approved meanwhile, "该单未打印，不能审核!"
// when not printed, the life cycle's sentence when changed since the list read it (seen,
// lifecycle::shown); the flag, approver and log line in one transaction. Refused without right
// 501805 and for an entry outside the operator's departments (RowScope.h). Throws DbError.
StepResult approvePieceWork(const Workstation& ws, int gsRecnum, const lifecycle::SeenState& seen);
// Removes an unapproved entry ("该单已审核，不能删除!"), logging its id and amount; refused
// without right 501803 and outside the operator's departments. Throws DbError.
StepResult removePieceWork(const Workstation& ws, int gsRecnum);

} // namespace accounts
