/*
 * Drives the report template list through its real widgets and then looks at what reached the
 * ReportSet table and the template files. The form tests share a fixture that routes the forms'
 * log entries into the system log and reads heights straight from the database, so a value that
 * only sits in the grid is not mistaken for a saved one. Edited heights are written when the form
 * closes, which is why the tests click BtnClose before they query. Dialogs that would block are
 * answered by a script that must be set up before the click. Two further tests need no form: one
 * checks the parsing of typed heights, the other the shipped templates.
 */
#include "PrintFixture.h"

#include "SysLog.h"
#include "db/DataSet.h"
#include "print/FrmRepEdit.h"
#include "print/ReportDesigner.h"
#include "print/ReportPrint.h"
#include "core/Currency.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

class RepEditTest : public PrintTest {
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        // Forms report their opening and closing through this hook; the first test counts the
        // resulting rows in z_sys_log.
        BaseForm::setLogWriter([](const QString& menu, const QString& remark) { WriteOperatorLog(menu, remark); });
    }
    void TearDown() override
    {
        // The writer belongs to the BaseForm class, not to one form, so it would stay in force for
        // later tests. It is taken out before the base fixture is torn down.
        BaseForm::setLogWriter(nullptr);
        PrintTest::TearDown();
    }
    // The row is a position in the list as it is filtered now, so it has to be looked up again
    // after the filter changes.
    int rowOf(DataSet* q, const QString& name) { return q->findRow(QStringLiteral("ReportName"), name); }
    static void settle()
    {
        // Handling one event can queue another, so a single pass might leave the closing of an
        // editor half done.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }
    // Asks the database and not the form's DataSet, so it shows a height only once it has been
    // saved.
    QVariant gao(const QString& name)
    {
        return scalar(QStringLiteral("SELECT ReportGao FROM ReportSet WHERE ReportName = :n"), {{QStringLiteral(":n"), name}});
    }
};

TEST_F(RepEditTest, ListsRegistersFiltersAndKeepsEditedHeights)
{
    // The list starts out of step with the folder in two ways: a shipped template has lost its
    // row, and a new file has never had one. Opening the form has to register both.
    sql(QStringLiteral("DELETE FROM ReportSet WHERE ReportName = '送货单.brt'"));
    QFile::copy(ReportFilePath(QStringLiteral("调拨单")), ReportFilePath(QStringLiteral("自制单据")));
    {
        // The inner block destroys the form before the height and the log rows are checked.
        TFrmRepEdit form;
        form.show();
        DataSet* q = form.ADOQuery1();
        EXPECT_EQ(q->recordCount(), scalar(QStringLiteral("SELECT count(*) FROM ReportSet")).toInt());
        ASSERT_GE(rowOf(q, QStringLiteral("送货单.brt")), 0);
        ASSERT_GE(rowOf(q, QStringLiteral("自制单据.brt")), 0);
        EXPECT_TRUE(gao(QStringLiteral("自制单据.brt")).isNull());
        EXPECT_EQ(form.grid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("报表名"));
        EXPECT_EQ(form.grid()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("报表高度(厘米)"));
        // Only the height may be changed by hand; the name in column 0 ties the row to its file.
        EXPECT_FALSE(q->flags(q->index(0, 0)) & Qt::ItemIsEditable);
        EXPECT_TRUE(q->flags(q->index(0, 1)) & Qt::ItemIsEditable);

        auto* filter = form.findChild<QLineEdit*>(QStringLiteral("EdtFilter"));
        filter->setText(QStringLiteral("明细"));
        QStringList names;
        for (int r = 0; r < q->recordCount(); ++r) names << q->value(r, QStringLiteral("ReportName")).toString();
        // Sorted so that the comparison does not depend on the list's own order.
        names.sort();
        EXPECT_EQ(names, (QStringList{QStringLiteral("拉货明细单.brt"), QStringLiteral("送货明细单.brt")}));
        filter->setText(QStringLiteral("%"));   // typed text, not a pattern
        EXPECT_EQ(q->recordCount(), 0);
        // A filter of blanks counts as no filter. The full list must be back here, as the row
        // looked up next would otherwise be missing.
        filter->setText(QStringLiteral("  "));
        EXPECT_EQ(q->recordCount(), scalar(QStringLiteral("SELECT count(*) FROM ReportSet")).toInt());

        // a height typed into the grid is written when the form closes
        const int row = rowOf(q, QStringLiteral("送货单.brt"));
        ASSERT_TRUE(q->setData(q->index(row, 1), QStringLiteral("9.32")));
        form.findChild<QPushButton*>(QStringLiteral("BtnClose"))->click();
    }
    // The column keeps four decimals, so the typed 9.32 reads back as 9.3200.
    EXPECT_EQ(gao(QStringLiteral("送货单.brt")).toString(), QStringLiteral("9.3200"));
    // One entry for opening and one for closing make the two.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_menu = '报表设计' AND c_remarks IN ('进入报表设计', '退出报表设计')"))
                  .toInt(),
              2);
}

TEST_F(RepEditTest, DesignWritesTheTemplatesHeightAndPreviewShowsIt)
{
    // With both columns emptied, the height and date found later can only come from the designer's
    // save.
    sql(QStringLiteral("UPDATE ReportSet SET ReportGao = NULL, EditDate = NULL WHERE ReportName = '调拨单.brt'"));
    TFrmRepEdit form;
    form.show();
    DataSet* q = form.ADOQuery1();
    // The current row decides which template BtnDesign and BtnPreview work on.
    form.grid()->setCurrentIndex(q->index(rowOf(q, QStringLiteral("调拨单.brt")), 0));
    // Both buttons open modal dialogs that would hold up the test, so the answers are queued
    // beforehand, one step per dialog in the order they appear: the designer, then the preview.
    testsupport::ModalScript script;
    script.then([](QDialog* d) {
        // the administrator adds a text and saves
        auto* designer = qobject_cast<report::TFrmReportDesigner*>(d);
        if (!designer) return int(QDialog::Rejected);
        designer->addObject(report::ObjectType::Text, QStringLiteral("自定义说明"));
        designer->save();
        // The dialog is left with Rejected although it has saved, so the height and date must be
        // recorded without relying on an accepted result.
        return int(QDialog::Rejected);
    });
    script.then([](QDialog*) { return int(QDialog::Rejected); });
    form.findChild<QPushButton*>(QStringLiteral("BtnDesign"))->click();
    form.findChild<QPushButton*>(QStringLiteral("BtnPreview"))->click();
    EXPECT_EQ(script.seen(), (QStringList{QStringLiteral("TFrmReportDesigner"), QStringLiteral("ReportPreview")}));
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(gao(QStringLiteral("调拨单.brt")).toString(), QStringLiteral("14.0000"));   // its 241 × 140 mm page
    EXPECT_TRUE(scalar(QStringLiteral("SELECT EditDate FROM ReportSet WHERE ReportName = '调拨单.brt'")).toDateTime().isValid());
    // The template is loaded afresh from disk, which proves that the added text is in the file and
    // not just in the designer's memory.
    report::ReportTemplate t;
    ASSERT_TRUE(t.load(ReportFilePath(QStringLiteral("调拨单"))));
    bool found = false;
    for (const report::Band& b : t.bands)
        for (const report::ReportObject& o : b.objects) found = found || o.text == QStringLiteral("自定义说明");
    EXPECT_TRUE(found);

    // a template whose file is gone: preview says so and the list stays
    QFile::remove(ReportFilePath(QStringLiteral("调拨单")));
    form.findChild<QPushButton*>(QStringLiteral("BtnPreview"))->click();
    EXPECT_TRUE(messages->last().startsWith(QStringLiteral("报表文件不存在"))) << messages->last().toStdString();
    EXPECT_TRUE(form.isVisible());
}

TEST(ReportHeight, TypedHeightsAreCentimetresFromOneToAHundred)
{
    // One typed text with its outcome: either stored or message is set, and the other is null.
    struct Case {
        const char* typed;
        const char* stored;    // what is written; "null" for no height; nullptr: refused
        const char* message;   // the start of the refusal
    };
    // The reason for a refusal depends on the form of the text as well as its size. 100.01 has two
    // decimals and fails on range, 9.325 lies within range and fails on decimals, and 1e9 is not
    // taken as a number at all. The 26-digit value must still get the range message, so its size
    // may not upset the parsing.
    const Case cases[] = {
        {"9.32", "9.3200", nullptr},
        {" 14 ", "14.0000", nullptr},
        {"29.7", "29.7000", nullptr},
        {"1", "1.0000", nullptr},
        {"100", "100.0000", nullptr},
        {"+5", "5.0000", nullptr},
        {"", "null", nullptr},
        {"   ", "null", nullptr},
        {"-5", nullptr, "报表高度必须在 1 到 100 厘米之间"},
        {"0", nullptr, "报表高度必须在 1 到 100 厘米之间"},
        {"0.5", nullptr, "报表高度必须在 1 到 100 厘米之间"},
        {"100.01", nullptr, "报表高度必须在 1 到 100 厘米之间"},
        {"999999999999", nullptr, "报表高度必须在 1 到 100 厘米之间"},
        {"99999999999999999999999999", nullptr, "报表高度必须在 1 到 100 厘米之间"},
        {"1e9", nullptr, "报表高度只能是厘米数"},
        {"12,5", nullptr, "报表高度中不能有逗号"},
        {"12，5", nullptr, "报表高度中不能有逗号"},
        {"9.325", nullptr, "报表高度最多两位小数"},
        {"十厘米", nullptr, "报表高度只能是厘米数"},
        {"9.", nullptr, "报表高度只能是厘米数"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A marker that no parse can produce: after a refusal it must still be there, while an
        // accepted blank replaces it with an invalid QVariant.
        QVariant height = QStringLiteral("untouched");
        const Result<QVariant> r = CheckReportHeight(QString::fromUtf8(c.typed));
        if (r) height = *r;
        if (!c.stored) {
            ASSERT_TRUE(r.refusal().refused());
            EXPECT_TRUE(r.message().startsWith(QString::fromUtf8(c.message))) << r.message().toStdString();
            EXPECT_TRUE(r.message().endsWith(QStringLiteral("没有保存。")));
            EXPECT_EQ(height, QVariant(QStringLiteral("untouched")));
            continue;
        }
        ASSERT_TRUE(r.ok()) << r.message().toStdString();
        // Blank input is a success that carries no value, which is stored as NULL. The QByteArray
        // makes this a comparison of text; two bare char pointers would be compared by address.
        if (QByteArray(c.stored) == "null")
            EXPECT_FALSE(height.isValid());
        else
            EXPECT_EQ(Currency::fromVariant(height).toString(4), QString::fromLatin1(c.stored));
    }
}

TEST_F(RepEditTest, AWrongHeightInTheGridIsRefusedAndNothingIsSaved)
{
    TFrmRepEdit form;
    form.show();
    DataSet* q = form.ADOQuery1();
    const int row = rowOf(q, QStringLiteral("送货单.brt"));
    ASSERT_GE(row, 0);
    const QVariant before = gao(QStringLiteral("送货单.brt"));
    // Types as a user does, through the grid's own editor, because a direct setData() would bypass
    // the delegate. Qt parents an open editor to the viewport, so it is found there. The ASSERT
    // leaves only this lambda, not the test.
    auto type = [&](const QString& text) {
        const QModelIndex cell = q->index(row, 1);
        form.grid()->setCurrentIndex(cell);
        form.grid()->edit(cell);
        auto* editor = form.grid()->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        settle();   // the edit is committed, and a refusal shown, once the editor has closed
    };
    type(QStringLiteral("12,5"));
    EXPECT_TRUE(messages->last().startsWith(QStringLiteral("报表高度中不能有逗号"))) << messages->last().toStdString();
    // A single entry shows that the refusal is reported once, not again when the editor closes.
    EXPECT_EQ(messages->entries().size(), 1);
    type(QStringLiteral("-5"));
    EXPECT_TRUE(messages->last().startsWith(QStringLiteral("报表高度必须在 1 到 100 厘米之间")));
    form.findChild<QPushButton*>(QStringLiteral("BtnClose"))->click();
    // Closing the form after two refusals must not write either value.
    EXPECT_EQ(gao(QStringLiteral("送货单.brt")), before);

    // a right height is kept, and a blank one takes the height away
    TFrmRepEdit again;
    again.show();
    DataSet* q2 = again.ADOQuery1();
    // The index is taken once and used in both rounds, which holds only while the rows keep their
    // places after an edit.
    const QModelIndex cell = q2->index(rowOf(q2, QStringLiteral("送货单.brt")), 1);
    // The order matters: 12.5 gives the row a height first, so the NULL found after closing must
    // come from the blank.
    for (const char* text : {"12.5", ""}) {
        again.grid()->setCurrentIndex(cell);
        again.grid()->edit(cell);
        auto* editor = again.grid()->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText(QString::fromUtf8(text));
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
        if (QByteArray(text) == "12.5")
            EXPECT_EQ(Currency::fromVariant(q2->value(cell.row(), QStringLiteral("ReportGao"))).toString(4), QStringLiteral("12.5000"));
    }
    again.findChild<QPushButton*>(QStringLiteral("BtnClose"))->click();
    EXPECT_TRUE(gao(QStringLiteral("送货单.brt")).isNull());
}

TEST_F(RepEditTest, TheDialogOpensLargeEnoughForTheListAndItsHeights)
{
    testsupport::ModalScript script;
    // The measurements are copied out because the dialog need not exist any more once
    // ShowReportTemplates() returns.
    QSize size;
    int nameWidth = 0, heightWidth = 0;
    script.then([&](QDialog* d) {
        // Shown before it is measured, as the layout gives the grid its final size only then.
        d->show();
        size = d->size();
        auto* grid = d->findChild<QTableView*>(QStringLiteral("DBGridReport"));
        // If the grid is not found, both widths stay 0 and the last two expectations fail.
        if (grid) {
            nameWidth = grid->columnWidth(0);
            heightWidth = grid->columnWidth(1);
            // both columns fit beside each other in the list
            EXPECT_LE(nameWidth + heightWidth, grid->viewport()->width());
            // Room for at least ten rows without scrolling.
            EXPECT_GE(grid->viewport()->height(), 10 * grid->verticalHeader()->defaultSectionSize());
        }
        return int(QDialog::Rejected);
    });
    ShowReportTemplates();
    EXPECT_EQ(script.seen(), QStringList{QStringLiteral("TFrmRepEdit_host")});
    EXPECT_GE(size.width(), 560);
    EXPECT_GE(size.height(), 480);
    EXPECT_GT(nameWidth, 0);
    EXPECT_GT(heightWidth, 0);
}

// Every template the program ships names only what its printing hands over.
TEST(ShippedTemplates, PassTheDesignersCheck)
{
    const QDir source(QStringLiteral(BRIXEL_REPORT_SOURCE));
    const QStringList files = source.entryList({QStringLiteral("*.brt")}, QDir::Files);
    // An empty folder would otherwise let the loop pass with nothing checked.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& f : files) {
        report::ReportTemplate t;
        QString error;
        // A template that does not load ends the test, whereas problems found by the check are
        // collected over all files, each under its file name.
        ASSERT_TRUE(t.load(source.filePath(f), &error)) << error.toStdString();
        const QStringList problems = report::checkTemplate(t);
        EXPECT_TRUE(problems.isEmpty()) << f.toStdString() << ":\n" << problems.join(QLatin1Char('\n')).toStdString();
    }
}
