// The steps of "数据备份": a copy of the whole database in pg_dump's custom format, written
// by pg_dump on a connection of its own with the workstation's connection settings. The
// program runs pg_dump as a program with a list of arguments (no shell); the password goes
// to it through the environment only.
#pragma once

#include "core/Step.h"

#include <QDateTime>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class IniFile;
struct ConnectionSettings;
struct Workstation;

namespace backup {

inline const QString kNoRight = QStringLiteral("您没有数据备份的权限！");

// Refuses without right 101020 (kNoRight).
StepResult CheckBackupRight(const Workstation& ws);

// The pg_dump to run: [Backup] PgDump of SYS.INI when set (the file must exist and be
// executable), else pg_dump from PATH. Refused with a message that says where it looked.
Result<QString> FindPgDump(const IniFile& sysIni);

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
// Puts the finished partial file in place of file; false (with the reason) when it cannot.
bool FinishDump(const QString& file, QString* error);

// "12.3 MB" and the like.
QString SizeText(qint64 bytes);

// The end of pg_dump's error output worth showing (its last lines).
QString ErrorText(const QByteArray& stderrOutput);

} // namespace backup
