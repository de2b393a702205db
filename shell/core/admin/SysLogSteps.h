// The operation-log viewer's steps ("系统日志"): the list with the query's conditions, the
// size check, deleting selected rows and clearing the whole log. Every row of the log is
// listed, whatever its category, so that what the program writes is what the viewer shows.
#pragma once

#include "core/Step.h"
#include "lists/ListQuery.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace SysLogSteps {

// The conditions of "查询条件设置"; an inactive filter lists the whole log.
struct Filter {
    bool active = false;
    QString operatorCode;   // z_sys_log.c_userid =, when not blank
    QString remark;         // c_remarks contains, when not blank (the text taken literally)
    QDateTime from, to;     // dt_date between, both ends included
};

// The listing statement, newest first; a row whose operator has no account is not listed.
ListQuery ListFor(const Filter& filter);

// The number of log rows, counted no further than limit + 1 (the size check only asks
// whether the log holds more than limit rows). Throws DbError.
int CountUpTo(int limit);
constexpr int kWarnRows = 10000;

// The code of the operator the box names: its code or its name; empty when none does.
// Throws DbError.
QString OperatorCodeFor(const QString& text);

// Deletes the rows with these ids and logs "删除选定的日志信息" under "系统日志管理".
StepResult DeleteRows(const QList<int>& ids, const Workstation& ws);
// Deletes every row and logs "清除所有的日志信息", so the log is never empty afterwards.
StepResult ClearAll(const Workstation& ws);

inline const QString kNoRight = QStringLiteral("您没有操作日志的权限！");

} // namespace SysLogSteps
