// The spreadsheet-import dialog base through a test-only dialog, over workbooks the test
// writes: how the path box follows the operator in each kind of file box, and the guarded
// run of the dialog's step.
#include "BasesFixture.h"

#include "Routines.h"
#include "bases/ImportDialogBase.h"
#include "sheet/Workbook.h"
#include "sys/SysInfo.h"
#include "ui/FileDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <xlsxwriter.h>

namespace {

using FileBox = TImportDialogBase::FileBox;

class TestImportDialog : public TImportDialogBase {
public:
    explicit TestImportDialog(FileBox box)
    {
        setObjectName(QStringLiteral("FrmTestImport"));
        setCaption(QStringLiteral("测试导入"));
        setFileBox(box);
        addSourceRows(QStringLiteral(".."));
        addColumnGroup(ImportColumnsKind::Lines,
                       {{QStringLiteral("CMBSelfCode"), QStringLiteral("商品编码"), QString()},
                        {QStringLiteral("CMBAmount"), QStringLiteral("数量"), QString()},
                        {QStringLiteral("CMBSalePrice"), QStringLiteral("单价"), QString()}},
                       1);
        addProgressBar();
        addResultMemo(QStringLiteral("NoteSuccess"), QStringLiteral("导入结果："));
        addButtons();
    }
    // the workbook the import would read; "" when none is open
    QString openPath() const { return workbook().isOpen() ? workbook().path() : QString(); }

    std::function<ImportOutcome(const ImportRows&)> step;

protected:
    ImportOutcome importRows(const ImportRows& rows, const Progress&) override { return step(rows); }
};

} // namespace

class ImportDialogTest : public BasesTest {
protected:
    void SetUp() override
    {
        BasesTest::SetUp();
        previous = setFileHandler([this](const FileRequest&) { return chosen; });
    }
    void TearDown() override
    {
        setFileHandler(previous);
        BasesTest::TearDown();
    }
    // One worksheet of four filled rows and three columns.
    QString writeWorkbook(const QString& name)
    {
        const QString path = QDir(sys::workstationFolder()).filePath(name);
        lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
        lxw_worksheet* s = workbook_add_worksheet(wb, "明细");
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c) worksheet_write_number(s, lxw_row_t(r), lxw_col_t(c), r + c, nullptr);
        EXPECT_EQ(workbook_close(wb), LXW_NO_ERROR);
        return path;
    }
    void choose(TestImportDialog& d, const QString& path)
    {
        chosen = path;
        d.RzButton1->click();
    }

    QString chosen;
    FileHandler previous;
};

TEST_F(ImportDialogTest, ThePathBoxFollowsTheOperatorAsTheDialogSays)
{
    const QString book = writeWorkbook(QStringLiteral("a.xlsx"));
    const QString other = writeWorkbook(QStringLiteral("b.xlsx"));
    const QString missing = QDir(sys::workstationFolder()).filePath(QStringLiteral("none.xlsx"));
    // the workbook open after a cancelled choice, after an unreadable one and after another
    // path was typed into the box, each starting from book
    struct Case {
        FileBox box;
        QString afterCancel, afterUnreadable, afterTyped;
    };
    for (const Case& c : {Case{FileBox::Reopens, book, QString(), other}, Case{FileBox::OpensWhileClosed, QString(), QString(), book},
                          Case{FileBox::ShowsWorkbook, book, book, book}}) {
        SCOPED_TRACE(int(c.box));
        TestImportDialog d(c.box);
        choose(d, book);
        ASSERT_EQ(d.openPath(), book);
        // a workbook whose box shows it opens on its first worksheet; else the operator chooses
        const bool shows = c.box == FileBox::ShowsWorkbook;
        EXPECT_EQ(d.CMBTableName->currentIndex(), shows ? 0 : -1);
        EXPECT_EQ(d.EDEnd->text(), shows ? QStringLiteral("4") : QString());

        choose(d, QString());
        EXPECT_EQ(d.openPath(), c.afterCancel);
        EXPECT_EQ(d.EDSource->text(), c.afterCancel);

        choose(d, book);
        choose(d, missing);
        EXPECT_EQ(messages->last(), QStringLiteral("文件不存在：") + missing);
        EXPECT_EQ(d.openPath(), c.afterUnreadable);
        EXPECT_EQ(d.EDSource->text(), shows ? book : missing);

        choose(d, book);
        d.EDSource->setText(other);
        Q_EMIT d.EDSource->editingFinished();
        EXPECT_EQ(d.openPath(), c.afterTyped);
    }
}

TEST_F(ImportDialogTest, TheStepRunsGuardedAndItsReportFillsTheMemo)
{
    TestImportDialog d(FileBox::Reopens);
    choose(d, writeWorkbook(QStringLiteral("a.xlsx")));
    ASSERT_TRUE(d.chooseSheet(0));
    for (const QString& key : {QStringLiteral("CMBSelfCode"), QStringLiteral("CMBAmount"), QStringLiteral("CMBSalePrice")}) {
        d.Checks[key]->setChecked(true);
        d.Columns[key]->setCurrentText(QStringLiteral("A"));
    }
    const QString summary = QStringLiteral("数据导入完成! 成功导入数据:2条,1条数据未能导入");

    d.step = [&](const ImportRows& rows) {
        EXPECT_EQ(rows.first, 2);
        EXPECT_EQ(rows.last, 4);
        EXPECT_NE(QApplication::overrideCursor(), nullptr);   // the wait cursor while the step works
        return ImportOutcome(2, {QStringLiteral("第3行：商品不存在：X99")}, summary);
    };
    EXPECT_EQ(d.runImport(), 2);
    EXPECT_EQ(d.NoteSuccess->toPlainText(), QStringLiteral("第3行：商品不存在：X99\n") + summary);
    EXPECT_EQ(messages->last(), summary);
    EXPECT_EQ(d.ProgressBar1->value(), 3);

    // a step that keeps what it saved before a failure: that is listed, then the failure
    d.step = [&](const ImportRows&) {
        return ImportOutcome(1, {QStringLiteral("第2行：导入为销售单XS0001")}, summary,
                             DbError(DbError::ConnectionLost, QStringLiteral("server closed the connection")));
    };
    EXPECT_EQ(d.runImport(), 1);
    EXPECT_EQ(d.NoteSuccess->toPlainText(), QStringLiteral("第2行：导入为销售单XS0001\n数据库导入出错!"));
    EXPECT_TRUE(messages->last().startsWith(QStringLiteral("数据库导入出错!\n")));

    // a step that throws: nothing in the memo, the failure in the error log and a box
    d.step = [](const ImportRows&) -> ImportOutcome { throw DbError(DbError::Statement, QStringLiteral("disk full")); };
    EXPECT_EQ(d.runImport(), -1);
    EXPECT_EQ(d.NoteSuccess->toPlainText(), QString());
    EXPECT_EQ(messages->last(), QStringLiteral("数据库导入出错!"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    QFile errors(ErrorLogPath(QDate::currentDate()));
    ASSERT_TRUE(errors.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(errors.readAll()).contains(QStringLiteral("disk full")));

    EXPECT_EQ(d.importedTotal(), 3);
}
