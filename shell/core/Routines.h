// The shared routines that need no widgets: the error log file, the two ways of running SQL
// on a scratch query, the input tests and the server's clock. Steps use these; the forms'
// side (the error box, the wait cursor) is in Common.h.
#pragma once

#include "db/Connection.h"

#include <QDateTime>
#include <QString>
#include <exception>

class DataSet;

// The entry as written (nine lines) and the day's file ("Error_" + MMdd + ".log" in the
// workstation folder).
QString ErrorLogEntry(const QDateTime& at, const QString& message, const QString& className, const QString& unitName,
                      const QString& routineName, const QString& remark);
QString ErrorLogPath(const QDate& day);
// Appends one entry to the day's error log, under a lock so that two programs on one
// workstation do not lose entries. A file that cannot be written is passed over.
void AppendErrorLog(const std::exception& error, const QString& unitName, const QString& routineName,
                    const QString& remark);

// Runs sql on the data set (an empty sql re-runs the data set's last one). Errors reach the caller.
void OpenSql(DataSet& query, const QString& sql = QString(), const SqlParams& params = {});
// Runs a statement of the open transaction whose failure may be ignored, in a savepoint so
// the transaction stays usable. Returns false when it failed. Outside a transaction nothing
// is run (false; a debug build stops there): a quiet statement belongs to a step, never after
// its commit.
bool ExecSqlQuiet(const QString& sql, const SqlParams& params = {});

bool IsDateTime(const QString& text);
bool IsInteger(const QString& text);
bool IsFloat(const QString& text);
bool IsCurrency(const QString& text);
// Parses the program's date and date-time texts ("2020-3-6", "2020-03-06 14:05", …).
QDateTime ParseDateTime(const QString& text);

// The database server's date and time. Throws DbError; GetServerDateTime (Common.h) is the
// forms' version that falls back to the local clock after the error box.
QDateTime ServerDateTime();
