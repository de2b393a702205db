// The operation log: one z_sys_log row per call. Inside a document step the row joins the
// step's transaction (and goes if the step is rolled back); a failing log write never
// stops the caller's work, except a broken connection: its DbError goes on to the caller,
// whose transaction went with it.
#pragma once

#include <QString>
#include <functional>

class DbError;

class Connection;

// Appends the row; false when the insert failed (the failure then goes to the reporter).
bool write_sys_log(const QString& UserID, const QString& Menu, const QString& Remark);
// The same on a given connection (a step that runs on a workstation's own connection).
bool write_sys_log(Connection& Db, const QString& UserID, const QString& Menu, const QString& Remark);
// The same for the logged-in operator.
bool WriteOperatorLog(const QString& Menu, const QString& Remark);

// What happens to a failed log write: the shell installs the error box with its log entry
// (unit "Ucommon", routine "write_sys_log", remark Menu + "模块中写系统操作日志错误！").
// Without a reporter the failure is only told by the result.
using LogFailureReporter = std::function<void(const DbError& error, const QString& menu)>;
void SetLogFailureReporter(LogFailureReporter reporter);
