// The inspection check items: the editor's duplicate rule, the paste that leaves out what
// the target holds, the class that applies to an asset, and the item list and editor driven
// offscreen.
#include "EquipmentFixture.h"

#include "EquipmentCheckItems.h"
#include "FrmFixedCheckClassEdit.h"
#include "TestSupport.h"
#include "bases/PathTree.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/MoneyEdit.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

// Exercises the check items of an asset class at three levels: the rule and paste functions called
// directly, the database function that picks a class for an asset, and the list and editor forms
// clicked offscreen. The fixture's item() inserts straight into FixedCheckClass without passing
// the duplicate rule, so a test can set up whatever starting list it needs. kilns lies below
// production in the class tree, while offices is a root of its own. Outcomes are read from
// returned results, recorded messages, the form's data set or SQL.
class EquipmentCheckItemsTest : public EquipmentTest {};

TEST_F(EquipmentCheckItemsTest, AnItemWithoutSubCategoryStandsForItsWholeMainCategory)
{
    const int ab = item(kilns, QStringLiteral("A"), QStringLiteral("B"));
    struct Case {
        const char* type;
        const char* sub;
        // 0 stands for an item not stored yet; otherwise the CheckID of the row being edited,
        // which must not count as its own duplicate. A/B is therefore refused with 0 and accepted
        // with ab.
        int checkId;
        bool accepted;
    } cases[] = {
        {"A", "", 0, false},      // a new A while A/B exists
        {"A", "C", 0, true},
        {"A", "B", 0, false},
        {" A ", " B ", 0, false}, // trimmed before the test
        {"A", "B", ab, true},     // the item itself, unchanged
        {"D", "", 0, true},
    };
    for (const Case& c : cases) {
        equipment::CheckItemInput in;
        in.classId = kilns;
        in.checkId = c.checkId;
        in.typeName = QString::fromUtf8(c.type);
        in.minTypeName = QString::fromUtf8(c.sub);
        // Both result names are filled in for every case, so the category names and the id alone
        // decide the outcome.
        in.successName = QStringLiteral("正常");
        in.errorName = QStringLiteral("异常");
        const StepResult r = equipment::checkItem(in, db());
        EXPECT_EQ(r.ok(), c.accepted) << c.type << "/" << c.sub;
        if (!c.accepted) {
            // The message is compared too, so that a refusal for some other reason does not pass
            // as a duplicate.
            EXPECT_EQ(r.message(), QStringLiteral("巡检类目重复!"));
        }
    }
    // another class is another list
    equipment::CheckItemInput other{0, offices, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("正常"), QStringLiteral("异常")};
    // The same A/B with id 0 was refused in kilns: duplicates are looked for within one
    // FixClassID.
    EXPECT_TRUE(equipment::checkItem(other, db()).ok());
}

TEST_F(EquipmentCheckItemsTest, PastingLeavesOutWhatTheTargetHoldsSoASecondPasteAddsNothing)
{
    item(kilns, QStringLiteral("温度"), QStringLiteral("炉膛"));
    item(kilns, QStringLiteral("温度"), QStringLiteral("烟道"));
    item(kilns, QStringLiteral("电气"));
    item(production, QStringLiteral("温度"), QStringLiteral("炉膛"));   // held by the target already
    item(production, QStringLiteral("电气"), QStringLiteral("线路"));   // 电气 without sub would repeat it

    // Of the three source items, 温度/炉膛 matches a row of production exactly, and 电气 without a sub
    // category collides with 电气/线路 there. valueOr(-1) keeps a failed paste apart from one that
    // added 0 rows.
    EXPECT_EQ(equipment::pasteItems(kilns, production, QString(), Workstation{&db()}).valueOr(-1), 1);   // only 温度/烟道
    EXPECT_EQ(equipment::pasteItems(kilns, production, QString(), Workstation{&db()}).valueOr(-1), 0);
    // Two rows held from the start plus the one pasted; the second paste left no trace.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM FixedCheckClass WHERE FixClassID = :c"), {{QStringLiteral(":c"), production}}), 3);
    // offices holds nothing, so the whole source list goes across.
    EXPECT_EQ(equipment::pasteItems(kilns, offices, QString(), Workstation{&db()}).valueOr(-1), 3);
    // With source and target the same, each item meets itself and none is doubled.
    EXPECT_EQ(equipment::pasteItems(kilns, kilns, QString(), Workstation{&db()}).valueOr(-1), 0);
}

TEST_F(EquipmentCheckItemsTest, TheItemsOfTheNearestClassWithItemsApplyToAnAsset)
{
    const int kiln = asset(QStringLiteral("SB-001"), QStringLiteral("隧道窑"), kilns);
    const int pc = asset(QStringLiteral("SB-002"), QStringLiteral("电脑"), offices);
    // toInt() reads a NULL as 0, so a 0 below means that no class applies, however the function
    // reports it.
    const auto applies = [&](int fixId) {
        return scalar(QStringLiteral("SELECT dbo.fn_GetFixedCheckClassID(:f)"), {{QStringLiteral(":f"), fixId}}).toInt();
    };
    // Neither kilns nor its parent has items at this point.
    EXPECT_EQ(applies(kiln), 0);
    item(production, QStringLiteral("外观"));
    EXPECT_EQ(applies(kiln), production);   // the parent's items serve the class below
    item(kilns, QStringLiteral("温度"));
    // The nearest class wins outright: the function returns one class id, so the parent's items
    // are replaced, not merged with those of kilns.
    EXPECT_EQ(applies(kiln), kilns);
    // offices has no parent to inherit from, and items in the production branch do not reach it.
    EXPECT_EQ(applies(pc), 0);
    // An unknown FixID gives 0 as well, not an error.
    EXPECT_EQ(applies(987654), 0);
}

TEST_F(EquipmentCheckItemsTest, TheItemListCopiesPastesAndMovesItemsBetweenClasses)
{
    loginAdmin();
    item(kilns, QStringLiteral("温度"), QStringLiteral("炉膛"));
    item(kilns, QStringLiteral("电气"));
    // Equal to an item of kilns on purpose, so that the paste below has something to leave out.
    item(offices, QStringLiteral("温度"), QStringLiteral("炉膛"));
    TFrmFixedCheckClass f;
    open(f);
    EXPECT_TRUE(log.contains(QStringLiteral("设备巡检参数/进入设备巡检参数")));
    QStringList gridMenu;
    // A separator is an action with empty text, which is why the expected list holds a QString().
    for (QAction* a : f.PopupGrid->actions()) gridMenu << a->text();
    EXPECT_EQ(gridMenu, (QStringList{QStringLiteral("新增参数"), QStringLiteral("修改参数"), QStringLiteral("删除参数"), QString(),
                                     QStringLiteral("更换目录")}));
    ASSERT_NE(f.Tree->itemOf(kilns), nullptr);
    // Before a class is chosen the list may be unopened or open without rows; either counts as
    // empty.
    EXPECT_FALSE(f.ADOQuery1->isActive() && f.ADOQuery1->recordCount() > 0);
    f.showFolder(kilns);
    EXPECT_EQ(f.ADOQuery1->recordCount(), 2);
    EXPECT_FALSE(f.MnPaste->isEnabled());
    f.CopyClick();
    EXPECT_FALSE(f.MnPaste->isEnabled());   // not into the source itself
    f.showFolder(offices);
    ASSERT_TRUE(f.MnPaste->isEnabled());
    f.PasteClick();
    // The copied source outlives the first paste, so the command can run again and must then add
    // no row.
    f.PasteClick();
    EXPECT_EQ(f.ADOQuery1->recordCount(), 2);   // 温度炉膛 was there; 电气 came once

    f.DBGrid1->selectAll();
    // Takes the selected rows as the items to move. The message joins main and sub category
    // without a gap and puts a comma after each item: 温度 + 炉膛 gives 温度炉膛, followed by the comma.
    f.PickForMoveClick();
    EXPECT_EQ(messages->last(), QStringLiteral("已选类目为: 温度炉膛,电气, 请选择对应设备目录"));
    // The picked items are remembered by the form, so the shown class can change before the move
    // is carried out.
    f.showFolder(production);
    f.MoveHereClick();
    // Searched for among the messages instead of taken as the last, because the success message
    // follows the question.
    EXPECT_TRUE(messages->contains(QStringLiteral("是否将类目: 温度炉膛,电气, 移到生产设备目录下吗?")));
    EXPECT_EQ(messages->last(), QStringLiteral("类目目录移动成功"));
    // production had no items before, so these two rows are the ones moved.
    EXPECT_EQ(f.ADOQuery1->recordCount(), 2);
    // Shows a move and not a copy: the class they came from is left empty.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM FixedCheckClass WHERE FixClassID = :c"), {{QStringLiteral(":c"), offices}}), 0);

    // 新增 opens the item editor of the class clicked
    testsupport::ModalScript dialogs;
    // Queued before the click, since a modal dialog holds up the caller until it is answered.
    // Rejected closes the editor without a save.
    dialogs.then([](QDialog*) { return int(QDialog::Rejected); });
    f.AddClick();
    ASSERT_EQ(dialogs.seen().size(), 1);
    EXPECT_TRUE(dialogs.seen().first().contains(QStringLiteral("FrmFixedCheckClassEdit"))) << dialogs.seen().first().toStdString();
}

TEST_F(EquipmentCheckItemsTest, TheItemEditorStoresBoundsAndRefusesARepeatWithoutTheRightToChange)
{
    loginAdmin();
    item(kilns, QStringLiteral("温度"), QStringLiteral("炉膛"));
    {
        // The block destroys the first editor before the login changes to the operator below.
        TFrmFixedCheckClassEdit e;
        // An item id of 0 opens the editor for a new item, hence the caption for adding.
        e.setEntry(kilns, 0);
        open(e);
        EXPECT_EQ(kit::unlabelledInputs(&e), QStringList());
        EXPECT_EQ(e.caption(), QStringLiteral("设备巡检参数信息添加"));
        EXPECT_TRUE(log.contains(QStringLiteral("设备巡检参数信息/进入设备巡检参数信息")));
        // 温度 without a sub category is refused because 温度/炉膛 exists; filling in 烟道 further down is
        // enough to make the same entry pass.
        e.TypeName->setText(QStringLiteral("温度"));
        e.SuccessName->setText(QStringLiteral("正常"));
        e.ErrorName->setText(QStringLiteral("异常"));
        e.btnSave->click();
        EXPECT_EQ(messages->last(), QStringLiteral("巡检类目重复!"));
        e.MinTypeName->setText(QStringLiteral("烟道"));
        e.BeginValue->setText(QStringLiteral(".5"));
        e.btnSave->click();
        EXPECT_EQ(messages->last(), QStringLiteral("保存成功!"));
    }
    // Joining with a NULL would make the whole string NULL, so each bound is coalesced first. The
    // typed .5 comes back as 0.5000, and the bound left empty is stored as NULL, not as 0.
    EXPECT_EQ(text(QStringLiteral("SELECT coalesce(BeginValue::text, 'NULL') || '/' || coalesce(EndValue::text, 'NULL') "
                                  "FROM FixedCheckClass WHERE MinTypeName = '烟道'")),
              QStringLiteral("0.5000/NULL"));

    // an operator without 104040 sees an existing item read-only
    const int id = item(kilns, QStringLiteral("电气"));
    // The login comes before the editor is created and opened, so the form meets the operator's
    // rights and not the administrator's.
    loginOperator({911300});
    TFrmFixedCheckClassEdit e;
    e.setEntry(kilns, id);
    open(e);
    EXPECT_TRUE(e.caption().endsWith(QStringLiteral("(无权限修改)"))) << e.caption().toStdString();
    EXPECT_FALSE(e.btnSave->isEnabled());
}
