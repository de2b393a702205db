#include "Common.h"

#include "Guarded.h"
#include "KeptRows.h"

#include <QApplication>

void WriteErrorLog(const std::exception& error, const QString& unitName, const QString& routineName,
                   const QString& remark)
{
    AppendErrorLog(error, unitName, routineName, remark);
    RestoreCursor();
    QString text = QStringLiteral("数据库操作错误");
    if (const auto* db = dynamic_cast<const DbError*>(&error); db && db->hasPlainSentence())
        text += QLatin1Char('\n') + db->userText();   // the operator can act on this one
    // a row the save named was deleted on another workstation after the form read it
    else if (db && !goneRowText(*db).isEmpty())
        text += QLatin1Char('\n') + goneRowText(*db);
    ShowMessage(text, QStringLiteral("错误"), MsgIcon::Error);
}

void ReportStepFailure(const std::exception& error, const QString& unitName, const QString& routineName,
                       const QString& message, const QString& caption)
{
    AppendErrorLog(error, unitName, routineName, message);
    RestoreCursor();
    QString text = message;
    const auto* db = dynamic_cast<const DbError*>(&error);
    // a step the server committed, whose answer was lost with the connection, did not fail:
    // the operator is told it is stored (not to do it again), without the failure's sentence
    if (db && db->kind() == DbError::CommittedUnanswered)
        text = db->userText();
    // the failure's own reason where it has a sentence for the operator: a lost connection, a
    // row another workstation deleted or holds, a value that cannot be stored
    else if (db && db->hasPlainSentence())
        text += QLatin1Char('\n') + db->userText();
    // a row the save named was deleted on another workstation after the form read it
    else if (db && !goneRowText(*db).isEmpty())
        text += QLatin1Char('\n') + goneRowText(*db);
    ShowMessage(text, caption, MsgIcon::Information);
}

void ReportLogWriteFailure(const DbError& error, const QString& menu)
{
    WriteErrorLog(error, QStringLiteral("Ucommon"), QStringLiteral("write_sys_log"), menu + QStringLiteral("模块中写系统操作日志错误！"));
}

void RestoreCursor()
{
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

QDateTime GetServerDateTime()
{
    const QDateTime local = QDateTime::currentDateTime();
    return guarded(QStringLiteral("Ucommon"), QStringLiteral("GetServerDateTime"), QStringLiteral("获取系统时间错误！"),
                   [] { return ServerDateTime(); })
        .value_or(local);
}
