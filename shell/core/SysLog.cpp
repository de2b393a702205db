#include "SysLog.h"

#include "DataModule.h"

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
            throw;
        }
    });
    if (!ok && failure && reporter()) reporter()(*failure, Menu);
    return ok;
}

bool WriteOperatorLog(const QString& Menu, const QString& Remark)
{
    return write_sys_log(DM_data ? DM_data->OperatorID : QString(), Menu, Remark);
}
