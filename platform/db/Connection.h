// The one connection of a workstation to the database server (the data module's
// ADOConnection1), on libpq. Every statement of every form runs here, synchronously, on the
// interface thread, so all forms share one transaction context.
//
// Statements name their values ":name"; each value travels to the server as a parameter
// of its own, beside the statement text, never inside it. Failures throw DbError, whose
// texts carry no bound value.
#pragma once

#include "DbError.h"
#include "SqlResult.h"
#include "ValueBytes.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <algorithm>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct pg_conn;
struct pg_cancel;

struct ConnectionSettings {
    QString host;        // name, address, or the folder of a local socket
    int port = 5432;
    QString catalog;
    QString user;
    QString password;    // plain, in memory only, for connecting and reconnecting
    QString applicationName;
    int connectTimeoutSeconds = 5;
    // The limits the connection's statements run under: a wait for another workstation's
    // locks, and a statement the server cancels when it runs longer (0: no limit). They are
    // the catalog's own defaults (scripts/db-init sets them on the database), so every server
    // session of the catalog starts with them, also one that a connection pooler hands out
    // for a single transaction. The connection sets for its session only a value that
    // differs from what the server gives it (a catalog installed without them, a test); a
    // step that needs another limit sets it for its transaction (setTransactionStatementTimeout).
    int lockTimeoutMs = 5000;
    int statementTimeoutMs = 300000;
    // How long after the statement timeout the program still waits for an answer before it
    // takes the server for frozen and drops the connection.
    int answerGraceMs = 15000;
    // A COMMIT whose answer is lost (the connection broke after it was sent): how long the
    // connection goes on asking the server what became of the transaction (connecting again,
    // waiting for a commit still under way) before it says that it cannot tell.
    int commitOutcomeWaitMs = 30000;
    // TCP: probes of a connection with nothing to say, and how long sent data may wait for
    // the peer's acknowledgement before the connection counts as broken.
    int keepAliveIdleSeconds = 30;
    int keepAliveIntervalSeconds = 10;
    int keepAliveCount = 3;
    int tcpUserTimeoutMs = 60000;
};

// Named parameters (":name", matched without regard to case) and their values.
// QString goes as text of no declared type (the server reads it as the type its place
// needs, so intcol = :x works with "12"); integers as integer/bigint, bool as 0/1 (flags
// are integers in this schema), double and Currency as numeric, QDate as date, QDateTime
// as timestamp (its wall-clock time), QTime as time, QByteArray as bytea, an invalid or
// null QVariant (and an invalid date) as NULL. Text with a NUL character and non-finite
// numbers are refused with a DbError.
class SqlParams {
public:
    using Item = std::pair<QString, QVariant>;
    SqlParams() = default;
    SqlParams(std::initializer_list<Item> list) : items_(list) {}
    SqlParams& add(QString name, QVariant value)
    {
        // room for a statement's usual dozen at the first value, not a move at every doubling
        if (items_.size() == items_.capacity()) items_.reserve(std::max<size_t>(16, items_.size() * 2));
        items_.emplace_back(std::move(name), std::move(value));
        return *this;
    }
    bool isEmpty() const { return items_.empty(); }
    void reserve(qsizetype n) { items_.reserve(size_t(std::max<qsizetype>(n, 0))); }
    // The name of the i-th of a list of values: numbered("g", 3) is ":g3". The same name is
    // the same text object every time it is asked for (statements name their values by the
    // dozen, at every step). name is a constant (a string literal): the names made for it are
    // found again by its address.
    static QString numbered(const char* name, int i);
    // A statement's values in the order given (a list of a step's values, appended to in
    // a loop: kept where a vector keeps them).
    const std::vector<Item>& items() const { return items_; }

private:
    std::vector<Item> items_;
};

// The text of a list of rows as one value of a statement (SqlRows::toVariant).
struct SqlJson {
    QByteArray text;   // UTF-8
};
Q_DECLARE_METATYPE(SqlJson)

// A list of rows sent as one value instead of a value a cell: a JSON array with an object a
// row, each value under its column's name in lower case, written as the text it would go as
// on its own (NULL as null). The server reads the rows as a table's own with
//   json_populate_recordset(NULL::table, CAST(:rows AS json)) WITH ORDINALITY x
// each cell as its column's type reads that text, and x.ordinality their order; or as rows of
// the types the statement names, json_to_recordset(CAST(:rows AS json)) AS x(a integer, …).
// For lists whose length varies (a document's lines): their values do not grow with the
// rows, nor the statement texts with the counts. A value that cannot be sent is refused when
// it is added, with a DbError naming its column and row.
class SqlRows {
public:
    // columns: names of the table's columns (unquoted, so lower case to the server)
    explicit SqlRows(const QStringList& columns);
    // The next row: one value a column, in the columns' order.
    void add(const QVariant* values, qsizetype count);
    int size() const { return rows_; }
    QVariant toVariant() const;

private:
    std::shared_ptr<const std::vector<std::string>> keys_;   // "\"name\":" of each column
    ValueBytes text_;   // the rows so far, without the closing bracket
    int rows_ = 0;
};

// Asks the server to cancel the statement a connection is running; may be called from any
// thread while the connection is busy in another. The request goes where the connection
// goes, so a pooler passes it on to the server session that runs the statement (a server
// process number would name a session that a pooler may since have given to another client).
// Takes the rows of a statement while they arrive (Connection::stream).
class RowReceiver {
public:
    virtual ~RowReceiver() = default;
    // A statement's rows begin: shape holds their columns and no row. Rows taken before
    // belong to an earlier statement of the same text and are to be forgotten.
    virtual void start(const SqlResult& shape) = 0;
    // The next rows: every row of res (one as a rule), which lives only during the call.
    virtual void add(const pg_result* res) = 0;
};

class StatementCanceller {
public:
    StatementCanceller() = default;
    ~StatementCanceller();
    StatementCanceller(const StatementCanceller&) = delete;
    StatementCanceller& operator=(const StatementCanceller&) = delete;
    // False when the connection is not open or the request could not be sent.
    bool cancel();

private:
    friend class Connection;
    void reset(pg_conn* conn);   // the connection's new session, or none

    std::mutex mutex_;
    pg_cancel* cancel_ = nullptr;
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
    QString catalog() const { return settings_.catalog; }
    // The settings the next reconnect uses.
    ConnectionSettings& settings() { return settings_; }
    // libpq's handle (benchmarks, tests); null while not connected.
    pg_conn* handle() const { return conn_; }
    // The time zone the catalog dates in by its own setting (ALTER DATABASE … SET TimeZone;
    // empty when it has none, as a database made with createdb and filled from a backup) and
    // the one the session runs in, as the server told them when the connection was made. A
    // role's setting or a client's PGTZ gives the session another zone than the catalog's.
    const QString& databaseTimeZone() const { return databaseZone_; }
    const QString& sessionTimeZone() const { return sessionZone_; }
    // Cancels the running statement from another thread; follows the connection through
    // reconnects.
    std::shared_ptr<StatementCanceller> canceller() const { return canceller_; }

    // Runs one statement and returns its rows, positioned before the first. Throws DbError.
    SqlResult run(const QString& sql, const SqlParams& params = {});
    // Runs one statement and hands its rows to into one by one as they come from the server
    // (libpq's single-row mode), so that its whole answer is never held in memory beside
    // what into makes of it. Throws DbError as run() does, after the rest of the answer has
    // been read: rows taken before a failure are to be dropped. A failure of into itself is
    // thrown on once the answer is read, so the connection stays usable.
    void stream(const QString& sql, const SqlParams& params, RowReceiver& into);
    // The few rows a key finds (a document's header, its lines), handed to into whole: sent as
    // run() sends a statement, so that a read made again and again (every document a form
    // shows) is kept prepared and not planned each time as a list's rows are. A kept statement
    // the server no longer takes as prepared (its tables changed since) is sent afresh once,
    // outside a transaction. Throws DbError as run() does.
    void readByKey(const QString& sql, const SqlParams& params, RowReceiver& into);
    // Runs a statement and returns the number of rows it changed.
    int execute(const QString& sql, const SqlParams& params = {});
    // The first column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const SqlParams& params = {});

    // Transactions nest: the outermost level is a real transaction, inner levels are
    // savepoints, so a step run inside another's transaction joins it and can still
    // undo only its own part. BEGIN is not a round trip of its own: it goes with the
    // transaction's first statement, and a transaction that sent nothing ends without a word to
    // the server.
    // When the connection breaks inside a transaction, the transaction is gone with it: from
    // then on every statement, savepoint and commit fails with ConnectionLost, with the
    // server's reason when it gave one (a transaction ended for staying idle too long), until
    // the outermost level has been rolled back (or its commit has failed); only then does the
    // next statement connect again.
    //
    // A commit whose answer is lost (the connection breaks after COMMIT was sent) is settled
    // with the server: the connection reads the transaction's id before it sends COMMIT, and
    // after the break connects again and asks the server what became of that transaction.
    // Committed: CommitTrans returns as for any commit (the lost answer goes to the note below).
    // Not committed: ConnectionLost with nothingSaved(). No answer in time
    // (commitOutcomeWaitMs): CommitUnknown. A transaction that had written nothing has no id
    // and stored nothing: ConnectionLost with nothingSaved().
    void BeginTrans();
    void CommitTrans();     // throws DbError(CommitFailed) when the commit did not happen
    void RollbackTrans();   // never throws

    // The open transaction's last statement, sent with its COMMIT in one round trip where
    // nothing of the transaction went to the server yet: BEGIN, what was deferred or sent
    // ahead, the statement, the rows kept for the commit, COMMIT, with the write of the
    // connection's commit fence (a WITH in front of the statement where it begins with
    // SELECT, INSERT, UPDATE, DELETE or a WITH that is not RECURSIVE; else a statement of its
    // own before COMMIT). Its answer is read once the commit has answered, so the statement writes
    // nothing the step would not keep whatever it finds: a step that may be refused makes its
    // statement fail then (stepGuard), which rolls everything back. Else (the transaction
    // has sent statements, an inner level, or the connection's fence row is to be written
    // first) the statement and CommitTrans, in two round trips. The level is closed as
    // CommitTrans closes it. A lost answer is settled by the fence: the connection connects
    // again and closes its fence row, which tells the last of its commits that went so and
    // keeps any later one still on its way from committing. Committed: the statement's rows,
    // or, when they were lost with the answer, CommittedUnanswered. Not committed:
    // ConnectionLost with nothingSaved(). No answer in time: CommitUnknown. Throws DbError.
    SqlResult commitWith(const QString& sql, const SqlParams& params = {});
    // The SQL of a value that fails its statement with SQLSTATE kStepRefused unless condition
    // holds (a statement sent by commitWith makes itself fail so when the step is refused).
    static QString stepGuard(const QString& condition);
    static constexpr const char* kStepRefused = "BX001";
    bool InTransaction() const { return depth_ > 0; }
    int transactionDepth() const { return depth_; }
    bool transactionLost() const { return txLost_; }

    // Inside a transaction: limits of its own for the rest of it (SET LOCAL), for a step that
    // needs other limits than the catalog's. They end with the transaction, or with the
    // savepoint level they were set in when that is rolled back, so they never reach a later
    // transaction, nor, behind a transaction-mode pooler, another workstation's on the same
    // server session. The wait for the server's answer follows the statement limit.
    // Throws DbError outside a transaction, where SET LOCAL would do nothing.
    void setTransactionStatementTimeout(int ms);
    void setTransactionLockTimeout(int ms);

    // A row the open transaction appends to a table and does not read back (an operation-log
    // line): kept until the transaction commits, and written then, just before COMMIT, in one
    // statement with the other rows of the same table and columns, in the order they came. A
    // level rolled back (a savepoint, a quiet run that failed) takes the rows it kept with it;
    // a row that cannot be written fails the commit, which then rolls the transaction back.
    // columns names the table's columns, comma-separated; values one value each. Outside a
    // transaction the row is written at once. Throws DbError.
    void appendAtCommit(const QString& table, const QString& columns, const QVariantList& values);
    // The rows fn keeps for the commit, taken back instead (a step that writes them itself, in
    // a statement of its own making). Inside a transaction only; throws DbError outside one.
    struct KeptRow {
        QString table, columns;
        QVariantList values;
    };
    std::vector<KeptRow> takeAppended(const std::function<void()>& fn);

    // A write of the open transaction whose answer the step does not read (a document's
    // lines): kept, and sent before anything else the transaction sends, in the same round
    // trip: ahead of the next statement, or with COMMIT (ahead of the rows kept by
    // appendAtCommit); before a list read row by row or a control statement, in one of its
    // own. Its failure is thrown by the call that sent it (the next statement, which then does
    // not run, or the commit, which then rolls the transaction back), named by its own text; a
    // level rolled back takes it with it unsent. Outside a transaction it runs at once. Throws
    // DbError.
    void executeDeferred(const QString& sql, const SqlParams& params = {});

    // A statement of the open transaction whose answer the step reads only after its next
    // statement: kept as a deferred write is, and sent ahead of what the transaction sends
    // next, in the same round trip; its rows are kept for AheadAnswer::take(), which sends it
    // on its own when nothing has taken it yet. Its failure is thrown by the call that sent it
    // (and then by take()). Outside a transaction it runs at once. Throws DbError.
    std::shared_ptr<class AheadAnswer> runAhead(const QString& sql, const SqlParams& params = {});

    // Whether the server session is this connection's own for its whole life (a direct
    // connection, no pooler between that hands out server sessions): the process the server
    // names for the session is the one the connection was given when it connected. Then the
    // statements of transactions are kept prepared in the session (each planned once, at most
    // kPreparedLimit of them), and a statement outside a transaction from its second time (in
    // the first half of those places; a list read row by row is not); behind a pooler they go
    // unnamed, and nothing stays in a server session beyond its transaction.
    bool ownsSession() const { return ownSession_; }
    static constexpr int kPreparedLimit = 200;

    // Runs fn inside a savepoint of the open transaction: a failure of fn rolls back to the
    // savepoint and leaves the transaction usable. Returns false when fn failed with a
    // statement error. A lost connection (or a server that stopped answering) is never
    // swallowed: it is thrown on, so the caller's step fails as a whole.
    // Only inside a transaction: outside one (a step that has committed) fn is not run, false
    // is returned, and a debug build stops there (Q_ASSERT).
    bool runQuiet(const std::function<void()>& fn);

    // Told when the answer to a COMMIT was lost and the server, asked again, said that it had
    // committed: the step goes on as done, and the shell keeps a line of it in the error log.
    using LostCommitNote = std::function<void(const DbError& lostAnswer)>;
    static void setLostCommitNote(LostCommitNote note);

private:
    struct Statement;
    struct Queued;
    struct Sent;
    // tail: further values after params' (the commit's fence row), without a copy of params
    static void translate(const QString& sql, const SqlParams& params, Statement& st, const SqlParams* tail = nullptr);
    // Sends one statement with its values in the one round trip it costs: by the name the
    // session keeps it under (prepared first where it is new), with the question for the
    // transaction's id while that is open, and, with ahead, the transaction's deferred writes
    // before it.
    Sent sendStatement(const Statement& st, const QString& sql, bool askTransactionId, bool mayPrepare, bool ahead = true);
    // A statement as the session keeps it prepared: its text and its values' types, with their
    // hash (the text's worked out once for the text, Statement::textHash).
    struct PreparedKey {
        QByteArray text, types;
        size_t hash = 0;
        bool operator==(const PreparedKey& o) const
        {
            return hash == o.hash && types == o.types
                   && (text.constData() == o.text.constData() ? text.size() == o.text.size() : text == o.text);
        }
        friend size_t qHash(const PreparedKey& k, size_t seed = 0) { return k.hash ^ seed; }
    };
    void choosePrepared(const Statement& st, PreparedKey& key, QByteArray& name, bool& preparing);
    // Its answer (its result, or its failure with failed set), the pipeline read to its end.
    pg_result* receiveStatement(const Sent& sent, const QString& sql, bool& failed);
    // Both, for a statement whose failure is thrown: its result.
    pg_result* runStatement(const Statement& st, const QString& sql);
    void writeAppended();                    // the kept rows, before COMMIT
    friend class AheadAnswer;
    void flushDeferred();                    // the deferred writes, each in its own round trip
    void appendedStatements(std::vector<Statement>& out, QStringList& sqls);
    static QString insertText(const QString& table, const QString& columns, const QVector<int>& widths);
    void commitWithRows(const std::vector<Statement>& rows, const QStringList& sqls, const QByteArray& xid);
    void sendCommit(const QByteArray& xid);   // COMMIT alone, its outcome settled
    void connectNow();                       // throws DbError
    void reconnectBeforeBegin();             // a new session for a transaction nothing of which was sent
    void beginNow();                         // BEGIN on its own, where it cannot go with a statement
    QByteArray withBegin(const QByteArray& text);   // a text without values, BEGIN first where it is due
    void applySessionSettings();             // throws DbError
    void ensureUsable(const QString& sql);   // lost transaction, reconnect
    pg_result* exec(const Statement& st, const QString& sql);
    void readyToSend(const QString& sql);    // lost transaction, reconnect, an end the server told
    void send(const Statement& st, const QString& sql);
    // Waits until libpq holds the next result (or the connection failed); throws Timeout
    // (and drops the connection) when the server has not answered by the deadline.
    using Deadline = std::chrono::steady_clock::time_point;
    Deadline answerDeadline() const;
    void awaitReady(const QString& sql, Deadline deadline);
    // A statement queued in an open pipeline, by the name the session keeps it under (prepared
    // first where it is new); false when libpq could not take it.
    bool queue(const Statement& st, const QString& sql, Queued& into);
    // The answers of statements queued so, in order: what the session now keeps prepared is
    // noted, and the first failure (the rest of the pipeline was skipped) is handed back in
    // failure with its text in failedSql, left null when none failed.
    void collectQueued(const std::vector<Queued>& queued, Deadline deadline, pg_result*& failure, QString& failedSql);
    void execControl(const char* sql);       // constant control statements, simple protocol
    pg_result* awaitResult(const QString& sql);
    pg_result* collectResult(const QString& sql, Deadline deadline, bool& failed);
    // The question for the open transaction's id, sent with a statement (transactionId_).
    bool asksTransactionId(const Statement& st);
    void finishPipeline(bool asked, bool askPreparing, pg_result* answer, const QString& sql, Deadline deadline);
    [[noreturn]] void failPipeline(pg_result* answer, const QString& sql);
    [[noreturn]] void fail(pg_result* res, const QString& sql);
    DbError lostTransactionError(const QString& sql) const;
    [[noreturn]] void failLostTransaction(const QString& sql) const;
    void markLost();
    void popLevel(bool kept);
    int statementLimitMs() const;
    QByteArray readTransactionId();   // the open transaction's id; empty when it has none
    void settleLostCommit(const QByteArray& xid, const DbError& lost);
    // Whether commit n of the fence row committed: returns when it did, else throws as
    // settleLostCommit does.
    void settleFencedCommit(qint64 n, const DbError& lost);
    bool endSessionWaitingForClient(int pid, const QString& state, const QString& waitEvent, qint64 leftMs, QString& lastFailure);
    // The answers of a pipeline that ends in COMMIT, collected to its end: the first failure
    // before COMMIT (with BEGIN's, where begun), then COMMIT's own.
    struct CommitAnswers {
        pg_result* failure = nullptr;
        QString failedSql;
        pg_result* committed = nullptr;
        bool commitFailed = false;
    };
    // Collects them; on a throw (a break, a timeout) nothing is left to clear.
    CommitAnswers collectCommitAnswers(const std::vector<Queued>& queued, const QString& commit, bool begun);
    // Clears them; a failure rolls back and is thrown, a COMMIT that did not commit is CommitFailed.
    void judgeCommitAnswers(const CommitAnswers& answers, const QString& commit);
    // The fence statement of commit n ("INSERT … ON CONFLICT …" of the connection's row).
    void fenceStatement(qint64 n, bool sweep, Statement& st);
    // The fence's values at commit n (its row's token and the count).
    void addFenceParams(SqlParams& p, qint64 n) const;
    void setTransactionLimit(const char* name, int ms);

    QString name_;
    pg_conn* conn_ = nullptr;
    ConnectionSettings settings_;
    bool configured_ = false;   // open() succeeded once: a reconnect may follow
    QString databaseZone_, sessionZone_;
    bool lost_ = false;
    bool txLost_ = false;
    int depth_ = 0;
    // The transaction is open and nothing of it has gone to the server yet: BEGIN goes with
    // its first statement, in that statement's round trip (a transaction that sends nothing
    // costs none).
    bool beginPending_ = false;
    int savepointSeq_ = 0;
    QVector<QByteArray> savepoints_;
    // Why the transaction was lost (the server's SQLSTATE), told again by every later failure
    // until it is rolled back.
    QString lostState_;
    // Statement limits set for the open transaction, each with the level it was set at.
    struct LocalLimit {
        int depth;
        int ms;
    };
    QVector<LocalLimit> localStatementLimits_;
    // The open transaction's id once a statement has shown it (empty: none yet), and whether a
    // statement went without asking for it (then COMMIT asks first).
    QByteArray transactionId_;
    bool transactionIdUnasked_ = false;
    // Rows kept for the commit, each with the level that kept it.
    struct Appended {
        int depth;
        QString table, columns;
        QVariantList values;
    };
    QVector<Appended> appended_;
    // Writes deferred to what the transaction sends next, each with the level that kept it
    // (always the innermost: a savepoint is set only after they have gone).
    struct Deferred;
    std::vector<Deferred> deferred_;
    // The statements the session keeps prepared (text and value types → name).
    bool ownSession_ = false;
    QHash<PreparedKey, QByteArray> prepared_;
    // Statements sent once outside a transaction (text and value types): the second time it
    // is kept prepared too (a look-up sent for every line typed), a statement sent once (a
    // list of its own conditions) is not. Forgotten when it grows past kSeenOnceLimit.
    QSet<PreparedKey> seenOnce_;
    static constexpr int kSeenOnceLimit = 2000;
    bool questionPrepared_ = false;   // the question for the transaction's id
    int preparedSeq_ = 0;
    // The connection's commit fence (CommitFence): its row's key, drawn when the connection
    // first commits so, the count of its commits, and when a commit last wrote the row (the
    // row stands once a commit of two round trips has written it, and is written so again
    // after a day, should old rows have been swept meanwhile).
    QString fenceToken_;
    qint64 fenceSeq_ = 0;
    bool fenceMade_ = false;
    std::chrono::steady_clock::time_point fenceTouched_;
    // While a lost commit is settled: no answer is awaited beyond this.
    Deadline answerLimit_ = Deadline::max();
    std::shared_ptr<StatementCanceller> canceller_ = std::make_shared<StatementCanceller>();
};

// The answer of a statement sent ahead (Connection::runAhead).
class AheadAnswer {
public:
    // Its rows, once it has gone (sent now, on its own, when nothing has taken it yet). Throws
    // DbError: its own failure, or that it went with a level rolled back unsent.
    SqlResult take();

private:
    friend class Connection;
    explicit AheadAnswer(Connection& c, QString sql) : c_(c), sql_(std::move(sql)) {}
    Connection& c_;
    QString sql_;
    std::optional<SqlResult> rows_;
    std::optional<DbError> failure_;
};

// Commits when told to, rolls back when it leaves its scope uncommitted.
class Transaction {
public:
    explicit Transaction(Connection& c = Connection::main());
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    // The transaction's last statement and its commit (Connection::commitWith).
    SqlResult commitWith(const QString& sql, const SqlParams& params = {});
    void rollback();

private:
    Connection& c_;
    bool open_ = true;
};
