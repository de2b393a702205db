// "通告设置" and "数据备份" of the main window.
#include "AdminFixture.h"

#include "FrmMain.h"
#include "Marquee.h"
#include "admin/BackupSteps.h"
#include "admin/FrmDataBackup.h"
#include "admin/FrmNoticeSet.h"
#include "admin/NoticeSteps.h"
#include "db/PoolerCheck.h"
#include "ini/IniFile.h"
#include "nav/CommandTable.h"
#include "nav/Commands.h"
#include "ui/FileDialogs.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// The permission bits of a file.
int modeOf(const QString& path)
{
    struct stat st;
    // The mask drops the file type and keeps the permission and special bits. A failed stat gives
    // -1, which no expected mode can equal.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Sets the process's umask while it lives.
class Umask {
public:
    // umask() sets the new mask and returns the old one, which the destructor puts back. The mask
    // belongs to the whole process, and the object needs a name: a temporary would restore it at
    // the end of the statement.
    explicit Umask(mode_t m) : old_(::umask(m)) {}
    ~Umask() { ::umask(old_); }

private:
    mode_t old_;
};

// The pg_dump of the test machine's server (as the scripts find it), else the one on PATH.
QString testPgDump()
{
    const QString server = QStringLiteral("/usr/lib/postgresql/15/bin/pg_dump");
    // An empty result makes the caller leave PgDump unset, and the program then has to find
    // pg_dump by itself.
    return QFileInfo(server).isExecutable() ? server : QString();
}

// A stand-in for pg_dump: a shell script with this body.
QString fakePgDump(const QTemporaryDir& dir, const QByteArray& body)
{
    // The name is fixed, so a second call with the same directory replaces the earlier script.
    const QString path = dir.filePath(QStringLiteral("pg_dump"));
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write("#!/bin/sh\n" + body + "\n");
    f.close();
    // The script is started like a program through its first line, which needs the execute bit.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

int logRows(Connection& c, const QString& menu)
{
    return c.scalar(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_menu = :m"), {{QStringLiteral(":m"), menu}}).toInt();
}

} // namespace

TEST_F(AdminTest, NoticeSettingsSavesBothFieldsAndShowsTheNoticeAtOnce)
{
    // Switched on, and the old notice stored, before the login and the window, so the window
    // starts with the notice in its status bar.
    setParam(SysParam::StatusBarNotice, 1);
    sql(QStringLiteral("UPDATE SysSetInfo SET TonggaoInfo = '旧通告', Yjtsflag = 0"));
    loginAdmin();
    TFrmMain w;
    w.TimerTishi.stop();
    w.show();
    ASSERT_TRUE(nav::CommandAvailable(*nav::FindCommand(QStringLiteral("N6"))));

    testsupport::ModalScript script;
    QString shown;
    script.then([&](QDialog* d) {
        // The form is a child of a host dialog, so it is searched for inside it.
        auto* f = d->findChild<TFrmNoticeSet*>();
        EXPECT_NE(f, nullptr);
        if (!f) return int(QDialog::Rejected);
        shown = f->Memo1->toPlainText();
        EXPECT_FALSE(f->ChkYijian->isChecked());
        // too long: refused, nothing written
        f->Memo1->setPlainText(QString(notice::kMaxNoticeLength + 1, QChar(0x7816)));
        EXPECT_FALSE(f->BtnSaveClick());
        // The outer blanks are to be cut and the line break inside kept, as the saved text below
        // shows.
        f->Memo1->setPlainText(QStringLiteral("  明日停电，暂停生产。\n请提前安排送货。  "));
        f->ChkYijian->setChecked(true);
        EXPECT_TRUE(f->BtnSaveClick());
        f->BtnClose->click();
        return int(QDialog::Rejected);
    });
    EXPECT_TRUE(nav::RunCommand(QStringLiteral("N6")));
    EXPECT_EQ(script.seen(), QStringList{QStringLiteral("FrmNoticeSet_host")});
    EXPECT_EQ(shown, QStringLiteral("旧通告"));
    // Searched among all messages, since the successful save that follows may add its own.
    EXPECT_TRUE(messages->contains(QStringLiteral("通告内容不能超过1000个字")));

    const QString saved = QStringLiteral("明日停电，暂停生产。\n请提前安排送货。");
    SqlResult q = db().run(QStringLiteral("SELECT TonggaoInfo, Yjtsflag FROM SysSetInfo"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), saved);
    EXPECT_EQ(q.value(1).toInt(), 1);
    // One row, although saving was tried twice: the refused text is not logged.
    EXPECT_EQ(logRows(db(), QStringLiteral("通告设置")), 1);
    // The window was open the whole time, so the save itself must have passed the new notice on.
    EXPECT_EQ(w.RzMarqueeStatus1->text(), saved);

    // without the right the step refuses and writes nothing
    loginOperator({});
    // The step is called without its form, which shows that it checks the right itself and does
    // not rely on a disabled command.
    EXPECT_EQ(notice::SaveNotice(workstation(), {QStringLiteral("别的"), false}).message(), notice::kNoRight);
    EXPECT_EQ(scalar(QStringLiteral("SELECT TonggaoInfo FROM SysSetInfo")).toString(), saved);
}

TEST_F(AdminTest, DumpCommandKeepsThePasswordOffTheCommandLine)
{
    ConnectionSettings s;
    s.host = QStringLiteral("db.local");
    s.port = 5433;
    // A database name with a leading dash would be read as an option. The expected list puts it
    // after a bare double dash, which ends the options.
    s.catalog = QStringLiteral("-brick");
    s.user = QStringLiteral("factory");
    s.password = QStringLiteral("s3cret pw");
    const backup::DumpCommand c = backup::MakeDumpCommand(QStringLiteral("/opt/pg_dump"), s, QStringLiteral("/tmp/a b.backup"), QProcessEnvironment());
    // The whole list is compared, so a password slipping in anywhere would fail it. The path with
    // a blank stays one argument, as no shell splits it. With --no-password pg_dump fails instead
    // of waiting for a prompt nobody answers.
    EXPECT_EQ(c.arguments, (QStringList{QStringLiteral("--format=custom"), QStringLiteral("--no-password"), QStringLiteral("--host=db.local"),
                                        QStringLiteral("--port=5433"), QStringLiteral("--username=factory"),
                                        QStringLiteral("--file=/tmp/a b.backup"), QStringLiteral("--"), QStringLiteral("-brick")}));
    // libpq reads the password from this variable, and unlike the arguments it does not show in
    // the process list.
    EXPECT_EQ(c.environment.value(QStringLiteral("PGPASSWORD")), s.password);
    s.password.clear();
    // With no password configured, one inherited from the surrounding environment must be removed,
    // or pg_dump would log in with it.
    QProcessEnvironment inherited;
    inherited.insert(QStringLiteral("PGPASSWORD"), QStringLiteral("left over"));
    EXPECT_FALSE(backup::MakeDumpCommand(QStringLiteral("pg_dump"), s, QStringLiteral("x"), inherited).environment.contains(QStringLiteral("PGPASSWORD")));
    // Date and time are padded with zeros: 4 March 2026, 7:05 becomes 20260304_0705, so the names
    // sort by time.
    EXPECT_EQ(backup::DefaultBackupPath(QStringLiteral("/ws"), QStringLiteral("brick_db"), QDateTime(QDate(2026, 3, 4), QTime(7, 5))),
              QStringLiteral("/ws/brixel_brick_db_20260304_0705.backup"));
}

TEST_F(AdminTest, DataBackupWritesACustomFormatDump)
{
    const QString pgDump = testPgDump();
    if (!pgDump.isEmpty()) writeSysIni(("[Backup]\nPgDump=" + pgDump + "\n").toUtf8());
    loginAdmin();
    ASSERT_TRUE(nav::CommandAvailable(*nav::FindCommand(QStringLiteral("N2"))));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("砖厂备份.backup"));
    // Stands in for the file dialog. It refers to locals of this test, so the previous handler is
    // put back right after the browse click.
    const FileHandler previous = setFileHandler([&](const FileRequest& r) {
        EXPECT_TRUE(QFileInfo(r.defaultName).fileName().startsWith(QStringLiteral("brixel_") + db().catalog() + QLatin1Char('_')));
        return target;
    });

    // Under this mask an ordinary new file gets mode 0644, so the 0600 found below has to come
    // from the backup itself.
    const Umask lax(022);   // files would be readable by everyone
    TFrmDataBackup f;
    f.show();
    EXPECT_EQ(QFileInfo(f.EdFile->text()).absolutePath(), QFileInfo(sys::workstationFolder()).absoluteFilePath());
    f.BtnBrowse->click();
    setFileHandler(previous);
    EXPECT_EQ(f.EdFile->text(), target);
    // Connected before the start, because the end signal may come before the test gets round to
    // waiting.
    QSignalSpy ended(&f, &TFrmDataBackup::backupEnded);
    ASSERT_TRUE(f.BtnStartClick()) << messages->last().toStdString();
    // A quick run may be over already, so either state is accepted; neither would mean that
    // nothing was started.
    EXPECT_TRUE(f.running() || !ended.isEmpty());
    EXPECT_FALSE(f.BtnStart->isEnabled() && f.running());
    // wait() only notices a signal sent after it was called. If the end has come already, waiting
    // would run into the five-minute limit and fail.
    if (ended.isEmpty()) {
        ASSERT_TRUE(ended.wait(300000));
    }
    EXPECT_TRUE(ended.first().first().toBool()) << messages->last().toStdString();
    QFile dump(target);
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    // A custom-format archive starts with these five letters, while a plain SQL dump does not.
    EXPECT_EQ(dump.read(5), QByteArray("PGDMP"));
    EXPECT_EQ(modeOf(target), 0600);   // it holds the operators' password hashes
    // The partial file must be gone once the backup stands under its final name.
    EXPECT_FALSE(QFile::exists(backup::PartialPath(target)));
    EXPECT_TRUE(messages->last().startsWith(QStringLiteral("备份完成"))) << messages->last().toStdString();
    EXPECT_TRUE(messages->last().contains(backup::SizeText(QFileInfo(target).size())));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT c_remarks FROM z_sys_log WHERE c_menu = '数据备份'")).toString(),
              QStringLiteral("备份到 ") + target);
    EXPECT_TRUE(f.BtnStart->isEnabled());
}

TEST_F(AdminTest, DataBackupReportsAFailureOrCancelAndKeepsTheOldFile)
{
    loginAdmin();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A file of known content at the target; after each failed run it must read the same.
    const QString target = dir.filePath(QStringLiteral("old.backup"));
    QFile old(target);
    old.open(QIODevice::WriteOnly);
    old.write("earlier backup");
    old.close();
    struct Case {
        QByteArray script;
        bool cancel;
        QString message;
    };
    // The first script fails with a text on stderr, which the message must repeat. The second
    // creates its output and keeps running, so the cancel meets a live process. Its exec replaces
    // the shell by sleep, so ending the process leaves no sleeping child behind.
    for (const Case& c : {Case{"echo 'pg_dump: error: connection to server failed' >&2; exit 1", false,
                               QStringLiteral("备份失败：\npg_dump: error: connection to server failed")},
                          Case{"for a in \"$@\"; do case $a in --file=*) : > \"${a#--file=}\";; esac; done; exec sleep 60", true,
                               QStringLiteral("备份已取消")}}) {
        // Written before the form is built, and anew in each round, as the script differs.
        writeSysIni(("[Backup]\nPgDump=" + fakePgDump(dir, c.script) + "\n").toUtf8());
        TFrmDataBackup f;
        f.EdFile->setText(target);
        QSignalSpy ended(&f, &TFrmDataBackup::backupEnded);
        ASSERT_TRUE(f.BtnStartClick());
        if (c.cancel) {
            ASSERT_TRUE(f.running());
            EXPECT_TRUE(f.BtnCancel->isEnabled());
            f.BtnCancel->click();
        }
        if (ended.isEmpty()) {
            ASSERT_TRUE(ended.wait(60000));
        }
        EXPECT_FALSE(ended.first().first().toBool());
        EXPECT_EQ(messages->last(), c.message);
        // Neither a failure nor a cancel may leave the partial file lying beside the old backup.
        EXPECT_FALSE(QFile::exists(backup::PartialPath(target)));
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("earlier backup"));
        old.close();
    }
    // Only a finished backup is logged, so after the two rounds there is still no row.
    EXPECT_EQ(logRows(db(), QStringLiteral("数据备份")), 0);
}

TEST_F(AdminTest, DataBackupSaysWhenPgDumpIsMissing)
{
    loginAdmin();
    QTemporaryDir empty;
    // PATH belongs to the whole process, so it is kept here and put back straight after the click.
    const QByteArray path = qgetenv("PATH");
    struct Case {
        QByteArray ini;
        QString message;
    };
    // In the first case a path is configured, and the message names it. In the second nothing is
    // configured and PATH leads to an empty directory, so the search finds nothing either.
    for (const Case& c : {Case{"[Backup]\nPgDump=/nowhere/pg_dump\n",
                               QStringLiteral("找不到备份程序 pg_dump：/nowhere/pg_dump\n请检查 SYS.INI 中 [Backup] PgDump 的设置。")},
                          Case{"", QStringLiteral("找不到备份程序 pg_dump。\n请安装 PostgreSQL 客户端程序，或在 SYS.INI 的 [Backup] 中以 PgDump 指定 pg_dump 的完整路径。")}}) {
        writeSysIni(c.ini);
        qputenv("PATH", empty.path().toUtf8());
        TFrmDataBackup f;
        EXPECT_FALSE(f.BtnStartClick());
        qputenv("PATH", path);
        EXPECT_EQ(messages->last(), c.message);
        EXPECT_EQ(messages->entries().last().caption, QStringLiteral("数据备份"));
        EXPECT_FALSE(f.running());
    }
}

TEST_F(AdminTest, BackupRefusedWithoutItsRight)
{
    // The operator holds a different right, so the refusal must come from the missing backup right
    // and not from having none at all.
    loginOperator({int(Right::NoticeSettings)});
    TFrmDataBackup f;
    EXPECT_FALSE(f.BtnStartClick());
    EXPECT_EQ(messages->last(), backup::kNoRight);
}

TEST_F(AdminTest, TheBackupFileIsTheOwnersOnlyWhileItIsWrittenAndAfter)
{
    loginAdmin();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("new.backup"));
    const QString seen = dir.filePath(QStringLiteral("part-mode"));
    // a pg_dump that writes its file, then tells the mode it was created with
    writeSysIni(("[Backup]\nPgDump=" + fakePgDump(dir, "for a in \"$@\"; do case $a in --file=*) f=\"${a#--file=}\";; esac; done\n"
                                                         "printf PGDMP > \"$f\"; stat -c %a \"$f\" > '" + seen.toUtf8() + "'")
                 + "\n").toUtf8());
    // With this mask a plain shell redirection creates a file with mode 666, so the 600 the script
    // reports can only be the program's doing.
    const Umask lax(0);   // files would be writable by everyone
    TFrmDataBackup f;
    f.EdFile->setText(target);
    QSignalSpy ended(&f, &TFrmDataBackup::backupEnded);
    ASSERT_TRUE(f.BtnStartClick()) << messages->last().toStdString();
    if (ended.isEmpty()) {
        ASSERT_TRUE(ended.wait(60000));
    }
    ASSERT_TRUE(ended.first().first().toBool()) << messages->last().toStdString();
    QFile mode(seen);
    ASSERT_TRUE(mode.open(QIODevice::ReadOnly));
    EXPECT_EQ(mode.readAll().trimmed(), QByteArray("600"));
    // Checked again at the final name, since the mode must survive the step from the partial file
    // to the target.
    EXPECT_EQ(modeOf(target), 0600);
}

TEST_F(AdminTest, TheBackupRunsAgainstItsOwnServerAndNeverThroughATransactionPooler)
{
    // the address: [Backup] Server and Port, each the database's when not set
    ConnectionSettings database;
    database.host = QStringLiteral("pool.local");
    database.port = 6432;
    database.catalog = QStringLiteral("brick");
    database.user = QStringLiteral("factory");
    database.password = QStringLiteral("pw");
    struct Address {
        QByteArray ini;
        QString server;   // host:port, or the refusal
    };
    // Server and port fall back separately: Server alone gives db.local:6432, Port alone
    // pool.local:5433. A port that is not a number is refused instead of quietly replaced by the
    // database's.
    const Address addresses[] = {
        {"", QStringLiteral("pool.local:6432")},
        {"[Backup]\nServer=db.local\nPort=5432\n", QStringLiteral("db.local:5432")},
        {"[Backup]\nServer=db.local\n", QStringLiteral("db.local:6432")},
        {"[Backup]\nPort=5433\n", QStringLiteral("pool.local:5433")},
        {"[Backup]\nPort=54x\n", QStringLiteral("SYS.INI 中 [Backup] Port 的设置不是有效的端口号：54x\n没有备份。")},
    };
    for (const Address& a : addresses) {
        writeSysIni(a.ini);
        const Result<ConnectionSettings> s = backup::BackupServer(dm->sysIni(), database);
        // A refusal carries no settings to compare, only its message.
        if (!s) {
            EXPECT_EQ(s.message(), a.server);
            continue;
        }
        EXPECT_EQ(backup::ServerText(*s), a.server);
        // Only the address can differ; catalog, user and password stay those of the database.
        EXPECT_EQ(s->catalog, database.catalog);
        EXPECT_EQ(s->user, database.user);
        EXPECT_EQ(s->password, database.password);
    }

    // what the server check saw decides
    struct Seen {
        PoolerCheck check;
        QString refusal;
    };
    // Three outcomes of the check: a direct server, a transaction pooler, and no connection with
    // its error. The results are written by hand, so no pooler has to run for the test.
    const Seen seen[] = {
        {{true, false, {}}, QString()},
        {{true, true, {}}, QStringLiteral("数据备份必须直接连接数据库服务器（或经由会话模式的连接池）。备份服务器 pool.local:6432 "
                                          "是事务模式的连接池（例如 pgbouncer），经由它备份会打乱其他工作站的连接设置。"
                                          "请在 SYS.INI 的 [Backup] 中以 Server 和 Port 指定数据库服务器本身的地址。没有备份。")},
        {{false, false, QStringLiteral("connection refused")},
         QStringLiteral("无法连接备份服务器 pool.local:6432：\nconnection refused\n没有备份。")},
    };
    for (const Seen& c : seen) {
        const StepResult r = backup::CheckBackupServer(c.check, database);
        // An empty refusal stands for an accepted server, so the outcome and the text are checked
        // in one pass.
        EXPECT_EQ(r.ok(), c.refusal.isEmpty());
        EXPECT_EQ(r.message(), c.refusal);
    }

    // a backup server that cannot be used: refused before pg_dump runs, nothing written
    loginAdmin();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("x.backup"));
    const QString ran = dir.filePath(QStringLiteral("ran"));
    // This script only leaves a marker file, whose absence at the end proves that it was not
    // started.
    const QByteArray pgDump = fakePgDump(dir, "touch '" + ran.toUtf8() + "'").toUtf8();
    struct Refused {
        QByteArray ini;
        QString starts;
    };
    // The first entry fails on reading the settings, the second on connecting, where nothing is
    // expected to listen on port 1. Neither may get as far as starting pg_dump.
    const Refused refused[] = {
        {"Port=54x\n", QStringLiteral("SYS.INI 中 [Backup] Port 的设置不是有效的端口号")},
        {"Server=127.0.0.1\nPort=1\n", QStringLiteral("无法连接备份服务器 127.0.0.1:1：\n")},
    };
    for (const Refused& c : refused) {
        writeSysIni("[Backup]\nPgDump=" + pgDump + "\n" + c.ini);
        TFrmDataBackup f;
        f.EdFile->setText(target);
        EXPECT_FALSE(f.BtnStartClick());
        EXPECT_FALSE(f.running());
        EXPECT_TRUE(messages->last().startsWith(c.starts)) << messages->last().toStdString();
        // Whatever the reason, the message has to end by saying that no backup was made.
        EXPECT_TRUE(messages->last().endsWith(QStringLiteral("没有备份。"))) << messages->last().toStdString();
    }
    EXPECT_FALSE(QFile::exists(ran));
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_FALSE(QFile::exists(backup::PartialPath(target)));
}
