#include "NavFixture.h"

#include "nav/CommandTable.h"
#include "nav/Commands.h"
#include "nav/NavWidgets.h"
#include "nav/Reminders.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>
#include <QTabWidget>
#include <QTest>

class RemindersTest : public NavTest {
protected:
    void SetUp() override
    {
        NavTest::SetUp();
        if (HasFatalFailure()) return;
        // the warehouse the plans and documents name
        sql(QStringLiteral("INSERT INTO YansecimaKf (StoreID, TypeCode, TypeName) VALUES (1, '01', '成品库')"));
    }
    QString count(int n) { return main->reminderPanel()->number(n)->text(); }
    // Fixes the server's clock of this database, so that the windows can be tested on chosen days.
    void serverToday(const char* timestamp)
    {
        sql(QStringLiteral("CREATE OR REPLACE FUNCTION getdate() RETURNS timestamp LANGUAGE sql STABLE AS $$ SELECT timestamp '")
            + QLatin1String(timestamp) + QStringLiteral("' $$"));
    }
    void purchasePlan(QVariant depart, const char* zdman, int flags = 2, int type = 0)
    {
        sql(QStringLiteral("INSERT INTO OrderInOut (InOutNo, InOutType, InOutFlags, StoreID, DepartID, ZDMan) "
                           "VALUES ('P' || nextval('orderinout_orderrecnum_seq'), :t, :f, 1, :d, :z)"),
            {{QStringLiteral(":t"), type}, {QStringLiteral(":f"), flags}, {QStringLiteral(":d"), depart},
             {QStringLiteral(":z"), QString::fromLatin1(zdman)}});
    }
};

// Counts within the data scopes: an operator limited to department 1 counts the rows of
// department 1 and those of no department; his own records when 104060 restricts him.
TEST_F(RemindersTest, CountsWithinScopesAndOwnRecords)
{
    addDepartments({1, 2});
    loginOperator({920000, 920101, 920201, 920502}, {.departs = {1}});
    dm->SysParams[int(SysParam::InspectionReminderDays)] = 7;
    dm->SysParams[int(SysParam::ProductionDueReminderDays)] = 3;
    purchasePlan(1, "op1");
    purchasePlan(2, "op1");             // another department
    purchasePlan(QVariant(), "other");  // no department
    purchasePlan(1, "op1", 6);          // approved
    purchasePlan(1, "op1", 2, 1);       // a sales order
    sql(QStringLiteral("INSERT INTO CarListInfo (CarCPH, DepartID, CarFlag, YearCheckDaoqiDate) VALUES "
                       "('A1', 1, 0, getdate() - interval '30 days'), ('A2', 2, 0, getdate()), "
                       "('A3', 1, 1, getdate()), ('A4', 1, 0, getdate() + interval '20 days')"));
    sql(QStringLiteral("INSERT INTO GoodsInfoList (GoodsCode, SelfCode, GoodsName, MuluID) VALUES (501, 'G501', '红砖', 1)"));
    sql(QStringLiteral("INSERT INTO MadeInfoMaster (InOutNo, InOutType, MadeGoodscode, DepartID, InputMan, EndDate, SuccEndDate) VALUES "
                       "('M1', 0, 501, 1, 'op1', getdate() + interval '2 days', NULL), "
                       "('M2', 0, NULL, 1, 'op1', getdate(), NULL), "     // no product
                       "('M3', 0, 501, 1, 'op1', getdate(), getdate()), "  // completed
                       "('M4', 0, 501, 1, 'other', getdate() + interval '3 days', NULL)"));
    showMain();
    ASSERT_TRUE(refreshReminders());
    EXPECT_TRUE(messages->entries().isEmpty()) << messages->last().toStdString();
    EXPECT_EQ(count(3), QStringLiteral("2"));
    EXPECT_EQ(count(13), QStringLiteral("1"));
    EXPECT_EQ(count(1), QStringLiteral("2"));
    EXPECT_EQ(count(2), QStringLiteral("*"));   // no 920102

    dm->Scopes.ownRecordsOnly = true;
    ASSERT_TRUE(refreshReminders());
    EXPECT_EQ(count(3), QStringLiteral("1"));   // ZDMan
    EXPECT_EQ(count(1), QStringLiteral("1"));   // InputMan
    EXPECT_EQ(count(13), QStringLiteral("1"));  // vehicles are not own records
}

TEST_F(RemindersTest, NothingIsReadWithoutTheRemindersRight)
{
    loginOperator({920201});
    purchasePlan(QVariant(), "op1");
    showMain();
    ASSERT_TRUE(refreshReminders());
    EXPECT_EQ(count(3), QStringLiteral("0"));
}

// The windows count whole days from today; birthdays count their next occurrence, so the
// first days of January are reminded in late December.
TEST_F(RemindersTest, WindowsAndBirthdaysAcrossTheNewYear)
{
    serverToday("2024-12-30 10:00");
    sql(QStringLiteral("UPDATE DepartPeson SET DT_birthday = NULL"));
    sql(QStringLiteral("INSERT INTO CustomInfo (CustomCode, CustomName, CustomFlag, BirthDate) VALUES "
                       "('C1', '甲', 0, '1990-01-03'), ('C2', '乙', 0, '1985-12-29'), ('C3', '丙', 0, '1980-12-30'), "
                       "('C4', '丁', 0, '2000-02-29'), ('C5', '戊', 1, '1990-01-05')"));
    sql(QStringLiteral("INSERT INTO DepartPeson (C_code, C_name, I_signed, DT_birthday) VALUES "
                       "('S1', '张', 1, '1970-01-06'), ('S2', '王', 1, '1970-01-07'), ('S3', '李', 0, '1970-01-01')"));
    sql(QStringLiteral("INSERT INTO CarListInfo (CarCPH, YearCheckDaoqiDate) VALUES ('A1', '2024-11-30')"));
    sql(QStringLiteral("INSERT INTO FixedListInfo (FixCode, NextXunjianDate, BaoyangDate) VALUES "
                       "('F1', '2025-01-06 09:00', '2025-01-06 10:00'), ('F2', NULL, '2025-01-07')"));
    loginAdmin();
    dm->SysParams[int(SysParam::BirthdayReminderDays)] = 7;
    dm->SysParams[int(SysParam::InspectionReminderDays)] = 7;
    showMain();
    ASSERT_TRUE(refreshReminders());
    EXPECT_TRUE(messages->entries().isEmpty()) << messages->last().toStdString();
    struct Case { int n; const char* expected; };
    const Case cases[] = {
        {16, "2"},   // January 3 and today; not December 29 (past), not the stopped member
        {17, "1"},   // January 6 is day 7; January 7 is day 8; S3 has left
        {13, "1"},   // fell due 30 days ago
        {14, "1"},   // inspection exactly 7 days away, as its list shows it
        {20, "1"},   // maintenance exactly 7 days away
    };
    for (const Case& c : cases) EXPECT_EQ(count(c.n), QString::fromLatin1(c.expected)) << c.n;
}

// "[查看]" opens the reminder's list where that list exists; otherwise it stays off.
TEST_F(RemindersTest, ViewOpensTheRegisteredList)
{
    registerStandInForms({QStringLiteral("TFrmSellOrderNoCheck")});
    loginOperator({920000, 920203, 920204});
    TFrmMain& w = showMain();
    nav::NavLabel* orders = w.reminderPanel()->view(5);
    nav::NavLabel* receipts = w.reminderPanel()->view(6);
    EXPECT_TRUE(orders->isEnabled());
    EXPECT_FALSE(receipts->isEnabled());   // its list is not built yet
    EXPECT_FALSE(receipts->toolTip().isEmpty());
    EXPECT_FALSE(w.reminderPanel()->view(7)->isEnabled());   // no flag
    QTest::mouseClick(orders, Qt::LeftButton);
    EXPECT_EQ(opened().names, QStringList{QStringLiteral("TFrmSellOrderNoCheck")});
    EXPECT_EQ(w.RzPageControl1->tabText(w.RzPageControl1->currentIndex()), QStringLiteral("TFrmSellOrderNoCheck"));
}

// The counts come from the reminder worker's own connection: a transaction the forms hold
// open on the main connection is neither joined nor seen, and it stays open; while the
// statement waits (here for a table another workstation has locked) the window goes on
// handling its events.
TEST_F(RemindersTest, WorkerCountsOnItsOwnConnectionWhileTheWindowGoesOn)
{
    loginOperator({920000, 920201, 920502});
    purchasePlan(QVariant(), "op1");   // committed
    showMain();
    db().BeginTrans();
    purchasePlan(QVariant(), "op1");   // inside the open transaction
    ASSERT_TRUE(refreshReminders());
    EXPECT_TRUE(messages->entries().isEmpty()) << messages->last().toStdString();
    EXPECT_EQ(count(3), QStringLiteral("1"));
    EXPECT_TRUE(db().InTransaction());
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM OrderInOut")).toInt(), 2);   // still there
    db().RollbackTrans();
    const QString me = scalar(QStringLiteral("SELECT application_name FROM pg_stat_activity WHERE pid = pg_backend_pid()")).toString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                                    "AND application_name = :a AND pid <> pg_backend_pid()"),
                     {{QStringLiteral(":a"), me}})
                  .toInt(),
              1);   // the worker's connection, opened with the same settings

    Connection locker(QStringLiteral("locker"));
    ASSERT_TRUE(locker.open(testsupport::TestDatabase::instance().settings()));
    locker.BeginTrans();
    locker.execute(QStringLiteral("LOCK TABLE CarListInfo IN ACCESS EXCLUSIVE MODE"));
    sql(QStringLiteral("INSERT INTO OrderInOut (InOutNo, InOutType, InOutFlags, StoreID) VALUES ('P9', 0, 2, 1)"));
    QSignalSpy done(main->reminderPanel(), &nav::ReminderPanel::refreshed);
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(20);
    main->RefreshReminders();   // returns at once
    EXPECT_TRUE(main->reminderPanel()->refreshing());
    QTest::qWait(400);
    EXPECT_GE(ticks, 5);                        // the window's loop ran on
    EXPECT_TRUE(done.isEmpty());                // the statement still waits for the lock
    EXPECT_EQ(count(3), QStringLiteral("1"));
    main->RefreshReminders();                   // asked again meanwhile: runs once more after
    locker.CommitTrans();
    ASSERT_TRUE(done.wait(20000));
    EXPECT_EQ(count(3), QStringLiteral("2"));
    ASSERT_TRUE(done.count() == 2 || done.wait(20000));
    EXPECT_FALSE(main->reminderPanel()->refreshing());
}

// The counts may run longer than the catalog's statement limit, within their own
// transaction only: the longer limit never stays on the worker's server session, which a
// transaction-mode pooler may hand to another workstation next.
TEST_F(RemindersTest, TheCountsLongerLimitEndsWithTheirTransaction)
{
    nav::ReminderWorker worker(testsupport::TestDatabase::instance().settings());
    QSignalSpy counted(&worker, &nav::ReminderWorker::counted);
    worker.count({QStringLiteral("SELECT current_setting('statement_timeout')"), {}});
    ASSERT_EQ(counted.size(), 1);
    EXPECT_EQ(counted.first().value(0).toStringList(), QStringList{QStringLiteral("10min")});
    ASSERT_NE(worker.connection(), nullptr);
    EXPECT_FALSE(worker.connection()->InTransaction());
    EXPECT_EQ(worker.connection()->scalar(QStringLiteral("SELECT current_setting('statement_timeout')")).toString(),
              QStringLiteral("5min"));
}

// A statement that fails is reported by the error box; the numbers keep their values.
TEST_F(RemindersTest, FailureIsReportedAndTheNumbersStay)
{
    loginOperator({920000, 920201, 920502});
    purchasePlan(QVariant(), "op1");
    showMain();
    ASSERT_TRUE(refreshReminders());
    EXPECT_EQ(count(3), QStringLiteral("1"));
    sql(QStringLiteral("ALTER TABLE CarListInfo RENAME COLUMN YearCheckDaoqiDate TO YearCheckDate"));
    purchasePlan(QVariant(), "op1");
    QSignalSpy done(main->reminderPanel(), &nav::ReminderPanel::refreshed);
    main->RefreshReminders();
    ASSERT_TRUE(done.wait(20000));
    EXPECT_FALSE(done.first().value(0).toBool());
    ASSERT_EQ(messages->entries().size(), 1);
    EXPECT_TRUE(messages->last().startsWith(QStringLiteral("数据库操作错误")));
    EXPECT_EQ(count(3), QStringLiteral("1"));
    // the worker's connection stays usable for the next refresh
    sql(QStringLiteral("ALTER TABLE CarListInfo RENAME COLUMN YearCheckDate TO YearCheckDaoqiDate"));
    ASSERT_TRUE(refreshReminders());
    EXPECT_EQ(count(3), QStringLiteral("2"));
}

// Sales not followed up are counted over all history from counts the database keeps with
// every change of the documents; the reminder applies its scopes to them and gives the same
// number as counting the documents.
TEST_F(RemindersTest, NotFollowedUpCountIsKeptWithTheDocuments)
{
    addDepartments({1, 2});
    loginOperator({920000, 920701}, {.departs = {1}});
    auto notVisited = [&] {
        return scalar(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut a WHERE a.InOutType IN (16, 17) "
                                     "AND (a.InOutFlags & 64) = 0 AND ((a.InOutFlags & 32) = 0 OR (a.InOutFlags & 24) = 24) "
                                     "AND (a.DepartID IN (1) OR a.DepartID IS NULL)"))
            .toString();
    };
    auto kept = [&] {
        // every group of the kept counts agrees with the documents
        const QString docs = QStringLiteral("SELECT DepartID, StoreID, ClientID, ZDMan, count(*) FROM StoreGoodsInOut "
                                            "WHERE reminder_not_visited(InOutType, InOutFlags) GROUP BY 1, 2, 3, 4");
        const QString counts = QStringLiteral("SELECT DepartID, StoreID, ClientID, ZDMan, sum(Cnt) FROM ReminderNotVisited "
                                              "GROUP BY 1, 2, 3, 4 HAVING sum(Cnt) <> 0");
        return scalar(QStringLiteral("SELECT count(*) FROM ((%1 EXCEPT %2) UNION ALL (%2 EXCEPT %1)) x").arg(docs, counts)).toInt();
    };
    // the warehouses and customers the documents name
    sql(QStringLiteral("INSERT INTO YansecimaKf (StoreID, TypeCode, TypeName) VALUES (2, '02', '原料库')"));
    sql(QStringLiteral("INSERT INTO ClientInfo (ClientID, ClientCode, ClientName) VALUES (5, 'C5', '城东工地'), (6, 'C6', '城西工地')"));
    sql(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutNo, InOutType, InOutFlags, StoreID, DepartID, ClientID, ZDMan) VALUES "
                       "('S1', 16, 0, 1, 1, 5, 'op1'), ('S2', 16, 6, 1, 1, 5, 'op1'), ('S3', 17, 0, 2, NULL, NULL, NULL), "
                       "('S4', 16, 0, 1, 2, 5, 'op2'), ('S5', 16, 64, 1, 1, 5, 'op1'), ('S6', 16, 8, 1, 1, 5, 'op1'), "
                       "('S7', 16, 24, 1, 1, 6, 'op1'), ('S8', 11, 0, 1, 1, 5, 'op1'), ('S9', 16, 34, 1, 1, 5, 'op1'), "
                       "('S10', 16, 58, 1, 1, 5, 'op1')"));
    showMain();
    struct Step { const char* change; };
    const Step steps[] = {
        {"SELECT 1"},
        {"UPDATE StoreGoodsInOut SET InOutFlags = InOutFlags | 64 WHERE InOutNo = 'S1'"},   // a visit recorded
        {"UPDATE StoreGoodsInOut SET DepartID = 1 WHERE InOutNo = 'S4'"},                  // into the scope
        {"UPDATE StoreGoodsInOut SET InOutFlags = InOutFlags | 32 WHERE InOutNo = 'S2'"},  // a split part drops out
        {"UPDATE StoreGoodsInOut SET InOutFlags = InOutFlags | 24 WHERE InOutNo = 'S9'"},  // a part split again counts as a source
        {"UPDATE StoreGoodsInOut SET PrintNum = PrintNum + 1"},                            // nothing that counts
        {"SELECT reminder_not_visited_fold()"},                                            // the rows of each group folded
        {"DELETE FROM StoreGoodsInOut WHERE InOutNo IN ('S3', 'S8')"},
        {"INSERT INTO StoreGoodsInOut (InOutNo, InOutType, InOutFlags, StoreID, DepartID) "
         "SELECT 'T' || g, 16, 0, 1, 1 FROM generate_series(1, 50) g"},
        {"TRUNCATE StoreGoodsInOut"},
    };
    for (const Step& s : steps) {
        sql(QString::fromLatin1(s.change));
        ASSERT_TRUE(refreshReminders());
        EXPECT_EQ(count(18), notVisited()) << s.change;
        EXPECT_EQ(kept(), 0) << s.change;
    }
    dm->Scopes.ownRecordsOnly = true;
    sql(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutNo, InOutType, StoreID, DepartID, ZDMan) VALUES "
                       "('U1', 16, 1, 1, 'op1'), ('U2', 16, 1, 1, 'other')"));
    ASSERT_TRUE(refreshReminders());
    EXPECT_EQ(count(18), QStringLiteral("1"));
}

// Two workstations writing sales of one department, warehouse, partner and clerk at once: the
// second does not wait for the first's transaction to count its sale, and both are counted.
TEST_F(RemindersTest, SalesOfOneGroupAreCountedWithoutWaitingForEachOther)
{
    Connection other(QStringLiteral("other"));
    ASSERT_TRUE(other.open(testsupport::TestDatabase::instance().settings()));
    const QString sale = QStringLiteral("INSERT INTO StoreGoodsInOut (InOutNo, InOutType, StoreID, ZDMan) VALUES (:n, 16, 1, 'op1')");
    other.BeginTrans();
    other.execute(sale, {{QStringLiteral(":n"), QStringLiteral("W1")}});
    db().BeginTrans();
    db().setTransactionLockTimeout(1000);
    EXPECT_NO_THROW(db().execute(sale, {{QStringLiteral(":n"), QStringLiteral("W2")}}));
    db().CommitTrans();
    other.CommitTrans();
    EXPECT_EQ(scalar(QStringLiteral("SELECT sum(Cnt) FROM ReminderNotVisited WHERE ZDMan = 'op1'")).toInt(), 2);
}

// Closing the window while the counts still run does not wait for them: the statement is
// cancelled on the server and the worker ends with its connection.
TEST_F(RemindersTest, ClosingTheWindowCancelsARunningCount)
{
    loginOperator({920000, 920502});
    showMain();
    Connection locker(QStringLiteral("locker"));
    ASSERT_TRUE(locker.open(testsupport::TestDatabase::instance().settings()));
    locker.BeginTrans();
    locker.execute(QStringLiteral("LOCK TABLE CarListInfo IN ACCESS EXCLUSIVE MODE"));
    const auto waiting = [&] {
        return scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                                     "AND wait_event_type = 'Lock'"))
            .toInt();
    };
    main->RefreshReminders();
    // the worker has connected and its statement waits for the lock
    QElapsedTimer connecting;
    connecting.start();
    while (waiting() == 0 && connecting.elapsed() < 20000) QTest::qWait(50);
    ASSERT_EQ(waiting(), 1);
    ASSERT_TRUE(main->reminderPanel()->refreshing());
    QElapsedTimer t;
    t.start();
    main.reset();
    EXPECT_LT(t.elapsed(), 4500);   // cancelled, not ended by the lock time-out of 5 s
    EXPECT_EQ(waiting(), 0);
    locker.RollbackTrans();
}
