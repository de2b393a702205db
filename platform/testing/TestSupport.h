// The test harness: a database per test process made from the template that the test run
// installs once, the program's connection opened on it, and recorders for message boxes
// and modal dialogs so that forms can be driven offscreen.
#pragma once

#include "db/Connection.h"
#include "ui/Messages.h"
#include "ui/Modal.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable failure output for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }

namespace testsupport {

// Connection settings of the test server (BRIXEL_DB_* set by scripts/test). A missing
// environment fails the test run: database tests never skip silently.
ConnectionSettings serverSettings(const QString& catalog);
QString templateName();
// A connection of its own to this process's test database, named in pg_stat_activity as a
// workstation would be; throws DbError when the server refuses it.
std::unique_ptr<Connection> openConnection(const QString& name);

// The integer columns of the program's own tables that the test's condition picks (over
// c.table_name and c.column_name, in lower case) and that have no foreign key of their own
// (to referenced, when named), as "table.column, …"; empty when every one has.
QString columnsWithoutKey(Connection& db, const QString& condition, const QString& referenced = {});

// A database of this test process, made fresh from the template.
class TestDatabase {
public:
    static TestDatabase& instance();
    const QString& name() const { return name_; }
    // Drops the database and makes it again from the template; closes connections first.
    void recreate();
    void drop();
    ConnectionSettings settings() const { return serverSettings(name_); }

private:
    TestDatabase();
    // One connection to the server's own database for every drop and copy of the binary's
    // run: a new server session costs more than the copy itself.
    Connection& admin();
    void adminExec(const QString& sql);
    QString name_;
    std::unique_ptr<Connection> admin_;
};

// Every message box, recorded; questions answered from a queue (default Yes).
class MessageRecorder {
public:
    struct Entry {
        QString caption, text;
        MsgIcon icon;
        MsgButtons buttons;
    };
    MessageRecorder();
    ~MessageRecorder();
    void answer(MsgResult r) { answers_.push_back(r); }
    const QVector<Entry>& entries() const { return entries_; }
    QStringList texts() const;
    bool contains(const QString& text) const { return texts().contains(text); }
    QString last() const { return entries_.isEmpty() ? QString() : entries_.last().text; }
    void clear() { entries_.clear(); }

private:
    MessageHandler previous_;
    QVector<Entry> entries_;
    std::deque<MsgResult> answers_;
};

// Answers modal dialogs in order: each step gets the dialog and returns its result.
// A dialog with no step left is rejected and recorded as unexpected.
class ModalScript {
public:
    using Step = std::function<int(QDialog*)>;
    ModalScript();
    ~ModalScript();
    void then(Step s) { steps_.push_back(std::move(s)); }
    QStringList seen() const { return seen_; }   // object names of the dialogs shown
    int unexpected() const { return unexpected_; }

private:
    ModalHandler previous_;
    std::deque<Step> steps_;
    QStringList seen_;
    int unexpected_ = 0;
};

// A test with the program's connection open on a fresh database.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    Connection& db() { return *conn_; }
    // Runs SQL on the test's connection (fixture rows).
    void sql(const QString& text, const SqlParams& params = {}) { conn_->execute(text, params); }
    QVariant scalar(const QString& text, const SqlParams& params = {}) { return conn_->scalar(text, params); }
    // A second connection, as another workstation.
    std::unique_ptr<Connection> otherWorkstation(const QString& name = QStringLiteral("other"));

    std::unique_ptr<Connection> conn_;
};

// A temporary workstation folder (SYS.INI, logs) for the test process.
QString workstationFolder();

} // namespace testsupport
