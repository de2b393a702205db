#include "DbSettings.h"

#include "ini/IniFile.h"
#include "sys/Secrets.h"
#include "sys/SysInfo.h"

#include <QDir>

namespace {
QString pick(const char* env, const QString& ini, const QString& def)
{
    const QString e = qEnvironmentVariable(env);
    if (!e.isEmpty()) return e;
    return ini.trimmed().isEmpty() ? def : ini.trimmed();
}
} // namespace

QString WorkstationApplicationName()
{
    return (QStringLiteral("Velmor@") + sys::asciiComputerName()).left(63);
}

QString DefaultRecordDir() { return QDir::homePath() + QStringLiteral("/Record"); }

ConnectionSettings ResolveDbSettings(IniFile& ini)
{
    const QString sec = QStringLiteral("Database");
    ConnectionSettings s;
    s.host = pick("BRIXEL_DB_HOST", ini.readString(sec, QStringLiteral("Server")), QStringLiteral("localhost"));
    bool ok = false;
    s.port = pick("BRIXEL_DB_PORT", ini.readString(sec, QStringLiteral("Port")), QStringLiteral("5432")).toInt(&ok);
    if (!ok || s.port <= 0) s.port = 5432;
    s.catalog = pick("BRIXEL_DB_NAME", ini.readString(sec, QStringLiteral("Catalog")), QStringLiteral("BrixelCs2020"));
    s.user = pick("BRIXEL_DB_USER", ini.readString(sec, QStringLiteral("User")), QStringLiteral("sa"));
    if (qEnvironmentVariableIsSet("BRIXEL_DB_PASSWORD"))
        s.password = qEnvironmentVariable("BRIXEL_DB_PASSWORD");
    else
        s.password = secrets::unscramble(ini.readString(sec, QStringLiteral("Password")));
    s.applicationName = WorkstationApplicationName();
    return s;
}
