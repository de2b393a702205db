#include "Connection.h"

#include "core/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QHash>
#include <cmath>

namespace {

Connection* g_main = nullptr;

// The server's primary message without DETAIL/HINT lines: those can carry row values.
QString primaryMessage(const QSqlError& err)
{
    QString text = err.databaseText();
    if (text.isEmpty()) text = err.driverText();
    const int cut = text.indexOf(QLatin1String("\nDETAIL"));
    if (cut >= 0) text.truncate(cut);
    const int hint = text.indexOf(QLatin1String("\nHINT"));
    if (hint >= 0) text.truncate(hint);
    text = text.trimmed();
    if (text.startsWith(QLatin1String("ERROR:"))) text = text.mid(6).trimmed();
    // Qt appends "(SQLSTATE)" to some texts
    return text;
}

bool looksLost(const QSqlError& err, const QSqlDatabase& db)
{
    const QString state = err.nativeErrorCode();
    if (state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01")
        || state == QLatin1String("57P02") || state == QLatin1String("57P03"))
        return true;
    const QString t = err.databaseText() + err.driverText();
    if (t.contains(QLatin1String("server closed the connection"))
        || t.contains(QLatin1String("no connection to the server"))
        || t.contains(QLatin1String("terminating connection"))
        || t.contains(QLatin1String("connection to server"))
        || t.contains(QLatin1String("could not send data to server")))
        return true;
    return !db.isOpen();
}

} // namespace

Connection::Connection(QString name) : name_(std::move(name)) {}

Connection::~Connection()
{
    if (g_main == this) g_main = nullptr;
    close();
    db_ = QSqlDatabase();
    if (QSqlDatabase::contains(name_))
        QSqlDatabase::removeDatabase(name_);
}

Connection& Connection::main()
{
    if (!g_main)
        throw DbError(DbError::NotConnected, QStringLiteral("no database connection"));
    return *g_main;
}

bool Connection::hasMain() { return g_main != nullptr; }
void Connection::setMain(Connection* c) { g_main = c; }

bool Connection::open(const ConnectionSettings& s, QString* error)
{
    settings_ = s;
    close();
    if (!QSqlDatabase::contains(name_))
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
    else
        db_ = QSqlDatabase::database(name_, false);
    if (!db_.isValid()) {
        if (error) *error = QStringLiteral("PostgreSQL driver (QPSQL) is not available");
        return false;
    }
    db_.setHostName(s.host);
    db_.setPort(s.port);
    db_.setDatabaseName(s.catalog);
    db_.setUserName(s.user);
    db_.setPassword(s.password);
    QString app = s.applicationName;
    app.remove(QLatin1Char('\'')).remove(QLatin1Char('\\')).remove(QLatin1Char(' '));
    db_.setConnectOptions(QStringLiteral("connect_timeout=%1;application_name=%2")
                              .arg(s.connectTimeoutSeconds)
                              .arg(app.isEmpty() ? QStringLiteral("brixel") : app));
    // The driver keeps no copy of the password; settings_ keeps it (never shown or
    // logged) because a reconnect after a lost connection needs it again.
    const bool ok = db_.open();
    db_.setPassword(QString());
    if (!ok) {
        if (error) *error = primaryMessage(db_.lastError());
        return false;
    }
    lost_ = false;
    depth_ = 0;
    savepoints_.clear();
    try {
        applySessionSettings();
    } catch (const DbError& e) {
        if (error) *error = e.message();
        return false;
    }
    return true;
}

void Connection::applySessionSettings()
{
    execRaw(QStringLiteral("SET lock_timeout = %1").arg(settings_.lockTimeoutMs));
    execRaw(QStringLiteral("SET standard_conforming_strings = on"));
}

void Connection::close()
{
    if (db_.isValid() && db_.isOpen()) db_.close();
    depth_ = 0;
    savepoints_.clear();
}

bool Connection::isOpen() const { return db_.isValid() && db_.isOpen() && !lost_; }

void Connection::ensureOpen()
{
    if (db_.isValid() && db_.isOpen() && !lost_) return;
    if (!db_.isValid())
        throw DbError(DbError::NotConnected, QStringLiteral("not connected"));
    // One attempt to reconnect; a transaction that was open is gone with the old session.
    db_.close();
    db_.setPassword(settings_.password);
    const bool ok = db_.open();
    db_.setPassword(QString());
    if (!ok)
        throw DbError(DbError::ConnectionLost, primaryMessage(db_.lastError()));
    lost_ = false;
    depth_ = 0;
    savepoints_.clear();
    applySessionSettings();
}

void Connection::raise(const QSqlError& err, const QString& sql)
{
    if (looksLost(err, db_)) {
        lost_ = true;
        depth_ = 0;
        savepoints_.clear();
        throw DbError(DbError::ConnectionLost, primaryMessage(err), err.nativeErrorCode(), sql);
    }
    const QString state = err.nativeErrorCode();
    if (state == QLatin1String("55P03"))
        throw DbError(DbError::LockTimeout, primaryMessage(err), state, sql);
    throw DbError(DbError::Statement, primaryMessage(err), state, sql);
}

void Connection::execRaw(const QString& sql)
{
    QSqlQuery q(db_);
    if (!q.exec(sql)) raise(q.lastError(), sql);
}

QVariant Connection::toBindable(const QVariant& v)
{
    if (!v.isValid()) return QVariant(QMetaType::fromType<QString>());
    if (v.isNull()) {
        // typed NULLs are sent as plain NULL
        return QVariant(QMetaType::fromType<QString>());
    }
    const int id = v.metaType().id();
    if (v.metaType() == QMetaType::fromType<Currency>()) return v.value<Currency>().toSqlText();
    switch (id) {
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        // local wall-clock time, as the timestamp columns hold it
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    default:
        return v;
    }
}

QString Connection::literal(const QVariant& raw)
{
    const QVariant v = toBindable(raw);
    if (!v.isValid() || v.isNull()) return QStringLiteral("NULL");
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return v.toString();
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (!std::isfinite(d)) return QStringLiteral("NULL");
        return QString::number(d, 'g', 17);
    }
    case QMetaType::QByteArray:
        return QStringLiteral("decode('") + QString::fromLatin1(v.toByteArray().toHex()) + QStringLiteral("', 'hex')");
    default: {
        // with standard_conforming_strings on, a quote doubled is the only escape there is;
        // NUL cannot be stored in text and is dropped
        QString t = v.toString();
        t.remove(QChar(0));
        t.replace(QLatin1Char('\''), QLatin1String("''"));
        return QLatin1Char('\'') + t + QLatin1Char('\'');
    }
    }
}

QString Connection::bindParams(const QString& sql, const SqlParams& params)
{
    if (params.isEmpty()) return sql;
    QHash<QString, QString> values;
    for (const auto& [name, value] : params.items()) {
        QString n = name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
        values.insert(n.toLower(), literal(value));
    }
    QString out;
    out.reserve(sql.size() + 64);
    const int n = int(sql.size());
    int i = 0;
    auto isIdentStart = [](QChar c) { return c.isLetter() || c == QLatin1Char('_'); };
    auto isIdent = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // quoted literal or identifier, copied as it stands
            const int start = i++;
            while (i < n) {
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) { i += 2; continue; }
                    ++i;
                    break;
                }
                ++i;
            }
            out += QStringView(sql).mid(start, i - start);
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            const int start = i;
            while (i < n && sql[i] != QLatin1Char('\n')) ++i;
            out += QStringView(sql).mid(start, i - start);
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const int end = sql.indexOf(QLatin1String("*/"), i + 2);
            const int stop = end < 0 ? n : end + 2;
            out += QStringView(sql).mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char('$') && i + 1 < n && (sql[i + 1] == QLatin1Char('$') || isIdentStart(sql[i + 1]))) {
            // dollar quoting: $tag$ ... $tag$
            int j = i + 1;
            while (j < n && isIdent(sql[j])) ++j;
            if (j < n && sql[j] == QLatin1Char('$')) {
                const QString tag = sql.mid(i, j - i + 1);
                const int end = sql.indexOf(tag, j + 1);
                const int stop = end < 0 ? n : end + int(tag.size());
                out += QStringView(sql).mid(i, stop - i);
                i = stop;
            } else {
                out += c;
                ++i;
            }
        } else if (c == QLatin1Char(':')) {
            if (i + 1 < n && sql[i + 1] == QLatin1Char(':')) {   // a cast
                out += QLatin1String("::");
                i += 2;
                continue;
            }
            if (i + 1 < n && isIdentStart(sql[i + 1])) {
                int j = i + 1;
                while (j < n && isIdent(sql[j])) ++j;
                const QString name = sql.mid(i + 1, j - i - 1).toLower();
                const auto it = values.constFind(name);
                if (it == values.constEnd())
                    throw DbError(DbError::Statement, QStringLiteral("no value for parameter :") + name, QString(), sql);
                out += *it;
                i = j;
                continue;
            }
            out += c;
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

QSqlQuery Connection::run(const QString& sql, const SqlParams& params)
{
    ensureOpen();
    const QString text = bindParams(sql, params);
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.exec(text)) raise(q.lastError(), sql);
    return q;
}


int Connection::execute(const QString& sql, const SqlParams& params)
{
    QSqlQuery q = run(sql, params);
    return q.numRowsAffected();
}

QVariant Connection::scalar(const QString& sql, const SqlParams& params)
{
    QSqlQuery q = run(sql, params);
    if (q.next()) return q.value(0);
    return QVariant();
}

void Connection::BeginTrans()
{
    ensureOpen();
    if (depth_ == 0) {
        execRaw(QStringLiteral("BEGIN"));
    } else {
        const QString sp = QStringLiteral("brixel_sp_%1").arg(++savepointSeq_);
        execRaw(QStringLiteral("SAVEPOINT ") + sp);
        savepoints_.push_back(sp);
    }
    ++depth_;
}

void Connection::CommitTrans()
{
    if (depth_ <= 0)
        throw DbError(DbError::CommitFailed, QStringLiteral("no transaction is open"));
    if (depth_ > 1) {
        const QString sp = savepoints_.takeLast();
        --depth_;
        execRaw(QStringLiteral("RELEASE SAVEPOINT ") + sp);
        return;
    }
    depth_ = 0;
    // COMMIT of a transaction that failed earlier answers ROLLBACK: ask the server
    // whether the transaction is still good before committing.
    QSqlQuery probe(db_);
    bool aborted = false;
    if (!probe.exec(QStringLiteral("SELECT 1"))) {
        if (looksLost(probe.lastError(), db_)) raise(probe.lastError(), QStringLiteral("COMMIT"));
        aborted = probe.lastError().nativeErrorCode() == QLatin1String("25P02");
    }
    if (aborted) {
        execRaw(QStringLiteral("ROLLBACK"));
        throw DbError(DbError::CommitFailed,
                      QStringLiteral("the transaction had failed and was rolled back"), QStringLiteral("25P02"),
                      QStringLiteral("COMMIT"));
    }
    QSqlQuery q(db_);
    if (!q.exec(QStringLiteral("COMMIT"))) {
        const QSqlError err = q.lastError();
        if (looksLost(err, db_)) raise(err, QStringLiteral("COMMIT"));
        throw DbError(DbError::CommitFailed, primaryMessage(err), err.nativeErrorCode(), QStringLiteral("COMMIT"));
    }
}

void Connection::RollbackTrans()
{
    if (depth_ <= 0) return;
    try {
        if (depth_ > 1) {
            const QString sp = savepoints_.takeLast();
            --depth_;
            execRaw(QStringLiteral("ROLLBACK TO SAVEPOINT ") + sp);
            execRaw(QStringLiteral("RELEASE SAVEPOINT ") + sp);
        } else {
            depth_ = 0;
            savepoints_.clear();
            execRaw(QStringLiteral("ROLLBACK"));
        }
    } catch (const DbError&) {
        // a lost connection has rolled back already
    }
}

bool Connection::runQuiet(const std::function<void()>& fn)
{
    if (depth_ == 0) {
        try {
            fn();
            return true;
        } catch (const DbError&) {
            return false;
        }
    }
    const QString sp = QStringLiteral("brixel_q_%1").arg(++savepointSeq_);
    try {
        execRaw(QStringLiteral("SAVEPOINT ") + sp);
    } catch (const DbError&) {
        return false;
    }
    try {
        fn();
        execRaw(QStringLiteral("RELEASE SAVEPOINT ") + sp);
        return true;
    } catch (const DbError& e) {
        if (!e.isConnectionLost()) {
            try {
                execRaw(QStringLiteral("ROLLBACK TO SAVEPOINT ") + sp);
                execRaw(QStringLiteral("RELEASE SAVEPOINT ") + sp);
            } catch (const DbError&) {
            }
        }
        return false;
    }
}

Transaction::Transaction(Connection& c) : c_(c) { c_.BeginTrans(); }

Transaction::~Transaction()
{
    if (open_) c_.RollbackTrans();
}

void Transaction::commit()
{
    open_ = false;
    c_.CommitTrans();
}

void Transaction::rollback()
{
    if (!open_) return;
    open_ = false;
    c_.RollbackTrans();
}
