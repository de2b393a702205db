// A commit whose answer is lost: the connection breaks after COMMIT was sent (or as it was
// sent), and the connection finds out from the server whether the transaction committed,
// instead of reporting a failure for work that is stored (which a clerk then does again).
#include "Relay.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <functional>
#include <thread>

using testsupport::DbTest;
using testsupport::Relay;

namespace {

class CommitOutcomeTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql(QStringLiteral("CREATE TABLE sale (id serial PRIMARY KEY, name varchar(20) NOT NULL)"));
        relay = std::make_unique<Relay>(testsupport::TestDatabase::instance().settings().port);
        Connection::setLostCommitNote([this](const DbError&) { ++notes; });
    }
    void TearDown() override
    {
        Connection::setLostCommitNote(nullptr);
        relayed.reset();
        relay.reset();
        DbTest::TearDown();
    }
    // A connection of its own to the test's database through the relay.
    Connection& openRelayed(int commitOutcomeWaitMs = 30000)
    {
        ConnectionSettings s = testsupport::TestDatabase::instance().settings();
        s.host = QStringLiteral("127.0.0.1");
        s.port = relay->port();
        s.commitOutcomeWaitMs = commitOutcomeWaitMs;
        relayed = std::make_unique<Connection>(QStringLiteral("relayed"));
        QString error;
        EXPECT_TRUE(relayed->open(s, &error)) << error.toStdString();
        return *relayed;
    }
    // The rows of a step: its sale, and the rows it kept for the commit (name/…).
    int stored(const QString& name)
    {
        return scalar(QStringLiteral("SELECT count(*) FROM sale WHERE name = :n OR name LIKE :n || '/%'"), {{QStringLiteral(":n"), name}})
            .toInt();
    }
    // Sessions of the test's database other than the test's own that still hold a transaction:
    // idle in it, or inside a round trip that never ended, its rows locked either way.
    int holdingTransaction()
    {
        return scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database()"
                                     " AND pid <> pg_backend_pid()"
                                     " AND (state LIKE 'idle in transaction%' OR backend_xid IS NOT NULL)"))
            .toInt();
    }

    std::unique_ptr<Relay> relay;
    std::unique_ptr<Connection> relayed;
    int notes = 0;
};

// Where the connection breaks decides what the server did; the step is told exactly that, and
// a step told "not stored" may be done again and is then stored once.
TEST_F(CommitOutcomeTest, ACommitWhoseAnswerIsLostIsToldWhetherItWasStored)
{
    // What the step keeps for its commit besides its statement: a log row (appendAtCommit)
    // and a write it does not read back (executeDeferred), both sent in COMMIT's round trip;
    // or a log row whose text cannot be sent, or one the server refuses at the commit.
    enum class Kept { Nothing, RowAndWrite, UnsendableRow, RefusedRow };
    struct Case {
        const char* name;
        Relay::Cut cut;
        const char* statement;   // %1: the sale's name; with :n it goes with a value
        Kept kept;
        bool stored;
    };
    const char* insert = "INSERT INTO sale (name) VALUES (:n)";
    const Case cases[] = {
        {"the server committed; its answer was lost", Relay::Cut::AfterCommit, insert, Kept::Nothing, true},
        {"the same after a write without values", Relay::Cut::AfterCommit, "INSERT INTO sale (name) VALUES ('%1')", Kept::Nothing, true},
        {"COMMIT never reached the server, which saw the client go", Relay::Cut::BeforeCommit, insert, Kept::Nothing, false},
        // the server's session waits idle in the transaction, holding the row, until it notices
        {"COMMIT never reached the server, which saw nothing of the break", Relay::Cut::BeforeCommitSilently, insert, Kept::Nothing, false},
        {"a transaction that only read", Relay::Cut::AfterCommit, "SELECT count(*) FROM sale WHERE name = :n", Kept::Nothing, false},
        {"a transaction that only read, without values", Relay::Cut::AfterCommit, "SELECT count(*) FROM sale", Kept::Nothing, false},
        {"kept rows; the server committed, its answer was lost", Relay::Cut::AfterCommit, insert, Kept::RowAndWrite, true},
        // the kept rows reached the server and COMMIT did not: its session is left inside the
        // round trip, reading from a client that is gone
        {"kept rows; a silent break before COMMIT", Relay::Cut::BeforeCommitSilently, insert, Kept::RowAndWrite, false},
        {"a kept row that cannot be sent", Relay::Cut::None, insert, Kept::UnsendableRow, false},
        {"a kept row the server refuses at the commit", Relay::Cut::None, insert, Kept::RefusedRow, false},
    };
    int n = 0, cuts = 0;
    for (const Case& c : cases) {
        const QString name = QStringLiteral("sale%1").arg(++n);
        const QString statement = QString::fromLatin1(c.statement).replace(QLatin1String("%1"), name);
        const bool writes = statement.startsWith(QLatin1String("INSERT"));
        Connection& conn = openRelayed();
        notes = 0;
        try {
            Transaction step(conn);
            if (statement.contains(QLatin1String(":n"))) conn.execute(statement, {{QStringLiteral(":n"), name}});
            else conn.execute(statement);
            if (c.kept != Kept::Nothing) {
                conn.executeDeferred(QStringLiteral("INSERT INTO sale (name) VALUES (:n)"), {{QStringLiteral(":n"), name + QStringLiteral("/write")}});
                // half of an emoji, as a text cut at a fixed length may leave it
                QString row = name + QStringLiteral("/log");
                if (c.kept == Kept::UnsendableRow) row = name + QStringLiteral("/") + QChar(0xD83D);
                if (c.kept == Kept::RefusedRow) row = name + QStringLiteral("/") + QString(30, QLatin1Char('x'));   // varchar(20)
                conn.appendAtCommit(QStringLiteral("sale"), QStringLiteral("name"), {row});
            }
            if (c.cut != Relay::Cut::None) {
                relay->cutAt(c.cut);
                ++cuts;
            }
            step.commit();
            EXPECT_TRUE(c.stored) << c.name << ": reported stored";
            EXPECT_EQ(notes, 1) << c.name;
        } catch (const DbError& e) {
            EXPECT_FALSE(c.stored) << c.name << ": " << e.message().toStdString();
            if (c.kept == Kept::UnsendableRow) {
                EXPECT_EQ(e.kind(), DbError::BadValue) << c.name;
                EXPECT_TRUE(e.userText().contains(QStringLiteral("没有保存"))) << c.name;
            } else if (c.kept == Kept::RefusedRow) {
                EXPECT_EQ(e.sqlState(), QStringLiteral("22001")) << c.name;
            } else {
                EXPECT_EQ(e.kind(), DbError::ConnectionLost) << c.name;
                EXPECT_TRUE(e.nothingSaved()) << c.name;
                EXPECT_EQ(e.userText(), QStringLiteral("与数据库服务器的连接已中断，本次操作没有保存，请检查网络后重试。")) << c.name;
            }
            EXPECT_EQ(notes, 0) << c.name;
        }
        EXPECT_EQ(relay->cuts(), cuts) << c.name;
        EXPECT_FALSE(conn.InTransaction()) << c.name;
        EXPECT_EQ(stored(name), c.stored ? (c.kept == Kept::Nothing ? 1 : 3) : 0) << c.name;
        EXPECT_EQ(holdingTransaction(), 0) << c.name << ": a session still holds the transaction";

        // the connection is usable again; done again, a step not stored is stored once
        if (writes && !c.stored) {
            Transaction again(conn);
            conn.execute(QStringLiteral("INSERT INTO sale (name) VALUES (:n)"), {{QStringLiteral(":n"), name}});
            conn.appendAtCommit(QStringLiteral("sale"), QStringLiteral("name"), {name + QStringLiteral("/log")});
            again.commit();
            EXPECT_EQ(stored(name), 2) << c.name;
        }
    }
}

// A commit that is still under way on the server when its answer is lost (a trigger that runs
// at commit and waits for a lock here) is waited for: the connection asks again until the
// server has an outcome.
TEST_F(CommitOutcomeTest, ACommitStillUnderWayIsWaitedFor)
{
    sql(QStringLiteral("CREATE FUNCTION sale_waits() RETURNS trigger LANGUAGE plpgsql AS "
                       "$$BEGIN PERFORM pg_advisory_xact_lock(4711); RETURN NULL; END$$"));
    sql(QStringLiteral("CREATE CONSTRAINT TRIGGER sale_waits AFTER INSERT ON sale DEFERRABLE INITIALLY DEFERRED "
                       "FOR EACH ROW EXECUTE FUNCTION sale_waits()"));
    auto holder = otherWorkstation(QStringLiteral("holder"));
    holder->execute(QStringLiteral("SELECT pg_advisory_lock(4711)"));

    Connection& conn = openRelayed();
    conn.BeginTrans();
    conn.execute(QStringLiteral("INSERT INTO sale (name) VALUES ('slow')"));
    relay->cutAt(Relay::Cut::OnCommitSent);
    // the lock goes only once the connection has asked the server and heard "in progress"
    std::string helperFailure;
    std::thread release([&] {
        try {
            if (!relay->waitForCuts(1)) throw std::runtime_error("no cut");
            QElapsedTimer clock;
            clock.start();
            while (holder->scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid <> pg_backend_pid()"
                                                 " AND query LIKE '%pg\\_xact\\_status%'"))
                       .toInt()
                   == 0) {
                if (clock.elapsed() > 30000) throw std::runtime_error("the server was never asked");
                std::this_thread::sleep_for(std::chrono::milliseconds(5));   // and look again
            }
            holder->execute(QStringLiteral("SELECT pg_advisory_unlock(4711)"));
        } catch (const std::exception& e) {
            helperFailure = e.what();
            holder->execute(QStringLiteral("SELECT pg_advisory_unlock_all()"));
        }
    });
    EXPECT_NO_THROW(conn.CommitTrans());
    release.join();
    EXPECT_EQ(helperFailure, std::string());
    EXPECT_EQ(stored(QStringLiteral("slow")), 1);
    EXPECT_EQ(notes, 1);
}

// With no server to ask (it stays out of reach longer than the connection asks), the step is
// told that nobody can say whether it was stored: neither "stored" nor "do it again".
TEST_F(CommitOutcomeTest, NoServerToAskLeavesTheOutcomeUnknown)
{
    Connection& conn = openRelayed(300);
    conn.BeginTrans();
    conn.execute(QStringLiteral("INSERT INTO sale (name) VALUES ('unknown')"));
    relay->refuse(true);
    relay->cutAt(Relay::Cut::AfterCommit);
    try {
        conn.CommitTrans();
        FAIL() << "a commit nobody could confirm was reported stored";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::CommitUnknown) << e.message().toStdString();
        EXPECT_TRUE(e.isConnectionLost());
        EXPECT_FALSE(e.nothingSaved());
        EXPECT_TRUE(e.userText().contains(QStringLiteral("无法确认本次操作是否已经保存"))) << e.userText().toStdString();
    }
    EXPECT_EQ(stored(QStringLiteral("unknown")), 1);   // as it happens, the server had committed
    relay->refuse(false);
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT count(*) FROM sale")).toInt(), 1);
}

} // namespace

namespace {

// A step costs the round trips its statements need: BEGIN goes with its first statement, the
// rows kept for the commit and the writes it does not read back with COMMIT, and a step that
// sent nothing ends without a word to the server.
TEST_F(CommitOutcomeTest, AStepGoesInTheRoundTripsItsStatementsNeed)
{
    struct Case {
        const char* name;
        std::function<void(Connection&, const QString&)> step;
        int roundTrips;
        int stored;
    };
    auto insert = [](Connection& c, const QString& name) {
        c.execute(QStringLiteral("INSERT INTO sale (name) VALUES (:n)"), {{QStringLiteral(":n"), name}});
    };
    auto log = [](Connection& c, const QString& name) {
        c.appendAtCommit(QStringLiteral("sale"), QStringLiteral("name"), {name + QStringLiteral("/log")});
    };
    auto deferred = [](Connection& c, const QString& name) {
        c.executeDeferred(QStringLiteral("INSERT INTO sale (name) VALUES (:n)"), {{QStringLiteral(":n"), name + QStringLiteral("/write")}});
    };
    const Case cases[] = {
        {"nothing sent", [](Connection&, const QString&) {}, 0, 0},
        {"a read", [](Connection& c, const QString& n) { c.scalar(QStringLiteral("SELECT count(*) FROM sale WHERE name = :n"), {{QStringLiteral(":n"), n}}); }, 2, 0},
        {"a write", insert, 2, 1},
        {"a write and its log row", [&](Connection& c, const QString& n) { insert(c, n); log(c, n); }, 2, 2},
        {"a write, a write not read back and a log row", [&](Connection& c, const QString& n) { insert(c, n); deferred(c, n); log(c, n); }, 2, 3},
        {"only rows kept for the commit", [&](Connection& c, const QString& n) { deferred(c, n); log(c, n); }, 2, 2},
        {"a limit of its own, then a write", [&](Connection& c, const QString& n) { c.setTransactionLockTimeout(1000); insert(c, n); }, 3, 1},
        {"a read sent ahead of a write, its answer read after",
         [&](Connection& c, const QString& n) {
             auto count = c.runAhead(QStringLiteral("SELECT count(*) FROM sale WHERE name = :n"), {{QStringLiteral(":n"), n}});
             insert(c, n);
             SqlResult r = count->take();
             ASSERT_TRUE(r.next());
             EXPECT_EQ(r.value(0).toInt(), 0) << "read before the write";
         },
         2, 1},
    };
    Connection& conn = openRelayed();
    int n = 0;
    for (const Case& c : cases) {
        const QString name = QStringLiteral("trip%1").arg(++n);
        const int before = relay->roundTrips();
        Transaction step(conn);
        c.step(conn, name);
        step.commit();
        EXPECT_EQ(relay->roundTrips() - before, c.roundTrips) << c.name;
        EXPECT_EQ(stored(name), c.stored) << c.name;
    }
    // rolled back before anything went: nothing to tell the server
    const int before = relay->roundTrips();
    {
        Transaction step(conn);
        insert(conn, QStringLiteral("dropped"));
        step.rollback();
        Transaction nothing(conn);
    }
    EXPECT_EQ(relay->roundTrips() - before, 2);
    EXPECT_EQ(stored(QStringLiteral("dropped")), 0);
    EXPECT_EQ(holdingTransaction(), 0);
}

// A step whose last statement goes with its COMMIT costs one round trip, once the connection's
// fence row stands (its first such commit writes it, in two); a break anywhere in that round
// trip is settled by the fence as exactly as a commit whose id was known: stored (its answer
// too, where it arrived), or not stored and never to be, the session that waited for the rest
// of its round trip ended. A statement that finds its step refused rolls everything back.
TEST_F(CommitOutcomeTest, ACommitInItsStatementsRoundTripIsSettledByItsFence)
{
    const QString insert = QStringLiteral("INSERT INTO sale (name) VALUES (:n) RETURNING id");
    auto step = [&](Connection& c, const QString& name, const QString& statement = QString()) {
        Transaction t(c);
        c.executeDeferred(QStringLiteral("INSERT INTO sale (name) VALUES (:n)"), {{QStringLiteral(":n"), name + QStringLiteral("/write")}});
        c.appendAtCommit(QStringLiteral("sale"), QStringLiteral("name"), {name + QStringLiteral("/log")});
        return t.commitWith(statement.isEmpty() ? insert : statement, {{QStringLiteral(":n"), name}});
    };
    Connection& conn = openRelayed();
    int before = relay->roundTrips();
    EXPECT_EQ(step(conn, QStringLiteral("first")).size(), 1);
    EXPECT_EQ(relay->roundTrips() - before, 2) << "the fence row is written with the first";
    before = relay->roundTrips();
    SqlResult r = step(conn, QStringLiteral("second"));
    EXPECT_EQ(relay->roundTrips() - before, 1);
    ASSERT_TRUE(r.next());
    EXPECT_GT(r.value(0).toInt(), 0);
    EXPECT_EQ(stored(QStringLiteral("second")), 3);

    // refused by its own statement: nothing of it stays, and the connection goes on
    try {
        step(conn, QStringLiteral("refused"),
             QStringLiteral("INSERT INTO sale (name) SELECT :n WHERE ") + Connection::stepGuard(QStringLiteral("false")));
        ADD_FAILURE() << "a refused step committed";
    } catch (const DbError& e) {
        EXPECT_EQ(e.sqlState(), QLatin1String(Connection::kStepRefused));
    }
    EXPECT_EQ(stored(QStringLiteral("refused")), 0);
    EXPECT_FALSE(conn.InTransaction());

    struct Case {
        const char* name;
        Relay::Cut cut;
        bool stored;
    };
    const Case cases[] = {
        {"the server committed; every answer was lost", Relay::Cut::AfterCommit, true},
        {"COMMIT never reached the server, which saw the client go", Relay::Cut::BeforeCommit, false},
        {"COMMIT never reached the server, which saw nothing of the break", Relay::Cut::BeforeCommitSilently, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString name = QStringLiteral("fenced%1").arg(++n);
        step(conn, QStringLiteral("warm%1").arg(n));   // the fence row stands: the next goes in one round trip
        notes = 0;
        relay->cutAt(c.cut);
        try {
            step(conn, name);
            ADD_FAILURE() << c.name << ": its answer cannot have arrived";
        } catch (const DbError& e) {
            if (c.stored) {
                EXPECT_EQ(e.kind(), DbError::CommittedUnanswered) << c.name << ": " << e.message().toStdString();
                EXPECT_FALSE(e.nothingSaved()) << c.name;
                EXPECT_TRUE(e.userText().contains(QStringLiteral("已经保存"))) << c.name;
            } else {
                EXPECT_EQ(e.kind(), DbError::ConnectionLost) << c.name << ": " << e.message().toStdString();
                EXPECT_TRUE(e.nothingSaved()) << c.name;
            }
        }
        EXPECT_EQ(notes, c.stored ? 1 : 0) << c.name;
        EXPECT_EQ(stored(name), c.stored ? 3 : 0) << c.name;
        EXPECT_EQ(holdingTransaction(), 0) << c.name << ": a session still holds the transaction";
        // the row settled is closed: a commit of it still on its way could not follow the answer
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM CommitFence WHERE Closed IS NOT NULL AND Last = Closed")).toInt(), n) << c.name;
        // a new row, and the next steps are stored once each
        step(conn, QStringLiteral("again%1").arg(n));
        step(conn, QStringLiteral("again%1.2").arg(n));
        EXPECT_EQ(stored(QStringLiteral("again%1.2").arg(n)), 3) << c.name;
    }
    const QString closed = scalar(QStringLiteral("SELECT Token::text FROM CommitFence WHERE Closed IS NOT NULL LIMIT 1")).toString();
    try {
        sql(QStringLiteral("INSERT INTO CommitFence (Token, Last) VALUES (CAST('%1' AS uuid), 1000) ON CONFLICT (Token)"
                           " DO UPDATE SET Last = EXCLUDED.Last").arg(closed));
        ADD_FAILURE() << "a commit of a closed fence row went through";
    } catch (const DbError& e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("23514"));
    }
}

// A session the server ended while the workstation idled (a restart, an administrator) is
// replaced before a step's first statement: the step never reached the old one, and is stored.
TEST_F(CommitOutcomeTest, AStepAfterASessionEndedWhileIdleGoesToANewOne)
{
    Connection& conn = openRelayed();
    const int pid = conn.scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    EXPECT_TRUE(scalar(QStringLiteral("SELECT pg_terminate_backend(:p, 5000)"), {{QStringLiteral(":p"), pid}}).toBool());
    Transaction step(conn);
    conn.execute(QStringLiteral("INSERT INTO sale (name) VALUES ('after the end')"));
    conn.appendAtCommit(QStringLiteral("sale"), QStringLiteral("name"), {QStringLiteral("after the end/log")});
    step.commit();
    EXPECT_EQ(stored(QStringLiteral("after the end")), 2);
    EXPECT_NE(conn.scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt(), pid);
}

} // namespace
