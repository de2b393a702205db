/*
 * Exercises IniFile against real files in temporary directories. A test writes known bytes, reads
 * or changes them through IniFile, then compares the raw bytes on disk or opens a second IniFile
 * on the same path. That second object matters because it shows what was saved, not what the first
 * one holds in memory. Single writes are expected on disk at once, while those between beginUpdate
 * and endUpdate, or within a Batch, wait for the end.
 */
#include "ini/IniFile.h"

#include "FullDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The file name is fixed, so a second call with the same directory replaces the earlier content.
// The QFile destructor flushes and closes the file before the caller uses the path.
QString write(const QTemporaryDir& dir, const QByteArray& content)
{
    const QString path = dir.filePath(QStringLiteral("SYS.INI"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
}
// Opened without the Text flag, so line endings reach the comparison exactly as stored.
QByteArray read(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
} // namespace

TEST(IniFile, ReadsLikeProfileFiles)
{
    QTemporaryDir dir;
    const QString path = write(dir, "; comment\r\n[ModemSet]\r\nRecordDir = D:\\Record\\a,b \r\n"
                                    "[colorsetup]\nSetColor=$00F6E5C3\n\n[Self_Set]\nLogname=admin|管理员\n");
    IniFile ini(path);
    // Section and key match without regard to case, the spaces around the equals sign and at the
    // line end are dropped, and the comma stays part of the value.
    EXPECT_EQ(ini.readString(QStringLiteral("modemset"), QStringLiteral("RECORDDIR")), QStringLiteral("D:\\Record\\a,b"));
    EXPECT_EQ(ini.readString(QStringLiteral("ColorSetup"), QStringLiteral("SetColor")), QStringLiteral("$00F6E5C3"));
    EXPECT_EQ(ini.readString(QStringLiteral("Self_Set"), QStringLiteral("Logname")), QStringLiteral("admin|管理员"));
    EXPECT_EQ(ini.readString(QStringLiteral("Self_Set"), QStringLiteral("missing"), QStringLiteral("def")), QStringLiteral("def"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("x"), QStringLiteral("y"), 7), 7);
    EXPECT_EQ(ini.readSection(QStringLiteral("ColorSetup")), QStringList{QStringLiteral("SetColor")});
}

TEST(IniFile, WritesKeepOtherLinesAndSurviveDamage)
{
    QTemporaryDir dir;
    const QString path = write(dir, "; keep me\n[A]\nx=1\n\n[B]\ny=2\n");
    IniFile ini(path);
    ASSERT_TRUE(ini.writeString(QStringLiteral("a"), QStringLiteral("z"), QStringLiteral("3")));
    ASSERT_TRUE(ini.writeString(QStringLiteral("B"), QStringLiteral("Y"), QStringLiteral("20")));
    ASSERT_TRUE(ini.writeString(QStringLiteral("C"), QStringLiteral("k"), QStringLiteral("v")));
    // z joins the end of [A]'s keys, ahead of the blank line. Y=20 changes the existing line,
    // which keeps its spelling y. The unknown section C goes at the end.
    EXPECT_EQ(read(path), QByteArray("; keep me\n[A]\nx=1\nz=3\n\n[B]\ny=20\n[C]\nk=v\n"));
    ASSERT_TRUE(ini.eraseSection(QStringLiteral("b")));
    EXPECT_FALSE(IniFile(path).sectionExists(QStringLiteral("B")));

    // binary garbage and a missing file read as empty: every default applies
    const QString junk = write(dir, QByteArray("\x00\xff\xfe[[=\n=\n\x01", 11));
    // The junk content starts with a zero byte, so its length is passed explicitly; without it
    // QByteArray would stop there and be empty.
    EXPECT_EQ(IniFile(junk).readString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(IniFile(dir.filePath(QStringLiteral("none.ini"))).readInteger(QStringLiteral("A"), QStringLiteral("x"), 5), 5);
}

TEST(IniFile, BatchWritesSaveOnceAtTheEnd)
{
    QTemporaryDir dir;
    const QString path = write(dir, "[A]\nx=1\n");
    IniFile ini(path);
    {
        // The batch must end before the final comparison: leaving this block is what saves both
        // writes.
        IniFile::Batch batch(ini);
        ini.writeString(QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("2"));
        ini.writeString(QStringLiteral("B"), QStringLiteral("z"), QStringLiteral("3"));
        EXPECT_EQ(read(path), QByteArray("[A]\nx=1\n"));   // nothing on disk yet
    }
    EXPECT_EQ(read(path), QByteArray("[A]\nx=1\ny=2\n[B]\nz=3\n"));
}

// A text with a line break cannot be one line of the file: the write is refused and the
// file is unchanged, so no key or section can be planted through a value (the remembered
// operator, a grid caption).
TEST(IniFile, LineBreaksAreRefusedAndPlantNothing)
{
    QTemporaryDir dir;
    const QByteArray before = "[Self_Set]\nLogname=0101|张三\n[Database]\nServer=db\n";
    const QString path = write(dir, before);
    IniFile ini(path);
    struct Case { const char* section; const char* key; const char* value; };
    // Covers a line feed, a CR LF pair and a lone carriage return in the value, then a line feed
    // in the key and in the section.
    const Case cases[] = {
        {"Self_Set", "Logname", "x\n[Database]\nServer=evil"},
        {"Self_Set", "Logname", "x\r\nPassword=1"},
        {"Self_Set", "Logname", "x\rServer=evil"},
        {"Self_Set", "Log\nname", "x"},
        {"Self\n[Database]", "Logname", "x"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ini.writeString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QString::fromUtf8(c.value)))
            << c.value;
        EXPECT_EQ(read(path), before) << c.value;
    }
    EXPECT_EQ(IniFile(path).readString(QStringLiteral("Database"), QStringLiteral("Server")), QStringLiteral("db"));
    EXPECT_EQ(IniFile(path).readSection(QStringLiteral("Self_Set")), QStringList{QStringLiteral("Logname")});

    // inside a batch a refused write leaves the other writes standing; reload drops them
    {
        IniFile::Batch batch(ini);
        EXPECT_TRUE(ini.writeString(QStringLiteral("Self_Set"), QStringLiteral("Logname"), QStringLiteral("0102|李四")));
        EXPECT_FALSE(ini.writeString(QStringLiteral("Grid_sx"), QStringLiteral("Field1"), QStringLiteral("Amount,数\n量,")));
    }
    EXPECT_EQ(IniFile(path).readString(QStringLiteral("Self_Set"), QStringLiteral("Logname")), QStringLiteral("0102|李四"));
    EXPECT_FALSE(IniFile(path).sectionExists(QStringLiteral("Grid_sx")));
    // reload discards the pending "dropped", so endUpdate succeeds and 0102 remains on disk.
    ini.beginUpdate();
    ini.writeString(QStringLiteral("Self_Set"), QStringLiteral("Logname"), QStringLiteral("dropped"));
    ini.reload();
    EXPECT_TRUE(ini.endUpdate());
    EXPECT_EQ(IniFile(path).readString(QStringLiteral("Self_Set"), QStringLiteral("Logname")), QStringLiteral("0102|李四"));
}

// A disk that takes no more bytes (full, or a quota reached): every write says it failed and
// the file keeps what it held, never an empty or torn copy.
TEST(IniFile, AWriteTheDiskRefusesKeepsTheFile)
{
    QTemporaryDir dir;
    const QByteArray before = "; layouts\n[Grid]\nField1=InOutNo,100,1\n[Other]\nx=1\n";
    const QString path = write(dir, before);
    IniFile ini(path);
    {
        // The disk counts as full only while this object lives, so the later erase can succeed.
        testsupport::FullDisk full;
        EXPECT_FALSE(ini.writeString(QStringLiteral("Grid"), QStringLiteral("Field2"), QStringLiteral("Amount,80,1")));
        EXPECT_FALSE(ini.eraseSection(QStringLiteral("Grid")));
        ini.beginUpdate();
        ini.eraseSection(QStringLiteral("Other"));
        // In a batch the failure to save shows up here, as endUpdate does the saving.
        EXPECT_FALSE(ini.endUpdate());
    }
    EXPECT_EQ(read(path), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("SYS.INI")});   // no temporary file left
    // Starts again from the file's content, so [Other], erased in the failed batch, is still there
    // when [Grid] goes.
    ini.reload();
    EXPECT_TRUE(ini.eraseSection(QStringLiteral("Grid")));
    EXPECT_EQ(read(path), QByteArray("; layouts\n[Other]\nx=1\n"));
}
