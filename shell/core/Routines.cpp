/*
 * Gathers helpers that work without widgets: error logging, running SQL, testing typed input and
 * reading the server clock. AppendErrorLog names the day's file, formats the exception as one
 * entry and appends it under a lock file. The date tests rest on ParseDateTime, so whatever it
 * rejects is no date for IsDateTime either.
 */
#include "Routines.h"

#include "DataModule.h"
#include "core/Currency.h"
#include "db/DataSet.h"
#include "sys/SysInfo.h"

#include <QFile>
#include <QLockFile>
#include <QRegularExpression>
#include <typeinfo>

namespace {

QString classNameOf(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const DbError*>(&e)) return db->className();
    const char* n = typeid(e).name();
    // strip the mangling digits of simple names ("St13runtime_error")
    QString s = QString::fromLatin1(n);
    // A nested name such as "N3foo3barE" starts with neither digits nor St and stays as it is.
    s.remove(QRegularExpression(QStringLiteral("^(St)?[0-9]+")));
    return s.isEmpty() ? QStringLiteral("Exception") : s;
}

QString messageOf(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const DbError*>(&e)) return db->message();
    return QString::fromLocal8Bit(e.what());
}

} // namespace

QString ErrorLogPath(const QDate& day)
{
    // The name carries no year, so 6 March gives Error_0306.log each year and entries of different
    // years share the file.
    return sys::workstationFile(QStringLiteral("Error_") + day.toString(QStringLiteral("MMdd")) + QStringLiteral(".log"));
}

QString ErrorLogEntry(const QDateTime& at, const QString& message, const QString& className, const QString& unitName,
                      const QString& routineName, const QString& remark)
{
    QString e;
    e += QStringLiteral("****** 错误发生 : ") + at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" ******\n");
    e += QLatin1Char('\n');
    // Line breaks in the message become blanks, so the description stays on one line and the entry
    // keeps its layout.
    e += QStringLiteral("错误描述  :  ") + QString(message).replace(QLatin1Char('\n'), QLatin1Char(' ')) + QLatin1Char('\n');
    e += QStringLiteral("错误类型  :  ") + className + QLatin1Char('\n');
    e += QStringLiteral("出错模块  :  ") + unitName + QLatin1Char('\n');
    e += QStringLiteral("出错过程  :  ") + routineName + QLatin1Char('\n');
    e += QStringLiteral("备注      :  ") + remark + QLatin1Char('\n');
    e += QLatin1Char('\n');
    e += QLatin1Char('\n');
    return e;
}

void AppendErrorLog(const std::exception& error, const QString& unitName, const QString& routineName,
                    const QString& remark)
{
    // The clock is read once for both the file name and the entry, so an error at midnight lands
    // in the file of the day it states.
    const QDateTime now = QDateTime::currentDateTime();
    const QString path = ErrorLogPath(now.date());
    // appended under a lock: two programs on one workstation do not lose entries
    QLockFile lock(path + QStringLiteral(".lock"));
    // A lock older than ten seconds counts as left behind. The wait ends after two seconds and the
    // entry is written either way. The file is declared after the lock, so on return it is closed
    // and flushed before the lock is released.
    lock.setStaleLockTime(10000);
    lock.tryLock(2000);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Append))
        f.write(ErrorLogEntry(now, messageOf(error), classNameOf(error), unitName, routineName, remark).toUtf8());
}

void OpenSql(DataSet& query, const QString& sql, const SqlParams& params)
{
    // The params are not used in this case.
    if (sql.isEmpty()) {
        query.refresh();
        return;
    }
    query.open(sql, params);
}

bool ExecSqlQuiet(const QString& sql, const SqlParams& params)
{
    if (!Connection::hasMain()) return false;
    Connection& c = Connection::main();
    return c.runQuiet([&] { c.execute(sql, params); });
}

QDateTime ParseDateTime(const QString& input)
{
    // The time is optional, but an hour needs its minutes; seconds and up to three fraction digits
    // may follow.
    static const QRegularExpression re(QStringLiteral(
        "^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:\\.(\\d{1,3}))?)?)?\\s*$"));
    const auto m = re.match(input);
    if (!m.hasMatch()) return {};
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // The pattern checks digits alone: "2020-02-30" matches it and is rejected here.
    if (!d.isValid()) return {};
    QTime t(0, 0);
    if (m.capturedLength(4)) {
        // The fraction is filled up on the right, so ".5" means 500 milliseconds and not 5.
        // Missing seconds are empty captures and read as 0. An hour of 24 matches the pattern but
        // makes an invalid time.
        t = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(),
                  m.captured(7).leftJustified(3, QLatin1Char('0')).toInt());
        if (!t.isValid()) return {};
    }
    return QDateTime(d, t);
}

bool IsDateTime(const QString& text) { return ParseDateTime(text).isValid(); }

bool IsInteger(const QString& text)
{
    bool ok = false;
    // The value must also fit an int: "2147483647" passes and "2147483648" does not.
    text.trimmed().toInt(&ok);
    return ok && !text.trimmed().isEmpty();
}

bool IsFloat(const QString& text)
{
    bool ok = false;
    const QString t = text.trimmed();
    t.toDouble(&ok);
    return ok && !t.isEmpty();
}

bool IsCurrency(const QString& text) { return Currency::parse(text).has_value(); }

QDateTime ServerDateTime()
{
    DataSet* q = DM_data ? DM_data->ADOQ_1.get() : nullptr;
    if (q) {
        // Opening replaces whatever the shared query held, so callers must not be reading rows
        // from it at that moment.
        q->open(QStringLiteral("SELECT getdate() AS DT"));
        return q->asDateTime(QStringLiteral("DT"));
    }
    return Connection::main().scalar(QStringLiteral("SELECT getdate() AS DT")).toDateTime();
}
