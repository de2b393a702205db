// The guarded run the forms report a database failure through: the log entry and the box
// read as the form's own catch wrote them, and the form goes on.
#include "Guarded.h"
#include "TestSupport.h"
#include "ui/BaseForm.h"

#include <QApplication>
#include <QFile>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

DbError failure() { return DbError(DbError::Statement, QStringLiteral("relation \"x\" does not exist"), QStringLiteral("42P01")); }

class GuardedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(ErrorLogPath(QDate::currentDate()));
        form.setCaption(QStringLiteral("盘点单"));
        form.setHintCaption(QStringLiteral("提示"));
    }
    QString logText() const
    {
        QFile f(ErrorLogPath(QDate::currentDate()));
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }

    testsupport::MessageRecorder messages;
    BaseForm form;
};

TEST_F(GuardedTest, AFailureIsLoggedAndShownWithTheRoutineAndTextGiven)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    qsizetype boxesWhenPutBack = -1;
    EXPECT_FALSE(guarded(
        &form, QStringLiteral("BtnQueryClick"), [] { throw failure(); },
        [&] { boxesWhenPutBack = messages.entries().size(); }));
    EXPECT_EQ(boxesWhenPutBack, 0);   // what the form puts back is in place before the box
    ASSERT_EQ(messages.entries().size(), 1);
    EXPECT_EQ(messages.last(), QStringLiteral("数据库操作错误"));
    EXPECT_EQ(messages.entries()[0].caption, QStringLiteral("错误"));
    QString log = logText();
    EXPECT_TRUE(log.contains(QStringLiteral("出错模块  :  BaseForm\n"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("出错过程  :  BtnQueryClick\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("备注      :  盘点单\n")));

    // a step's own failure sentence, in the form's hint caption
    messages.clear();
    const std::optional<bool> saved =
        guardedStep(&form, QStringLiteral("BtnSaveClick"), QStringLiteral("数据保存失败!"), []() -> bool { throw failure(); });
    EXPECT_FALSE(saved.has_value());
    ASSERT_EQ(messages.entries().size(), 1);
    EXPECT_EQ(messages.last(), QStringLiteral("数据保存失败!"));
    EXPECT_EQ(messages.entries()[0].caption, QStringLiteral("提示"));
    log = logText();
    EXPECT_TRUE(log.contains(QStringLiteral("出错过程  :  BtnSaveClick\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("备注      :  数据保存失败!\n")));

    // the form stays usable: no wait cursor left, still open, the next run goes through
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(form.isClosed());
    messages.clear();
    EXPECT_EQ(guarded(&form, QStringLiteral("BtnQueryClick"), [] { return 42; }), 42);
    EXPECT_TRUE(messages.entries().isEmpty());
}

TEST_F(GuardedTest, ASuccessPassesItsValueThroughAndOtherFailuresPassBy)
{
    bool ran = false;
    EXPECT_TRUE(guarded(QStringLiteral("uShare"), QStringLiteral("Fill"), QString(), [&] { ran = true; }));
    EXPECT_TRUE(ran);
    EXPECT_EQ(guardedStep(&form, QStringLiteral("BtnSaveClick"), QStringLiteral("数据保存失败!"), [] { return QStringLiteral("S1"); }),
              QStringLiteral("S1"));
    EXPECT_TRUE(messages.entries().isEmpty());
    EXPECT_FALSE(QFile::exists(ErrorLogPath(QDate::currentDate())));

    // only a database failure is caught, unless the caller asks for every failure
    EXPECT_THROW(guarded(&form, QStringLiteral("BtnPreviewClick"), [] { throw std::runtime_error("template"); }), std::runtime_error);
    EXPECT_TRUE(messages.entries().isEmpty());
    EXPECT_FALSE(guardedStep<std::exception>(&form, QStringLiteral("BtnPreviewClick"), QStringLiteral("打印出错！"),
                                             [] { throw std::runtime_error("template"); }));
    EXPECT_EQ(messages.last(), QStringLiteral("打印出错！"));
}

} // namespace
