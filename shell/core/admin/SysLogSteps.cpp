/*
 * Builds the log's listing statement, looks up operators and row counts, and deletes log rows. The
 * lookups use the main connection; both deletions check the right first, then delete, write their
 * own entry and commit on the workstation's connection.
 */
#include "admin/SysLogSteps.h"

#include "LoginState.h"
#include "SysLog.h"
#include "db/Connection.h"

#include <QStringList>

namespace SysLogSteps {

namespace {

Connection& db() { return Connection::main(); }

const QString kMenu = QStringLiteral("系统日志管理");

} // namespace

ListQuery ListFor(const Filter& f)
{
    ListQuery q(QStringLiteral("select z_sys_log.i_id, dt_date, c_username, c_menu, z_sys_log.c_remarks from z_sys_user, z_sys_log "
                               "where z_sys_user.c_userid = z_sys_log.c_userid"));
    if (f.active) {
        const QString code = f.operatorCode.trimmed();
        q.equals(QStringLiteral("z_sys_log.c_userid"), code, !code.isEmpty());
        q.contains(QStringLiteral("z_sys_log.c_remarks"), f.remark);
        // Added whenever the filter is active, so both times must be set even if only an operator
        // or a remark is wanted.
        q.where(QStringLiteral("dt_date between :log_from and :log_to"),
                {{QStringLiteral(":log_from"), f.from}, {QStringLiteral(":log_to"), f.to}});
    }
    // The id decides between rows of the same time, so their order is fixed.
    return q.orderBy(QStringLiteral("dt_date desc, z_sys_log.i_id desc"));
}

int CountUpTo(int limit)
{
    // With limit 10000 the inner select stops at 10001 rows, and that result means "more than the
    // limit".
    return db()
        .scalar(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM z_sys_log LIMIT :n) x"), {{QStringLiteral(":n"), limit + 1}})
        .toInt();
}

QString OperatorCodeFor(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return QString();
    // If the text is one operator's code and another's name, the lower code wins.
    return db()
        .scalar(QStringLiteral("SELECT C_userid FROM z_sys_user WHERE lower(C_userid) = lower(:t) OR lower(C_username) = lower(:t) ORDER BY C_userid LIMIT 1"),
                {{QStringLiteral(":t"), t}})
        .toString()
        .trimmed();
}

StepResult DeleteRows(const QList<int>& ids, const Workstation& ws)
{
    if (!ws.right(Right::OperationLog)) return StepResult::refuse(kNoRight);
    // An empty selection succeeds without a log entry.
    if (ids.isEmpty()) return StepResult::done();
    QStringList list;
    for (int id : ids) list << QString::number(id);
    Transaction t(ws.connection());
    ws.connection().execute(QStringLiteral("DELETE FROM z_sys_log WHERE i_id = ANY (string_to_array(:ids, ',')::integer[])"),
                            {{QStringLiteral(":ids"), list.join(QLatin1Char(','))}});
    ws.writeLog(kMenu, QStringLiteral("删除选定的日志信息"));
    t.commit();
    return StepResult::done();
}

StepResult ClearAll(const Workstation& ws)
{
    if (!ws.right(Right::OperationLog)) return StepResult::refuse(kNoRight);
    Transaction t(ws.connection());
    ws.connection().execute(QStringLiteral("DELETE FROM z_sys_log"));
    // Must follow the delete, which would otherwise take this entry too.
    ws.writeLog(kMenu, QStringLiteral("清除所有的日志信息"));
    t.commit();
    return StepResult::done();
}

} // namespace SysLogSteps
