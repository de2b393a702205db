#include "admin/ConnectionSteps.h"

#include "LoginState.h"
#include "SysLog.h"
#include "db/Connection.h"

namespace ConnectionSteps {

namespace {

// The workstation of a session: the part after "@" of the program's application name
// ("Velmor@PC-01"), else the client's host name or address, else the application name.
const char* const kHost =
    "coalesce(nullif(split_part(a.application_name, '@', 2), ''), a.client_hostname, host(a.client_addr), "
    "nullif(a.application_name, ''))";

// A client session; a role that may not read other roles' sessions in full sees their type
// as NULL, and such a session is listed too (ending it is for the server to allow).
const char* const kClient = "(a.backend_type = 'client backend' OR a.backend_type IS NULL)";

} // namespace

QString ListSql()
{
    return QStringLiteral("SELECT %1 AS hostName, a.pid AS spid, a.backend_start AS login_time FROM pg_stat_activity a "
                          "WHERE a.datid <> 0 AND lower(a.datname) = lower(current_database()) AND %2 "
                          "ORDER BY a.backend_start")
        .arg(QLatin1String(kHost), QLatin1String(kClient));
}

StepResult Terminate(int pid, const Workstation& ws)
{
    Connection& db = ws.connection();
    if (!ws.right(Right::DeleteBaseData)) return StepResult::refuse(kNoDeleteRight);
    const int own = db.scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    if (pid == own) return StepResult::refuse(kOwnConnection);
    SqlResult listed = db.run(QStringLiteral("SELECT %1 FROM pg_stat_activity a WHERE a.pid = :p "
                                             "AND lower(a.datname) = lower(current_database()) AND %2")
                                  .arg(QLatin1String(kHost), QLatin1String(kClient)),
                              {{QStringLiteral(":p"), pid}});
    if (!listed.next()) return StepResult::refuse(kNotListed);
    const QString host = listed.value(0).toString().trimmed();
    bool ended = false;
    try {
        ended = db.scalar(QStringLiteral("SELECT pg_terminate_backend(:p, 5000)"), {{QStringLiteral(":p"), pid}}).toBool();
    } catch (const DbError& e) {
        // insufficient_privilege: the role may not signal that session
        if (e.sqlState() == QLatin1String("42501")) return StepResult::refuse(kServerRefused);
        throw;
    }
    if (!ended) return StepResult::refuse(kNotEnded);
    // the session is ended whatever becomes of the line
    ws.writeLogAfter(QStringLiteral("在线终端"), QStringLiteral("结束连接：%1 %2").arg(pid).arg(host));
    return StepResult::done();
}

} // namespace ConnectionSteps
