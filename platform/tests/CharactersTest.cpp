// Texts cut to what a column keeps: the cut agrees with the server's own count of characters
// on every kind of text, and never keeps half of a character of two UTF-16 units.
#include "TestSupport.h"

#include "core/Characters.h"

using testsupport::DbTest;

class CharactersTest : public DbTest {};

TEST_F(CharactersTest, TextsAreCutByCharactersAsTheDatabaseCountsThem)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");   // two UTF-16 units
    const QString rare = QString::fromUtf8("\xF0\xA0\x80\x80");    // an ideograph beyond the basic plane
    struct Case {
        QString text;
        int n;
        QString cut;
    };
    const Case cases[] = {
        {QStringLiteral("plain text"), 5, QStringLiteral("plain")},
        {QStringLiteral("红砖厂出库单"), 3, QStringLiteral("红砖厂")},
        {QStringLiteral("ab") + emoji + QStringLiteral("cd"), 3, QStringLiteral("ab") + emoji},   // the cut after the emoji
        {QStringLiteral("ab") + emoji + QStringLiteral("cd"), 2, QStringLiteral("ab")},
        {emoji + emoji + emoji, 2, emoji + emoji},   // 4 units, 2 characters
        {QStringLiteral("备注") + rare + QStringLiteral("砖"), 3, QStringLiteral("备注") + rare},
        {QStringLiteral("短") + emoji, 10, QStringLiteral("短") + emoji},
        {QStringLiteral("abc"), 0, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " " + std::to_string(c.n));
        const QString cut = firstCharacters(c.text, c.n);
        EXPECT_EQ(cut, c.cut);
        // what the server keeps of the text in c.n characters
        EXPECT_EQ(scalar(QStringLiteral("SELECT left(:t, :n)"), {{QStringLiteral(":t"), c.text}, {QStringLiteral(":n"), c.n}}).toString(),
                  cut);
    }
}
