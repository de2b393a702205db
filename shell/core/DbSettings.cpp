/*
 * Settles which database the workstation opens and whether it may go on using it.
 * ResolveDbSettings decides value by value, so one result can mix the environment, SYS.INI and the
 * defaults. CheckDatabaseSettings needs a connection that is already open, since it compares the
 * time zones of the database and the session.
 */
#include "DbSettings.h"

#include "ini/IniFile.h"
#include "sys/Secrets.h"
#include "sys/SysInfo.h"

#include <QDir>

namespace {
// An empty variable counts as unset and blank SYS.INI text as missing; only the SYS.INI text is
// trimmed.
QString pick(const char* env, const QString& ini, const QString& def)
{
    const QString e = qEnvironmentVariable(env);
    if (!e.isEmpty()) return e;
    return ini.trimmed().isEmpty() ? def : ini.trimmed();
}
} // namespace

QString WorkstationApplicationName()
{
    // The prefix takes 7 of the 63 characters, which leaves 56 for the computer name.
    return (QStringLiteral("Velmor@") + sys::asciiComputerName()).left(63);
}

QString DefaultRecordDir() { return QDir::homePath() + QStringLiteral("/Record"); }

StepResult CheckDatabaseSettings(const Connection& c)
{
    const QString name = c.catalog();
    // Tested before the comparison below, which would report a blank zone as a mismatch and give
    // the wrong remedy.
    if (c.databaseTimeZone().trimmed().isEmpty())
        return StepResult::refuse(
            QStringLiteral("数据库“%1”没有自己的时区设置（用 createdb 建立后恢复的数据库就是这样），单据会按服务器的时区记日期，"
                           "凌晨的单据会记到前一天，程序不能使用它。\n请在数据库服务器上运行：scripts/db-init %1 --session-settings\n"
                           "（从备份恢复数据库请用：scripts/db-init %1 --restore 备份文件）")
                .arg(name));
    if (c.sessionTimeZone().compare(c.databaseTimeZone(), Qt::CaseInsensitive) != 0)
        return StepResult::refuse(
            QStringLiteral("数据库“%1”的时区是%2，而本工作站的数据库会话使用时区%3，单据日期会记错，程序不能使用它。\n"
                           "请删去程序的数据库用户自己的时区设置（ALTER ROLE 用户 RESET TimeZone）或本机的环境变量 PGTZ。")
                .arg(name, c.databaseTimeZone(), c.sessionTimeZone()));
    return StepResult::done();
}

ConnectionSettings ResolveDbSettings(IniFile& ini)
{
    const QString sec = QStringLiteral("Database");
    ConnectionSettings s;
    s.host = pick("BRIXEL_DB_HOST", ini.readString(sec, QStringLiteral("Server")), QStringLiteral("localhost"));
    bool ok = false;
    s.port = pick("BRIXEL_DB_PORT", ini.readString(sec, QStringLiteral("Port")), QStringLiteral("5432")).toInt(&ok);
    // Covers text that is no number as well as zero and negatives; an unreadable BRIXEL_DB_PORT
    // also ends here, not at the port in SYS.INI.
    if (!ok || s.port <= 0) s.port = 5432;
    s.catalog = pick("BRIXEL_DB_NAME", ini.readString(sec, QStringLiteral("Catalog")), QStringLiteral("BrixelCs2020"));
    s.user = pick("BRIXEL_DB_USER", ini.readString(sec, QStringLiteral("User")), QStringLiteral("sa"));
    // Asks whether the variable is set, not whether it has text, so an empty password can be given
    // this way. Only the stored password goes through unscramble.
    if (qEnvironmentVariableIsSet("BRIXEL_DB_PASSWORD"))
        s.password = qEnvironmentVariable("BRIXEL_DB_PASSWORD");
    else
        s.password = secrets::unscramble(ini.readString(sec, QStringLiteral("Password")));
    s.applicationName = WorkstationApplicationName();
    return s;
}
