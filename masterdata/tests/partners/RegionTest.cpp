// The region tree of the addresses: its upkeep and the drop-down under an address box.
#include "PartnersFixture.h"

#include "FrmDiqu.h"
#include "FrmDiquSX.h"
#include "RegionSteps.h"
#include "bases/PathTree.h"
#include "names/Rights.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

// Covers the region tree as a maintenance window and as a drop-down under an address box. Edits go
// through the tree's menu actions, which open a TFrmDiquSX, so an answer is queued before the
// action is triggered; the outcome is then read from the Diqu table and from the tree itself.
// Tests that need existing regions put them in with region(), without a dialog. The drop-down is
// held in a QPointer because it may be deleted once a choice is made.
class RegionTest : public PartnersTest {
protected:
    // Answers the next region dialog: step fills it and presses its buttons.
    void answer(testsupport::ModalScript& script, std::function<void(TFrmDiquSX*)> step)
    {
        // Hands back the form's own modal result, so whether the step pressed OK, and whether OK
        // was accepted, decides what the caller sees.
        script.then([step](QDialog* d) {
            d->show();
            QApplication::processEvents();
            auto* f = d->findChild<TFrmDiquSX*>();
            EXPECT_NE(f, nullptr);
            if (!f) return int(QDialog::Rejected);
            step(f);
            return f->modalResult();
        });
    }
    // The common case on top of the general overload: both fields filled, then OK.
    void answer(testsupport::ModalScript& script, const QString& code, const QString& name)
    {
        answer(script, [code, name](TFrmDiquSX* f) {
            f->EditCode->setText(code);
            f->EditName->setText(name);
            f->BtnOK->click();
        });
    }
    // Goes through TreeStore, so the path is built as for regions added by hand. A parent of 0
    // makes a top region; a refusal is recorded as a failure and gives 0.
    int region(const QString& code, const QString& name, int parent = 0)
    {
        const Result<int> id = TreeStore(RegionSteps::regionTable(), db()).add(parent, {{QStringLiteral("AddCode"), code}, {QStringLiteral("AddName"), name}});
        EXPECT_TRUE(id.ok());
        return id.valueOr(0);
    }
    // Gives 0 when no region has the name, which the tests use to prove a deletion.
    int regionId(const QString& name)
    {
        return scalar(QStringLiteral("SELECT AddID FROM Diqu WHERE AddName = :n"), {{QStringLiteral(":n"), name}}).toInt();
    }
    QString regionPaths(int id)
    {
        // A top region has a NULL parent, and joining NULL to text gives NULL in SQL, so it is
        // written as '-'. A top region with id 5 reads "-,5,".
        return scalar(QStringLiteral("SELECT coalesce(ParentID::text, '-') || Paths FROM Diqu WHERE AddID = :i"), {{QStringLiteral(":i"), id}})
            .toString();
    }
};

TEST_F(RegionTest, TheTreeIsKeptThroughItsMenu)
{
    loginAdmin();
    testsupport::ModalScript script;
    {
        // The form lives in its own block, so it is closed and gone before the log is compared
        // below.
        TFrmDiqu f(TFrmDiqu::Mode::Maintain);
        open(f);
        EXPECT_EQ(f.caption(), QStringLiteral("区域地址"));

        // a top region, a city under it, a district under the city
        answer(script, QStringLiteral("33"), QStringLiteral("浙江省"));
        f.N_NewRoot->trigger();
        const int province = regionId(QStringLiteral("浙江省"));
        ASSERT_GT(province, 0);
        EXPECT_EQ(regionPaths(province), QStringLiteral("-,%1,").arg(province));
        // A new child goes under the selected node, so the selection has to come before the
        // trigger.
        ASSERT_TRUE(f.TreeView1->selectId(province));
        answer(script, QStringLiteral("3301"), QStringLiteral("杭州市"));
        f.N_NewChild->trigger();
        const int city = regionId(QStringLiteral("杭州市"));
        // The parent's id comes first, then the path from the top down to the region itself. With
        // province 5 and city 6 this is "5" and ",5,6,", together "5,5,6,".
        EXPECT_EQ(regionPaths(city), QStringLiteral("%1,%1,%2,").arg(province).arg(city));
        ASSERT_TRUE(f.TreeView1->selectId(city));
        // The first OK lacks a code and must leave the dialog open with the name kept; the second,
        // with the code added, saves from the same dialog.
        answer(script, [this](TFrmDiquSX* sx) {
            EXPECT_EQ(sx->caption(), QStringLiteral("地址信息"));
            sx->EditName->setText(QStringLiteral("西湖区"));
            sx->BtnOK->click();
            EXPECT_EQ(messages->last(), QStringLiteral("区域编码不能为空"));
            EXPECT_FALSE(sx->isClosed());
            sx->EditCode->setText(QStringLiteral("330106"));
            sx->BtnOK->click();
            EXPECT_EQ(messages->last(), QStringLiteral("数据保存成功!"));
        });
        f.N_NewChild->trigger();
        const int district = regionId(QStringLiteral("西湖区"));
        ASSERT_NE(f.TreeView1->itemOf(district), nullptr);   // the tree was read again
        EXPECT_EQ(TPathTree::idOf(f.TreeView1->itemOf(district)->parent()), city);

        // a region with regions under it stays; a leaf goes
        ASSERT_TRUE(f.TreeView1->selectId(city));
        f.N_Delete->trigger();
        // The last entry but one is the question and the last is the refusal, so the user is asked
        // before the regions below are found to forbid the deletion.
        EXPECT_EQ(messages->entries().at(messages->entries().size() - 2).text, QStringLiteral("您是否确定要删除本地址区域？"));
        EXPECT_EQ(messages->last(), QStringLiteral("有下属地址,请先删除下属地址,才能删除!"));
        ASSERT_TRUE(f.TreeView1->selectId(district));
        f.N_Delete->trigger();
        EXPECT_EQ(f.TreeView1->itemOf(district), nullptr);
        EXPECT_EQ(regionId(QStringLiteral("西湖区")), 0);

        // a change of a region's name
        ASSERT_TRUE(f.TreeView1->selectId(city));
        // The dialog opens with the stored code filled in, so changing the name alone is enough to
        // save.
        answer(script, [](TFrmDiquSX* sx) {
            EXPECT_EQ(sx->EditCode->text(), QStringLiteral("3301"));
            sx->EditName->setText(QStringLiteral("杭州"));
            sx->BtnOK->click();
        });
        f.N_Edit->trigger();
        // The item is looked up by id again and not kept from before, because the tree is read
        // anew after a change and old items may be gone.
        EXPECT_EQ(f.TreeView1->itemOf(city)->text(0), QStringLiteral("杭州"));
        f.close();
    }
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(log.first(), QStringLiteral("区域地址/进入区域地址"));
    EXPECT_EQ(log.last(), QStringLiteral("区域地址/退出区域地址"));
}

TEST_F(RegionTest, WithoutTheRightsRegionsAreAddedButNotChangedOrDeleted)
{
    const int top = region(QStringLiteral("33"), QStringLiteral("浙江省"));
    // The operator may open the regions but holds neither the right to change nor the right to
    // delete basic data.
    loginOperator({int(Right::Regions)});
    testsupport::ModalScript script;
    TFrmDiqu f(TFrmDiqu::Mode::Maintain);
    open(f);
    ASSERT_TRUE(f.TreeView1->selectId(top));
    // No answer is queued here: the refusal has to come as a message, before an edit dialog opens.
    f.N_Edit->trigger();
    EXPECT_EQ(messages->last(), QStringLiteral("没有修改基础资料权限！"));
    f.N_Delete->trigger();
    EXPECT_EQ(messages->last(), QStringLiteral("没有删除基础资料权限！"));
    // The same refusal must come from the step itself, called without the form, so the rule does
    // not rest on the menu.
    EXPECT_EQ(RegionSteps::remove(top, Workstation::program()).message(), QStringLiteral("没有删除基础资料权限！"));
    answer(script, QStringLiteral("3301"), QStringLiteral("杭州市"));
    f.N_NewChild->trigger();
    EXPECT_GT(regionId(QStringLiteral("杭州市")), 0);
    EXPECT_EQ(script.unexpected(), 0);
}

TEST_F(RegionTest, TheDropDownWritesTheParentAndTheChosenRegionIntoTheBox)
{
    loginAdmin();
    const int province = region(QStringLiteral("33"), QStringLiteral("浙江省"));
    const int city = region(QStringLiteral("3301"), QStringLiteral("杭州市"), province);
    const int district = region(QStringLiteral("330106"), QStringLiteral("西湖区"), city);
    QWidget host;
    auto* address = new QLineEdit(&host);
    address->setGeometry(10, 10, 240, 24);
    open(host);
    // Dropped so that the empty log at the end speaks for the drop-down alone.
    log.clear();

    QPointer<TFrmDiqu> drop = ShowRegionDropDown(address, -1);
    QApplication::processEvents();
    ASSERT_TRUE(drop);
    EXPECT_TRUE(drop->isVisible());
    // A width of -1 takes that of the address box, here 240; the call with 400 below is used as
    // given.
    EXPECT_EQ(drop->size(), QSize(240, 300));
    EXPECT_EQ(drop->geometry().topLeft(), address->mapToGlobal(QPoint(0, address->height())));
    ASSERT_TRUE(drop->TreeView1->selectId(district));
    QTest::keyClick(drop->TreeView1, Qt::Key_Return);
    QApplication::processEvents();
    // The path is 浙江省, 杭州市, 西湖区; the text takes the chosen region and its direct parent, and the
    // province is dropped.
    EXPECT_EQ(address->text(), QStringLiteral("杭州市西湖区"));   // two levels only
    // Deleted or merely hidden, both count as closed.
    EXPECT_TRUE(drop.isNull() || !drop->isVisible());

    drop = ShowRegionDropDown(address, 400);
    QApplication::processEvents();
    EXPECT_EQ(drop->width(), 400);
    drop->chooseRegion(province);
    // A top region has no parent to put before it, and its name replaces the earlier text instead
    // of being added to it.
    EXPECT_EQ(address->text(), QStringLiteral("浙江省"));

    // Escape closes without a choice
    drop = ShowRegionDropDown(address, -1);
    QApplication::processEvents();
    QTest::keyClick(drop->TreeView1, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(drop.isNull() || !drop->isVisible());
    EXPECT_EQ(address->text(), QStringLiteral("浙江省"));
    EXPECT_TRUE(log.isEmpty());   // the drop-down logs nothing
}
