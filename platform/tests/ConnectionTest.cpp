#include "TestSupport.h"

#include "core/Currency.h"

#include <QDateTime>

using testsupport::DbTest;

class ConnectionTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql(QStringLiteral("CREATE TABLE t (id serial PRIMARY KEY, name varchar(20), amount numeric(19,4), "
                           "at timestamp, flag integer NOT NULL DEFAULT 0)"));
    }
    int rows() { return scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(); }
};

TEST_F(ConnectionTest, BoundValuesArriveExactly)
{
    const QString hostile = QStringLiteral("O'Brien%_\\\";--");
    const QDateTime at(QDate(2024, 3, 1), QTime(5, 30, 15));
    db().execute(QStringLiteral("INSERT INTO t (name, amount, at) VALUES (:n, :a, :d)"),
                 {{QStringLiteral(":n"), hostile},
                  {QStringLiteral(":a"), Currency::parse(QStringLiteral("1234.5678"))->toVariant()},
                  {QStringLiteral(":d"), at}});
    QSqlQuery q = db().run(QStringLiteral("SELECT name, amount, at, amount::text AS txt FROM t WHERE name = :n"),
                           {{QStringLiteral(":n"), hostile}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), hostile);
    EXPECT_EQ(Currency::fromVariant(q.value(1)).toString(), QStringLiteral("1234.5678"));
    EXPECT_EQ(q.value(2).toDateTime(), at);   // local wall-clock time, not shifted
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("1234.5678"));
    // a NULL and a bool go in as NULL and 0/1
    db().execute(QStringLiteral("INSERT INTO t (name, flag) VALUES (:n, :f)"),
                 {{QStringLiteral(":n"), QVariant()}, {QStringLiteral(":f"), true}});
    EXPECT_EQ(scalar(QStringLiteral("SELECT flag FROM t WHERE name IS NULL")).toInt(), 1);
}

TEST_F(ConnectionTest, QuietStatementLeavesTransactionUsable)
{
    db().BeginTrans();
    db().execute(QStringLiteral("INSERT INTO t (name) VALUES ('a')"));
    EXPECT_FALSE(db().runQuiet([&] { db().execute(QStringLiteral("INSERT INTO t (nosuchcolumn) VALUES (1)")); }));
    EXPECT_TRUE(db().runQuiet([&] { db().execute(QStringLiteral("INSERT INTO t (name) VALUES ('b')")); }));
    db().CommitTrans();
    EXPECT_EQ(rows(), 2);
}

TEST_F(ConnectionTest, FailedStatementMakesCommitReportFailure)
{
    db().BeginTrans();
    db().execute(QStringLiteral("INSERT INTO t (name) VALUES ('a')"));
    EXPECT_THROW(db().execute(QStringLiteral("INSERT INTO t (name) VALUES ('far too long for twenty')")), DbError);
    try {
        db().CommitTrans();
        FAIL() << "a commit after a failed statement must not report success";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::CommitFailed);
    }
    EXPECT_FALSE(db().InTransaction());
    EXPECT_EQ(rows(), 0);
}

TEST_F(ConnectionTest, NestedTransactionsUndoOnlyTheirOwnPart)
{
    Transaction outer(db());
    db().execute(QStringLiteral("INSERT INTO t (name) VALUES ('outer')"));
    {
        Transaction inner(db());
        db().execute(QStringLiteral("INSERT INTO t (name) VALUES ('inner')"));
    }   // leaves scope uncommitted: rolled back to its savepoint
    EXPECT_EQ(db().transactionDepth(), 1);
    outer.commit();
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(name, ',') FROM t")).toString(), QStringLiteral("outer"));
}

TEST_F(ConnectionTest, LostConnectionIsReportedThenReopened)
{
    auto other = otherWorkstation();
    const int pid = scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    db().BeginTrans();
    other->scalar(QStringLiteral("SELECT pg_terminate_backend(:p)"), {{QStringLiteral(":p"), pid}});
    try {
        db().execute(QStringLiteral("INSERT INTO t (name) VALUES ('x')"));
        FAIL() << "a statement on a killed session must fail";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isConnectionLost());
        EXPECT_FALSE(e.userText().isEmpty());
    }
    EXPECT_FALSE(db().InTransaction());
    // the next statement reconnects on its own
    EXPECT_EQ(scalar(QStringLiteral("SELECT 1 + 1")).toInt(), 2);
    EXPECT_EQ(rows(), 0);
}

TEST_F(ConnectionTest, CastsAndPlaceholdersMix)
{
    EXPECT_EQ(scalar(QStringLiteral("SELECT (:v)::int + '2'::int"), {{QStringLiteral(":v"), 40}}).toInt(), 42);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ':notaparam' || :v"), {{QStringLiteral(":v"), QStringLiteral("x")}}).toString(),
              QStringLiteral(":notaparamx"));
}
