#include "SysLog.h"

#include "DataModule.h"
#include "Routines.h"
#include "core/Characters.h"
#include "db/Connection.h"

namespace {
LogFailureReporter& reporter()
{
    static LogFailureReporter r;
    return r;
}
} // namespace

void SetLogFailureReporter(LogFailureReporter r) { reporter() = std::move(r); }

bool write_sys_log(const QString& UserID, const QString& Menu, const QString& Remark)
{
    if (!Connection::hasMain()) return false;
    return write_sys_log(Connection::main(), UserID, Menu, Remark);
}

bool write_sys_log(Connection& c, const QString& UserID, const QString& Menu, const QString& Remark)
{
    std::optional<DbError> failure;
    auto insert = [&] {
        try {
            c.execute(QStringLiteral("INSERT INTO z_sys_log (c_userid, c_menu, c_remarks, c_yylb) VALUES (:v1, :v2, :v3, :v4)"),
                      {{QStringLiteral(":v1"), UserID.trimmed()},
                       {QStringLiteral(":v2"), Menu.trimmed()},
                       {QStringLiteral(":v3"), Remark.trimmed()},
                       {QStringLiteral(":v4"), QString()}});
        } catch (const DbError& e) {
            failure = e;
            throw;
        }
    };
    bool ok = true;
    if (c.InTransaction()) {
        // a savepoint keeps the caller's transaction usable when the insert fails
        ok = c.runQuiet(insert);
    } else {
        // a line of its own (a form entered or left): one statement, nobody's step
        try {
            insert();
        } catch (const DbError& e) {
            if (e.isConnectionLost()) throw;
            ok = false;
        }
    }
    if (!ok && failure && reporter()) reporter()(*failure, Menu);
    return ok;
}

namespace {

// The text trimmed and cut to the n characters its column keeps.
QString fitted(const QString& text, int n) { return firstCharacters(text.trimmed(), n); }

} // namespace

void write_step_log(Connection& c, const QString& UserID, const QString& Menu, const QString& Remark)
{
    // a step's line goes with the step, under its transaction: after its commit it would be
    // a write of its own, whose failure the step could no longer take back and whose retry
    // would run the step twice. A debug build stops at the caller; a release build writes
    // nothing and keeps a note in the error log, without a box that would tell a committed
    // step failed.
    Q_ASSERT_X(c.InTransaction(), "write_step_log", "a step's log line outside its transaction");
    if (!c.InTransaction()) {
        AppendErrorLog(DbError(DbError::Statement, QStringLiteral("a step's log line outside its transaction was not written"), QString(),
                               QStringLiteral("INSERT INTO z_sys_log")),
                       QStringLiteral("Ucommon"), QStringLiteral("write_step_log"), Menu);
        return;
    }
    // the widths of z_sys_log's columns; the lines of a step go in one statement before its
    // commit (nothing in the step reads them back)
    c.appendAtCommit(QStringLiteral("z_sys_log"), QStringLiteral("c_userid, c_menu, c_remarks, c_yylb"),
                     {fitted(UserID, 50), fitted(Menu, 100), fitted(Remark, 2000), QStringLiteral("")});
}

bool WriteOperatorLog(const QString& Menu, const QString& Remark)
{
    return write_sys_log(DM_data ? DM_data->OperatorID : QString(), Menu, Remark);
}
