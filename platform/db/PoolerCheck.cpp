#include "PoolerCheck.h"

#include "Connection.h"

#include <QDeadlineTimer>

#include <libpq-fe.h>
#include <cerrno>
#include <poll.h>
#include <vector>

namespace {

const char* const kProcess = "SELECT pg_backend_pid()";
// How long the second connection's question may wait while the first holds its transaction:
// long enough for any server that has a session free to answer, short enough that a pool of
// one (where the question waits for the first's session) costs little.
constexpr int kOverlapMs = 1000;
// How often the sequence runs. A busy pool may hand a connection back the very process it had,
// and the other its own, by chance in one round (about one time in four with two free
// sessions); every round is a new chance to see a process change hands, and the answers of
// all rounds must name one process per connection. A direct connection costs a few short
// statements a round.
constexpr int kRounds = 16;

QString noAnswer(int ms) { return QStringLiteral("服务器在 %1 秒内没有回应").arg((ms + 999) / 1000); }

// A connection of its own on libpq; its statements run with the simple protocol and set
// nothing in the session.
class PqLink : public PoolProbeLink {
public:
    ~PqLink() override
    {
        if (conn_) PQfinish(conn_);
    }

    bool open(const ConnectionSettings& s)
    {
        std::vector<std::pair<const char*, QByteArray>> options = {
            {"host", s.host.toUtf8()},
            {"port", QByteArray::number(s.port)},
            {"dbname", s.catalog.toUtf8()},
            {"user", s.user.toUtf8()},
            {"password", s.password.toUtf8()},
            {"application_name", "brixel-backup-check"},
            {"client_encoding", "UTF8"},
            {"connect_timeout", QByteArray::number(s.connectTimeoutSeconds > 0 ? s.connectTimeoutSeconds : 5)},
        };
        std::vector<const char*> keys, values;
        for (const auto& [k, v] : options) {
            if (v.isEmpty()) continue;
            keys.push_back(k);
            values.push_back(v.constData());
        }
        keys.push_back(nullptr);
        values.push_back(nullptr);
        conn_ = PQconnectdbParams(keys.data(), values.data(), 0);
        for (auto& [k, v] : options)
            if (qstrcmp(k, "password") == 0) v.fill('\0');
        if (conn_ && PQstatus(conn_) == CONNECTION_OK) return true;
        error_ = conn_ ? QString::fromUtf8(PQerrorMessage(conn_)).trimmed() : QStringLiteral("out of memory");
        return false;
    }

    bool send(const char* sql) override
    {
        if (PQsendQuery(conn_, sql) == 1) return true;
        error_ = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
        return false;
    }

    Answer wait(int ms) override
    {
        const QDeadlineTimer deadline(ms);
        for (;;) {
            if (!PQconsumeInput(conn_)) return failed();
            if (!PQisBusy(conn_)) return collect();
            const qint64 left = deadline.remainingTime();
            if (left <= 0) return {Answer::Waiting, {}};
            pollfd p{PQsocket(conn_), POLLIN, 0};
            if (::poll(&p, 1, int(left)) < 0 && errno != EINTR) return failed();
        }
    }

    QString errorText() const override { return error_; }

private:
    Answer failed()
    {
        error_ = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
        return {Answer::Failed, {}};
    }

    Answer collect()
    {
        Answer a{Answer::Answered, {}};
        while (PGresult* r = PQgetResult(conn_)) {
            const ExecStatusType st = PQresultStatus(r);
            if (st == PGRES_TUPLES_OK && PQntuples(r) > 0 && PQnfields(r) > 0) {
                a.value = QString::fromUtf8(PQgetvalue(r, 0, 0));
            } else if (st != PGRES_TUPLES_OK && st != PGRES_COMMAND_OK) {
                a.state = Answer::Failed;
                error_ = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
            }
            PQclear(r);
        }
        return a;
    }

    PGconn* conn_ = nullptr;
    QString error_;
};

} // namespace

PoolerCheck CheckTransactionPooling(PoolProbeLink& first, PoolProbeLink& second, int answerMs)
{
    PoolerCheck out;
    // the answer of what was sent on link, waited for up to answerMs; false (out.error) when none
    auto answerOf = [&](PoolProbeLink& link, PoolProbeLink::Answer a, QString* value) {
        if (a.state == PoolProbeLink::Answer::Waiting) a = link.wait(answerMs);
        if (a.state == PoolProbeLink::Answer::Answered) {
            if (value) *value = a.value;
            return true;
        }
        out.error = a.state == PoolProbeLink::Answer::Waiting ? noAnswer(answerMs) : link.errorText();
        return false;
    };
    auto run = [&](PoolProbeLink& link, const char* sql, QString* value = nullptr) {
        if (!link.send(sql)) {
            out.error = link.errorText();
            return false;
        }
        return answerOf(link, link.wait(answerMs), value);
    };

    // Every answer of each connection, over every round: its one process, or a pooler.
    QString firstProcess, secondProcess;
    auto seen = [](QString& process, const QString& answer) {
        if (process.isEmpty()) process = answer;
        return process == answer;
    };
    for (int round = 0; round < kRounds; ++round) {
        QString a, b, c, d;
        // 1. the first holds a transaction while the second asks
        if (!run(first, "BEGIN") || !run(first, kProcess, &a)) return out;
        if (!second.send(kProcess)) {
            out.error = second.errorText();
            return out;
        }
        const PoolProbeLink::Answer early = second.wait(kOverlapMs);
        if (early.state == PoolProbeLink::Answer::Failed) {
            out.error = second.errorText();
            return out;
        }
        // 2. the first lets its session go; the second has its answer (a pool of one: now)
        if (!run(first, "COMMIT") || !answerOf(second, early, &b)) return out;
        // 3. the first asks again
        if (!run(first, kProcess, &c)) return out;
        // 4. the second asks inside a transaction
        if (!run(second, "BEGIN") || !run(second, kProcess, &d) || !run(second, "COMMIT")) return out;
        const bool kept = seen(firstProcess, a) && seen(firstProcess, c) && seen(secondProcess, b) && seen(secondProcess, d)
            && firstProcess != secondProcess;
        if (!kept) {
            out.reached = true;
            out.perTransaction = true;
            return out;
        }
    }
    out.reached = true;
    return out;
}

PoolerCheck CheckTransactionPooling(const ConnectionSettings& settings, int answerMs)
{
    PqLink first, second;
    if (!first.open(settings)) return {false, false, first.errorText()};
    if (!second.open(settings)) return {false, false, second.errorText()};
    return CheckTransactionPooling(first, second, answerMs);
}
