/*
 * Supplies the steps around a pg_dump run, but does not start the program itself. The checks cover
 * the operator's right, the program's path and the server; MakeDumpCommand() then turns the
 * settings into arguments and environment. FinishDump() comes after the run and expects the dump
 * under PartialPath(file), which it gives its final name. Failures come back as refusals or an
 * error text for the operator, and no state is kept between the calls.
 */
#include "BackupSteps.h"

#include "Workstation.h"
#include "db/Connection.h"
#include "db/PoolerCheck.h"
#include "ini/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace backup {

StepResult CheckBackupRight(const Workstation& ws)
{
    if (!ws.right(Right::DataBackup)) return StepResult::refuse(kNoRight);
    return StepResult::done();
}

Result<QString> FindPgDump(const IniFile& sysIni)
{
    const QString configured = sysIni.readString(QStringLiteral("Backup"), QStringLiteral("PgDump")).trimmed();
    // A configured path that does not work is refused rather than replaced by a pg_dump from the
    // search path, so a wrong setting is noticed.
    if (!configured.isEmpty()) {
        const QFileInfo fi(configured);
        if (fi.isFile() && fi.isExecutable()) return fi.absoluteFilePath();
        return Result<QString>::refuse(
            QStringLiteral("找不到备份程序 pg_dump：%1\n请检查 SYS.INI 中 [Backup] PgDump 的设置。").arg(configured));
    }
    const QString found = QStandardPaths::findExecutable(QStringLiteral("pg_dump"));
    if (!found.isEmpty()) return found;
    return Result<QString>::refuse(QStringLiteral("找不到备份程序 pg_dump。\n请安装 PostgreSQL 客户端程序，"
                                                  "或在 SYS.INI 的 [Backup] 中以 PgDump 指定 pg_dump 的完整路径。"));
}

Result<ConnectionSettings> BackupServer(const IniFile& sysIni, const ConnectionSettings& database)
{
    const QString section = QStringLiteral("Backup");
    // Starts as the program's own database settings; only host and port can be replaced, so user,
    // password and catalog stay the same.
    ConnectionSettings s = database;
    const QString host = sysIni.readString(section, QStringLiteral("Server")).trimmed();
    if (!host.isEmpty()) s.host = host;
    const QString port = sysIni.readString(section, QStringLiteral("Port")).trimmed();
    if (!port.isEmpty()) {
        bool ok = false;
        const int p = port.toInt(&ok);
        // Text such as "abc", 0 and 70000 are all refused; a blank setting never gets here and
        // keeps the database's port.
        if (!ok || p <= 0 || p > 65535)
            return Result<ConnectionSettings>::refuse(
                QStringLiteral("SYS.INI 中 [Backup] Port 的设置不是有效的端口号：%1\n没有备份。").arg(port));
        s.port = p;
    }
    return s;
}

QString ServerText(const ConnectionSettings& server)
{
    // Only the display falls back to localhost; the settings keep their empty host, and
    // MakeDumpCommand() then leaves out --host.
    return (server.host.isEmpty() ? QStringLiteral("localhost") : server.host) + QLatin1Char(':') + QString::number(server.port);
}

StepResult CheckBackupServer(const PoolerCheck& seen, const ConnectionSettings& server)
{
    if (!seen.reached)
        return StepResult::refuse(
            QStringLiteral("无法连接备份服务器 %1：\n%2\n没有备份。").arg(ServerText(server), seen.error));
    // pg_dump relies on settings it makes for its session, which a pooler that assigns server
    // connections per transaction need not preserve.
    if (seen.perTransaction) return StepResult::refuse(kPooledServer.arg(ServerText(server)));
    return StepResult::done();
}

StepResult CheckBackupServer(const ConnectionSettings& server)
{
    return CheckBackupServer(CheckTransactionPooling(server), server);
}

QString DefaultBackupPath(const QString& folder, const QString& catalog, const QDateTime& at)
{
    QString db = catalog.trimmed();
    // a name that could leave the folder or upset the file system is written plainly
    for (QChar& c : db)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.isSpace()) c = QLatin1Char('_');
    if (db.isEmpty()) db = QStringLiteral("brixel");
    // The time goes down to the minute, so two backups of one database within the same minute get
    // the same name.
    const QString name = QStringLiteral("brixel_%1_%2.backup").arg(db, at.toString(QStringLiteral("yyyyMMdd_HHmm")));
    return QDir(folder).filePath(name);
}

DumpCommand MakeDumpCommand(const QString& pgDump, const ConnectionSettings& s, const QString& file,
                            const QProcessEnvironment& base)
{
    DumpCommand c;
    c.program = pgDump;
    // With --no-password pg_dump fails when a password is missing instead of waiting at a prompt.
    c.arguments << QStringLiteral("--format=custom") << QStringLiteral("--no-password");
    if (!s.host.isEmpty()) c.arguments << QStringLiteral("--host=") + s.host;
    c.arguments << QStringLiteral("--port=") + QString::number(s.port);
    if (!s.user.isEmpty()) c.arguments << QStringLiteral("--username=") + s.user;
    c.arguments << QStringLiteral("--file=") + file;
    // the database last, after "--": a name that starts with "-" is never read as an option
    c.arguments << QStringLiteral("--") << s.catalog;
    c.environment = base;
    // An inherited password is removed first, so that with an empty s.password none from the base
    // environment is used by mistake. A given one travels in the environment and does not appear
    // among the arguments.
    c.environment.remove(QStringLiteral("PGPASSWORD"));
    if (!s.password.isEmpty()) c.environment.insert(QStringLiteral("PGPASSWORD"), s.password);
    // With 0 or less, a timeout already in the base environment stays in force.
    if (s.connectTimeoutSeconds > 0)
        c.environment.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QString::number(s.connectTimeoutSeconds));
    c.environment.insert(QStringLiteral("PGAPPNAME"), QStringLiteral("brixel-backup"));
    return c;
}

QString PartialPath(const QString& file) { return file + QStringLiteral(".part"); }

bool FinishDump(const QString& file, QString* error)
{
    const QString part = PartialPath(file);
    // Done while the file still has its partial name, so the final name never shows a file with
    // wider permissions. It also fails when there is no partial file, before the old backup is
    // touched.
    if (!QFile::setPermissions(part, QFile::ReadOwner | QFile::WriteOwner)) {
        if (error) *error = QStringLiteral("无法设置备份文件的权限：%1").arg(part);
        return false;
    }
    // QFile::rename does not overwrite, so an existing file has to go first.
    if (QFile::exists(file) && !QFile::remove(file)) {
        if (error) *error = QStringLiteral("无法替换原有文件：%1").arg(file);
        return false;
    }
    if (!QFile::rename(part, file)) {
        if (error) *error = QStringLiteral("无法写入备份文件：%1").arg(file);
        return false;
    }
    return true;
}

QString SizeText(qint64 bytes)
{
    if (bytes < 1024) return QStringLiteral("%1 字节").arg(bytes);
    // 1536 bytes become 1.5 KB; below 1024 the exact count is shown.
    if (bytes < 1024 * 1024) return QStringLiteral("%1 KB").arg(double(bytes) / 1024, 0, 'f', 1);
    if (bytes < qint64(1024) * 1024 * 1024) return QStringLiteral("%1 MB").arg(double(bytes) / (1024 * 1024), 0, 'f', 1);
    return QStringLiteral("%1 GB").arg(double(bytes) / (1024.0 * 1024 * 1024), 0, 'f', 2);
}

QString ErrorText(const QByteArray& out)
{
    // Only the last ten non-empty lines are kept: of fourteen, the first four are dropped.
    QStringList lines = QString::fromLocal8Bit(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    while (lines.size() > 10) lines.removeFirst();
    return lines.join(QLatin1Char('\n')).trimmed();
}

} // namespace backup
