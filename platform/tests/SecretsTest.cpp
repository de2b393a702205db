#include "sys/Secrets.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <gtest/gtest.h>

TEST(Secrets, PasswordHashesVerifyAndRejectEverythingElse)
{
    const QString h = secrets::hashPassword(QStringLiteral("s3cret'密码"));
    ASSERT_TRUE(h.startsWith(QLatin1String("$argon2id$")));
    EXPECT_NE(h, secrets::hashPassword(QStringLiteral("s3cret'密码")));   // salted
    EXPECT_TRUE(secrets::verifyPassword(QStringLiteral("s3cret'密码"), h));
    EXPECT_FALSE(secrets::verifyPassword(QStringLiteral("s3cret"), h));
    EXPECT_FALSE(secrets::verifyPassword(QString(), QString()));
    EXPECT_FALSE(secrets::verifyPassword(QStringLiteral("plain"), QStringLiteral("plain")));
}

TEST(Secrets, ScrambledSettingsNeedTheSiteKey)
{
    QTemporaryDir dir;
    const QString key = dir.filePath(QStringLiteral("site.key"));
    const QString s = secrets::scramble(QStringLiteral("db-pass"), key);
    EXPECT_FALSE(s.contains(QLatin1String("db-pass")));
    EXPECT_EQ(s, s.toUpper());
    EXPECT_EQ(secrets::unscramble(s, key), QStringLiteral("db-pass"));
    EXPECT_TRUE(secrets::scramble(QString(), key).isEmpty());
    QString tampered = s;
    tampered[tampered.size() - 1] = tampered.endsWith(QLatin1Char('A')) ? QLatin1Char('B') : QLatin1Char('A');
    EXPECT_TRUE(secrets::unscramble(tampered, key).isEmpty());
    EXPECT_TRUE(secrets::unscramble(s, dir.filePath(QStringLiteral("other.key"))).isEmpty());
}

// The site key is created readable by its owner only, from the first moment (no window in
// which others can read it), and never leaves a temporary file behind.
TEST(Secrets, SiteKeyIsOwnerOnlyAndADamagedKeyIsRefused)
{
    QTemporaryDir dir;
    const QString key = dir.filePath(QStringLiteral("site.key"));
    const mode_t old = ::umask(0);   // the most permissive umask: the mode must not depend on it
    const bool made = secrets::ensureSiteKey(key);
    ::umask(old);
    ASSERT_TRUE(made);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(key).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("site.key")});
    EXPECT_TRUE(secrets::siteKeyUsable(key));
    // a second call keeps the key: what was encrypted under it stays readable
    const QString s = secrets::scramble(QStringLiteral("db-pass"), key);
    ASSERT_TRUE(secrets::ensureSiteKey(key));
    EXPECT_EQ(secrets::unscramble(s, key), QStringLiteral("db-pass"));

    // an empty or damaged key file is refused and left as it is; nothing is encrypted
    for (const QByteArray& content : {QByteArray(), QByteArray("00ff\n"), QByteArray(64, 'z')}) {
        QFile f(key);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        EXPECT_FALSE(secrets::siteKeyUsable(key)) << content.constData();
        EXPECT_FALSE(secrets::ensureSiteKey(key)) << content.constData();
        EXPECT_TRUE(secrets::scramble(QStringLiteral("db-pass"), key).isEmpty());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), content);
    }
}
