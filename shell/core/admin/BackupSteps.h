// The steps of "数据备份": a copy of the whole database in pg_dump's custom format, written
// by pg_dump on a connection of its own to the backup server ([Backup] Server and Port of
// SYS.INI, else the database's address) with the workstation's database, user and password.
// pg_dump keeps settings in its server session, so that connection must be direct (or
// through a pooler in session mode): a backup server behind a transaction-mode pooler is
// refused. The program runs pg_dump as a program with a list of arguments (no shell); the
// password goes to it through the environment only. The backup file holds every table,
// the operators' password hashes among them: it is readable by its owner only.
#pragma once

#include "core/Step.h"
#include "db/Connection.h"

#include <QDateTime>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class IniFile;
struct PoolerCheck;
struct Workstation;

namespace backup {

inline const QString kNoRight = QStringLiteral("您没有数据备份的权限！");
// A backup server found behind a transaction-mode pooler (%1 its address).
inline const QString kPooledServer = QStringLiteral(
    "数据备份必须直接连接数据库服务器（或经由会话模式的连接池）。备份服务器 %1 是事务模式的连接池（例如 pgbouncer），"
    "经由它备份会打乱其他工作站的连接设置。请在 SYS.INI 的 [Backup] 中以 Server 和 Port 指定数据库服务器本身的地址。"
    "没有备份。");

// Refuses without right 101020 (kNoRight).
StepResult CheckBackupRight(const Workstation& ws);

// The pg_dump to run: [Backup] PgDump of SYS.INI when set (the file must exist and be
// executable), else pg_dump from PATH. Refused with a message that says where it looked.
Result<QString> FindPgDump(const IniFile& sysIni);

// The server pg_dump connects to: [Backup] Server and Port of SYS.INI, each the database's
// (of database, the workstation's connection) when not set; the database, user and password
// are the workstation's. Refused when the port is not a port number.
Result<ConnectionSettings> BackupServer(const IniFile& sysIni, const ConnectionSettings& database);

// "db.example.local:5432", as the messages name a server.
QString ServerText(const ConnectionSettings& server);

// Whether pg_dump may run against server: refused (kPooledServer) when the server is seen
// behind a transaction-mode pooler, or with the reason when it cannot be reached.
StepResult CheckBackupServer(const ConnectionSettings& server);
// The answer for what the check saw of server.
StepResult CheckBackupServer(const PoolerCheck& seen, const ConnectionSettings& server);

// "brixel_<database>_<yyyyMMdd_HHmm>.backup" in folder.
QString DefaultBackupPath(const QString& folder, const QString& catalog, const QDateTime& at);

struct DumpCommand {
    QString program;
    QStringList arguments;
    QProcessEnvironment environment;
};

// pg_dump in custom format into file, against the server and database of settings, never
// asking for a password; the password (when there is one) only in PGPASSWORD.
DumpCommand MakeDumpCommand(const QString& pgDump, const ConnectionSettings& settings, const QString& file,
                            const QProcessEnvironment& base = QProcessEnvironment::systemEnvironment());

// The file the dump is written to while it runs; renamed to the target when it succeeds, so
// that a failed or cancelled run leaves an earlier backup of that name as it was.
QString PartialPath(const QString& file);
// Puts the finished partial file in place of file, readable and writable by its owner only
// (whatever pg_dump made it); false (with the reason) when it cannot.
bool FinishDump(const QString& file, QString* error);

// "12.3 MB" and the like.
QString SizeText(qint64 bytes);

// The end of pg_dump's error output worth showing (its last lines).
QString ErrorText(const QByteArray& stderrOutput);

} // namespace backup
