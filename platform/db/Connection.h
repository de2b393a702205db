// The one connection of a workstation to the database server (the data module's
// ADOConnection1). Every statement of every form runs here, synchronously, on the
// interface thread, so all forms share one transaction context.
//
// Statements take their values as bound parameters; SQL text is only ever built from
// constants, integer ids and column names chosen in code. Failures throw DbError.
#pragma once

#include "DbError.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVector>
#include <initializer_list>
#include <utility>

struct ConnectionSettings {
    QString host;        // name, address, or the folder of a local socket
    int port = 5432;
    QString catalog;
    QString user;
    QString password;    // plain, in memory only for the moment of connecting
    QString applicationName;
    int connectTimeoutSeconds = 5;
    int lockTimeoutMs = 5000;
};

// Named parameters (":name") and their values. Currency, QDate and QDateTime values are
// sent as exact text; bool as 0/1 (flags are integers in this schema). The values are
// never parsed as SQL: each becomes one quoted literal.
class SqlParams {
public:
    SqlParams() = default;
    SqlParams(std::initializer_list<std::pair<QString, QVariant>> list) : items_(list) {}
    SqlParams& add(const QString& name, const QVariant& value) { items_.push_back({name, value}); return *this; }
    bool isEmpty() const { return items_.isEmpty(); }
    const QVector<std::pair<QString, QVariant>>& items() const { return items_; }

private:
    QVector<std::pair<QString, QVariant>> items_;
};

class Connection {
public:
    explicit Connection(QString name = QStringLiteral("brixel"));
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The program's connection. Set once by the data module.
    static Connection& main();
    static bool hasMain();
    static void setMain(Connection* c);

    // Opens the connection; on failure returns false with the reason in *error.
    bool open(const ConnectionSettings& settings, QString* error = nullptr);
    void close();
    bool isOpen() const;
    QSqlDatabase& database() { return db_; }
    QString catalog() const { return settings_.catalog; }

    // Runs a statement and returns the query positioned before its first row
    // (forward only, exact numerics as text). Throws DbError.
    QSqlQuery run(const QString& sql, const SqlParams& params = {});
    // Runs a statement and returns the number of rows it changed.
    int execute(const QString& sql, const SqlParams& params = {});
    // The first column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const SqlParams& params = {});

    // Transactions nest: the outermost level is a real transaction, inner levels are
    // savepoints, so a step run inside another's transaction joins it and can still
    // undo only its own part.
    void BeginTrans();
    void CommitTrans();     // throws DbError(CommitFailed) when the commit did not happen
    void RollbackTrans();   // never throws
    bool InTransaction() const { return depth_ > 0; }
    int transactionDepth() const { return depth_; }

    // Runs fn inside a savepoint when a transaction is open: a failure of fn rolls back to
    // the savepoint and leaves the transaction usable. Returns false when fn threw.
    bool runQuiet(const std::function<void()>& fn);

    // Binds a value the way this layer sends values to the server (exposed for DataSet).
    static QVariant toBindable(const QVariant& v);
    // The statement with every :name replaced by its value as a safely quoted literal
    // (names are matched without regard to case; quoted text, comments and "::" casts are
    // left alone). One round trip per statement, no server-side prepared statements.
    static QString bindParams(const QString& sql, const SqlParams& params);
    static QString literal(const QVariant& value);

private:
    void ensureOpen();
    [[noreturn]] void raise(const QSqlError& err, const QString& sql);
    void execRaw(const QString& sql);   // internal control statements
    void applySessionSettings();

    QString name_;
    QSqlDatabase db_;
    ConnectionSettings settings_;
    bool lost_ = false;
    int depth_ = 0;
    int savepointSeq_ = 0;
    QVector<QString> savepoints_;
};

// Commits when told to, rolls back when it leaves its scope uncommitted.
class Transaction {
public:
    explicit Transaction(Connection& c = Connection::main());
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    void rollback();

private:
    Connection& c_;
    bool open_ = true;
};
