// The register's forms through their widgets: the class dialog, the asset card with its
// previews, the register with its tree, search and move, and the two drop-downs.
#include "AssetFixture.h"

#include "FixedListSelect.h"
#include "FixedTypeFM.h"
#include "FrmFixListEdit.h"
#include "FrmFixListMuluEdit.h"
#include "FrmFixedList.h"
#include "bases/PathTree.h"
#include "bases/TreeDropDown.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/IdComboBox.h"
#include "ui/MoneyEdit.h"

#include <QComboBox>
#include <QDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// Works the register's dialogs, its main form and its drop-downs through their widgets, then
// checks the lists, the messages and the stored rows. Modal dialogs are driven by a script queued
// before the call that opens them, while the register and the drop-downs are used directly.
// Classes are created parent first, since a child needs its parent's id, and assets are then
// placed in them.
QString S(const char* s) { return QString::fromUtf8(s); }

class RegisterFormsTest : public AssetTest {
protected:
    // Codes in list order, so a comparison checks both which assets are listed and how they are
    // sorted.
    QStringList codes(const DataSet* ds)
    {
        QStringList out;
        for (int r = 0; r < ds->recordCount(); ++r) out << ds->value(r, QStringLiteral("FixCode")).toString();
        return out;
    }
};

} // namespace

TEST_F(RegisterFormsTest, TheClassDialogAddsUnderTheParentAndRenames)
{
    loginAdmin();
    const int top = assetClass(S("设备"));
    testsupport::ModalScript script;
    script.then([&](QDialog* d) {
        d->show();
        auto* f = d->findChild<TFrmFixListMuluEdit*>();
        f->BMname->setText(QStringLiteral("  "));
        f->btnSave->click();   // refused, stays open
        // The spaces around the name are cut off before saving; the query below finds the class by
        // the bare name. A name of spaces alone therefore counts as empty.
        f->BMname->setText(S(" 车床 "));
        f->btnSave->click();
        return 0;
    });
    // With 0 the id is the parent to add under; with 1, as further down, it is the class to edit.
    ASSERT_TRUE(ShowAssetClassEditor(0, top));
    EXPECT_TRUE(messages->contains(S("目录名称不能为空")));
    EXPECT_EQ(messages->last(), S("数据保存成功!"));
    const int child = scalar(QStringLiteral("SELECT FixClassID FROM FixedClass WHERE FixClassName = '车床'")).toInt();
    // The path runs from the top class down to the class itself, with a comma at both ends: ids 4
    // and 9 give ",4,9,".
    EXPECT_EQ(scalar(QStringLiteral("SELECT Paths FROM FixedClass WHERE FixClassID = :i"), {{QStringLiteral(":i"), child}}).toString(),
              QStringLiteral(",%1,%2,").arg(top).arg(child));

    QString shown;
    script.then([&](QDialog* d) {
        d->show();
        auto* f = d->findChild<TFrmFixListMuluEdit*>();
        // Kept in a variable outside the script, so the name the dialog opened with can be checked
        // after the call.
        shown = f->BMname->text();
        f->BMname->setText(S("数控车床"));
        f->btnSave->click();
        return 0;
    });
    ASSERT_TRUE(ShowAssetClassEditor(1, child));
    EXPECT_EQ(shown, S("车床"));
    // Renaming leaves the class under the same parent.
    EXPECT_EQ(count(QStringLiteral("FixedClass"), QStringLiteral("FixClassName = '数控车床' AND ParentID = ") + QString::number(top)), 1);
}

TEST_F(RegisterFormsTest, TheCardPreviewsAndSavesANewAssetIntoItsClass)
{
    loginAdmin();
    const int cls = assetClass(S("设备"));
    testsupport::ModalScript script;
    script.then([&](QDialog* d) {
        d->show();
        auto* f = d->findChild<TFrmFixListEdit*>();
        EXPECT_EQ(f->caption(), S("资产基础信息添加"));
        EXPECT_EQ(f->CanzhiLV->text(), QStringLiteral("0"));
        QTest::keyClicks(f->FixCode, QStringLiteral("FX-9"));
        f->FixName->setText(S("车床"));
        f->DepartID->selectId(1);
        QTest::keyClicks(f->SumMoneys, QStringLiteral("12000"));
        QTest::keyClicks(f->SumMonth, QStringLiteral("60"));
        f->CanzhiLV->setText(QStringLiteral("5"));
        // The rate is 100 / 60 rounded to 1.67 and leaves the residual out. The monthly amount
        // takes it off: 12000 × 1.67 % = 200.40, less 5 % = 190.38. Nothing has been depreciated
        // yet, so the remaining value is the full 12000.
        EXPECT_EQ(f->ZheLv->text(), QStringLiteral("1.67"));
        EXPECT_EQ(f->MonthMoneys->text(), QStringLiteral("190.38"));
        EXPECT_EQ(f->SyuMoneys->text(), QStringLiteral("12000"));
        f->ZheOldType->setCurrentText(S("年限平均法"));
        f->btnSave->click();
        return 0;
    });
    ASSERT_TRUE(ShowAssetEditor(cls, 0, nullptr));
    EXPECT_TRUE(messages->contains(S("保存成功!")));
    const int id = scalar(QStringLiteral("SELECT FixID FROM FixedListInfo WHERE FixCode = 'FX-9'")).toInt();
    EXPECT_EQ(field(id, QStringLiteral("FixClassID")).toInt(), cls);
    EXPECT_EQ(field(id, QStringLiteral("FixFlag")).toInt(), 0);
    EXPECT_EQ(field(id, QStringLiteral("InputMan")).toString(), QStringLiteral("admin"));
    // The amount stored is the one previewed, 190.38, and not one worked out from an unrounded
    // rate.
    EXPECT_EQ(money(id, QStringLiteral("MonthDepMoneys")), QStringLiteral("190.3800"));
    EXPECT_EQ(field(id, QStringLiteral("ZheOldType")).toString(), S("年限平均法"));
    EXPECT_TRUE(log.contains(S("资产基础信息/进入资产基础信息")));

    // a second asset with the same code in another case is refused
    script.then([&](QDialog* d) {
        d->show();
        auto* f = d->findChild<TFrmFixListEdit*>();
        f->FixCode->setText(QStringLiteral("fx-9"));
        f->FixName->setText(S("车床2"));
        f->DepartID->selectId(1);
        f->btnSave->click();
        EXPECT_FALSE(f->isClosed());
        f->RzBitBtn2->click();
        // The 0 does not decide what the call returns: the same value ends the script that saved,
        // where the call gave true, and this one, where it gives false.
        return 0;
    });
    // Set before the dialog opens, because the question is asked while the call below is still
    // running.
    messages->answer(MsgResult::No);   // the unsaved question: discard
    EXPECT_FALSE(ShowAssetEditor(cls, 0, nullptr));
    EXPECT_TRUE(messages->contains(S("资产编号重复!")));
}

TEST_F(RegisterFormsTest, TheRegisterListsAClassSearchesAndMovesThePickedAssetsTogether)
{
    loginAdmin();
    // Declared in this order because the lathe class takes the id of the class before it.
    const int top = assetClass(S("设备")), lathe = assetClass(S("车床"), top), other = assetClass(S("办公"));
    asset({.code = QStringLiteral("T0"), .classId = top, .depart = 1});
    asset({.code = QStringLiteral("L1"), .classId = lathe, .depart = 1});
    // L2 is already disposed of and L3 has no department; the class list still shows both, and the
    // state filter singles out L2.
    asset({.code = QStringLiteral("L2"), .classId = lathe, .depart = 2, .flag = 1});
    asset({.code = QStringLiteral("L3"), .classId = lathe});
    TFrmFixedList f;
    open(f);
    EXPECT_TRUE(log.contains(S("资产档案/进入资产档案")));
    EXPECT_EQ(f.TreeViewBM->topLevelItemCount(), 2);
    EXPECT_EQ(f.TreeViewBM->itemOf(lathe)->parent(), f.TreeViewBM->itemOf(top));
    EXPECT_FALSE(f.ADOQuery1->isActive());
    // 新增 (Ctrl+N) with no class chosen says why nothing opens
    QApplication::setActiveWindow(&f);
    f.DBGrid1->setFocus();
    QTest::keyClick(f.DBGrid1, Qt::Key_N, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(messages->last(), S("请先选择资产类别！"));

    f.TreeViewBM->selectId(top);
    EXPECT_EQ(codes(f.ADOQuery1), QStringList{QStringLiteral("T0")});   // not the sub-class's
    f.TreeViewBM->selectId(lathe);
    EXPECT_EQ(codes(f.ADOQuery1), (QStringList{QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L3")}));

    // the search wants a condition; 查询全部 with 已减少
    f.toggleSearchPanel();
    EXPECT_FALSE(f.findAssets());
    EXPECT_EQ(messages->last(), S("至少输入一个条件后才能查询!"));
    // Entry 2 is 已减少. Listing all needs no typed condition but still keeps to the chosen state,
    // which leaves L2 alone.
    f.FixFlag->setCurrentIndex(2);
    f.listAll();
    EXPECT_EQ(codes(f.ADOQuery1), QStringList{QStringLiteral("L2")});
    // Entry 0 sets no limit on the state, so L2 is back among the results. The lower-case l
    // matches the codes that start with L.
    f.FixFlag->setCurrentIndex(0);
    f.SelfCode->setText(QStringLiteral("l"));
    ASSERT_TRUE(f.findAssets());
    EXPECT_EQ(codes(f.ADOQuery1), (QStringList{QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L3")}));

    // three rows picked, moved together into 办公
    f.moveHere();
    EXPECT_EQ(messages->last(), S("请先选择需要更换的资产!"));
    // Select adds to the selection and does not replace it, so all three rows are picked by the
    // end of the loop.
    for (int r = 0; r < 3; ++r)
        f.DBGrid1->selectionModel()->select(f.ADOQuery1->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The form remembers the picked assets here, which lets the tree move on to the target class
    // and the list change before the move itself.
    f.pickForMove();
    EXPECT_EQ(messages->last(), S("已选资产为: L1,L2,L3, 请选择对应资产目录"));
    f.TreeViewBM->selectId(other);
    f.moveHere();
    EXPECT_TRUE(messages->contains(S("是否将资产: L1,L2,L3, 移到办公目录下吗?")));
    EXPECT_EQ(messages->last(), S("资产目录移动成功"));
    EXPECT_EQ(count(QStringLiteral("FixedListInfo"), QStringLiteral("FixClassID = ") + QString::number(other)), 3);
    EXPECT_EQ(codes(f.ADOQuery1), (QStringList{QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L3")}));
    // The picks are used up by the move, so a second one is refused until assets are picked again.
    f.moveHere();
    EXPECT_EQ(messages->last(), S("请先选择需要更换的资产!"));
}

TEST_F(RegisterFormsTest, TheAssetDropDownOffersAssetsInServiceAndTheClassDropDownOpensOnThePath)
{
    const int top = assetClass(S("设备")), lathe = assetClass(S("车床"), top), cnc = assetClass(S("数控"), lathe);
    assetClass(S("办公"));
    asset({.code = QStringLiteral("P1"), .name = S("车床"), .depart = 1});
    asset({.code = QStringLiteral("P2"), .name = S("铣床"), .depart = 2});
    asset({.code = QStringLiteral("P3"), .name = S("旧车床"), .depart = 1, .flag = 1});
    asset({.code = QStringLiteral("P4"), .name = S("无部门")});
    sql(QStringLiteral("UPDATE FixedListInfo SET FixModel = 'CK6140' WHERE FixCode = 'P4'"));
    // The operator may see department 1 only. P2 belongs to department 2 and P3 is disposed of, so
    // both are left out; P4, with no department, is still offered.
    loginOperator({}, {.departs = {1}});
    QWidget host;
    auto* edit = new QLineEdit(&host);
    host.show();
    // The guarded pointer turns null if the drop-down is deleted, so it does not dangle once a
    // pick has closed it.
    QPointer<TFixedListSelect> d = ShowAssetDropDown(edit, 450);
    EXPECT_EQ(codes(d->ADOQuery1), (QStringList{QStringLiteral("P1"), QStringLiteral("P4")}));
    EXPECT_EQ(d->LabelCount->text(), S("合计：2条"));
    d->EditFilter->setText(QStringLiteral("6140"));   // the model
    EXPECT_EQ(codes(d->ADOQuery1), QStringList{QStringLiteral("P4")});
    // Down goes from the filter box into the grid, where Return takes the current row, here the
    // only one left, and puts its code in the edit.
    QTest::keyClick(d->EditFilter, Qt::Key_Down);
    QTest::keyClick(d->DBGrid1, Qt::Key_Return);
    EXPECT_EQ(edit->text(), QStringLiteral("P4"));

    auto* combo = new TreeComboBox(&host);
    // The choice has to be set before the drop-down opens, since the tree looks for that class to
    // open its path.
    SetComboChoice(combo, cnc, S("数控"));
    ShowAssetClassDropDown(combo, 300);
    auto* tree = host.findChild<TFixedTypeFM*>();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->TreeView1->topLevelItemCount(), 2);
    ASSERT_NE(tree->itemOf(cnc), nullptr);
    // Both classes above the chosen one are expanded, so the third-level class is visible as well
    // as current.
    EXPECT_TRUE(tree->itemOf(top)->isExpanded());
    EXPECT_TRUE(tree->itemOf(lathe)->isExpanded());
    EXPECT_EQ(TTreeDropDown::idOf(tree->TreeView1->currentItem()), cnc);
}
