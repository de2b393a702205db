// The forms' side of the shared routines: the error box with its log entry, the wait
// cursor, the server's clock with the local clock as fallback. The routines without widgets
// (SQL helpers, input tests, the error log file) are in Routines.h, included here.
#pragma once

#include "Routines.h"
#include "ui/Messages.h"

#include <QDateTime>
#include <QString>
#include <exception>

class DbError;

// Appends one nine-line entry to the day's error log, restores the cursor and shows
// "数据库操作错误". A log file that cannot be written does not keep the box from showing.
void WriteErrorLog(const std::exception& error, const QString& unitName, const QString& routineName,
                   const QString& remark);

// The failure of a step as a form reports it: the entry in the error log and the step's own
// failure message ("数据保存失败!", "打印出错！") with the form's caption; a failure the operator
// can act on (a lost connection, a wait for another workstation, a value that cannot be stored)
// adds its own sentence.
void ReportStepFailure(const std::exception& error, const QString& unitName, const QString& routineName,
                       const QString& message, const QString& caption = QStringLiteral("系统提示"));

void RestoreCursor();

// The database server's date and time; the local clock when the server cannot be asked
// (after the error box).
QDateTime GetServerDateTime();

// The reporter of failed operation-log writes (SysLog.h): the error box with its log entry.
void ReportLogWriteFailure(const DbError& error, const QString& menu);
