#include "db/DataSet.h"
#include "Relay.h"
#include "TestSupport.h"

#include "core/Currency.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QThread>
#include <cmath>
#include <climits>
#include <limits>

using testsupport::DbTest;

namespace {

QString lowerState(const DbError& e) { return e.sqlState(); }

} // namespace

class ConnectionTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql(QStringLiteral("CREATE TABLE t (id serial PRIMARY KEY, name varchar(20), amount numeric(19,4), "
                           "at timestamp, flag integer NOT NULL DEFAULT 0, txt text, n integer, big bigint, d date, "
                           "tm time, b bytea)"));
    }
    int rows() { return scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(); }
    // Sessions of this test's database other than the asking one.
    int sessionsSeenBy(Connection& other)
    {
        return other.scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                                           "AND pid <> pg_backend_pid()"))
            .toInt();
    }
    void kill(Connection& other, int pid)
    {
        ASSERT_TRUE(other.scalar(QStringLiteral("SELECT pg_terminate_backend(:p, 5000)"), {{QStringLiteral(":p"), pid}}).toBool());
    }
    static void expectLost(const std::function<void()>& step, const char* what)
    {
        try {
            step();
            ADD_FAILURE() << what << " ran on a lost transaction";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.isConnectionLost()) << what << ": " << e.message().toStdString();
        }
    }
};

TEST_F(ConnectionTest, HostileValuesRoundTripOrAreRefused)
{
    // values are never part of the statement text: not even a session without standard
    // conforming strings can turn them into SQL
    sql(QStringLiteral("SET standard_conforming_strings = off"));
    const QString big = QString(10 * 1024 * 1024 - 3, QLatin1Char('x')) + QStringLiteral("砖");
    QByteArray bytes("\0\x01\xff'\\x", 6);
    const QDateTime at(QDate(2024, 3, 1), QTime(5, 30, 15, 123));
    struct Case {
        const char* label;
        const char* column;
        QVariant value;
        bool refused;
    };
    const Case cases[] = {
        {"quotes", "txt", QStringLiteral("O'Brien'); DROP TABLE t; --"), false},
        {"backslash quote", "txt", QStringLiteral("\\'; DROP TABLE t; --"), false},
        {"wildcards and escapes", "txt", QStringLiteral("%_\\\";--\\\\n"), false},
        {"Chinese", "txt", QStringLiteral("红砖 空心砖（优等品）"), false},
        {"10 MB of text", "txt", big, false},
        {"empty text", "txt", QString(QLatin1String("")), false},
        {"NULL", "txt", QVariant(), false},
        {"negative integer", "n", -5, false},
        {"bigint", "big", qlonglong(5000000000LL), false},
        {"money", "amount", Currency::parse(QStringLiteral("-1234.5678"))->toVariant(), false},
        {"double", "amount", 0.1, false},
        {"timestamp", "at", at, false},
        {"date", "d", QDate(2024, 2, 29), false},
        {"time", "tm", QTime(23, 59, 58, 7), false},
        {"bytes with NUL", "b", bytes, false},
        // the ends of the ranges, as the values are written out
        {"smallest integer", "n", int(INT_MIN), false},
        {"smallest bigint", "big", qlonglong(LLONG_MIN), false},
        {"money below one", "amount", Currency::parse(QStringLiteral("-0.0001"))->toVariant(), false},
        {"whole money", "amount", Currency::parse(QStringLiteral("100"))->toVariant(), false},
        {"largest money", "amount", Currency::fromRaw(Currency::amountLimit().raw() - 1).toVariant(), false},
        {"year 99", "d", QDate(99, 1, 2), false},
        {"before the common era", "d", QDate(-44, 3, 15), false},
        {"midnight", "at", QDateTime(QDate(2024, 1, 1), QTime(0, 0)), false},
        {"characters beyond the basic plane", "txt", QStringLiteral("𠀀砖😀"), false},
        {"text with NUL", "txt", QString(QStringLiteral("a")) + QChar(0) + QStringLiteral("b"), true},
        {"half of a surrogate pair", "txt", QStringLiteral("砖") + QChar(0xd840) + QStringLiteral("a"), true},
        {"a lone low surrogate at the end", "txt", QStringLiteral("a") + QChar(0xdc00), true},
        {"NaN", "amount", std::numeric_limits<double>::quiet_NaN(), true},
        {"infinity", "amount", std::numeric_limits<double>::infinity(), true},
    };
    // each value on its own, and as the cell of a list of rows sent as one value (SqlRows)
    for (const bool asRows : {false, true})
    for (const Case& c : cases) {
        const QString column = QString::fromLatin1(c.column);
        const QString insert = asRows ? QStringLiteral("INSERT INTO t (%1) SELECT x.%1 FROM json_populate_recordset(NULL::t, CAST(:v AS json))"
                                                       " WITH ORDINALITY x ORDER BY x.ordinality RETURNING %1")
                                            .arg(column)
                                      : QStringLiteral("INSERT INTO t (%1) VALUES (:v) RETURNING %1").arg(column);
        auto value = [&] {
            if (!asRows) return c.value;
            SqlRows rows({column});
            rows.add(&c.value, 1);
            return rows.toVariant();
        };
        if (c.refused) {
            try {
                db().run(insert, {{QStringLiteral(":v"), value()}});
                ADD_FAILURE() << c.label << " was not refused";
            } catch (const DbError& e) {
                const QString named = asRows ? column + QStringLiteral(" of row 1") : QStringLiteral(":v");
                EXPECT_TRUE(e.message().contains(named)) << c.label << ": " << e.message().toStdString();
                EXPECT_EQ(e.kind(), DbError::BadValue) << c.label;
            }
            continue;
        }
        SqlResult r = db().run(insert, {{QStringLiteral(":v"), value()}});
        ASSERT_TRUE(r.next()) << c.label << (asRows ? " (rows)" : "");
        const QVariant back = r.value(0);
        if (!c.value.isValid()) {
            EXPECT_TRUE(r.isNull(0)) << c.label;
        } else if (column == QLatin1String("amount")) {
            EXPECT_EQ(Currency::fromVariant(back), Currency::fromVariant(c.value)) << c.label;
        } else {
            EXPECT_EQ(back, c.value) << c.label;
        }
        // and found again by the value itself
        if (c.value.isValid()) {
            const int found = scalar(QStringLiteral("SELECT count(*) FROM t WHERE %1 = :v").arg(column),
                                     {{QStringLiteral(":v"), c.value}})
                                  .toInt();
            EXPECT_EQ(found, 1) << c.label;
        }
        sql(QStringLiteral("DELETE FROM t"));
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM pg_tables WHERE tablename = 't'")).toInt(), 1);
}

TEST_F(ConnectionTest, RowsSentAsOneValueKeepTheirOrderAndWidth)
{
    SqlRows rows({QStringLiteral("Name"), QStringLiteral("Amount"), QStringLiteral("N")});
    const QVariant first[] = {QStringLiteral("a \"b\" \\c\n"), Currency::parse(QStringLiteral("1.5"))->toVariant(), 3};
    const QVariant second[] = {QVariant(), QVariant(), QVariant()};
    const QVariant third[] = {QStringLiteral("砖\t"), Currency::parse(QStringLiteral("-0.0001"))->toVariant(), -7};
    for (const auto* row : {first, second, third}) rows.add(row, 3);
    EXPECT_THROW(rows.add(first, 2), DbError);   // a row of another width is none of the list
    EXPECT_EQ(rows.size(), 3);
    SqlResult r = db().run(QStringLiteral("INSERT INTO t (name, amount, n) SELECT x.Name, x.Amount, x.N"
                                          " FROM json_populate_recordset(NULL::t, CAST(:rows AS json)) WITH ORDINALITY x"
                                          " ORDER BY x.ordinality RETURNING id, name, amount, n"),
                           {{QStringLiteral(":rows"), rows.toVariant()}});
    int lastId = 0;
    for (const auto* row : {first, second, third}) {
        ASSERT_TRUE(r.next());
        EXPECT_GT(r.value(0).toInt(), lastId);   // written in the order given
        lastId = r.value(0).toInt();
        EXPECT_EQ(r.isNull(1), !row[0].isValid());
        if (row[0].isValid()) EXPECT_EQ(r.value(1).toString(), row[0].toString());
        if (row[1].isValid()) EXPECT_EQ(Currency::fromVariant(r.value(2)), Currency::fromVariant(row[1]));
        else EXPECT_TRUE(r.isNull(2));
        if (row[2].isValid()) EXPECT_EQ(r.value(3).toInt(), row[2].toInt());
        else EXPECT_TRUE(r.isNull(3));
    }
    EXPECT_FALSE(r.next());
    // no rows: an empty list
    SqlRows none({QStringLiteral("n")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM json_populate_recordset(NULL::t, CAST(:rows AS json))"),
                     {{QStringLiteral(":rows"), none.toVariant()}})
                  .toInt(),
              0);
}

TEST_F(ConnectionTest, PlaceholdersAreFoundOnlyInCode)
{
    const QVariant minusFive = -5;
    struct Case {
        const char* sql;
        QVariant value;
        QVariant expected;
    };
    const Case cases[] = {
        // a negative number after a minus sign stays a number (no "--" comment)
        {"SELECT 0-:v", minusFive, 5},
        {"SELECT 10-:v", Currency::parse(QStringLiteral("-2.5"))->toVariant(), QStringLiteral("12.5000")},
        {"SELECT (:v)::int + '2'::int", 40, 42},
        {"SELECT ':notaparam' || :v", QStringLiteral("x"), QStringLiteral(":notaparamx")},
        {"SELECT E'it\\'s :v' || :v", QStringLiteral("!"), QStringLiteral("it's :v!")},
        {"SELECT $q$ :v $q$ || :V", QStringLiteral("!"), QStringLiteral(" :v !")},
        {"SELECT /* :v /* nested :v */ :v */ :v", QStringLiteral("x"), QStringLiteral("x")},
        {"SELECT :v -- :v\n || 'y'", QStringLiteral("x"), QStringLiteral("xy")},
        {"SELECT \"a:v\" FROM (SELECT :v AS \"a:v\") s", QStringLiteral("x"), QStringLiteral("x")},
        // untyped text takes the type of its place
        {"SELECT 12 = :v", QStringLiteral("12"), true},
        {"SELECT lpad('7', :v, '0')", 3, QStringLiteral("007")},   // integer, not bigint
        // a null test alone cannot tell an untyped value's type
        {"SELECT (:v IS NULL OR 7 = :v)", QVariant(), true},
        {"SELECT (:v IS NULL OR 7 = :v)", QStringLiteral("7"), true},
        {"SELECT (:v IS NOT NULL AND 'a' = :v)", QStringLiteral("a"), true},
        // where the null test covers more than the placeholder, the value itself is tested
        {"SELECT 'a' LIKE :v IS NULL", QStringLiteral("a"), false},
        {"SELECT 5 BETWEEN 1 AND :v IS NULL", QStringLiteral("7"), false},
        {"SELECT 0 = :v IS NOT NULL", QVariant(), false},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.sql);
        QVariant got;
        try {
            got = scalar(text, {{QStringLiteral(":v"), c.value}});
        } catch (const DbError& e) {
            ADD_FAILURE() << c.sql << ": " << e.message().toStdString();
            continue;
        }
        EXPECT_EQ(got, c.expected) << c.sql << " gave " << got.toString().toStdString();
    }
    // a text sent again takes its values by name, whatever the order, case or number of the
    // names given this time (the last value given under a name counts)
    const QString text = QStringLiteral("SELECT :a::int * 100 + :b::int * 10 + :a::int");
    const auto a = QStringLiteral(":a"), b = QStringLiteral(":b");
    const struct {
        SqlParams params;
        int expected;
    } again[] = {
        {{{a, 1}, {b, 2}}, 121},
        {{{a, 3}, {b, 4}}, 343},
        {{{b, 4}, {a, 3}}, 343},
        {{{QStringLiteral(":A"), 5}, {b, 6}}, 565},
        {{{a, 1}, {b, 2}, {a, 7}}, 727},
        {{{a, 1}, {b, 2}, {QStringLiteral(":unused"), 9}}, 121},
        {{{a, 3}, {b, 4}}, 343},
    };
    for (const auto& c : again) EXPECT_EQ(scalar(text, c.params).toInt(), c.expected);

    // one statement per call when values are bound
    EXPECT_THROW(db().run(QStringLiteral("SELECT :v; DELETE FROM t"), {{QStringLiteral(":v"), 1}}), DbError);
    try {
        db().run(QStringLiteral("SELECT :v + :w"), {{QStringLiteral(":v"), 1}});
        FAIL() << "a missing value must be an error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String(":w")));
    }
}

TEST_F(ConnectionTest, AColumnIsFoundByItsNameInAnyCase)
{
    SqlResult r = db().run(QStringLiteral("SELECT 1 AS flag, 2 AS flags, 3 AS \"MixedCase\", 4 AS \"数量\", 5 AS \"Ünit\", 6 AS m_flags"));
    ASSERT_TRUE(r.next());
    const struct {
        const char* name;
        int value;   // 0: no such column
    } cases[] = {
        {"flag", 1}, {"FLAGS", 2}, {"mixedcase", 3}, {"MIXEDCASE", 3}, {"数量", 4}, {"ünit", 5}, {"ÜNIT", 5},
        {"m_flags", 6}, {"fla", 0}, {"flagss", 0}, {"m_flag", 0}, {"数", 0}, {"", 0},
    };
    for (const auto& c : cases) {
        const int at = r.columnIndex(QString::fromUtf8(c.name));
        EXPECT_EQ(at < 0 ? 0 : r.value(at).toInt(), c.value) << c.name;
    }
}

// An amount read as an amount is the amount its value gives, whatever the server wrote.
TEST_F(ConnectionTest, AnAmountIsReadAsItsValueWouldGiveIt)
{
    const char* const texts[] = {"12.5", "-0.0001", "0", "-1234.5678", "99999999999999.9999", "-922337203685477.5807",
                                 "123456789012345678", "0.00005", "NaN"};
    QStringList items;
    for (const char* t : texts) items << QStringLiteral("'%1'::numeric").arg(QLatin1String(t));
    items << QStringLiteral("NULL::numeric") << QStringLiteral("7::integer") << QStringLiteral("'3.25'::text");
    SqlResult r = db().run(QStringLiteral("SELECT ") + items.join(QLatin1String(", ")));
    ASSERT_TRUE(r.next());
    for (int c = 0; c < r.columnCount(); ++c) {
        const QString label = c < int(std::size(texts)) ? QString::fromLatin1(texts[c]) : items[c];
        std::optional<Currency> expected;
        try {
            expected = Currency::fromVariant(r.value(c));
        } catch (const CurrencyOverflow&) {
        }
        if (!expected) {
            EXPECT_THROW(r.currency(c), CurrencyOverflow) << label.toStdString();
            continue;
        }
        EXPECT_EQ(r.currency(c), *expected) << label.toStdString();
    }
}

// A number or a text read as such is what its value gives, of every type an answer brings.
TEST_F(ConnectionTest, AnIntegerOrATextIsReadAsItsValueWouldGiveIt)
{
    SqlResult r = db().run(QStringLiteral("SELECT 7::integer, (-2147483648)::integer, 3::smallint, NULL::integer, 9000000000::bigint,"
                                          " '12'::numeric, '成品'::varchar, ''::varchar, NULL::varchar, ' 42 '::text, 'ab'::char(4),"
                                          " true, '2024-01-02'::date"));
    ASSERT_TRUE(r.next());
    for (int c = 0; c < r.columnCount(); ++c) {
        EXPECT_EQ(r.integer(c), r.value(c).toInt()) << c;
        EXPECT_EQ(r.text(c), r.value(c).toString()) << c;
        EXPECT_EQ(r.text(c).isNull(), r.value(c).toString().isNull()) << c;
    }
    EXPECT_EQ(r.integer(1), INT_MIN);
    EXPECT_EQ(r.text(6), QStringLiteral("成品"));
}

TEST_F(ConnectionTest, ErrorTextsCarryNoBoundValue)
{
    sql(QStringLiteral("CREATE UNIQUE INDEX t_name ON t (name)"));
    const QString phone = QStringLiteral("13800138000");
    db().execute(QStringLiteral("INSERT INTO t (name) VALUES (:p)"), {{QStringLiteral(":p"), phone}});
    struct Case {
        const char* sql;
        const char* state;
    };
    const Case cases[] = {
        {"INSERT INTO t (name) VALUES (:p)", "23505"},           // the key is in the server's detail
        {"INSERT INTO t (n) VALUES (:p)", "22003"},               // out of range for integer
        {"SELECT :p::date", "22008"},                             // not a date
        {"SELECT 1 FROM t WHERE n = :p || 'x'", "42883"},        // no such operator
    };
    for (const Case& c : cases) {
        try {
            db().run(QString::fromLatin1(c.sql), {{QStringLiteral(":p"), phone}});
            ADD_FAILURE() << c.sql << " did not fail";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.sqlState().startsWith(QLatin1String(c.state).left(2))) << c.sql << " " << lowerState(e).toStdString();
            for (const QString& text : {e.message(), e.sql(), e.userText(), QString::fromLocal8Bit(e.what())})
                EXPECT_FALSE(text.contains(phone)) << c.sql << ": " << text.toStdString();
        }
    }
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

// Rows kept for the commit are written with it, in the order they came, and go with the level
// that kept them when it is rolled back: a savepoint, a quiet run that failed, the whole
// transaction.
TEST_F(ConnectionTest, RowsKeptForTheCommitGoWithTheLevelThatKeptThem)
{
    auto keep = [&](const char* name) {
        db().appendAtCommit(QStringLiteral("t"), QStringLiteral("name, n"), {QString::fromLatin1(name), 1});
    };
    db().BeginTrans();
    keep("a");
    db().execute(QStringLiteral("INSERT INTO t (name) VALUES ('written')"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM t WHERE n = 1")).toInt(), 0) << "kept, not written yet";
    db().BeginTrans();
    keep("savepoint");
    db().RollbackTrans();
    EXPECT_FALSE(db().runQuiet([&] {
        keep("quiet");
        db().execute(QStringLiteral("INSERT INTO t (nosuchcolumn) VALUES (1)"));
    }));
    db().BeginTrans();
    keep("b");
    db().CommitTrans();   // a savepoint released: its rows stay kept
    keep("c");
    // rows of other columns go in a statement of their own; a value the server cannot take is
    // refused when it is kept, by its name, and the transaction goes on
    db().appendAtCommit(QStringLiteral("t"), QStringLiteral("name"), {QStringLiteral("d")});
    try {
        db().appendAtCommit(QStringLiteral("t"), QStringLiteral("name, n"), {QStringLiteral("a") + QChar(0), 1});
        ADD_FAILURE() << "a NUL character was kept";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::BadValue);
        EXPECT_TRUE(e.message().contains(QLatin1String(":v0"))) << e.message().toStdString();
    }
    keep("e");
    db().CommitTrans();
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(name, ',' ORDER BY id) FROM t")).toString(),
              QStringLiteral("written,a,b,c,e,d"));

    db().BeginTrans();
    db().execute(QStringLiteral("INSERT INTO t (name) VALUES ('gone')"));
    keep("gone too");
    db().RollbackTrans();
    EXPECT_EQ(rows(), 6);
}

// A deferred write goes before whatever the transaction sends next (the next statement sees
// it), with COMMIT when nothing follows, and with the level that kept it when that is rolled
// back; its failure is thrown by the call that sent it, naming its own text, and a commit it
// fails rolls the whole transaction back.
TEST_F(ConnectionTest, DeferredWritesGoWithWhatFollowsAndFailThere)
{
    auto defer = [&](const char* name) {
        db().executeDeferred(QStringLiteral("INSERT INTO t (name, n) VALUES (:name, 3)"), {{QStringLiteral(":name"), QString::fromLatin1(name)}});
    };
    const QString bad = QStringLiteral("INSERT INTO t (name, flag) VALUES ('bad', NULL)");
    auto names = [&] { return scalar(QStringLiteral("SELECT string_agg(name, ',' ORDER BY id) FROM t")).toString(); };

    db().BeginTrans();
    defer("a");
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 1) << "sent before the next statement";
    db().BeginTrans();
    defer("savepoint");
    db().RollbackTrans();
    EXPECT_TRUE(db().runQuiet([&] { defer("quiet"); }));
    EXPECT_FALSE(db().runQuiet([&] { db().executeDeferred(bad); })) << "its failure is the quiet run's";
    EXPECT_FALSE(db().runQuiet([&] {
        defer("quiet, failed");
        db().execute(QStringLiteral("INSERT INTO t (nosuchcolumn) VALUES (1)"));
    }));
    db().BeginTrans();
    defer("released");
    db().CommitTrans();
    defer("with commit");
    db().CommitTrans();
    EXPECT_EQ(names(), QStringLiteral("a,quiet,released,with commit"));

    // a failure thrown by the next statement, or by the commit, names the deferred write
    for (const bool byCommit : {false, true}) {
        db().BeginTrans();
        db().execute(QStringLiteral("INSERT INTO t (name) VALUES ('gone')"));
        db().executeDeferred(bad);
        try {
            if (byCommit) db().CommitTrans();
            else db().execute(QStringLiteral("INSERT INTO t (name) VALUES ('after')"));
            ADD_FAILURE() << "a deferred write that fails must fail what sent it";
        } catch (const DbError& e) {
            EXPECT_EQ(e.sqlState(), QStringLiteral("23502"));
            EXPECT_TRUE(e.sql().contains(QStringLiteral("'bad'"))) << e.sql().toStdString();
        }
        if (db().InTransaction()) db().RollbackTrans();
        EXPECT_FALSE(db().InTransaction());
        EXPECT_EQ(names(), QStringLiteral("a,quiet,released,with commit")) << (byCommit ? "commit" : "statement");
    }
    // a write the step deferred before a quiet run is the step's: its failure fails the step
    // with its own reason, and does not pass for the quiet statement's
    db().BeginTrans();
    db().executeDeferred(bad);
    try {
        db().runQuiet([&] { defer("quiet after a failed write"); });
        ADD_FAILURE() << "the step's deferred write failed, and the quiet run hid it";
    } catch (const DbError& e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("23502"));
    }
    db().RollbackTrans();
    EXPECT_EQ(names(), QStringLiteral("a,quiet,released,with commit"));
    // the statement skipped behind the failed write was not kept prepared: it runs next time
    db().BeginTrans();
    db().execute(QStringLiteral("INSERT INTO t (name) VALUES ('after')"));
    db().RollbackTrans();

    // a savepoint's release that its deferred write fails rolls that level back only
    db().BeginTrans();
    db().BeginTrans();
    db().executeDeferred(bad);
    EXPECT_THROW(db().CommitTrans(), DbError);
    EXPECT_TRUE(db().InTransaction());
    defer("after the level");
    db().CommitTrans();
    EXPECT_EQ(names(), QStringLiteral("a,quiet,released,with commit,after the level"));

    db().BeginTrans();
    defer("rolled back unsent");
    db().RollbackTrans();
    defer("at once");   // outside a transaction
    EXPECT_EQ(rows(), 6);
}

// A statement sent ahead goes with the next one and keeps its answer for later; with nothing
// after it, asking for its answer sends it; its failure fails the statement it went with.
TEST_F(ConnectionTest, AStatementSentAheadKeepsItsAnswerForLater)
{
    const QString count = QStringLiteral("SELECT count(*) FROM t WHERE name = :n");
    auto countOf = [](const std::shared_ptr<AheadAnswer>& a) {
        SqlResult r = a->take();
        return r.next() ? r.value(0).toInt() : -1;
    };
    db().BeginTrans();
    auto before = db().runAhead(count, {{QStringLiteral(":n"), QStringLiteral("x")}});
    db().execute(QStringLiteral("INSERT INTO t (name) VALUES ('x')"));
    auto after = db().runAhead(count, {{QStringLiteral(":n"), QStringLiteral("x")}});
    EXPECT_EQ(countOf(before), 0);
    EXPECT_EQ(countOf(after), 1) << "sent on its own when asked for";
    EXPECT_THROW(before->take(), DbError) << "an answer is taken once";
    auto dropped = db().runAhead(count, {{QStringLiteral(":n"), QStringLiteral("x")}});
    db().CommitTrans();
    EXPECT_EQ(rows(), 1);
    EXPECT_THROW(dropped->take(), DbError) << "went with the commit, its answer unread";

    db().BeginTrans();
    auto failing = db().runAhead(QStringLiteral("SELECT 1 / (SELECT count(*) FROM t WHERE name = 'none')"));
    try {
        db().execute(QStringLiteral("INSERT INTO t (name) VALUES ('y')"));
        ADD_FAILURE() << "the statement sent ahead failed, and the one it went with ran";
    } catch (const DbError& e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("22012"));
    }
    EXPECT_THROW(failing->take(), DbError);
    db().RollbackTrans();
    EXPECT_EQ(rows(), 1);
    // outside a transaction it runs at once
    EXPECT_EQ(countOf(db().runAhead(count, {{QStringLiteral(":n"), QStringLiteral("x")}})), 1);
}

// On a connection of its own session the statements of transactions are kept prepared, each
// planned once; a new session after a break keeps none of the old one's and prepares again.
TEST_F(ConnectionTest, AConnectionOfItsOwnSessionKeepsItsStepsStatementsPrepared)
{
    ASSERT_TRUE(db().ownsSession());
    const QString insert = QStringLiteral("INSERT INTO t (name, n) VALUES (:name, :n)");
    auto step = [&](const QString& name) {
        Transaction t(db());
        db().execute(insert, {{QStringLiteral(":name"), name}, {QStringLiteral(":n"), 2}});
        const int kept =
            db().scalar(QStringLiteral("SELECT count(*) FROM pg_prepared_statements WHERE statement LIKE 'INSERT INTO t %'")).toInt();
        t.commit();
        return kept;
    };
    EXPECT_EQ(step(QStringLiteral("a")), 1);
    EXPECT_EQ(step(QStringLiteral("b")), 1) << "prepared once";
    auto other = otherWorkstation();
    kill(*other, scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt());
    EXPECT_THROW(scalar(QStringLiteral("SELECT 1")), DbError);   // the break is told once
    EXPECT_EQ(step(QStringLiteral("c")), 1) << "prepared again in the new session";
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(name, ',' ORDER BY id) FROM t WHERE n = 2")).toString(), QStringLiteral("a,b,c"));

    // outside a transaction a statement is kept from its second time on (a look-up for every
    // line typed), one sent once is not (a list's own conditions)
    const QString lookUp = QStringLiteral("SELECT id FROM t WHERE name = :name");
    auto keptLookUps = [&] {
        return scalar(QStringLiteral("SELECT count(*) FROM pg_prepared_statements WHERE statement LIKE 'SELECT id FROM t %'")).toInt();
    };
    EXPECT_EQ(scalar(lookUp, {{QStringLiteral(":name"), QStringLiteral("a")}}).toInt(), 1);
    EXPECT_EQ(keptLookUps(), 0);
    for (const char* name : {"b", "c", "b"}) EXPECT_GT(scalar(lookUp, {{QStringLiteral(":name"), QString::fromLatin1(name)}}).toInt(), 0);
    EXPECT_EQ(keptLookUps(), 1);
    EXPECT_EQ(scalar(lookUp, {{QStringLiteral(":name"), QStringLiteral("nobody")}}), QVariant());
}

// A document's header or lines, read again and again as forms show documents: kept prepared
// from the second read on, and read afresh once its table has changed under the kept
// statement (the server refuses a kept plan whose columns changed).
TEST_F(ConnectionTest, AReadByKeyIsKeptPreparedAndReadAfreshWhenItsTableChanges)
{
    ASSERT_TRUE(db().ownsSession());
    sql(QStringLiteral("INSERT INTO t (name, n) VALUES ('a', 1), ('b', 2), ('c', 2)"));
    const QString read = QStringLiteral("SELECT * FROM t WHERE n = :n ORDER BY id");
    auto kept = [&] {
        return scalar(QStringLiteral("SELECT count(*) FROM pg_prepared_statements WHERE statement LIKE 'SELECT * FROM t %'")).toInt();
    };
    auto names = [](const DataSet& d) {
        QStringList out;
        for (int row = 0; row < d.recordCount(); ++row) out << d.value(row, QStringLiteral("name")).toString();
        return out.join(QLatin1Char(','));
    };
    DataSet listed(db()), byKey(db());
    listed.open(read, {{QStringLiteral(":n"), 2}});
    byKey.openByKey(read, {{QStringLiteral(":n"), 2}});
    EXPECT_EQ(names(byKey), QStringLiteral("b,c"));
    EXPECT_EQ(byKey.fieldNames(), listed.fieldNames());
    EXPECT_EQ(kept(), 0) << "read once";
    byKey.openByKey(read, {{QStringLiteral(":n"), 1}});
    EXPECT_EQ(names(byKey), QStringLiteral("a"));
    byKey.openByKey(read, {{QStringLiteral(":n"), 3}});
    EXPECT_TRUE(byKey.isEmpty());
    EXPECT_EQ(byKey.fieldNames(), listed.fieldNames()) << "no row, the columns all the same";
    EXPECT_EQ(kept(), 1) << "kept from the second read on";

    sql(QStringLiteral("ALTER TABLE t ADD COLUMN extra integer NOT NULL DEFAULT 7"));
    byKey.openByKey(read, {{QStringLiteral(":n"), 2}});
    EXPECT_EQ(names(byKey), QStringLiteral("b,c"));
    EXPECT_EQ(byKey.value(0, QStringLiteral("extra")).toInt(), 7) << "the changed table read as it stands";
    sql(QStringLiteral("UPDATE t SET extra = 8 WHERE name = 'c'"));
    byKey.refresh();
    EXPECT_EQ(byKey.value(1, QStringLiteral("extra")).toInt(), 8);

    // inside a transaction the refusal cannot be sent past: it fails the transaction, as any
    // statement's failure does
    sql(QStringLiteral("ALTER TABLE t DROP COLUMN extra"));
    Transaction tx(db());
    EXPECT_THROW(byKey.openByKey(read, {{QStringLiteral(":n"), 2}}), DbError);
}

TEST_F(ConnectionTest, LostConnectionOutsideATransactionIsReportedThenReopened)
{
    auto other = otherWorkstation();
    kill(*other, scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt());
    try {
        db().execute(QStringLiteral("INSERT INTO t (name) VALUES ('x')"));
        FAIL() << "a statement on a killed session must fail";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.isConnectionLost());
        EXPECT_FALSE(e.userText().isEmpty());
    }
    // the next statement reconnects on its own
    EXPECT_EQ(scalar(QStringLiteral("SELECT 1 + 1")).toInt(), 2);
    EXPECT_EQ(rows(), 0);
}

TEST_F(ConnectionTest, LostConnectionInsideATransactionFailsEverythingUntilRolledBack)
{
    auto other = otherWorkstation();
    // "insert A; connection killed; quiet log; insert B; commit": nothing may be stored
    db().BeginTrans();
    db().execute(QStringLiteral("INSERT INTO t (name) VALUES ('A')"));
    kill(*other, scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt());
    expectLost([&] { db().runQuiet([&] { db().execute(QStringLiteral("INSERT INTO t (name) VALUES ('log')")); }); },
               "a quiet statement");
    EXPECT_TRUE(db().transactionLost());
    expectLost([&] { db().execute(QStringLiteral("INSERT INTO t (name) VALUES ('B')")); }, "insert B");
    expectLost([&] { db().scalar(QStringLiteral("SELECT 1")); }, "a query");
    expectLost([&] { db().BeginTrans(); }, "a savepoint");
    EXPECT_EQ(sessionsSeenBy(*other), 0) << "no reconnect while the transaction is believed open";
    expectLost([&] { db().CommitTrans(); }, "the commit");
    EXPECT_FALSE(db().InTransaction());
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(sessionsSeenBy(*other), 1);

    // nested levels: the inner ones unwind, statements keep failing until the outermost goes
    {
        Transaction outer(db());
        db().execute(QStringLiteral("INSERT INTO t (name) VALUES ('outer')"));
        {
            Transaction inner(db());
            db().execute(QStringLiteral("INSERT INTO t (name) VALUES ('inner')"));
            kill(*other, scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt());
            expectLost([&] { db().execute(QStringLiteral("INSERT INTO t (name) VALUES ('x')")); }, "inner insert");
        }
        EXPECT_EQ(db().transactionDepth(), 1);
        expectLost([&] { db().execute(QStringLiteral("INSERT INTO t (name) VALUES ('y')")); }, "outer insert");
        EXPECT_EQ(sessionsSeenBy(*other), 0);
    }
    EXPECT_FALSE(db().transactionLost());
    EXPECT_EQ(rows(), 0);
    db().execute(QStringLiteral("INSERT INTO t (name) VALUES ('after')"));
    EXPECT_EQ(rows(), 1);
}

TEST_F(ConnectionTest, StatementsThatWaitTooLongEndWithTheTimeoutMessage)
{
    ConnectionSettings s = testsupport::TestDatabase::instance().settings();
    s.statementTimeoutMs = 300;
    s.lockTimeoutMs = 0;   // no lock limit: the statement timeout must end the wait
    Connection slow(QStringLiteral("slow"));
    QString error;
    ASSERT_TRUE(slow.open(s, &error)) << error.toStdString();
    db().BeginTrans();
    db().execute(QStringLiteral("INSERT INTO t (id, name) VALUES (1, 'held')"));
    for (const char* text : {"SELECT pg_sleep(5)", "INSERT INTO t (id, name) VALUES (1, 'waits on the lock')"}) {
        QElapsedTimer clock;
        clock.start();
        try {
            slow.execute(QString::fromLatin1(text));
            ADD_FAILURE() << text << " did not time out";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Timeout) << text << ": " << e.message().toStdString();
            EXPECT_TRUE(e.hasPlainSentence());
            EXPECT_TRUE(e.userText().contains(QStringLiteral("没有响应")));
        }
        EXPECT_LT(clock.elapsed(), 4000) << text;
        EXPECT_EQ(slow.scalar(QStringLiteral("SELECT 1")).toInt(), 1) << "usable after " << text;
    }
    db().RollbackTrans();
}

TEST_F(ConnectionTest, AFrozenServerEndsInTheTimeoutMessage)
{
    const ConnectionSettings base = testsupport::TestDatabase::instance().settings();
    testsupport::Relay relay(base.port);
    ConnectionSettings s = base;
    s.host = QStringLiteral("127.0.0.1");
    s.port = relay.port();
    s.statementTimeoutMs = 300;
    s.answerGraceMs = 700;
    Connection c(QStringLiteral("relayed"));
    QString error;
    ASSERT_TRUE(c.open(s, &error)) << error.toStdString();
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT 1")).toInt(), 1);

    c.BeginTrans();
    c.execute(QStringLiteral("INSERT INTO t (name) VALUES ('half')"));
    relay.freeze(true);
    QElapsedTimer clock;
    clock.start();
    try {
        c.execute(QStringLiteral("INSERT INTO t (name) VALUES ('never')"));
        FAIL() << "a frozen server must not hold the statement for ever";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Timeout) << e.message().toStdString();
        EXPECT_FALSE(e.userText().isEmpty());
    }
    EXPECT_GE(clock.elapsed(), 900);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_FALSE(c.isOpen());
    EXPECT_TRUE(c.transactionLost());
    relay.freeze(false);
    expectLost([&] { c.execute(QStringLiteral("INSERT INTO t (name) VALUES ('after')")); }, "a statement after the freeze");
    c.RollbackTrans();
    // usable again: the next statement connects anew
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM t")).toInt(), 0);
}

TEST_F(ConnectionTest, TheCatalogEndsIdleTransactions)
{
    // scripts/db-init sets it on the catalog; a copy made from it (this test's database)
    // does not inherit database settings, so look at the template itself
    const QString setting = scalar(QStringLiteral("SELECT array_to_string(setconfig, ',') FROM pg_db_role_setting s "
                                                  "JOIN pg_database d ON d.oid = s.setdatabase WHERE d.datname = :t"),
                                   {{QStringLiteral(":t"), testsupport::templateName()}})
                                .toString();
    EXPECT_TRUE(setting.contains(QLatin1String("idle_in_transaction_session_timeout="))) << setting.toStdString();
    // and notices a workstation gone in the middle of a step's message, which is no idle wait
    EXPECT_TRUE(setting.contains(QLatin1String("tcp_keepalives_idle=30"))) << setting.toStdString();
}

// The limits and the forms of values are the catalog's own defaults (scripts/db-init; this
// test's database has them from the template), so every server session starts with them,
// also one that a transaction-mode pooler hands out for a single transaction: the program's
// connection sets none of them for its session, where they could be missing from the next
// transaction's server session, or stay behind for another client's.
TEST_F(ConnectionTest, TheCatalogCarriesTheSessionSettingsAndAConnectionSetsNone)
{
    struct Case {
        const char* name;
        const char* setting;
    };
    const Case cases[] = {
        {"lock_timeout", "5000"},
        {"statement_timeout", "300000"},
        {"idle_in_transaction_session_timeout", "180000"},
        {"standard_conforming_strings", "on"},
        {"DateStyle", "ISO, YMD"},
        {"IntervalStyle", "postgres"},
        {"bytea_output", "hex"},
    };
    for (const Case& c : cases) {
        SqlResult r = db().run(QStringLiteral("SELECT setting, source FROM pg_settings WHERE name = :n"),
                               {{QStringLiteral(":n"), QString::fromLatin1(c.name)}});
        ASSERT_TRUE(r.next()) << c.name;
        EXPECT_EQ(r.value(0).toString(), QLatin1String(c.setting)) << c.name;
        EXPECT_EQ(r.value(1).toString(), QStringLiteral("database")) << c.name;
    }
}

// A step that needs another statement limit sets it for its transaction: it ends there (or
// with the savepoint level that set it, when that is rolled back), and the wait for the
// server's answer follows it.
TEST_F(ConnectionTest, ALimitSetForATransactionEndsWithIt)
{
    ConnectionSettings s = testsupport::TestDatabase::instance().settings();
    s.statementTimeoutMs = 300;
    s.answerGraceMs = 700;
    Connection c(QStringLiteral("limits"));
    QString error;
    ASSERT_TRUE(c.open(s, &error)) << error.toStdString();
    const auto limit = [&] { return c.scalar(QStringLiteral("SELECT current_setting('statement_timeout')")).toString(); };
    EXPECT_THROW(c.setTransactionStatementTimeout(3000), DbError);   // outside a transaction it would do nothing

    c.BeginTrans();
    c.setTransactionStatementTimeout(3000);
    c.setTransactionLockTimeout(1000);
    EXPECT_NO_THROW(c.execute(QStringLiteral("SELECT pg_sleep(1.2)")));   // longer than 300 ms and its grace of 700
    {
        Transaction inner(c);
        c.setTransactionStatementTimeout(60000);
        EXPECT_EQ(limit(), QStringLiteral("1min"));
    }   // rolled back: the limit of the level around it holds again
    EXPECT_EQ(limit(), QStringLiteral("3s"));
    EXPECT_NO_THROW(c.execute(QStringLiteral("SELECT pg_sleep(1.2)")));
    c.CommitTrans();

    EXPECT_EQ(limit(), QStringLiteral("300ms"));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT current_setting('lock_timeout')")).toString(), QStringLiteral("5s"));
    try {
        c.execute(QStringLiteral("SELECT pg_sleep(1.2)"));
        ADD_FAILURE() << "the transaction's limit outlived it";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Timeout) << e.message().toStdString();
    }
}

// The server ends a transaction left idle too long, and its session: the operator reads that
// the step waited too long and nothing was saved, not that the network failed; so does every
// later failure of that transaction.
TEST_F(ConnectionTest, ATransactionEndedForStayingIdleSaysNothingWasSaved)
{
    sql(QStringLiteral("SET idle_in_transaction_session_timeout = '200ms'"));
    db().BeginTrans();
    db().execute(QStringLiteral("INSERT INTO t (name) VALUES ('waits')"));
    QThread::msleep(600);   // a question left unanswered, say
    const auto expectCutOff = [](const std::function<void()>& step, const char* what) {
        try {
            step();
            ADD_FAILURE() << what << " ran after the server ended the transaction";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.isConnectionLost()) << what;
            EXPECT_EQ(e.sqlState(), QStringLiteral("25P03")) << what << ": " << e.message().toStdString();
            EXPECT_EQ(e.userText(), QStringLiteral("操作等待时间过长，数据库服务器已中止本次操作，数据没有保存，请重新操作。"))
                << what;
        }
    };
    expectCutOff([&] { db().execute(QStringLiteral("INSERT INTO t (name) VALUES ('after')")); }, "the next statement");
    expectCutOff([&] { db().CommitTrans(); }, "the commit");
    EXPECT_FALSE(db().InTransaction());
    EXPECT_EQ(rows(), 0);   // connected again, with nothing saved
}
