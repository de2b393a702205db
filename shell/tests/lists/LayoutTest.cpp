/*
 * Takes a grid's layout through its life: written on first load, changed and saved, read back by a
 * new grid, reset, and edited in the column chooser. The grids share no memory, only
 * FieldData.ini, where a layout has two sections under its layout key. The plain section holds a
 * number, a shown flag and a width per entry; the one ending in _sx holds a field name and a
 * title. Entry N of both describes the same place in the display order, so the tests that load a
 * layout read the widths first and then the captions.
 */
#include "ListsFixture.h"

#include "FullDisk.h"

#include "ini/IniFile.h"
#include "lists/CheckCol.h"
#include "lists/GridLayout.h"
#include "ui/DataGrid.h"

#include <QFile>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>

namespace {

// The staff list's grid: designed with mixed-case names, served lower case by the server.
struct StaffGrid {
    // The fields exist before the data set is attached, and field order equals column order here.
    // A header section's index is therefore both the field's index and its first place on screen.
    StaffGrid()
    {
        ds.createFields({def(QStringLiteral("departname")), def(QStringLiteral("c_code")), def(QStringLiteral("c_name")),
                         def(QStringLiteral("c_addtel"))});
        ds.appendRow({QStringLiteral("销售部"), QStringLiteral("001"), QStringLiteral("张三"), QStringLiteral("138")});
        // No width is given, and the tests below expect 65 for this column.
        grid.addColumn(QStringLiteral("DepartName"), QStringLiteral("部门"));
        grid.addColumn(QStringLiteral("C_code"), QStringLiteral("人员编码"), 80);
        grid.addColumn(QStringLiteral("C_name"), QStringLiteral("姓名"), 90);
        grid.addColumn(QStringLiteral("C_addtel"), QStringLiteral("电话手机"), 120);
        grid.setDataSet(&ds);
        grid.setLayoutKey(QStringLiteral("DBGrid1_penson"));
    }
    // The columns in display order. Names are lower-cased so that a comparison holds whether a
    // column keeps its designed spelling or the server's.
    QStringList fields() const
    {
        QStringList out;
        for (const GridColumn& c : grid.columns()) out << c.field.toLower() + (c.visible ? QString() : QStringLiteral("(hidden)"));
        return out;
    }
    DataSet ds;
    DataGrid grid;
};

IniFile fieldData() { return IniFile(FieldDataPath()); }

} // namespace

// Loading from an empty file fills it. "1,1,65," is entry 1, shown, 65 wide; the matching _sx
// entry names the field and its title.
TEST_F(ListsTest, FirstLoadWritesTheDesignedLayout)
{
    StaffGrid s;
    LoadGridColumns(&s.grid, s.grid.layoutKey());
    LoadGridCaptions(&s.grid, s.grid.layoutKey() + QStringLiteral("_sx"));
    const IniFile ini = fieldData();
    EXPECT_EQ(ini.readString(QStringLiteral("DBGrid1_penson"), QStringLiteral("FieldName1")), QStringLiteral("1,1,65,"));
    EXPECT_EQ(ini.readString(QStringLiteral("DBGrid1_penson"), QStringLiteral("FieldName2")), QStringLiteral("2,1,80,"));
    EXPECT_EQ(ini.readString(QStringLiteral("DBGrid1_penson_sx"), QStringLiteral("FieldName3")), QStringLiteral("C_name,姓名,"));
    EXPECT_EQ(s.grid.columns()[0].width, 65);
}

// Three grids in turn use the same file: the first changes and saves, the second must look the
// same, the third reads entries that cannot be parsed.
TEST_F(ListsTest, LayoutRoundTripMatchesFieldsWithoutCaseAndSurvivesAMalformedEntry)
{
    {
        StaffGrid s;
        LoadGridColumns(&s.grid, s.grid.layoutKey());
        LoadGridCaptions(&s.grid, s.grid.layoutKey() + QStringLiteral("_sx"));
        // the operator: 姓名 first and wider, 人员编码 hidden, a new title with a comma
        s.grid.horizontalHeader()->moveSection(2, 0);
        // Position 0 is 姓名 by now, because the move above came first.
        s.grid.setColumnWidthAt(0, 140);
        s.grid.setColumnVisibleAt(s.grid.positionOfField(QStringLiteral("c_code")), false);
        s.grid.setColumnTitleAt(s.grid.positionOfField(QStringLiteral("c_addtel")), QStringLiteral("电话,手机"));
        SaveGridLayout(&s.grid);
        SaveGridLayout(&s.grid);   // saving twice keeps each entry's first number
    }
    IniFile ini = fieldData();
    // Entry 1 now stands for c_name, which was designed third; the number stays 1 because it
    // belongs to the place.
    EXPECT_EQ(ini.readString(QStringLiteral("DBGrid1_penson"), QStringLiteral("FieldName1")), QStringLiteral("1,1,140,"));
    // The display order is c_name, departname, c_code, c_addtel, so c_code is entry 3. Its flag is
    // 0, and its width of 80 is kept for when it is shown again.
    EXPECT_EQ(ini.readString(QStringLiteral("DBGrid1_penson"), QStringLiteral("FieldName3")), QStringLiteral("3,0,80,"));
    // the server's lower-case names, as another program version may have written them
    ini.writeString(QStringLiteral("DBGrid1_penson_sx"), QStringLiteral("FieldName1"), QStringLiteral("c_name,姓名,"));
    {
        StaffGrid s;
        LoadGridColumns(&s.grid, s.grid.layoutKey());
        LoadGridCaptions(&s.grid, s.grid.layoutKey() + QStringLiteral("_sx"));
        EXPECT_EQ(s.fields(), (QStringList{QStringLiteral("c_name"), QStringLiteral("departname"),
                                           QStringLiteral("c_code(hidden)"), QStringLiteral("c_addtel")}));
        EXPECT_EQ(s.grid.columns()[0].width, 140);
        EXPECT_EQ(s.grid.columns()[3].title, QStringLiteral("电话,手机"));
        // Header sections go by field index, not by display place, so the hidden flag is looked up
        // through the data set: c_code is section 1 although it stands third.
        EXPECT_TRUE(s.grid.horizontalHeader()->isSectionHidden(s.ds.fieldIndex(QStringLiteral("c_code"))));
    }
    // a hand-edited file: a width that is no number, a position naming no column
    ini.writeString(QStringLiteral("DBGrid1_penson"), QStringLiteral("FieldName1"), QStringLiteral("1,1,wide"));
    // Entries 1, 3 and 4 still name c_name, c_code and c_addtel, so entry 2 can only be filled by
    // the column left over.
    ini.writeString(QStringLiteral("DBGrid1_penson_sx"), QStringLiteral("FieldName2"), QStringLiteral("nonsense"));
    {
        StaffGrid s;
        LoadGridColumns(&s.grid, s.grid.layoutKey());
        LoadGridCaptions(&s.grid, s.grid.layoutKey() + QStringLiteral("_sx"));
        ASSERT_EQ(s.grid.gridColumnCount(), 4);
        EXPECT_EQ(s.fields().value(0), QStringLiteral("c_name"));
        // 65 was designed for the first place; c_name's own designed width is 90. The fallback
        // width thus goes with the place, not with the field moved into it.
        EXPECT_EQ(s.grid.columns()[0].width, 65);   // the design width
        EXPECT_EQ(s.fields().value(1), QStringLiteral("departname"));   // the one column not placed yet
    }
}

// The prepared No serves the first question only; the second call goes through without another
// answer. The list of texts shows that a refusal ends after its question, while a confirmed reset
// adds the success message.
TEST_F(ListsTest, ResetAsksAndForgetsBothSections)
{
    StaffGrid s;
    LoadGridColumns(&s.grid, s.grid.layoutKey());
    LoadGridCaptions(&s.grid, s.grid.layoutKey() + QStringLiteral("_sx"));
    messages->answer(MsgResult::No);
    EXPECT_FALSE(ResetGridColumns(s.grid.layoutKey()));
    // One entry per column: a refused reset has removed nothing.
    EXPECT_EQ(fieldData().readSection(QStringLiteral("DBGrid1_penson")).size(), 4);
    EXPECT_TRUE(ResetGridColumns(s.grid.layoutKey()));
    EXPECT_TRUE(fieldData().readSection(QStringLiteral("DBGrid1_penson")).isEmpty());
    EXPECT_TRUE(fieldData().readSection(QStringLiteral("DBGrid1_penson_sx")).isEmpty());
    EXPECT_EQ(messages->texts(), (QStringList{QStringLiteral("是否恢复默认显示列？"), QStringLiteral("是否恢复默认显示列？"),
                                              QStringLiteral("恢复成功，请重新打开界面后查看！")}));
    EXPECT_EQ(messages->entries().last().caption, QStringLiteral("提示"));
}

// A FieldData.ini that cannot be written keeps the layout, and the operator hears that the
// reset failed instead of being told to reopen a form that would look as before.
TEST_F(ListsTest, AResetThatCannotWriteSaysSoAndKeepsTheLayout)
{
    StaffGrid s;
    LoadGridColumns(&s.grid, s.grid.layoutKey());
    LoadGridCaptions(&s.grid, s.grid.layoutKey() + QStringLiteral("_sx"));
    // A second grid's entry, which the reset of DBGrid1_penson must leave in place; it is counted
    // again at the end.
    ASSERT_TRUE(fieldData().writeString(QStringLiteral("DBGrid1_Other"), QStringLiteral("FieldName1"), QStringLiteral("1,1,80,")));
    // Reads the raw bytes, so even a changed line order or a truncated file would show, which a
    // comparison of single keys could miss.
    const auto content = [] {
        QFile f(FieldDataPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = content();
    {
        // The inner block bounds the simulated failure: writing works again once this object is
        // destroyed.
        testsupport::FullDisk full;
        // False also stands for the operator's No, so the messages checked below are what tell a
        // failed write from a refusal.
        EXPECT_FALSE(ResetGridColumns(s.grid.layoutKey()));
    }
    EXPECT_EQ(content(), before);
    EXPECT_EQ(messages->last(), FieldDataUnwritable(FieldDataPath()));
    EXPECT_EQ(messages->entries().last().icon, MsgIcon::Error);
    EXPECT_FALSE(messages->contains(QStringLiteral("恢复成功，请重新打开界面后查看！")));

    // once the file can be written again the same reset goes through
    EXPECT_TRUE(ResetGridColumns(s.grid.layoutKey()));
    EXPECT_TRUE(fieldData().readSection(QStringLiteral("DBGrid1_penson")).isEmpty());
    EXPECT_EQ(fieldData().readSection(QStringLiteral("DBGrid1_Other")).size(), 1);
    EXPECT_EQ(messages->last(), QStringLiteral("恢复成功，请重新打开界面后查看！"));
}

// The chooser works on the live grid: saving applies ticks, order and titles together, closing
// applies none of them.
TEST_F(ListsTest, ColumnChooserHidesReordersAndRenames)
{
    StaffGrid s;
    s.grid.setColumnVisibleAt(0, false);
    testsupport::ModalScript dialogs;
    // The step is queued before the chooser opens, since ShowColumnChooser returns only when the
    // dialog has ended.
    dialogs.then([](QDialog* d) {
        auto* dlg = qobject_cast<TCheckCol*>(d);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("自定义列设置"));
        QListWidget* list = dlg->CheckListBox1;
        EXPECT_EQ(list->count(), 4);   // every column is offered, hidden ones unticked
        EXPECT_EQ(list->item(0)->checkState(), Qt::Unchecked);
        list->item(0)->setCheckState(Qt::Checked);
        list->item(1)->setCheckState(Qt::Unchecked);
        // The blanks around the new title are dropped on saving; the grid ends up with 手机.
        list->item(3)->setText(QStringLiteral(" 手机 "));
        // BtnUp moves the current row, so row 3 is selected first and changes places with row 2.
        list->setCurrentRow(3);
        dlg->BtnUp->click();   // 电话手机 before 姓名
        dlg->BtnSave->click();
        return dlg->result();
    });
    EXPECT_EQ(ShowColumnChooser(&s.grid, s.grid.layoutKey()), &s.grid);
    EXPECT_EQ(s.fields(), (QStringList{QStringLiteral("departname"), QStringLiteral("c_code(hidden)"),
                                       QStringLiteral("c_addtel"), QStringLiteral("c_name")}));
    EXPECT_EQ(s.grid.columns()[2].title, QStringLiteral("手机"));
    // The width of 120 moves with the column from place 3 to place 2.
    EXPECT_EQ(s.grid.columns()[2].width, 120);

    // 关闭 changes nothing
    dialogs.then([](QDialog* d) {
        auto* dlg = qobject_cast<TCheckCol*>(d);
        dlg->NoneClick();
        dlg->BtnClose->click();
        return dlg->result();
    });
    ShowColumnChooser(&s.grid, s.grid.layoutKey());
    EXPECT_TRUE(s.grid.columns()[0].visible);
    EXPECT_EQ(dialogs.unexpected(), 0);
}
