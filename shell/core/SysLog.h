// The operation log: one z_sys_log row per call.
//
// write_sys_log is the forms' own log (entering and leaving a form, and the like): it joins
// an open transaction and goes if that is rolled back, or is a statement of its own outside
// one; a failing write never stops the caller's work, except a broken connection: its
// DbError goes on to the caller, whose transaction went with it.
//
// A step logs through its workstation (Workstation::writeLog), which writes with
// write_step_log: the line is one more statement of the step's transaction, so the step and
// its line are committed together, by one commit, or not at all. It is never written after
// the commit.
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

// A step's line. Inside a transaction it is written with the transaction, in one statement
// with the step's other lines just before its commit (Connection::appendAtCommit): no
// savepoint around it, and a line that cannot be written fails the commit, and the step is
// rolled back whole. The texts are
// trimmed and cut to the widths of their columns, so that a long name in a line never fails
// the step it records. Only inside a transaction: outside one (after the step's commit) the
// line is not written, a note goes to the error log, and a committed step is never reported
// failed for its line; a debug build stops there (Q_ASSERT).
void write_step_log(Connection& Db, const QString& UserID, const QString& Menu, const QString& Remark);

// What happens to a failed log write: the shell installs the error box with its log entry
// (unit "Ucommon", routine "write_sys_log", remark Menu + "模块中写系统操作日志错误！").
// Without a reporter the failure is only told by the result.
using LogFailureReporter = std::function<void(const DbError& error, const QString& menu)>;
void SetLogFailureReporter(LogFailureReporter reporter);
