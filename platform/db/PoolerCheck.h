// Whether a server address gives each connection a server session of its own, or leads to a
// pooler that hands out server sessions one transaction at a time (pgbouncer's transaction
// mode). A program that keeps settings in its session (pg_dump sets its limits and an empty
// search_path that way) must not run behind such a pooler: what it sets stays on whichever
// server session was free, for the next client served there.
//
// The check asks nothing of a pooler (a pooler need not answer for itself); it watches the
// server sessions. On a direct connection, and behind a pooler in session mode, a connection
// keeps one server session (one server process, pg_backend_pid()) for its whole life, and two
// open connections never share one. A transaction-mode pooler breaks that as soon as two
// connections take turns, whichever free session it hands out first:
//   1. the first connection holds a transaction while the second asks for its session's
//      process (a pool of one session makes the second wait for the first's, step 2);
//   2. the first ends its transaction; the second now has its answer;
//   3. the first asks again: a pooler handing out the session idle longest gives it the
//      second's, or another, never its own of step 1 (that one was released after the
//      second's);
//   4. the second asks inside a transaction: a pooler handing out the session released
//      last gives it the first's of step 3.
// Any break proves a pooler that shares sessions; none can happen on a direct connection,
// so a direct connection is never taken for a pooler. A busy pool hands out whichever session
// another client has just released, so one round can see each connection given back its own
// process by chance: the sequence is run again and again (stopping at the first break), and
// every answer of a connection, over all rounds, must name the same process as its first,
// the two connections' processes differing. A pooler that keeps each client on one session
// every time would pass unseen, but that is a session pooler in all but name.
#pragma once

#include <QString>

struct ConnectionSettings;

// One connection the check drives, one statement at a time.
class PoolProbeLink {
public:
    struct Answer {
        enum State { Answered, Waiting, Failed } state = Failed;
        QString value;   // the first value of the first row, when the statement gave rows
    };
    virtual ~PoolProbeLink() = default;
    // Sends a statement without waiting for its answer; false when it cannot be sent.
    virtual bool send(const char* sql) = 0;
    // Waits at most ms for the answer to what was sent. Waiting: not answered yet (ask again).
    virtual Answer wait(int ms) = 0;
    // Why the last send or wait failed.
    virtual QString errorText() const = 0;
};

struct PoolerCheck {
    bool reached = false;          // both connections answered the whole sequence
    bool perTransaction = false;   // the server sessions moved between connections
    QString error;                 // why not reached (the server's or the client library's words)
};

// The sequence above, round after round, over two open links. answerMs: the longest wait for
// one answer.
PoolerCheck CheckTransactionPooling(PoolProbeLink& first, PoolProbeLink& second, int answerMs = 10000);
// The same over two new connections to the server, database and user of settings (the
// password goes only to the client library; nothing is set in any session).
PoolerCheck CheckTransactionPooling(const ConnectionSettings& settings, int answerMs = 10000);
