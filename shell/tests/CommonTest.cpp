#include "ShellFixture.h"

#include "Common.h"
#include "SysLog.h"
#include "docs/DocRoutines.h"
#include "print/DocumentPrint.h"

#include <QFile>
#include <QThread>
#include <QTextStream>

class CommonTest : public ShellTest {
protected:
    QString logText()
    {
        QFile f(ErrorLogPath(QDate::currentDate()));
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
};

TEST_F(CommonTest, ErrorLogEntriesHaveNineLinesAndAppend)
{
    // entries of the same day in an earlier year stay; new ones follow them
    const QString earlier = QStringLiteral("****** 错误发生 : 2025-") + QDate::currentDate().toString(QStringLiteral("MM-dd"))
        + QStringLiteral(" 08:00:00 ******\n\n错误描述  :  old\n错误类型  :  X\n出错模块  :  U\n出错过程  :  P\n备注      :  R\n\n\n");
    {
        QFile f(ErrorLogPath(QDate::currentDate()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(earlier.toUtf8());
    }
    WriteErrorLog(DbError(DbError::Statement, QStringLiteral("relation \"x\" does not exist"), QStringLiteral("42P01")),
                  QStringLiteral("Ucommon"), QStringLiteral("GetServerDateTime"), QStringLiteral("获取系统时间错误！"));
    WriteErrorLog(std::runtime_error("second"), QStringLiteral("U2"), QStringLiteral("P2"), QStringLiteral("R2"));
    EXPECT_EQ(messages->texts(), (QStringList{QStringLiteral("数据库操作错误"), QStringLiteral("数据库操作错误")}));
    EXPECT_EQ(messages->entries().first().caption, QStringLiteral("错误"));
    const QString text = logText();
    ASSERT_TRUE(text.startsWith(earlier));
    const QStringList lines = text.mid(earlier.size()).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 19);   // two nine-line entries and the final line end
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("****** 错误发生 : ")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" ******")));
    EXPECT_TRUE(QDateTime::fromString(lines[0].mid(14, 19), QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid());
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines[2], QStringLiteral("错误描述  :  relation \"x\" does not exist"));
    EXPECT_EQ(lines[3], QStringLiteral("错误类型  :  EDatabaseError"));
    EXPECT_EQ(lines[4], QStringLiteral("出错模块  :  Ucommon"));
    EXPECT_EQ(lines[5], QStringLiteral("出错过程  :  GetServerDateTime"));
    EXPECT_EQ(lines[6], QStringLiteral("备注      :  获取系统时间错误！"));
    EXPECT_EQ(lines[7], QString());
    EXPECT_EQ(lines[8], QString());
    EXPECT_EQ(lines[11], QStringLiteral("错误描述  :  second"));
}

TEST(InputTests, ConvertLikeTheProgramFormats)
{
    struct Case { const char* text; bool date, integer, flt, money; };
    const Case cases[] = {
        {"", false, false, false, false},
        {"2020-3-6", true, false, false, false},
        {"2020-03-06 14:05", true, false, false, false},
        {"2020-02-30", false, false, false, false},
        {"12.0", false, false, true, true},
        {"12", false, true, true, true},
        {"-7", false, true, true, true},
        {"1e3", false, false, true, true},
        {"3.14159", false, false, true, true},
        {"2147483648", false, false, true, true},
        {"abc", false, false, false, false},
    };
    for (const Case& c : cases) {
        const QString t = QString::fromUtf8(c.text);
        EXPECT_EQ(IsDateTime(t), c.date) << c.text;
        EXPECT_EQ(IsInteger(t), c.integer) << c.text;
        EXPECT_EQ(IsFloat(t), c.flt) << c.text;
        EXPECT_EQ(IsCurrency(t), c.money) << c.text;
    }
}

TEST_F(CommonTest, QuietStatementsAndTheLogJoinTheCallersTransaction)
{
    dm->OperatorID = QStringLiteral("0101");
    db().BeginTrans();
    WriteOperatorLog(QStringLiteral("  销售单 "), QStringLiteral(" 销售单号：X1  "));
    EXPECT_FALSE(ExecSqlQuiet(QStringLiteral("UPDATE no_such_table SET x = 1")));
    EXPECT_TRUE(ExecSqlQuiet(QStringLiteral("UPDATE SysSetInfo SET TonggaoInfo = :t"), {{QStringLiteral(":t"), QStringLiteral("通知")}}));
    // a log entry too long for its column fails quietly and leaves the transaction usable
    write_sys_log(QStringLiteral("0101"), QString(5000, QLatin1Char('m')), QStringLiteral("x"));
    EXPECT_EQ(messages->last(), QStringLiteral("数据库操作错误"));
    db().CommitTrans();
    EXPECT_EQ(scalar(QStringLiteral("SELECT c_menu || '/' || c_remarks FROM z_sys_log WHERE c_userid = '0101'")).toString(),
              QStringLiteral("销售单/销售单号：X1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT TonggaoInfo FROM SysSetInfo")).toString(), QStringLiteral("通知"));

    // an entry written in a transaction that is rolled back goes with it
    db().BeginTrans();
    WriteOperatorLog(QStringLiteral("销售单"), QStringLiteral("gone"));
    db().RollbackTrans();
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_remarks = 'gone'")).toInt(), 0);
}

TEST_F(CommonTest, QuietStatementsDoNotSwallowALostConnection)
{
    dm->OperatorID = QStringLiteral("0101");
    auto other = std::make_unique<Connection>(QStringLiteral("other"));
    QString error;
    ASSERT_TRUE(other->open(testsupport::TestDatabase::instance().settings(), &error)) << error.toStdString();
    const QList<std::pair<const char*, std::function<void()>>> quiet = {
        {"write_sys_log", [] { write_sys_log(QStringLiteral("0101"), QStringLiteral("销售单"), QStringLiteral("quiet")); }},
        {"ExecSqlQuiet", [] { ExecSqlQuiet(QStringLiteral("UPDATE SysSetInfo SET TonggaoInfo = 'quiet'")); }},
        {"MarkDocumentPrinted", [] { MarkDocumentPrinted(QStringLiteral("1"), 14); }},
    };
    for (const auto& [name, step] : quiet) {
        // "insert A; connection killed; quiet step; insert B; commit" stores nothing
        db().BeginTrans();
        WriteOperatorLog(QStringLiteral("销售单"), QStringLiteral("A"));
        ASSERT_TRUE(other->scalar(QStringLiteral("SELECT pg_terminate_backend(:p, 5000)"),
                                  {{QStringLiteral(":p"), scalar(QStringLiteral("SELECT pg_backend_pid()"))}})
                        .toBool());
        try {
            step();
            ADD_FAILURE() << name << " swallowed the lost connection";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.isConnectionLost()) << name;
        }
        EXPECT_THROW(WriteOperatorLog(QStringLiteral("销售单"), QStringLiteral("B")), DbError) << name;
        EXPECT_THROW(db().CommitTrans(), DbError) << name;
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_userid = '0101'")).toInt(), 0) << name;
    }
}

// A quiet writer is a statement of a step, inside its transaction: called outside one (after
// a step's commit, where its failure would tell a stored step failed and its retry store it
// twice) it writes nothing, and a debug build stops at the caller.
TEST_F(CommonTest, QuietWritersRefuseToRunOutsideATransaction)
{
    dm->OperatorID = QStringLiteral("0101");
    const Workstation ws = Workstation::program();
    const QList<std::pair<const char*, std::function<void()>>> writers = {
        {"runQuiet", [&] { db().runQuiet([&] { sql(QStringLiteral("INSERT INTO MadeInfo_Log (ScRecNum, LogNote) VALUES (7, 'late')")); }); }},
        {"ExecSqlQuiet", [] { ExecSqlQuiet(QStringLiteral("INSERT INTO MadeInfo_Log (ScRecNum, LogNote) VALUES (7, 'late')")); }},
        {"AddProductionLog", [&] { AddProductionLog(ws, 7, QStringLiteral("late")); }},
        {"write_step_log", [] { write_step_log(Connection::main(), QStringLiteral("0101"), QStringLiteral("生产单"), QStringLiteral("late")); }},
    };
    for (const auto& [name, write] : writers) {
        ASSERT_FALSE(db().InTransaction());
        EXPECT_DEBUG_DEATH(write(), "outside") << name;
        EXPECT_EQ(scalar(QStringLiteral("SELECT (SELECT count(*) FROM MadeInfo_Log) + (SELECT count(*) FROM z_sys_log WHERE c_remarks = 'late')"))
                      .toInt(),
                  0)
            << name;
    }
    // a form's own line (entering it, leaving it) is a statement of its own, outside any step
    EXPECT_TRUE(WriteOperatorLog(QStringLiteral("销售单"), QStringLiteral("进入销售单")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_remarks = :r"), {{QStringLiteral(":r"), QStringLiteral("进入销售单")}}).toInt(), 1);
}

// A step whose transaction the server ended for staying idle too long says so in its
// failure message: it waited too long and nothing was saved (not "check the network").
TEST_F(CommonTest, AStepEndedForStayingIdleSaysNothingWasSaved)
{
    sql(QStringLiteral("SET idle_in_transaction_session_timeout = '200ms'"));
    db().BeginTrans();
    sql(QStringLiteral("UPDATE SysSetInfo SET TonggaoInfo = 'first'"));
    QThread::msleep(600);   // the operator left a question unanswered
    try {
        sql(QStringLiteral("UPDATE SysSetInfo SET TonggaoInfo = 'second'"));
        db().CommitTrans();
        FAIL() << "the server ended the transaction";
    } catch (const DbError& e) {
        db().RollbackTrans();
        ReportStepFailure(e, QStringLiteral("UntSysSet"), QStringLiteral("BtnSave"), QStringLiteral("数据保存失败!"));
    }
    ASSERT_EQ(messages->entries().size(), 1);
    EXPECT_EQ(messages->last(),
              QStringLiteral("数据保存失败!\n操作等待时间过长，数据库服务器已中止本次操作，数据没有保存，请重新操作。"));
    EXPECT_NE(scalar(QStringLiteral("SELECT TonggaoInfo FROM SysSetInfo")).toString(), QStringLiteral("first"));
}

// A step the server committed, whose answer was lost with the connection, is told stored and
// not to be done again, without the step's failure sentence.
TEST_F(CommonTest, AStepStoredWhoseAnswerWasLostIsNotReportedAsFailed)
{
    ReportStepFailure(DbError(DbError::CommittedUnanswered, QStringLiteral("the answer was lost"), QStringLiteral("08006"), QStringLiteral("COMMIT")),
                      QStringLiteral("UntSell"), QStringLiteral("BtnPrint"), QStringLiteral("打印失败！"));
    ASSERT_EQ(messages->entries().size(), 1);
    EXPECT_EQ(messages->last(), QStringLiteral("提交数据时与数据库服务器的连接中断。本次操作已经保存，请刷新后查看结果，不要重复操作。"));
}

TEST_F(CommonTest, ServerTimeFallsBackToTheLocalClock)
{
    const QDateTime server = GetServerDateTime();
    EXPECT_LT(qAbs(server.secsTo(scalar(QStringLiteral("SELECT localtimestamp")).toDateTime())), 5);
    EXPECT_TRUE(messages->entries().isEmpty());
    // with the server gone the box shows once and the workstation's clock answers
    db().close();
    db().settings().port = 1;
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime local = GetServerDateTime();
    ASSERT_EQ(messages->entries().size(), 1);
    EXPECT_TRUE(messages->last().startsWith(QStringLiteral("数据库操作错误")));
    EXPECT_LE(qAbs(local.secsTo(before)), 2);
}
