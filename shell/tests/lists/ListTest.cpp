/*
 * Exercises a list form from the data to the screen and the exported file: finding a row, writing
 * the grid to a workbook, and running a form's query by command and by key. Two small models carry
 * this, a grid with fixed goods rows and a department form on a real table. Dialogs are answered
 * by steps queued before the call that opens them, and messages are collected in the fixture. File
 * handler, progress watcher and delay are global, so the tests that replace them put the earlier
 * ones back.
 */
#include "ListsFixture.h"

#include "DataModule.h"
#include "ZipEntry.h"
#include "lists/FrmDingwei.h"
#include "lists/GridExport.h"
#include "lists/ListFormBase.h"
#include "ini/IniFile.h"
#include "lists/GridLayout.h"
#include "ui/Busy.h"
#include "ui/DataGrid.h"
#include "ui/FileDialogs.h"
#include "ui/FormKit.h"
#include "sheet/Workbook.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QToolBar>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Goods: id (integer), name, made (date-time), money, code (hidden).
struct GoodsList {
    // Field order and column order differ on purpose: money is field 3 but column 0. Code that
    // mixes up a field index with a display position then fails here.
    GoodsList()
    {
        ds.createFields({def(QStringLiteral("id"), FieldType::Integer), def(QStringLiteral("name"), FieldType::String),
                         def(QStringLiteral("made"), FieldType::DateTime), def(QStringLiteral("money"), FieldType::Money),
                         def(QStringLiteral("day"), FieldType::Date), def(QStringLiteral("code"), FieldType::String)});
        const QDateTime t(QDate(2024, 3, 1), QTime(14, 30));
        ds.appendRow({5, QStringLiteral("红砖"), t, Currency::parse(QStringLiteral("1234.5678"))->toVariant(), QDate(2024, 3, 2), QStringLiteral("x")});
        // This row carries the NULLs: money and day are empty.
        ds.appendRow({12, QStringLiteral("空心砖12"), t.addDays(1), QVariant(), QVariant(), QStringLiteral("y")});
        ds.appendRow({120, QStringLiteral("砌块"), t.addDays(2), Currency::fromInt(-3).toVariant(), QDate(2024, 3, 4), QStringLiteral("z")});
        grid.addColumn(QStringLiteral("money"), QStringLiteral("金额"));
        grid.addColumn(QStringLiteral("id"), QStringLiteral("编号"));
        grid.addColumn(QStringLiteral("name"), QStringLiteral("名称"));
        grid.addColumn(QStringLiteral("made"), QStringLiteral("时间"));
        grid.addColumn(QStringLiteral("day"), QStringLiteral("日期"));
        // The only hidden column, and the last one, so positions of the visible columns are the
        // same with or without it.
        grid.addColumn(QStringLiteral("code"), QStringLiteral("代码"), 64, false);
        grid.setDataSet(&ds);
    }
    DataSet ds;
    DataGrid grid;
};

} // namespace

// Each case opens the dialog afresh, picks a column by its title and checks where the current row
// ends up.
TEST_F(ListsTest, QuickLocateExactAndPartial)
{
    GoodsList g;
    struct Case {
        const char* column;   // the radio item's title
        const char* mode;     // "" = as chosen for the column's type
        const char* text;
        int row;              // the current row afterwards (starting from row 2)
    };
    // The matches lie in rows 0 and 1, before the starting row 2, so the search must also cover
    // the rows above the current one. In the last case a bare date finds row 1, whose value is
    // 2024-03-02 14:30: the time of day does not prevent the match.
    for (const Case& k : {Case{"编号", "", "12", 1},              // whole numbers: exact (not 120)
                          Case{"名称", "", "12", 1},              // text: contains
                          Case{"名称", "RBExact", "红砖", 0},
                          Case{"名称", "", "ZZZ", 2},             // no match: stays
                          Case{"时间", "", "不是日期", 2},         // cannot convert: stays
                          Case{"时间", "", "2024-03-02", 1}}) {
        // Set again for each case, since a successful search moves the row and "stays" could not
        // be told apart otherwise.
        g.ds.setCurrentRow(2);
        testsupport::ModalScript dialogs;
        dialogs.then([&k](QDialog* d) {
            auto* dlg = qobject_cast<TFrmDingwei*>(d);
            EXPECT_EQ(dlg->windowTitle(), QStringLiteral("快速定位查询"));
            // Five of the six columns: code is hidden.
            EXPECT_EQ(dlg->ColumnItems.size(), 5);   // visible columns only
            for (QRadioButton* rb : dlg->ColumnItems)
                if (rb->text() == QString::fromUtf8(k.column)) rb->click();
            // Comes after the click on the column, because choosing a column sets the mode by its
            // type and would undo an earlier choice.
            if (*k.mode) dlg->findChild<QRadioButton*>(QString::fromLatin1(k.mode))->click();
            dlg->Edit1->setText(QString::fromUtf8(k.text));
            dlg->BtnQuery->click();
            return dlg->result();
        });
        ShowQuickLocate(&g.grid, -1);
        EXPECT_EQ(g.ds.currentRow(), k.row) << k.column << " " << k.text;
        // The data set's row and the grid's own current cell must move together.
        EXPECT_EQ(g.grid.currentIndex().row(), k.row);
    }
    // Neither a text that is not found nor one that cannot be converted brings up a message.
    EXPECT_TRUE(messages->entries().isEmpty());
}

// Checks what the dialog demands before it searches, what it presets, and how it arranges its
// items.
TEST_F(ListsTest, QuickLocateAsksForAColumnAndATextAndOffersTheCurrentColumnFirst)
{
    GoodsList g;
    // With -1 no column is preset, so the first query stops at the missing column. After a column
    // is chosen, the second stops at the missing text.
    TFrmDingwei none(&g.grid, -1);
    none.QueryClick();
    none.ColumnItems[2]->click();
    none.QueryClick();
    EXPECT_EQ(messages->texts(), (QStringList{QStringLiteral("请选择快速定位查询的列！"), QStringLiteral("请输入要查询的条件！")}));
    EXPECT_EQ(messages->entries().first().caption, QStringLiteral("系统提示"));
    EXPECT_NE(none.result(), QDialog::Accepted);

    // id is the second column, hence item 1. As a whole number it presets the exact mode; the
    // change to the name column below switches to the fuzzy one.
    TFrmDingwei preset(&g.grid, g.grid.positionOfField(QStringLiteral("id")));
    EXPECT_TRUE(preset.ColumnItems[1]->isChecked());
    EXPECT_TRUE(preset.RBExact->isChecked());
    preset.ColumnItems[2]->click();
    EXPECT_TRUE(preset.RBFuzzy->isChecked());

    // ten items per column; beyond six columns the dialog widens by 74 pixels per column
    for (const auto& [visible, columns, extra] : {std::tuple{25, 3, 0}, std::tuple{61, 7, 74}}) {
        DataSet ds;
        QVector<FieldDef> f;
        DataGrid wide;
        for (int i = 0; i < visible; ++i) {
            f << def(QStringLiteral("f%1").arg(i), FieldType::String);
            wide.addColumn(QStringLiteral("f%1").arg(i), QStringLiteral("列%1").arg(i));
        }
        ds.createFields(f);
        wide.setDataSet(&ds);
        TFrmDingwei dlg(&wide, 0);
        EXPECT_EQ(dlg.itemColumns(), columns);
        // A dialog with a single column of items serves as the measure, so the check does not
        // depend on the basic width.
        const TFrmDingwei narrow(&g.grid, 0);
        EXPECT_EQ(dlg.minimumWidth() - narrow.minimumWidth(), extra);
    }
}

// Exports once without the right and once with it, then reads the file's XML parts directly and
// finally through the program's own reader.
TEST_F(ListsTest, ExportWritesTitleCaptionsNumbersAndDatesInLayoutOrder)
{
    GoodsList g;
    // Four decimals for money; this is what leads to the format #0.0000 found in the styles at the
    // end.
    SetFieldDisplayFormats(g.ds, 4);
    QTemporaryDir dir;
    QStringList asked;
    // Records the proposed caption and name, and answers with a name without an extension. The
    // file is then found as goods.xlsx, so the export adds the ending.
    const FileHandler previous = setFileHandler([&](const FileRequest& r) {
        asked << r.caption + QLatin1Char('|') + QFileInfo(r.defaultName).fileName();
        return dir.filePath(QStringLiteral("goods"));
    });
    // moveSection wants display places, while fieldIndex gives the section, so visualIndex
    // translates between them. The name column goes from place 2 to the front.
    g.grid.horizontalHeader()->moveSection(g.grid.horizontalHeader()->visualIndex(g.ds.fieldIndex(QStringLiteral("name"))), 0);

    dm->CanExport = false;
    EXPECT_FALSE(ExportGrid(&g.grid, QStringLiteral("商品信息表"), true));
    EXPECT_EQ(messages->last(), QStringLiteral("你没有权限导出！"));
    // The right is checked before the file dialog: a refused export has not asked for a name.
    EXPECT_TRUE(asked.isEmpty());
    dm->CanExport = true;
    ASSERT_TRUE(ExportGrid(&g.grid, QStringLiteral("商品信息表"), true));
    setFileHandler(previous);
    EXPECT_EQ(asked, QStringList{QStringLiteral("导出|商品信息表.xlsx")});
    EXPECT_EQ(messages->last(), QStringLiteral("导出成功！"));

    const QString sheet = QString::fromUtf8(ziptest::readEntry(dir.filePath(QStringLiteral("goods.xlsx")), QStringLiteral("xl/worksheets/sheet1.xml")));
    ASSERT_FALSE(sheet.isEmpty());
    // texts stand in the shared string table, which every reader understands
    const QString shared = QString::fromUtf8(ziptest::readEntry(dir.filePath(QStringLiteral("goods.xlsx")), QStringLiteral("xl/sharedStrings.xml")));
    QStringList strings;
    const QRegularExpression si(QStringLiteral("<si><t[^>]*>([^<]*)</t></si>"));
    for (auto it = si.globalMatch(shared); it.hasNext();) strings << it.next().captured(1);
    // Gives a cell's value by its reference. A cell marked t="s" holds an index into the shared
    // strings, which is resolved here; other cells return their text as stored.
    auto cell = [&sheet, &strings](const QString& ref) {
        const QRegularExpression re(QStringLiteral("<c r=\"%1\"([^>]*)>(.*?)</c>").arg(ref));
        const auto m = re.match(sheet);
        const QRegularExpression text(QStringLiteral("<(?:t|v)[^>]*>([^<]*)</(?:t|v)>"));
        const QString value = text.match(m.captured(2)).captured(1);
        if (m.captured(1).contains(QStringLiteral("t=\"s\""))) return strings.value(value.toInt());
        return value;
    };
    EXPECT_EQ(cell(QStringLiteral("A1")), QStringLiteral("商品信息表"));
    // The title spans A to E, one column for each of the five visible ones.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<mergeCell ref=\"A1:E1\"/>")));
    QStringList captions;
    // F2 is read as well, to show that nothing stands after the fifth caption.
    for (const char* c : {"A2", "B2", "C2", "D2", "E2", "F2"}) captions << cell(QString::fromLatin1(c));
    EXPECT_EQ(captions, (QStringList{QStringLiteral("名称"), QStringLiteral("金额"), QStringLiteral("编号"), QStringLiteral("时间"),
                                     QStringLiteral("日期"), QString()}));   // the hidden column stays out
    // Row 1 is the title and row 2 the captions, so data row n of the grid stands in sheet row n +
    // 3.
    EXPECT_EQ(cell(QStringLiteral("A3")), QStringLiteral("红砖"));
    EXPECT_EQ(cell(QStringLiteral("B3")), QStringLiteral("1234.5678"));   // money exactly, as a number
    EXPECT_EQ(cell(QStringLiteral("B5")), QStringLiteral("-3"));
    EXPECT_EQ(cell(QStringLiteral("B4")), QString());                    // NULL: an empty cell
    EXPECT_EQ(cell(QStringLiteral("C5")), QStringLiteral("120"));
    // Dates are stored as days, with the time as a fraction: 14:30 is 14.5 / 24, about 0.604. The
    // tolerance is for that fraction.
    EXPECT_NEAR(cell(QStringLiteral("D3")).toDouble(), 45352.0 + 14.5 / 24, 1e-9);   // 2024-03-01 14:30
    // A plain date has no fraction and can be compared as text.
    EXPECT_EQ(cell(QStringLiteral("E3")), QStringLiteral("45353"));                   // 2024-03-02
    // what the program exports, its own imports read back
    sheet::Workbook book;
    book.open(dir.filePath(QStringLiteral("goods.xlsx")));
    EXPECT_EQ(book.text(1, QStringLiteral("A")), QStringLiteral("商品信息表"));
    EXPECT_EQ(book.text(2, QStringLiteral("A")), QStringLiteral("名称"));
    EXPECT_EQ(book.text(3, QStringLiteral("A")), QStringLiteral("红砖"));
    const QString styles = QString::fromUtf8(ziptest::readEntry(dir.filePath(QStringLiteral("goods.xlsx")), QStringLiteral("xl/styles.xml")));
    EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"#0.0000\"")));
    EXPECT_TRUE(styles.contains(QStringLiteral("formatCode=\"yyyy-mm-dd\"")));
}

// Runs the same export twice, to its end and cancelled at the first row. The watcher sees the
// state in the middle of the work, which cannot be seen after ExportGrid has returned.
TEST_F(ListsTest, ExportWritesUnderTheBusyCursorAndACancelledExportLeavesNoFile)
{
    GoodsList g;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("goods.xlsx"));
    const FileHandler previousFile = setFileHandler([&](const FileRequest&) { return file; });
    QVector<int> rows;
    bool busy = true, cancel = false;
    // With no delay the progress dialog is there from the first row, so the watcher can cancel it.
    const int previousDelay = WorkProgress::setShowAfter(0);
    const WorkProgress::Watcher previous = WorkProgress::setWatcher([&](WorkProgress& p, int done, int) {
        rows << done;
        // Once false, busy stays false, so a single row without the wait cursor fails the test.
        // The pointer is tested before its shape is read.
        busy = busy && QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        if (cancel) p.dialog()->cancel();
    });
    ASSERT_TRUE(ExportGrid(&g.grid, QStringLiteral("商品信息表")));
    // One report per row, counted from 1.
    EXPECT_EQ(rows, (QVector<int>{1, 2, 3}));
    EXPECT_TRUE(busy);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // The first run's file and its success message are removed, so that what is checked below can
    // only come from the cancelled run.
    QFile::remove(file);
    messages->clear();
    cancel = true;
    EXPECT_FALSE(ExportGrid(&g.grid, QStringLiteral("商品信息表")));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(messages->entries().isEmpty());   // he called it off: nothing to tell him
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The watcher and the file handler refer to local variables of this test, so they must not
    // stay installed after it.
    WorkProgress::setWatcher(previous);
    WorkProgress::setShowAfter(previousDelay);
    setFileHandler(previousFile);
}

namespace {

// A minimal list form: the constructor sets up grid, search box and command, the base class runs
// listQuery on refresh, and opened records what rowDoubleClicked was told.
class DepartList : public TListFormBase {
public:
    DepartList()
    {
        setObjectName(QStringLiteral("TFrmDepartList"));
        setCaption(QStringLiteral("部门列表"));
        // The layout is kept under this key; the test below finds its captions in the section
        // DBGrid1_TestDepart_sx.
        setGridKey(QStringLiteral("DBGrid1_TestDepart"));
        setExportTitle(QStringLiteral("部门信息表"));
        DBGrid1->addColumn(QStringLiteral("DepartCode"), QStringLiteral("编码"));
        DBGrid1->addColumn(QStringLiteral("DepartName"), QStringLiteral("名称"), 120);
        EditName = kit::named(new QLineEdit, QStringLiteral("EditName"));
        kit::addField(searchLayout(), 0, 0, QStringLiteral("名称："), EditName);
        BtnQuery = addCommand(QStringLiteral("BtnQuery"), QStringLiteral("查询"));
        QObject::connect(BtnQuery, &QAction::triggered, this, [this] { refresh(); });
    }
    QLineEdit* EditName;
    QAction* BtnQuery;
    int opened = -1;   // the row last opened (double click, Enter)

protected:
    void rowDoubleClicked(int row) override { opened = row; }
    // Takes the search text at the moment of the call, so each refresh follows what stands in the
    // box. "where 1 = 1" lets the conditions be appended with "and", whichever of them apply, and
    // the order comes last because nothing may be added after it.
    ListQuery listQuery() override
    {
        ListQuery q(QStringLiteral("select DepartID, DepartCode, DepartName from Department where 1 = 1"));
        q.contains(QStringLiteral("DepartName"), EditName->text()).departScope(OperatorScopes());
        return q.orderBy(QStringLiteral("DepartID"));
    }
};

} // namespace

// Follows one form through its life: first show, queries, a changed count label, the search dialog
// and a failing statement.
TEST_F(ListsTest, ListBaseRunsTheQueryWithinTheScopesAndCounts)
{
    for (const auto& [id, name] : {std::pair{3, "销售部"}, std::pair{7, "生产部"}, std::pair{9, "财务部"}, std::pair{10, "100%部"}})
        sql(QStringLiteral("INSERT INTO Department (DepartID, DepartCode, DepartName) VALUES (:i, :c, :n)"),
            {{QStringLiteral(":i"), id}, {QStringLiteral(":c"), QString::number(id)}, {QStringLiteral(":n"), QString::fromUtf8(name)}});
    // Department 9 is left out, so the empty search must count 3 of the 4 rows.
    loginLimitedTo(QStringLiteral("op1"), {3, 7, 10});
    DepartList f;
    f.show();   // styled, layout loaded
    EXPECT_EQ(f.property("sf").toString(), QStringLiteral("form"));
    // Showing the form is enough to write the designed layout; no load is called here.
    EXPECT_EQ(IniFile(FieldDataPath()).readString(QStringLiteral("DBGrid1_TestDepart_sx"), QStringLiteral("FieldName2")),
              QStringLiteral("DepartName,名称,"));
    EXPECT_FALSE(f.BtnExport->isEnabled());   // op1 lacks the export right
    EXPECT_EQ(kit::unlabelledInputs(&f), QStringList());
    const QList<QAction*> actions = f.ToolBar1->actions();
    EXPECT_EQ(actions.first(), f.BtnQuery);   // the form's own commands come first

    f.BtnQuery->trigger();
    EXPECT_EQ(f.StatusCount->text(), QStringLiteral("合计：3条"));
    // If % were a wildcard, all three permitted rows would match. As plain text it is found only
    // in 100%部.
    f.EditName->setText(QStringLiteral("%"));   // typed wildcards are plain text
    f.refresh();
    EXPECT_EQ(f.StatusCount->text(), QStringLiteral("合计：1条"));
    EXPECT_EQ(f.ADOQuery1->asString(QStringLiteral("DepartName")), QStringLiteral("100%部"));
    // The label changes at once, without a new query.
    f.setCountSuffix(QString());
    EXPECT_EQ(f.StatusCount->text(), QStringLiteral("合计：1"));

    testsupport::ModalScript dialogs;
    // Ends the dialog's turn without touching it; only the fact that it opened matters.
    dialogs.then([](QDialog* d) { return d->result(); });
    f.BtnSearch->trigger();
    EXPECT_EQ(dialogs.seen(), QStringList{QStringLiteral("TFrmDingwei")});

    // a failing statement: the error box, the form stays usable
    sql(QStringLiteral("ALTER TABLE Department RENAME TO Department_gone"));
    EXPECT_FALSE(f.refresh());
    EXPECT_EQ(messages->last(), QStringLiteral("数据库操作错误"));
    f.close();
}

// The list without the mouse: its commands on the program's keys, the search boxes before
// the list in the Tab order, Enter on a row as a double click.
TEST_F(ListsTest, ListBaseAnswersTheKeyboard)
{
    for (const auto& [id, name] : {std::pair{3, "销售部"}, std::pair{7, "生产部"}})
        sql(QStringLiteral("INSERT INTO Department (DepartID, DepartCode, DepartName) VALUES (:i, :c, :n)"),
            {{QStringLiteral(":i"), id}, {QStringLiteral(":c"), QString::number(id)}, {QStringLiteral(":n"), QString::fromUtf8(name)}});
    loginAdmin();
    DepartList f;
    f.show();
    // Keyboard focus needs an active window; the Tab step below checks hasFocus.
    QApplication::setActiveWindow(&f);
    EXPECT_EQ(f.BtnQuery->toolTip(), QStringLiteral("查询 (F5)"));
    EXPECT_EQ(f.BtnSearch->toolTip(), QStringLiteral("搜索 (Ctrl+F)"));
    EXPECT_EQ(f.BtnClose->toolTip(), QStringLiteral("退出 (Ctrl+Q)"));

    f.EditName->setFocus();
    // The key is pressed in the search box, so the command must answer while the focus is there
    // and not only in the grid.
    QTest::keyClick(f.EditName, Qt::Key_F5);
    EXPECT_EQ(f.StatusCount->text(), QStringLiteral("合计：2条"));
    QTest::keyClick(f.EditName, Qt::Key_Tab);
    // Asserted, because the Return and Ctrl+F below are sent to the grid.
    ASSERT_TRUE(f.DBGrid1->hasFocus());
    // Row 1 rather than 0, so that the result shows the current row was passed on and not simply
    // the first.
    f.ADOQuery1->setCurrentRow(1);
    QTest::keyClick(f.DBGrid1, Qt::Key_Return);
    EXPECT_EQ(f.opened, 1);

    testsupport::ModalScript dialogs;
    dialogs.then([](QDialog* d) { return d->result(); });
    QTest::keyClick(f.DBGrid1, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(dialogs.seen(), QStringList{QStringLiteral("TFrmDingwei")});
    f.close();
}

TEST_F(ListsTest, TheQueryRunsUnderTheBusyCursorAndAFailedOneGivesItBack)
{
    DepartList f;
    f.show();
    // Stays empty if the data set never opens, so the comparison below also proves that the
    // handler ran.
    std::optional<Qt::CursorShape> whileOpening;
    // The cursor has to be sampled while refresh is running, since it is given back before the
    // call returns.
    QObject::connect(f.ADOQuery1, &DataSet::afterOpen, &f, [&] {
        whileOpening = QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor;
    });
    EXPECT_TRUE(f.refresh());
    EXPECT_EQ(whileOpening, Qt::WaitCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    sql(QStringLiteral("ALTER TABLE Department RENAME TO Department_gone"));
    EXPECT_FALSE(f.refresh());
    EXPECT_EQ(messages->last(), QStringLiteral("数据库操作错误"));
    // The failed query leaves early, yet the wait cursor must not remain on the application.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    f.close();
}
