// "参数配置值": the named parameters listed and narrowed, only the value editable, the
// changed values saved together and read back with the cache rule of GetSysbaseValue.
#include "AdminFixture.h"

#include "admin/Frm_CONSet.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

namespace {

// The ids come back in row order, so comparing the result with a literal list checks the sorting
// as well as which rows are listed.
QList<int> listedIds(const DataSet& ds)
{
    QList<int> ids;
    for (int r = 0; r < ds.recordCount(); ++r) ids << ds.value(r, QStringLiteral("SysID")).toInt();
    return ids;
}

// Types a value into the grid's "配置值" cell of the parameter.
bool typeValue(TFrm_CONSet& f, int sysId, const QString& text)
{
    // The edit goes through the model with EditRole, as a cell editor would do it, and waits there
    // until a save. False has two meanings: the parameter is not among the rows listed now, or the
    // model refused the text.
    DataSet* ds = f.ADOQuery1;
    const int row = ds->findRow(QStringLiteral("SysID"), sysId);
    if (row < 0) return false;
    return ds->setData(ds->index(row, ds->fieldIndex(QStringLiteral("ValueInt"))), text, Qt::EditRole);
}

} // namespace

class SysParamsTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        sql(QStringLiteral("DELETE FROM Sysbase"));
        // The rows are chosen for the tests. "打印" stands in the note of 27, the name of 40 and the
        // note of the nameless 60. "提醒" is in 12 and 41. Only 150 holds a "%" (note) and a "_"
        // (name). 150 and 151 lie above the 100 at which the cache rule changes.
        sql(QStringLiteral("INSERT INTO Sysbase (SysID, Name, ValueInt, Note) VALUES "
                           "(12, '生日提醒天数', 7, '提前几天提醒'), (27, '单据审核方式', 0, '0:打印即审核 1:打印后单独审核'), "
                           "(40, '打印份数', 1, NULL), (41, '送货提醒天数', 3, '送货预约'), (60, NULL, 5, '打印时无名称'), "
                           "(150, '百分比_测试', 10, '含100%的说明'), (151, '高位参数', 4, NULL)"));
    }
};

TEST_F(SysParamsTest, ListsNamedParametersAndFiltersByNameOrNote)
{
    loginAdmin();
    TFrm_CONSet f;
    f.show();
    EXPECT_EQ(log.value(0), QStringLiteral("参数配置值/进入参数配置值"));
    EXPECT_EQ(listedIds(*f.ADOQuery1), (QList<int>{12, 27, 40, 41, 150, 151}));   // 60 has no name
    EXPECT_EQ(f.StatusCount->text(), QStringLiteral("合计：6条"));
    EXPECT_FALSE(f.BtnSearch->isVisible());
    QStringList titles;
    for (const GridColumn& c : f.DBGrid1->columns()) titles << c.title;
    EXPECT_EQ(titles, (QStringList{QStringLiteral("序号"), QStringLiteral("名称"), QStringLiteral("配置值"), QStringLiteral("备注")}));

    type(&f, QStringLiteral("EditCx"), QStringLiteral("打印"));   // in a name or a note; 60 stays out
    EXPECT_EQ(listedIds(*f.ADOQuery1), (QList<int>{27, 40}));
    f.EditCx->clear();
    EXPECT_EQ(listedIds(*f.ADOQuery1).size(), 6);
    // a quick label puts its caption into the filter
    QToolButton* label = nullptr;
    for (QToolButton* b : f.QuickLabels)
        if (b->text() == QStringLiteral("提醒")) label = b;
    // The pointer stays null when no label carries the caption, and the assertion then ends the
    // test before the click would use it.
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(f.QuickLabels.size(), 14);
    label->click();
    EXPECT_EQ(f.EditCx->text(), QStringLiteral("提醒"));
    EXPECT_EQ(listedIds(*f.ADOQuery1), (QList<int>{12, 41}));
    // wildcards are taken literally; letter case does not matter
    type(&f, QStringLiteral("EditCx"), QStringLiteral("%"));
    // As a wildcard, "%" would match all six named rows; taken literally it matches only the note
    // of 150. The "_" below works the same way through that row's name.
    EXPECT_EQ(listedIds(*f.ADOQuery1), (QList<int>{150}));
    type(&f, QStringLiteral("EditCx"), QStringLiteral("_"));
    EXPECT_EQ(listedIds(*f.ADOQuery1), (QList<int>{150}));
    // The quote must stay part of the searched text. If it ended the SQL string, the list would
    // show extra rows or the query would report an error, and the two checks below cover both.
    type(&f, QStringLiteral("EditCx"), QStringLiteral("' or 1=1 --"));
    EXPECT_TRUE(listedIds(*f.ADOQuery1).isEmpty());
    EXPECT_FALSE(messages->texts().join(QString()).contains(QStringLiteral("错误")));
}

TEST_F(SysParamsTest, OnlyTheValueIsEditableAndPaintedAsSuch)
{
    loginAdmin();
    TFrm_CONSet f;
    f.show();
    DataSet* ds = f.ADOQuery1;
    for (const char* field : {"SysID", "Name", "Note"}) {
        const QModelIndex i = ds->index(0, ds->fieldIndex(QString::fromLatin1(field)));
        EXPECT_FALSE(ds->flags(i) & Qt::ItemIsEditable) << field;
        // The flags only keep the view from opening an editor; setData can be called without them,
        // so it has to refuse these columns itself.
        EXPECT_FALSE(ds->setData(i, QStringLiteral("99"), Qt::EditRole)) << field;
    }
    const int valueCol = ds->fieldIndex(QStringLiteral("ValueInt"));
    EXPECT_TRUE(ds->flags(ds->index(0, valueCol)) & Qt::ItemIsEditable);
    // Row 12 is listed, so false here means the text was refused. The refusal must also leave no
    // pending update behind.
    EXPECT_FALSE(typeValue(f, 12, QStringLiteral("abc")));   // a value is a whole number
    EXPECT_FALSE(ds->hasPendingUpdates());
    // The value cell keeps its pale background even when selected, so the text must not turn
    // white, which would be unreadable on it.
    for (bool selected : {false, true}) {
        const CellStyle s = f.DBGrid1->cellStyle(1, valueCol, selected);
        EXPECT_EQ(s.background, QColor(0xFF, 0xFF, 0xE6));
        EXPECT_EQ(s.alignment, Qt::Alignment(Qt::AlignCenter));
        EXPECT_NE(s.foreground, QColor(Qt::white));
    }
    EXPECT_NE(f.DBGrid1->cellStyle(1, ds->fieldIndex(QStringLiteral("Name")), false).background, QColor(0xFF, 0xFF, 0xE6));
    // the note column takes the grid's width less 367 pixels
    f.resize(900, 500);
    // The new size reaches the grid through events. The expected width is then computed from the
    // grid's real width, not from the 900 of the window.
    QCoreApplication::processEvents();
    const int note = f.DBGrid1->positionOfField(QStringLiteral("Note"));
    EXPECT_EQ(f.DBGrid1->columns()[note].width, f.DBGrid1->width() - 367);
}

TEST_F(SysParamsTest, SavedValuesFollowTheCacheRule)
{
    loginAdmin();
    // Both values are read before the edit, so the checks after the save show which of them is
    // still answered from the cache: 12 keeps giving 7, while 150 gives -2 at once.
    EXPECT_EQ(GetSysbaseValue(SysParam::BirthdayReminderDays), 7);
    EXPECT_EQ(GetSysbaseValue(150), 10);
    TFrm_CONSet f;
    f.show();
    ASSERT_TRUE(typeValue(f, 12, QStringLiteral("15")));
    ASSERT_TRUE(typeValue(f, 150, QStringLiteral("-2")));
    // nothing is written before 保存
    EXPECT_EQ(scalar(QStringLiteral("SELECT ValueInt FROM Sysbase WHERE SysID = 150")).toInt(), 10);
    EXPECT_TRUE(f.SaveClick());
    EXPECT_EQ(messages->last(), QStringLiteral("保存成功!"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ValueInt FROM Sysbase WHERE SysID = 12")).toInt(), 15);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ValueInt FROM Sysbase WHERE SysID = 150")).toInt(), -2);
    // names and notes are left alone
    EXPECT_EQ(scalar(QStringLiteral("SELECT Note FROM Sysbase WHERE SysID = 12")).toString(), QStringLiteral("提前几天提醒"));
    // numbers above 100 take effect at once, the others at the next login
    EXPECT_EQ(GetSysbaseValue(150), -2);
    EXPECT_EQ(GetSysbaseValue(SysParam::BirthdayReminderDays), 7);
    loginAdmin();
    EXPECT_EQ(GetSysbaseValue(SysParam::BirthdayReminderDays), 15);
    // nothing changed: nothing written
    messages->clear();
    // SaveClick also returns false when there is nothing to save, so false alone does not mean
    // that a write failed.
    EXPECT_FALSE(f.SaveClick());
}

TEST_F(SysParamsTest, ValueStillInItsCellEditorIsSaved)
{
    loginAdmin();
    TFrm_CONSet f;
    f.resize(800, 400);
    f.show();
    DataSet* ds = f.ADOQuery1;
    const QModelIndex cell = ds->index(ds->findRow(QStringLiteral("SysID"), 41), ds->fieldIndex(QStringLiteral("ValueInt")));
    f.DBGrid1->setCurrentIndex(cell);
    f.DBGrid1->edit(cell);
    // Item views create their editors as children of the viewport. A QSpinBox contains a QLineEdit
    // of its own, so both pointers may be set; the spin box is therefore tried first.
    auto* spin = f.DBGrid1->viewport()->findChild<QSpinBox*>();
    auto* line = f.DBGrid1->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(spin || line);
    if (spin) spin->setValue(12);
    else line->setText(QStringLiteral("12"));
    // The 12 is so far only in the editor widget, not in the model. The save has to commit the
    // open editor first, or row 41 would keep its 3.
    click(&f, QStringLiteral("BtnSave"));   // the tool button leaves the editor open
    EXPECT_EQ(messages->last(), QStringLiteral("保存成功!"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ValueInt FROM Sysbase WHERE SysID = 41")).toInt(), 12);
}

TEST_F(SysParamsTest, RefreshDropsUnsavedValuesAndAFailedSaveKeepsThem)
{
    loginAdmin();
    TFrm_CONSet f;
    f.show();
    ASSERT_TRUE(typeValue(f, 41, QStringLiteral("9")));
    click(&f, QStringLiteral("BtnRefresh"));
    EXPECT_EQ(f.ADOQuery1->value(f.ADOQuery1->findRow(QStringLiteral("SysID"), 41), QStringLiteral("ValueInt")).toInt(), 3);
    // The refresh dropped the pending 9, so this save finds nothing to write.
    EXPECT_FALSE(f.SaveClick());
    EXPECT_EQ(scalar(QStringLiteral("SELECT ValueInt FROM Sysbase WHERE SysID = 41")).toInt(), 3);

    // a value the database refuses: nothing of the batch is written, the edits stay for a retry
    sql(QStringLiteral("ALTER TABLE Sysbase ADD CONSTRAINT small_value CHECK (ValueInt < 1000)"));
    // The 2 for row 40 is valid and only the 5000 for row 41 breaks the constraint. Row 40 still
    // being 1 after the failure shows that the batch is undone as a whole.
    ASSERT_TRUE(typeValue(f, 40, QStringLiteral("2")));
    ASSERT_TRUE(typeValue(f, 41, QStringLiteral("5000")));
    EXPECT_FALSE(f.SaveClick());
    EXPECT_EQ(messages->last(), QStringLiteral("保存失败!"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ValueInt FROM Sysbase WHERE SysID = 40")).toInt(), 1);
    // Only 41 is typed again. Row 40 reaching 2 with this save proves that its edit was still
    // pending after the failure.
    ASSERT_TRUE(typeValue(f, 41, QStringLiteral("6")));
    EXPECT_TRUE(f.SaveClick());
    EXPECT_EQ(scalar(QStringLiteral("SELECT ValueInt FROM Sysbase WHERE SysID = 40")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ValueInt FROM Sysbase WHERE SysID = 41")).toInt(), 6);
}

TEST_F(SysParamsTest, SaveAndExportNeedTheirRights)
{
    loginOperator({});   // neither 102030 nor the export right
    TFrm_CONSet f;
    f.show();
    EXPECT_FALSE(f.BtnExport->isEnabled());
    // Without the right the cell still accepts a value; the refusal comes at the save, which
    // leaves the stored 7 unchanged.
    ASSERT_TRUE(typeValue(f, 12, QStringLiteral("1")));
    EXPECT_FALSE(f.SaveClick());
    EXPECT_EQ(messages->last(), QStringLiteral("你没有权限进行此操作！"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ValueInt FROM Sysbase WHERE SysID = 12")).toInt(), 7);
}
