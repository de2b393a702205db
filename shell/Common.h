// The shared routines every form uses: the error log with its error box, the two ways of
// running SQL on a scratch query, the input tests and the server's clock.
#pragma once

#include "db/Connection.h"
#include "ui/Messages.h"

#include <QDateTime>
#include <QString>
#include <exception>

class DataSet;

// Appends one nine-line entry to the day's error log ("Error_" + MMdd + ".log" in the
// workstation folder), restores the cursor and shows "数据库操作错误". A log file that
// cannot be written does not keep the box from showing.
void WriteErrorLog(const std::exception& error, const QString& unitName, const QString& routineName,
                   const QString& remark);
// The entry as written (for tests and for the error log viewer).
QString ErrorLogEntry(const QDateTime& at, const QString& message, const QString& className, const QString& unitName,
                      const QString& routineName, const QString& remark);
QString ErrorLogPath(const QDate& day);

void RestoreCursor();

// Runs sql on the data set (an empty sql re-runs the data set's last one). Errors reach the caller.
void OpenSql(DataSet& query, const QString& sql = QString(), const SqlParams& params = {});
// Runs a statement whose failure may be ignored; inside a transaction it runs in a
// savepoint so the transaction stays usable. Returns false when it failed; a broken
// connection throws its DbError instead, so the caller's step fails as a whole.
bool ExecSqlQuiet(const QString& sql, const SqlParams& params = {});

bool IsDateTime(const QString& text);
bool IsInteger(const QString& text);
bool IsFloat(const QString& text);
bool IsCurrency(const QString& text);
// Parses the program's date and date-time texts ("2020-3-6", "2020-03-06 14:05", …).
QDateTime ParseDateTime(const QString& text);

// The database server's date and time; the local clock when the server cannot be asked
// (after the error box).
QDateTime GetServerDateTime();
