/*
 * Gives each test process a database of its own and lets forms run without a user. DbTest::SetUp
 * has TestDatabase drop the database and copy it from the template, then opens the connection
 * under test and installs it as the main one. Drops and copies go through a separate, reused
 * connection. The two recorders replace the program's message and modal handlers while they live
 * and put the previous ones back when destroyed, so nested recorders must end in the reverse order
 * of their creation.
 */
#include "TestSupport.h"

#include "sys/SysInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdlib>
#include <iostream>

namespace testsupport {

namespace {

// A variable that is set but empty counts as unset and gives the default.
QString env(const char* name, const QString& def = QString())
{
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? def : v;
}

} // namespace

ConnectionSettings serverSettings(const QString& catalog)
{
    ConnectionSettings s;
    s.host = env("BRIXEL_DB_HOST");
    if (s.host.isEmpty()) {
        std::cerr << "BRIXEL_DB_HOST is not set: run the tests through scripts/test\n";
        std::abort();
    }
    s.port = env("BRIXEL_DB_PORT", QStringLiteral("5432")).toInt();
    s.user = env("BRIXEL_DB_USER", QStringLiteral("postgres"));
    s.password = env("BRIXEL_DB_PASSWORD");
    s.catalog = catalog;
    s.applicationName = QStringLiteral("brixel-test");
    return s;
}

QString templateName() { return env("BRIXEL_TEST_TEMPLATE", QStringLiteral("brixel_test_template")); }

TestDatabase& TestDatabase::instance()
{
    static TestDatabase db;
    return db;
}

// The name goes into SQL unquoted, hence only lower-case letters, digits and underscores:
// application "Db-Tests" with process id 4711 gives t_db_tests_4711. The cut to 30 characters
// keeps the name within PostgreSQL's 63 bytes, and the process id keeps test binaries that run
// side by side apart.
TestDatabase::TestDatabase()
{
    QString exe = QCoreApplication::applicationName().toLower();
    exe.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
    name_ = QStringLiteral("t_%1_%2").arg(exe.left(30)).arg(QCoreApplication::applicationPid());
}

// Connects to the database "postgres" because a session cannot drop the database it is connected
// to.
Connection& TestDatabase::admin()
{
    if (!admin_ || !admin_->isOpen()) {
        admin_ = std::make_unique<Connection>(QStringLiteral("test-admin"));
        QString error;
        if (!admin_->open(serverSettings(QStringLiteral("postgres")), &error)) {
            std::cerr << "cannot reach the test server: " << error.toStdString() << "\n";
            std::abort();
        }
    }
    return *admin_;
}

void TestDatabase::adminExec(const QString& sql)
{
    try {
        admin().execute(sql);
    } catch (const DbError& e) {
        // a session the server ended meanwhile (a test that ends sessions): once more on a new one
        if (!e.isConnectionLost()) throw;
        // Discarding the object makes admin() open a new session, whatever the old one says of its
        // state. A second failure goes to the caller.
        admin_.reset();
        admin().execute(sql);
    }
}

void TestDatabase::recreate()
{
    // FORCE ends sessions still connected to the database, which would otherwise make the drop
    // fail. Drop and create are sent separately because PostgreSQL refuses both inside a
    // transaction block, and several statements in one query text form one.
    adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
    adminExec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY file_copy").arg(name_, templateName()));
    // A copy does not take the settings of its template, which the installer gave it (the
    // workstations' limits, the time zone, …): the test's database gets them as well, so its
    // sessions start as a site's do. A list setting (search_path) is written as it is kept,
    // any other as one literal, as pg_dump writes them.
    SqlResult set = admin().run(
        QStringLiteral("SELECT format('ALTER DATABASE %I SET %I = %s', CAST(:db AS text), n, "
                       "CASE WHEN lower(n) IN ('search_path', 'temp_tablespaces', 'local_preload_libraries', "
                       "'session_preload_libraries') THEN v ELSE quote_literal(v) END) "
                       "FROM pg_db_role_setting s JOIN pg_database d ON d.oid = s.setdatabase, unnest(s.setconfig) c, "
                       "LATERAL (SELECT split_part(c, '=', 1) AS n, substr(c, strpos(c, '=') + 1) AS v) x "
                       "WHERE d.datname = :template AND s.setrole = 0"),
        {{QStringLiteral(":db"), name_}, {QStringLiteral(":template"), templateName()}});
    // Each row is a complete ALTER DATABASE statement. The setting is split at its first '=', so a
    // value may contain further ones: "a=b=c" gives name a and value b=c. Only settings that hold
    // for all roles (setrole = 0) are copied.
    QStringList statements;
    while (set.next()) statements << set.value(0).toString();
    // Such settings reach only sessions that start later, so this must be done before a test opens
    // its connection.
    if (!statements.isEmpty()) adminExec(statements.join(QStringLiteral("; ")));
}

// A DbError is swallowed, so cleaning up does not throw it at the caller; an unreachable server
// still ends the process in admin().
void TestDatabase::drop()
{
    try {
        adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
    } catch (const DbError&) {
    }
    admin_.reset();
}

// A box with only an Ok button is recorded but takes no answer from the queue: with one answer
// queued, a notice followed by a question leaves that answer to the question. The handler captures
// this, so the recorder must stay where it was created.
MessageRecorder::MessageRecorder()
{
    previous_ = setMessageHandler([this](const MessageRequest& r) {
        entries_.push_back({r.caption, r.text, r.icon, r.buttons});
        if (r.buttons == MsgButtons::Ok) return MsgResult::Ok;
        if (!answers_.empty()) {
            const MsgResult a = answers_.front();
            answers_.pop_front();
            return a;
        }
        return r.buttons == MsgButtons::OkCancel ? MsgResult::Ok : MsgResult::Yes;
    });
}

MessageRecorder::~MessageRecorder() { setMessageHandler(std::move(previous_)); }

QStringList MessageRecorder::texts() const
{
    QStringList out;
    for (const Entry& e : entries_) out << e.text;
    return out;
}

ModalScript::ModalScript()
{
    previous_ = setModalHandler([this](QDialog* d) {
        seen_ << d->objectName();
        if (steps_.empty()) {
            ++unexpected_;
            return int(QDialog::Rejected);
        }
        // The step leaves the queue before it runs, so a dialog that it opens in turn gets the
        // next step and not the same one again.
        Step s = std::move(steps_.front());
        steps_.pop_front();
        return s(d);
    });
}

ModalScript::~ModalScript() { setModalHandler(std::move(previous_)); }

void DbTest::SetUp()
{
    TestDatabase::instance().recreate();
    conn_ = std::make_unique<Connection>(QStringLiteral("brixel"));
    QString error;
    // A failed assertion returns from SetUp here, so a connection that did not open never becomes
    // the main one.
    ASSERT_TRUE(conn_->open(TestDatabase::instance().settings(), &error)) << error.toStdString();
    Connection::setMain(conn_.get());
}

void DbTest::TearDown()
{
    // The main pointer is cleared before its connection is destroyed, or it would dangle. A main
    // connection that the test installed itself is left alone. The database stays until the next
    // recreate() or drop().
    if (Connection::hasMain() && &Connection::main() == conn_.get()) Connection::setMain(nullptr);
    conn_.reset();
}

std::unique_ptr<Connection> openConnection(const QString& name)
{
    auto c = std::make_unique<Connection>(name);
    QString error;
    if (!c->open(TestDatabase::instance().settings(), &error))
        throw DbError(DbError::NotConnected, error);
    return c;
}

// The condition is inserted as SQL text, in parentheses so that an OR in it cannot widen the other
// filters. Only the first column of a foreign key counts as having one (conkey[1]), and bigint
// columns are not looked at. A referenced table that does not exist makes the cast to regclass
// fail with an error. Without a matching column string_agg yields NULL, which becomes the empty
// text.
QString columnsWithoutKey(Connection& db, const QString& condition, const QString& referenced)
{
    return db
        .scalar(QStringLiteral(
                    "SELECT string_agg(c.table_name || '.' || c.column_name, ', ' ORDER BY c.table_name, c.column_name)"
                    " FROM information_schema.columns c"
                    " JOIN information_schema.tables t ON t.table_schema = c.table_schema AND t.table_name = c.table_name"
                    " WHERE t.table_type = 'BASE TABLE' AND c.table_schema = 'public' AND c.data_type = 'integer'"
                    " AND (")
                    + condition
                    + QStringLiteral(
                        ") AND NOT EXISTS (SELECT 1 FROM pg_constraint k"
                        "   JOIN pg_attribute a ON a.attrelid = k.conrelid AND a.attnum = k.conkey[1]"
                        "  WHERE k.contype = 'f' AND k.conrelid = (c.table_schema || '.' || c.table_name)::regclass"
                        "    AND (NULLIF(:ref, '') IS NULL OR k.confrelid = CAST(NULLIF(:ref, '') AS regclass)) AND a.attname = c.column_name)"),
                {{QStringLiteral(":ref"), referenced}})
        .toString();
}

std::unique_ptr<Connection> DbTest::otherWorkstation(const QString& name) { return openConnection(name); }

QString workstationFolder() { return sys::workstationFolder(); }

} // namespace testsupport
