// The catalogue window: its lists, moving goods to another folder, deleting goods, and the
// commands that open it and the warehouses.
#include "GoodsFixture.h"

#include "FrmGoodsEdit.h"
#include "FrmGoodsInfo.h"
#include "GoodsForms.h"
#include "Launchers.h"
#include "bases/PathTree.h"
#include "db/DataSet.h"
#include "names/Rights.h"
#include "nav/CommandTable.h"
#include "nav/Commands.h"
#include "ui/DataGrid.h"

#include <QAction>
#include <QFrame>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Drives the catalogue window the way a user would and checks what comes back in its messages, its
// list and the database tables. SetUp lays down a small folder tree with goods before a test and
// keeps the ids in members. A test then logs in, opens TFrmGoodsInfo, chooses a folder in the tree
// and triggers actions. Choosing a folder fills ADOQuery1, which listed reads and selectRows marks
// rows in. Replies to questions and scripts for modal dialogs have to be set before the action
// that opens them, because the action does not return until they are answered.
class CatalogueTest : public GoodsTest {
protected:
    // The counts in the tests rest on this layout: one goods directly in bricks, three in red and
    // one in hollow, five in total. Adding one here changes the expected lists and counts below.
    void SetUp() override
    {
        GoodsTest::SetUp();
        bricks = folder(QStringLiteral("成品"));
        red = folder(QStringLiteral("红砖"), bricks);
        hollow = folder(QStringLiteral("空心砖"), bricks);
        goods(QStringLiteral("CP1"), QStringLiteral("成品砖"), bricks);
        hz1 = goods(QStringLiteral("HZ001"), QStringLiteral("标准红砖"), red);
        hz2 = goods(QStringLiteral("XA12"), QStringLiteral("清水墙砖"), red);
        // The apostrophe is deliberate data: pasted unescaped into an SQL text it would end the
        // literal early, so listing, searching and moving this goods shows that it travels as
        // plain text.
        hz3 = goods(QStringLiteral("B0'1"), QStringLiteral("引号砖"), red);
        goods(QStringLiteral("KX001"), QStringLiteral("页岩空心砖"), hollow);
    }
    // Returns the numbers in the order of the dataset's rows, so comparing with a fixed list
    // checks the sorting as well as the content.
    QStringList listed(const TFrmGoodsInfo& f)
    {
        QStringList out;
        for (int r = 0; r < f.ADOQuery1->recordCount(); ++r) out << f.ADOQuery1->value(r, QStringLiteral("SelfCode")).toString();
        return out;
    }
    // Rows are positions in the list as it stands now; after the list is read again they may mean
    // other goods. An empty list of rows clears the selection but leaves the current row where it
    // was.
    void selectRows(TFrmGoodsInfo& f, const QList<int>& rows)
    {
        f.DBGrid1->clearSelection();
        // Select without a clearing flag adds to what is already marked; with ClearAndSelect only
        // the last row of the loop would remain.
        for (int r : rows)
            f.DBGrid1->selectionModel()->select(f.ADOQuery1->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    int bricks = 0, red = 0, hollow = 0, hz1 = 0, hz2 = 0, hz3 = 0;
};

TEST_F(CatalogueTest, AFolderListsItsOwnGoodsAndTheSearchFindsPartsOfTheTexts)
{
    loginAdmin();
    TFrmGoodsInfo f;
    open(f);
    EXPECT_EQ(log.first(), QStringLiteral("商品基础资料/进入商品基础资料"));
    EXPECT_EQ(f.TreeView1->topLevelItemCount(), 1);
    EXPECT_EQ(f.TreeView1->itemOf(red)->parent(), f.TreeView1->itemOf(bricks));
    EXPECT_FALSE(f.ADOQuery1->isActive());   // nothing is listed before a folder is chosen
    EXPECT_TRUE(f.RzPanelShow->isHidden());

    // the folder itself, without its subfolders
    f.TreeView1->selectId(bricks);
    EXPECT_EQ(listed(f), QStringList{QStringLiteral("CP1")});
    f.TreeView1->selectId(red);
    // Sorted by number, not by insertion: B0'1 was added last of the three and comes first.
    EXPECT_EQ(listed(f), (QStringList{QStringLiteral("B0'1"), QStringLiteral("HZ001"), QStringLiteral("XA12")}));
    EXPECT_EQ(f.StatusCount->text(), QStringLiteral("合计：3条"));

    f.BtnFindAll->click();
    // 1 + 3 + 1 goods: the whole catalogue, although the red folder is still selected in the tree.
    EXPECT_EQ(f.ADOQuery1->recordCount(), 5);

    // 查询 shows the search panel, 全屏 hides it again
    f.BtnQuery->trigger();
    EXPECT_FALSE(f.RzPanelShow->isHidden());
    EXPECT_EQ(f.BtnQuery->text(), QStringLiteral("全屏"));
    f.BtnFind->click();
    EXPECT_EQ(messages->last(), QStringLiteral("至少输入一个条件后才能查询!"));
    EXPECT_EQ(messages->entries().last().caption, QStringLiteral("信息提示"));
    EXPECT_EQ(f.ADOQuery1->recordCount(), 5);   // the list stays as it was
    // Only XA12 contains these letters, in the middle and in upper case, so one search covers both
    // a partial match and disregard of case.
    f.EDSelfCode->setText(QStringLiteral("a1"));
    f.BtnFind->click();
    EXPECT_EQ(listed(f), QStringList{QStringLiteral("XA12")});
    f.EDSelfCode->setText(QStringLiteral("0'"));
    f.EDGoodsName->setText(QStringLiteral("引号"));
    f.BtnFind->click();
    EXPECT_EQ(listed(f), QStringList{QStringLiteral("B0'1")});
    f.BtnQuery->trigger();
    EXPECT_TRUE(f.RzPanelShow->isHidden());
    EXPECT_EQ(f.BtnQuery->text(), QStringLiteral("查询"));
}

TEST_F(CatalogueTest, SelectedGoodsMoveToTheChosenFolderAllOrNone)
{
    loginAdmin();
    TFrmGoodsInfo f;
    open(f);
    f.TreeView1->selectId(hollow);
    f.MnMoveHere->trigger();
    EXPECT_EQ(messages->last(), QStringLiteral("请先选择需要更换的商品!"));

    f.TreeView1->selectId(red);
    selectRows(f, {0, 1, 2});
    f.MnPickForMove->trigger();
    EXPECT_EQ(messages->last(), QStringLiteral("已选商品为: B0'1,HZ001,XA12, 请选择对应商品目录"));

    // one of them is deleted meanwhile on another workstation: none moves
    auto other = otherWorkstation();
    // The window still holds the three codes it picked earlier, so the move starts from a choice
    // that no longer fits the table.
    other->execute(QStringLiteral("DELETE FROM GoodsInfoList WHERE GoodsCode = :g"), {{QStringLiteral(":g"), hz3}});
    f.TreeView1->selectId(hollow);
    messages->answer(MsgResult::Yes);
    f.MnMoveHere->trigger();
    EXPECT_TRUE(messages->contains(QStringLiteral("是否将商品: B0'1,HZ001,XA12, 移到空心砖目录下吗?")));
    EXPECT_EQ(messages->last(), QStringLiteral("商品目录移动失败!"));
    EXPECT_EQ(messages->entries().last().caption, QStringLiteral("错误"));
    // These two rows still exist and could have been moved; finding them in the old folder shows
    // that the missing third one held back the whole move.
    EXPECT_EQ(goodsFolder(hz1), red);
    EXPECT_EQ(goodsFolder(hz2), red);

    // chosen again, the two that remain move together and the choice is forgotten
    f.TreeView1->selectId(red);
    // Going to another folder and back has read the list again without B0'1, so rows 0 and 1 are
    // now HZ001 and XA12.
    selectRows(f, {0, 1});
    f.MnPickForMove->trigger();
    f.TreeView1->selectId(hollow);
    messages->answer(MsgResult::Yes);
    f.MnMoveHere->trigger();
    EXPECT_EQ(messages->last(), QStringLiteral("商品目录移动成功"));
    EXPECT_EQ(goodsFolder(hz1), hollow);
    EXPECT_EQ(goodsFolder(hz2), hollow);
    EXPECT_TRUE(f.goodsToMove().isEmpty());
    // The target folder is still selected and its list was refreshed by the move. KX001 now stands
    // at row 1, which the next step relies on.
    EXPECT_EQ(listed(f), (QStringList{QStringLiteral("HZ001"), QStringLiteral("KX001"), QStringLiteral("XA12")}));

    // a single goods: its number and name, and the answer "No" leaves it
    f.ADOQuery1->setCurrentRow(1);
    // Clearing after setCurrentRow leaves a current row with nothing selected, the case in which
    // picking falls back to the current row.
    selectRows(f, {});
    f.MnPickForMove->trigger();
    EXPECT_EQ(messages->last(), QStringLiteral("已选商品为: KX001 页岩空心砖 请选择对应商品目录"));
    f.TreeView1->selectId(bricks);
    messages->answer(MsgResult::No);
    f.MnMoveHere->trigger();
    // Answering No keeps the pick, so the second trigger can ask again without choosing the goods
    // anew.
    EXPECT_EQ(f.goodsToMove().size(), 1);
    messages->answer(MsgResult::Yes);
    f.MnMoveHere->trigger();
    EXPECT_EQ(messages->last(), QStringLiteral("商品目录移动成功！"));
}

TEST_F(CatalogueTest, MovingGoodsNeedsTheModifyRight)
{
    loginOperator({int(Right::GoodsCatalogue)});
    TFrmGoodsInfo f;
    open(f);
    f.TreeView1->selectId(red);
    f.MnPickForMove->trigger();
    f.TreeView1->selectId(hollow);
    f.MnMoveHere->trigger();
    EXPECT_EQ(messages->last(), QStringLiteral("没有修改基础资料权限！"));
    // The one goods counted is KX001 from SetUp; a move that went through would have made it two.
    EXPECT_EQ(count(QStringLiteral("GoodsInfoList"), QStringLiteral("MuluID = %1").arg(hollow)), 1);
}

TEST_F(CatalogueTest, GoodsNamedByDocumentsStockOrSettingsAreNotDeleted)
{
    const int store = warehouse(QStringLiteral("CPK"), QStringLiteral("成品库"));
    // RETURNING hands back the key the database gave the document head, which the detail row needs
    // to refer to it.
    const int doc = scalar(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutType, StoreID) VALUES (1, :s) RETURNING InOutRecnum"),
                           {{QStringLiteral(":s"), store}})
                        .toInt();
    sql(QStringLiteral("INSERT INTO StoreGoodsInOutDetail (InOutRecnum, GoodsCode, GoodsState, Amount) VALUES (:d, :g, '成品', 5)"),
        {{QStringLiteral(":d"), doc}, {QStringLiteral(":g"), hz1}});
    const int ordered = goods(QStringLiteral("DD1"), QStringLiteral("订单砖"), red);
    const int order = scalar(QStringLiteral("INSERT INTO OrderInOut (InOutType, StoreID) VALUES (1, :s) RETURNING OrderRecnum"),
                             {{QStringLiteral(":s"), store}})
                          .toInt();
    sql(QStringLiteral("INSERT INTO OrderInOutDetail (OrderRecnum, GoodsCode, GoodsState, Amount) VALUES (:o, :g, '成品', 5)"),
        {{QStringLiteral(":o"), order}, {QStringLiteral(":g"), ordered}});
    const int stocked = goods(QStringLiteral("KC1"), QStringLiteral("库存砖"), red);
    // The amount is 0 on purpose: the mere existence of a stock row keeps a goods from being
    // deleted, whatever the quantity.
    sql(QStringLiteral("INSERT INTO StoreGoodsShu (StoreID, GoodsCode, GoodsState, CurrNumber) VALUES (:s, :g, '成品', 0)"),
        {{QStringLiteral(":s"), store}, {QStringLiteral(":g"), stocked}});
    // Each of the three is held by a different table: a stock document line, an order line and a
    // stock row. The message names the goods by SelfCode, not by the internal GoodsCode.
    for (int g : {hz1, ordered, stocked})
        EXPECT_EQ(GoodsSteps::goodsInUse(g), QStringLiteral("商品%1已有业务数据,不能删除!")
                                                 .arg(scalar(QStringLiteral("SELECT SelfCode FROM GoodsInfoList WHERE GoodsCode = :g"),
                                                             {{QStringLiteral(":g"), g}})
                                                          .toString()));
    // An empty text is the answer for a goods that nothing refers to.
    EXPECT_TRUE(GoodsSteps::goodsInUse(hz2).isEmpty());

    loginOperator({int(Right::GoodsCatalogue)});
    TFrmGoodsInfo f;
    open(f);
    f.TreeView1->selectId(red);
    f.BtnDelete->trigger();
    EXPECT_EQ(messages->last(), QStringLiteral("没有删除基础资料权限！"));

    sql(QStringLiteral("INSERT INTO UserPower (UserID, PowerID) VALUES ('op1', 104050)"));
    // The same operator logs in again after the right is added, while the window stays open. The
    // delete commands below then get past the right, so it is checked when the command runs and
    // not when the window opens.
    ASSERT_EQ(login(QStringLiteral("op1|操作员"), QStringLiteral("pw")), LoginProcess::Result::Ok);
    // 批量删除 of a free goods and one in a document: nothing goes
    ASSERT_TRUE(f.ADOQuery1->locate(QStringLiteral("SelfCode"), QStringLiteral("HZ001")));
    // locate moves the current row, so the first position has to be saved before the second
    // search.
    const int inDoc = f.ADOQuery1->currentRow();
    ASSERT_TRUE(f.ADOQuery1->locate(QStringLiteral("SelfCode"), QStringLiteral("XA12")));
    selectRows(f, {inDoc, f.ADOQuery1->currentRow()});
    messages->answer(MsgResult::Yes);
    f.MnDeleteSelected->trigger();
    EXPECT_EQ(messages->last(), QStringLiteral("商品HZ001已有业务数据,不能删除!"));
    // Three goods from SetUp plus DD1 and KC1 make five: XA12 was free to go but stayed because
    // HZ001 in the same batch was refused.
    EXPECT_EQ(count(QStringLiteral("GoodsInfoList"), QStringLiteral("MuluID = %1").arg(red)), 5);

    // the free one alone, after the question
    ASSERT_TRUE(f.ADOQuery1->locate(QStringLiteral("SelfCode"), QStringLiteral("XA12")));
    messages->answer(MsgResult::Yes);
    f.MnDeleteGoods->trigger();
    EXPECT_EQ(messages->last(), QStringLiteral("删除成功!"));
    EXPECT_EQ(count(QStringLiteral("GoodsInfoList"), QStringLiteral("GoodsCode = %1").arg(hz2)), 0);
    EXPECT_EQ(f.ADOQuery1->recordCount(), 4);
}

TEST_F(CatalogueTest, TheCommandsOpenTheCatalogueAndTheWarehousesOnceRegistered)
{
    loginAdmin();
    const nav::CommandDef* catalogue = nav::FindCommand(QStringLiteral("N178"));
    const nav::CommandDef* stores = nav::FindCommand(QStringLiteral("N202"));
    // Stops the test here if a command is not found, since both pointers are dereferenced below.
    ASSERT_TRUE(catalogue && stores);
    RegisterGoodsForms();
    EXPECT_TRUE(nav::CommandAvailable(*catalogue));
    EXPECT_TRUE(nav::CommandAvailable(*stores));
    {
        // The inner block ends this script before the next one is created, so each seen() list
        // covers only its own part of the test.
        testsupport::ModalScript script;
        script.then([](QDialog* d) {
            d->show();
            d->findChild<BaseForm*>()->close();
            return 0;
        });
        EXPECT_TRUE(nav::RunCommand(QStringLiteral("N202")));
        EXPECT_EQ(script.seen(), QStringList{QStringLiteral("FrmYansecimakf_host")});
    }
    // without the command's right neither the command nor its launcher opens anything
    loginOperator({int(Right::GoodsCatalogue)});
    testsupport::ModalScript script;
    // This script has no steps; its empty seen() list at the end proves that neither way in
    // brought up a dialog.
    EXPECT_FALSE(nav::RunCommand(QStringLiteral("N202")));
    CallLauncher(QStringLiteral("ShowWarehouses"), {2});
    EXPECT_TRUE(script.seen().isEmpty());
}

TEST_F(CatalogueTest, ADoubleClickOnAnEmptyFolderAddsAGoodsThereAndTheListIsReadAgain)
{
    loginAdmin();
    const int empty = folder(QStringLiteral("砌块"), bricks);
    TFrmGoodsInfo f;
    open(f);
    f.BtnAdd->trigger();
    EXPECT_EQ(messages->last(), QStringLiteral("请先选择商品目录!"));

    f.TreeView1->selectId(empty);
    EXPECT_EQ(f.ADOQuery1->recordCount(), 0);
    testsupport::ModalScript script;
    // Runs inside the double click below, while the editor is open; that is why the local
    // variables can be captured by reference.
    script.then([&](QDialog* d) {
        d->show();
        auto* e = d->findChild<TFrmGoodsEdit*>();
        EXPECT_EQ(e->caption(), QStringLiteral("商品基础信息添加"));
        e->SelfCode->setText(QStringLiteral("QK001"));
        e->GoodsName->setText(QStringLiteral("加气砌块"));
        e->btnSave->click();
        return 0;
    });
    // The event goes to the viewport because that is the widget in which a Qt item view receives
    // the mouse. With no rows listed, the point lies on empty space.
    QTest::mouseDClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(script.seen(), QStringList{QStringLiteral("FrmGoodsEdit_host")});
    EXPECT_EQ(listed(f), QStringList{QStringLiteral("QK001")});
    // The script never sets a folder in the editor, so the value stored here came from the folder
    // selected in the tree.
    EXPECT_EQ(goodsFolder(scalar(QStringLiteral("SELECT GoodsCode FROM GoodsInfoList WHERE SelfCode = 'QK001'")).toInt()), empty);
}
