#include "ShellFixture.h"

#include "FrmLogin.h"
#include "FrmMain.h"
#include "Marquee.h"
#include "Startup.h"
#include "ui/Modal.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

class MainWindowTest : public ShellTest {};

TEST_F(MainWindowTest, CaptionNoticeAndExitQuestion)
{
    sql(QStringLiteral("UPDATE SysSetInfo SET SoftName = '  红星砖厂  ', TonggaoInfo = ' 明日停电 '"));
    ASSERT_EQ(LoginProcess().Login(QStringLiteral("admin|管理员"), QStringLiteral("admin")), LoginProcess::Result::WrongPassword);
    LoginProcess p;
    p.TakeOperator(QStringLiteral("admin|管理员"), {}, true);
    ASSERT_EQ(p.Login(QStringLiteral("admin|管理员"), QStringLiteral("admin")), LoginProcess::Result::Ok);
    dm->SysParams[int(SysParam::StatusBarNotice)] = 0;
    TFrmMain w;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Brixel砖厂行业管理系统软件2020.1 红星砖厂"));
    EXPECT_FALSE(w.Timer2.isActive());   // parameter 1 = 0: no notice
    w.Timer2Timer();
    EXPECT_EQ(w.RzMarqueeStatus1->text(), QStringLiteral("明日停电"));
    EXPECT_EQ(w.Timer2.interval(), 300000);

    messages->answer(MsgResult::No);
    w.close();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(messages->last(), QStringLiteral("您是否确定要退出系统？"));
    EXPECT_EQ(messages->entries().last().caption, QStringLiteral("询问"));
    w.ToggleNavigation();
    EXPECT_TRUE(w.RzPanel1->isHidden());
    EXPECT_EQ(w.RzPanel15->height(), 5);
}

// The typed text picks the item that is it, else the first that begins with it, else the
// first that contains it, wherever the selection stood; a short name that longer ones
// contain is reached by typing it.
TEST_F(MainWindowTest, IncrementalComboSearch)
{
    QComboBox c;
    c.setEditable(true);
    c.addItems({QStringLiteral("半成品库"), QStringLiteral("成品库二号"), QStringLiteral("成品库"), QStringLiteral("原料库"),
                QStringLiteral("Kiln A"), QStringLiteral("原料库")});
    const struct {
        int param, before;
        const char* typed;
        int after;
    } cases[] = {
        {1, -1, "成品库", 2},     // the item that is the text, before one that begins with it and one that contains it
        {1, 0, "成品库", 2},      // from the item that contains it
        {1, 3, "成品", 1},        // the first that begins with it, though an earlier one contains it
        {1, -1, "品库", 0},       // the first that contains it
        {1, 4, "半成", 0},        // an earlier item too: the search does not start after the selection
        {1, 2, "  成品库 ", 2},   // blanks around the text do not count
        {1, -1, "kiln a", 4},     // letters in either case
        {1, 5, "原料库", 5},      // of two items of the same text the selected one stays
        {1, 1, "水泥库", 1},      // no item has it: nothing moves
        {0, 0, "成品库", 0},      // parameter 15 off: no search
    };
    for (const auto& t : cases) {
        dm->SysParams[int(SysParam::ComboIncrementalSearch)] = t.param;
        c.setCurrentIndex(t.before);
        c.setEditText(QString::fromUtf8(t.typed));
        TFrmMain::ComboIncrementalSearch(&c);
        EXPECT_EQ(c.currentIndex(), t.after) << t.typed << " from " << t.before;
    }
}

TEST(Startup, UnreachableServerEndsBeforeTheLogin)
{
    const QByteArray port = qgetenv("BRIXEL_DB_PORT");
    const QByteArray host = qgetenv("BRIXEL_DB_HOST");
    qputenv("BRIXEL_DB_HOST", "127.0.0.1");
    qputenv("BRIXEL_DB_PORT", "1");
    testsupport::MessageRecorder messages;
    testsupport::ModalScript dialogs;
    const int rc = RunProgram(*qApp);
    qputenv("BRIXEL_DB_PORT", port);
    qputenv("BRIXEL_DB_HOST", host);
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("连接系统不成功,请检查网络情况.."), QStringLiteral("连接服务器失败!")}));
    EXPECT_EQ(messages.entries()[1].caption, QStringLiteral("连接"));
    EXPECT_TRUE(dialogs.seen().isEmpty());   // no login dialog
}

// The main window is built while the password is tested on its own thread; it stays hidden,
// with its reminders and notice idle, until a login succeeds, and a failed attempt keeps it
// for the next one.
TEST_F(MainWindowTest, ProgramRunsFromLoginToExit)
{
    dm.reset();   // the program makes its own data module
    testsupport::ModalScript dialogs;
    TFrmMain* builtDuringCheck = nullptr;
    bool idleWhileLoggingIn = false, sameWindow = false;
    dialogs.then([&](QDialog* d) {
        auto* login = qobject_cast<TFrm_login*>(d);
        login->show();
        QSignalSpy answered(login, &TFrm_login::attemptFinished);
        login->idBox()->setEditText(QStringLiteral("admin|管理员"));
        login->pwdBox()->setText(QStringLiteral("wrong"));
        login->Image2Click();
        if (!answered.wait(20000)) return int(QDialog::Rejected);
        builtDuringCheck = FrmMain;
        idleWhileLoggingIn = FrmMain && !FrmMain->isVisible() && !FrmMain->TimerTishi.isActive()
            && !FrmMain->Timer2.isActive() && FrmMain->ke->text().isEmpty();
        login->pwdBox()->setText(QStringLiteral("admin"));
        login->Image2Click();
        if (!answered.wait(20000)) return int(QDialog::Rejected);
        sameWindow = FrmMain == builtDuringCheck;
        return login->result();
    });
    QString status, title;
    bool timers = false;
    QTimer shown;   // once the main window shows: read it, then close it
    QObject::connect(&shown, &QTimer::timeout, [&] {
        if (!FrmMain || !FrmMain->isVisible()) return;
        shown.stop();
        status = FrmMain->ke->text();
        title = FrmMain->windowTitle();
        timers = FrmMain->Timer2.isActive();
        FrmMain->close();   // the recorder answers Yes
    });
    shown.start(50);
    EXPECT_EQ(RunProgram(*qApp), 0);
    EXPECT_NE(builtDuringCheck, nullptr);
    EXPECT_TRUE(idleWhileLoggingIn);
    EXPECT_TRUE(sameWindow);
    EXPECT_TRUE(messages->contains(QStringLiteral("用户名或密码错误，请重新输入！")));
    EXPECT_EQ(status, QStringLiteral("操作员：admin 管理员"));
    EXPECT_TRUE(title.startsWith(QStringLiteral("Brixel砖厂行业管理系统软件2020.1 ")));
    EXPECT_TRUE(timers);
    EXPECT_TRUE(messages->contains(QStringLiteral("您是否确定要退出系统？")));
    EXPECT_EQ(FrmMain, nullptr);
}

// A version mismatch found when the dialog shows ends the program: the dialog ends itself
// through its own, real loop (no dialog script here), and no window is left waiting.
TEST_F(MainWindowTest, VersionMismatchEndsTheProgramFromTheRealDialogLoop)
{
    sql(QStringLiteral("UPDATE SysSetInfo SET SoftVision = '2.0.190101'"));
    dm.reset();
    bool stuck = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        // still in the dialog's loop: end it, so that the test fails instead of hanging
        stuck = true;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* login = qobject_cast<TFrm_login*>(w)) {
                login->show();
                login->reject();
            }
    });
    watchdog.start(10000);
    QElapsedTimer t;
    t.start();
    const int rc = RunProgram(*qApp);
    EXPECT_FALSE(stuck) << "the login dialog's loop did not end";
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(messages->texts(), QStringList{QStringLiteral("程序和数据库不匹配，请联系管理员更换程序！")});
    EXPECT_EQ(FrmMain, nullptr);
}

TEST_F(MainWindowTest, SysIniSettingsAndDefaults)
{
    // a damaged or missing SYS.INI falls back to the defaults
    writeSysIni(QByteArray("\x01\x02garbage[[[", 12));
    dm->DataModuleCreate();
    EXPECT_TRUE(dm->ImeName.isEmpty());
    EXPECT_EQ(dm->RecordDir, QDir::homePath() + QStringLiteral("/Record"));
    EXPECT_EQ(dm->SetColor, QColor(0xC3, 0xE5, 0xF6));   // $00F6E5C3 is blue-green-red
    EXPECT_EQ(dm->EditColor, QColor(Qt::white));
    struct Case { const char* ini; const char* ime; };
    const Case cases[] = {
        {"[SrfNameSet]\nImeName=fcitx\n", ""},
        {"[SrfNameSet]\nImeName=fcitx\nqiyong=0\n", ""},
        {"[SrfNameSet]\nImeName=fcitx\nqiyong=1\n", "fcitx"},
    };
    for (const Case& c : cases) {
        writeSysIni(c.ini);
        dm->DataModuleCreate();
        EXPECT_EQ(dm->ImeName, QString::fromUtf8(c.ime)) << c.ini;
    }
    writeSysIni("[ModemSet]\nRecordDir=/srv/calls\n[Self_Set]\nFeedbackFlag=1\n[ColorSetup]\nGridColor=clRed\nSetColor=$00123456\n");
    dm->DataModuleCreate();
    EXPECT_EQ(dm->RecordDir, QStringLiteral("/srv/calls"));
    EXPECT_EQ(dm->FeedbackFlag, QStringLiteral("1"));
    EXPECT_EQ(dm->GridColor, QColor(255, 0, 0));
    EXPECT_EQ(dm->SetColor, QColor(0x56, 0x34, 0x12));
    EXPECT_EQ(ColorSettingText(dm->SetColor), QStringLiteral("$00123456"));
}

TEST_F(MainWindowTest, DroppedConnectionGivesAClearMessageAndRecovers)
{
    LoginProcess p;
    p.TakeOperator(QStringLiteral("admin|管理员"), {}, true);
    ASSERT_EQ(p.Login(QStringLiteral("admin|管理员"), QStringLiteral("admin")), LoginProcess::Result::Ok);
    TFrmMain w;
    const int pid = scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    {
        Connection other(QStringLiteral("killer"));
        ASSERT_TRUE(other.open(testsupport::TestDatabase::instance().settings()));
        other.scalar(QStringLiteral("SELECT pg_terminate_backend(:p)"), {{QStringLiteral(":p"), pid}});
    }
    messages->clear();
    w.Timer2Timer();   // the notice timer fires on a dead connection
    ASSERT_EQ(messages->entries().size(), 1);
    EXPECT_TRUE(messages->last().startsWith(QStringLiteral("数据库操作错误")));
    EXPECT_TRUE(messages->last().contains(QStringLiteral("连接")));
    // the next tick reconnects on its own
    sql(QStringLiteral("UPDATE SysSetInfo SET TonggaoInfo = '恢复'"));
    w.Timer2Timer();
    EXPECT_EQ(w.RzMarqueeStatus1->text(), QStringLiteral("恢复"));
}

TEST_F(MainWindowTest, TheNoticeWaitsWhileATransactionIsOpen)
{
    LoginProcess p;
    p.TakeOperator(QStringLiteral("admin|管理员"), {}, true);
    ASSERT_EQ(p.Login(QStringLiteral("admin|管理员"), QStringLiteral("admin")), LoginProcess::Result::Ok);
    sql(QStringLiteral("UPDATE SysSetInfo SET TonggaoInfo = '明日停电'"));
    TFrmMain w;
    w.TimerTishi.stop();
    // a document step has failed inside its transaction: any statement of a tick would fail
    // (and, on a healthy transaction, be rolled back with the step)
    db().BeginTrans();
    EXPECT_THROW(db().execute(QStringLiteral("SELECT no_such_column FROM SysSetInfo")), DbError);
    messages->clear();
    w.Timer2Timer();   // the reminders count on a connection of their own
    EXPECT_TRUE(messages->entries().isEmpty()) << messages->last().toStdString();
    EXPECT_TRUE(w.RzMarqueeStatus1->text().isEmpty());
    EXPECT_EQ(w.Timer2.interval(), 5000);
    db().RollbackTrans();
    w.Timer2Timer();
    EXPECT_EQ(w.RzMarqueeStatus1->text(), QStringLiteral("明日停电"));
    EXPECT_EQ(w.Timer2.interval(), 300000);
    EXPECT_TRUE(messages->entries().isEmpty());
}
