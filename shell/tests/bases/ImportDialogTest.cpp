// The spreadsheet-import dialog base through a test-only dialog, over workbooks the test
// writes: how the path box follows the operator in each kind of file box, and the guarded
// run of the dialog's step.
#include "BasesFixture.h"

#include "Routines.h"
#include "bases/ImportDialogBase.h"
#include "bases/RowsImportDialog.h"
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
    void choose(TImportDialogBase& d, const QString& path)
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

// A cell that holds an error value or a formula saved without its result is no empty cell:
// the rows import (assets, members, vehicles, …) refuses its row naming the row, the column and
// what it holds, and hands its step only the other rows. The workbooks: one written here by
// libxlsxwriter (error results), one by openpyxl (formulas saved without a result).
TEST_F(ImportDialogTest, RowsWhoseCellsHoldErrorsOrFormulasWithoutResultsAreRefusedByRowAndColumn)
{
    const QString path = QDir(sys::workstationFolder()).filePath(QStringLiteral("errors.xlsx"));
    {
        lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
        lxw_worksheet* s = workbook_add_worksheet(wb, "资产");
        worksheet_write_string(s, 0, 0, "资产名称", nullptr);
        worksheet_write_string(s, 1, 0, "车床", nullptr);
        worksheet_write_number(s, 1, 1, 1500, nullptr);
        worksheet_write_string(s, 1, 2, "2024-03-01", nullptr);
        worksheet_write_string(s, 2, 0, "铣床", nullptr);
        worksheet_write_formula_str(s, 2, 1, "=VLOOKUP(A3,价格!A:B,2,0)", nullptr, "#N/A");
        worksheet_write_string(s, 2, 2, "2024-03-01", nullptr);
        worksheet_write_string(s, 3, 0, "钻床", nullptr);
        worksheet_write_number(s, 3, 1, 800, nullptr);
        worksheet_write_formula_str(s, 3, 2, "=A4+1", nullptr, "#VALUE!");
        worksheet_write_formula_str(s, 4, 1, "=1/0", nullptr, "#DIV/0!");   // nothing else in the row
        ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    }
    QList<int> handed;
    ItemsImportSetup setup;
    setup.objectName = QStringLiteral("FrmTestRowsImport");
    setup.caption = QStringLiteral("资产导入");
    setup.settingsSection = QStringLiteral("TestRowsImport");
    setup.unit = QStringLiteral("个资产");
    setup.fields = {{QStringLiteral("FixName"), QStringLiteral("资产名称"), true},
                    {QStringLiteral("SumMoneys"), QStringLiteral("资产金额")},
                    {QStringLiteral("BuyDate"), QStringLiteral("购买日期")}};
    setup.import = [&](const QVector<SheetItemRow>& rows) {
        for (const SheetItemRow& r : rows) handed << r.sheetRow;
        return std::pair<int, QStringList>{int(rows.size()), {}};
    };
    TRowsImportDialog d(setup);
    auto columns = [&](const char* name, const char* money, const char* date) {
        d.Columns[QStringLiteral("FixName")]->setCurrentText(QString::fromLatin1(name));
        d.Columns[QStringLiteral("SumMoneys")]->setCurrentText(QString::fromLatin1(money));
        d.Columns[QStringLiteral("BuyDate")]->setCurrentText(QString::fromLatin1(date));
    };
    choose(d, path);
    ASSERT_TRUE(d.chooseSheet(0));
    columns("A", "B", "C");
    d.EDBegin->setText(QStringLiteral("2"));
    d.EDEnd->setText(QStringLiteral("5"));
    EXPECT_EQ(d.runImport(), 1);
    EXPECT_EQ(handed, QList<int>{2});
    EXPECT_EQ(d.NoteSuccess->toPlainText(), QStringLiteral("导入完成：新增1个资产，未导入3行。\n"
                                                          "第3行：资产金额（B列）是错误值：#N/A\n"
                                                          "第4行：购买日期（C列）是错误值：#VALUE!\n"
                                                          "第5行：资产金额（B列）是错误值：#DIV/0!"));

    handed.clear();
    choose(d, QStringLiteral(SHEET_FIXTURES "/error-cells.xlsx"));
    ASSERT_TRUE(d.chooseSheet(0));
    columns("E", "F", "");
    d.EDBegin->setText(QStringLiteral("1"));
    d.EDEnd->setText(QStringLiteral("1"));
    EXPECT_EQ(d.runImport(), 0);
    EXPECT_TRUE(handed.isEmpty());
    EXPECT_EQ(d.NoteSuccess->toPlainText(),
              QStringLiteral("导入完成：新增0个资产，未导入1行。\n"
                             "第1行：资产金额（F列）是公式，但没有保存计算结果（请在电子表格程序中重新计算并保存后再导入）"));
}
