/*
 * Runs the brixel-admin tool as a separate process on a temporary home folder and checks what it
 * leaves on disk. A damaged site.key must end write-settings with exit code 1, with the key file
 * unchanged and no SYS.INI written. With no key file at all the tool makes one itself, and the
 * password stored in SYS.INI must decrypt under that new key.
 */
#include "ini/IniFile.h"
#include "sys/Secrets.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
// Runs brixel-admin write-settings in a workstation folder of its own, the password on stdin.
int writeSettings(const QString& home, const QByteArray& password, QString* err = nullptr)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Everything else comes from the test's own environment, so only the folder the tool works in
    // differs.
    env.insert(QStringLiteral("BRIXEL_HOME"), home);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(BRIXEL_ADMIN_TOOL_PATH),
            {QStringLiteral("write-settings"), QStringLiteral("--server"), QStringLiteral("db.local"), QStringLiteral("--port"),
             QStringLiteral("5432"), QStringLiteral("--catalog"), QStringLiteral("BrixelCs2020"), QStringLiteral("--user"),
             QStringLiteral("brixel")});
    p.write(password);
    // Gives the tool its end of input; a tool reading stdin to the end would otherwise wait until
    // the time limit below.
    p.closeWriteChannel();
    // -1 is neither the 0 nor the 1 the test expects, so a tool that hangs or cannot start fails
    // the check.
    if (!p.waitForFinished(30000)) return -1;
    if (err) *err = QString::fromUtf8(p.readAllStandardError());
    return p.exitCode();
}
} // namespace

// A site key that holds no key stops the installer's helper: it reports the failure and
// writes nothing, instead of storing a password that can never be read back.
TEST(AdminTool, WriteSettingsRefusesADamagedSiteKeyAndEncryptsUnderAGoodOne)
{
    QTemporaryDir home;
    const QString key = QDir(home.path()).filePath(QStringLiteral("site.key"));
    const QString ini = QDir(home.path()).filePath(QStringLiteral("SYS.INI"));
    for (const QByteArray& damaged : {QByteArray(), QByteArray("not a key\n")}) {
        QFile f(key);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(damaged);
        f.close();
        QString err;
        EXPECT_EQ(writeSettings(home.path(), "s3cret", &err), 1) << damaged.constData();
        EXPECT_TRUE(err.contains(QLatin1String("site key"))) << err.toStdString();
        EXPECT_FALSE(QFile::exists(ini));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), damaged);   // left as it was
    }

    // A missing key is not a damaged one: the run below succeeds and leaves a key file behind for
    // stat() to find.
    QFile::remove(key);
    ASSERT_EQ(writeSettings(home.path(), "s3cret"), 0);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(key).constData(), &st), 0);
    // The mask drops the file type bits; what remains must let the owner alone read and write the
    // key.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    IniFile settings(ini);
    EXPECT_EQ(settings.readString(QStringLiteral("Database"), QStringLiteral("Server")), QStringLiteral("db.local"));
    const QString stored = settings.readString(QStringLiteral("Database"), QStringLiteral("Password"));
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains(QLatin1String("s3cret")));
    EXPECT_EQ(secrets::unscramble(stored, key), QStringLiteral("s3cret"));
}
