#include "sys/Secrets.h"

#include <QTemporaryDir>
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
