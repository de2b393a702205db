/*
 * Inserts one trimmed row into z_sys_log, or does nothing when there is no main connection. The
 * insert runs inside runQuiet(), and a failed statement is written to the error log. The
 * operator's entry point only supplies the user ID, which is empty while DM_data does not exist.
 */
#include "SysLog.h"

#include "Common.h"
#include "DataModule.h"

void write_sys_log(const QString& UserID, const QString& Menu, const QString& Remark)
{
    if (!Connection::hasMain()) return;
    Connection& c = Connection::main();
    DbError failure(DbError::Statement, QString());
    bool failed = false;
    // a savepoint keeps the caller's transaction usable when the insert fails
    const bool ok = c.runQuiet([&] {
        try {
            c.execute(QStringLiteral("INSERT INTO z_sys_log (c_userid, c_menu, c_remarks, c_yylb) VALUES (:v1, :v2, :v3, :v4)"),
                      {{QStringLiteral(":v1"), UserID.trimmed()},
                       {QStringLiteral(":v2"), Menu.trimmed()},
                       {QStringLiteral(":v3"), Remark.trimmed()},
                       {QStringLiteral(":v4"), QString()}});
        } catch (const DbError& e) {
            failure = e;
            failed = true;
            // Rethrown so that runQuiet() sees the failure; the copy in failure outlives it for
            // the log entry.
            throw;
        }
    });
    if (!ok && failed)
        WriteErrorLog(failure, QStringLiteral("Ucommon"), QStringLiteral("write_sys_log"),
                      Menu + QStringLiteral("模块中写系统操作日志错误！"));
}

void WriteOperatorLog(const QString& Menu, const QString& Remark)
{
    write_sys_log(DM_data ? DM_data->OperatorID : QString(), Menu, Remark);
}
