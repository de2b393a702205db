// The forms opened from their commands and driven through their widgets: opening stock,
// stocktaking with its history, the stock query and the goods summary.
#include "QueriesFixture.h"

#include "CountTexts.h"
#include "DockUtils.h"
#include "FrmMain.h"
#include "FrmPandianlist.h"
#include "FrmStoreBaojing.h"
#include "FrmStoreChaxun.h"
#include "FrmStoreFenbu.h"
#include "FrmStoreInOutSum.h"
#include "FrmStoreInit.h"
#include "FrmStorePandian.h"
#include "StockQueryForms.h"
#include "nav/CommandTable.h"
#include "nav/Commands.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace stock;

namespace {

// Each test builds its goods and documents through the fixture, opens a form, clicks its buttons
// and checks three places: the widgets and the form's data set, the last message, and the stock in
// the database. Rights and cost visibility are set on dm before the form concerned is made. An
// answer to a question has to be queued with messages->answer() before the click that raises it.
class CountAndBalanceFormsTest : public QueriesTest {
protected:
    // An ASSERT leaves only this helper, not the calling test, so after a failed choice the test
    // runs on with the wrong warehouse and later failures may just be its consequence.
    static void choose(IdComboBox* combo, int id)
    {
        combo->selectId(id);
        ASSERT_EQ(combo->currentId(), id);
    }
    // Types a value into a cell of the grid's data set, as the cell editor does.
    static void type(DataSet& ds, int row, const char* field, const char* text)
    {
        // Going through setData lets the data set recompute what depends on the cell: in the
        // stocktake test a typed SRNumber of 18 turns Moneys into 54.
        ASSERT_TRUE(ds.setData(ds.index(row, ds.fieldIndex(QLatin1String(field))), QString::fromLatin1(text)));
    }
    // A field with no column at all counts as hidden, so a misspelt name passes an EXPECT_FALSE;
    // the same names should also be expected as shown somewhere.
    static bool columnShown(const DataGrid* grid, const char* field)
    {
        const int pos = grid->positionOfField(QLatin1String(field));
        return pos >= 0 && grid->columns()[pos].visible;
    }
};

// Every command is run twice, once with all rights except its own and once with its own alone,
// which shows that exactly this right decides.
TEST_F(CountAndBalanceFormsTest, EveryCommandOpensItsFormOnceRegistered)
{
    loginAdmin();
    RegisterStockQueryForms();
    TFrmMain main;
    // Stopped before events are processed, so that its timeout cannot fire in the middle of the
    // checks.
    main.TimerTishi.stop();
    main.show();
    QApplication::processEvents();
    struct Cmd {
        const char* id;
        const char* cls;
        const char* caption;
    };
    const Cmd cmds[] = {
        {"N182", "TFrmStoreInit", "库房期初"},   {"N94", "TFrmStorePandian", "库房盘点"},
        {"N175", "TFrmStoreChaxun", "库房查询"}, {"N180", "TFrmStoreBaojing", "库存报警"},
        {"N176", "TFrmStoreFenbu", "库存分布"},  {"N177", "TFrmStoreInOutSum", "商品汇总"},
    };
    // A copy, because each turn leaves dm->RightSet with a single right. Without it, the refusal
    // from the second command on would no longer be tested with every other right present.
    const QSet<int> everyRight = dm->RightSet;
    for (const Cmd& c : cmds) {
        SCOPED_TRACE(c.id);
        const nav::CommandDef* cmd = nav::FindCommand(QString::fromLatin1(c.id));
        ASSERT_NE(cmd, nullptr);
        // From the second turn on the set still holds just the right of the turn before, so
        // availability is expected not to depend on the operator holding the command's right.
        EXPECT_TRUE(nav::CommandAvailable(*cmd));
        // every right but the command's own: refused, nothing opens
        dm->RightSet = everyRight;
        dm->RightSet.remove(int(cmd->right));
        EXPECT_FALSE(nav::RunCommand(QString::fromLatin1(c.id)));
        // Pending events run first, so a form that opened with a delay would be found by the next
        // check too.
        QApplication::processEvents();
        EXPECT_EQ(MainTabHost()->findOpenForm(QString::fromLatin1(c.cls)), nullptr);
        // the command's right alone opens it
        dm->RightSet = {int(cmd->right)};
        EXPECT_TRUE(nav::RunCommand(QString::fromLatin1(c.id)));
        QApplication::processEvents();
        BaseForm* f = MainTabHost()->findOpenForm(QString::fromLatin1(c.cls));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->caption(), QString::fromUtf8(c.caption));
        // The fixture joins menu and remark with a slash, so the caption appears twice, as in
        // 库房盘点/进入库房盘点.
        EXPECT_TRUE(log.contains(QString::fromUtf8(c.caption) + QStringLiteral("/进入") + QString::fromUtf8(c.caption)));
        EXPECT_TRUE(kit::unlabelledInputs(f).isEmpty()) << kit::unlabelledInputs(f).join(QLatin1Char(',')).toStdString();
    }
    main.close();
}

TEST_F(CountAndBalanceFormsTest, OpeningStockIsReadFilteredEditedAndSaved)
{
    dm->RightSet.insert(800800);
    dm->CanExport = true;
    const int a = goods(QStringLiteral("A01"), "2");
    goods(QStringLiteral("B01"));
    TFrmStoreInit f;
    open(f);
    EXPECT_FALSE(f.BtnSave->isEnabled());
    f.BtnQuery->click();
    EXPECT_EQ(messages->last(), stocktext::NoWarehouse);
    choose(f.CMBStore, Store);
    f.BtnQuery->click();
    EXPECT_TRUE(f.BtnSave->isEnabled());
    // Two goods in three states each.
    EXPECT_EQ(f.ADOQuery1->recordCount(), 6);
    EXPECT_TRUE(f.BtnExport->isEnabled());

    // the filter wants the whole name; nothing found leaves 导出 off
    f.GoodsName->setText(u("A01"));
    // Nothing has been typed yet, but the question comes all the same: listed rows are enough to
    // raise it.
    messages->answer(MsgResult::No);
    f.BtnQuery->click();
    EXPECT_EQ(messages->last(), counttext::OpeningSaveQuestion);
    EXPECT_EQ(f.ADOQuery1->recordCount(), 0);
    EXPECT_FALSE(f.BtnExport->isEnabled());
    // The whole name finds the three state rows of A01, and the state 成品 leaves one of them.
    f.GoodsName->setText(u("A01砖"));
    f.CBGoodsState->setCurrentText(u("成品"));
    f.BtnQuery->click();   // nothing shown: no question
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);

    type(*f.ADOQuery1, 0, "SRNumber", "12");
    f.BtnSave->click();
    EXPECT_EQ(messages->last(), counttext::Saved);
    EXPECT_EQ(stockOf(Store, a), money("12"));
    // 12 at the purchase price of 2, which the row took over from the goods.
    EXPECT_EQ(value(Store, a), money("24"));
    // an edit still pending is saved when 查询 is answered Yes
    type(*f.ADOQuery1, 0, "SRNumber", "15");
    // The save has to run before the new read, or the typed 15 would be lost; the row read back
    // then shows 15 as stored.
    messages->answer(MsgResult::Yes);
    f.BtnQuery->click();
    EXPECT_EQ(stockOf(Store, a), money("15"));
    EXPECT_EQ(at(*f.ADOQuery1, 0, "SRNumber"), money("15"));
    // a bad entry: the step's message, nothing saved, the edit kept
    type(*f.ADOQuery1, 0, "SRNumber", "-3");
    f.BtnSave->click();
    EXPECT_EQ(messages->last(), stocktext::WrongQuantity);
    EXPECT_EQ(stockOf(Store, a), money("15"));
    EXPECT_EQ(at(*f.ADOQuery1, 0, "SRNumber"), money("-3"));
    f.BtnExit->click();
    EXPECT_TRUE(log.contains(u("库房期初/退出库房期初")));
}

TEST_F(CountAndBalanceFormsTest, AStocktakeIsTakenCountedPostedAndListedInTheHistory)
{
    dm->RightSet.insert(800900);
    const int a = goods(QStringLiteral("A01"));
    receive(Store, a, "20", "3");
    TFrmStorePandian f;
    open(f);
    EXPECT_EQ(f.PDdate->date(), QDate::currentDate());
    // Before a warehouse has been queried there is nothing to take, post or save.
    for (QPushButton* b : {f.BtnPandian, f.BtnPanEdit, f.BtnSave}) EXPECT_FALSE(b->isEnabled());
    choose(f.CMBStore, Store);
    f.BtnQuery->click();
    EXPECT_EQ(messages->last(), counttext::NoStocktake);
    EXPECT_TRUE(f.BtnPandian->isEnabled());
    EXPECT_FALSE(f.BtnSave->isEnabled());
    EXPECT_FALSE(f.BtnPanEdit->isEnabled());
    // nothing listed, nothing to save: the handler refuses as the button does, never "saved"
    EXPECT_FALSE(f.SaveClick());
    EXPECT_EQ(messages->last(), counttext::NothingToSave);

    f.BtnPandian->click();
    EXPECT_TRUE(messages->contains(counttext::StocktakeTaken));
    // written by the step, in its transaction
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_menu = :m AND c_remarks = :t"),
                     {{QStringLiteral(":m"), u("库房盘点")}, {QStringLiteral(":t"), u("库房盘点:成品库")}})
                  .toInt(),
              1);
    EXPECT_GT(f.stocktakeId(), 0);
    EXPECT_FALSE(f.BtnPandian->isEnabled());
    EXPECT_TRUE(f.BtnPanEdit->isEnabled());
    EXPECT_TRUE(f.BtnSave->isEnabled());
    EXPECT_EQ(f.ADOQuery1->recordCount(), 3);
    // A01 fills three rows, one per state, so the state is needed to hit the row with the stock.
    const int r = rowOf(*f.ADOQuery1, QStringLiteral("A01"), QStringLiteral("GoodsState"), u("成品"));
    type(*f.ADOQuery1, r, "SRNumber", "18");
    // 18 counted at the stock's average price of 3.
    EXPECT_EQ(at(*f.ADOQuery1, r, "Moneys"), money("54"));
    // The filter leaves the one changed row, so r may no longer point at it and row 0 is used from
    // here on.
    f.CBUpdate->setChecked(true);
    EXPECT_EQ(f.ADOQuery1->recordCount(), 1);

    // 保存 was not clicked: posting takes the pending count of 18 along and brings the stock down
    // from 20.
    f.BtnPanEdit->click();
    EXPECT_EQ(messages->last(), counttext::Posted);
    // written by the step, in its transaction
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_menu = :m AND c_remarks = :t"),
                     {{QStringLiteral(":m"), u("库房盘点")}, {QStringLiteral(":t"), u("盘盈盘亏:成品库")}})
                  .toInt(),
              1);
    EXPECT_EQ(stockOf(Store, a), money("18"));
    EXPECT_FALSE(f.BtnPanEdit->isEnabled());
    EXPECT_FALSE(f.BtnSave->isEnabled());
    EXPECT_FALSE(f.ADOQuery1->flags(f.ADOQuery1->index(0, f.ADOQuery1->fieldIndex(QStringLiteral("SRNumber")))) & Qt::ItemIsEditable);
    // listed again: posted, read-only
    f.BtnQuery->click();
    EXPECT_FALSE(f.BtnPanEdit->isEnabled());
    EXPECT_FALSE(f.BtnSave->isEnabled());
    EXPECT_FALSE(f.BtnPandian->isEnabled());

    // The script must be ready before the history is triggered, since a modal dialog holds up the
    // test until it is closed. The returned value stands as the dialog's result.
    testsupport::ModalScript script;
    script.then([](QDialog* d) {
        d->show();
        auto* h = d->findChild<TFrmPandianlist*>();
        // EXPECT with an if, because ASSERT returns without a value and cannot be used in a lambda
        // that returns int.
        EXPECT_NE(h, nullptr);
        if (h) {
            h->BtnQuery->click();
            EXPECT_EQ(h->ADOQuery1->recordCount(), 1);
            EXPECT_EQ(h->ADOQuery1->value(0, QStringLiteral("PDState")).toString(), counttext::StatePosted);
            h->close();
        }
        return int(QDialog::Rejected);
    });
    f.BtnHistory->trigger();
    EXPECT_EQ(script.seen(), QStringList{QStringLiteral("FrmPandianlist_host")});
    EXPECT_TRUE(log.contains(u("盘点记录/进入盘点记录")));
}

TEST_F(CountAndBalanceFormsTest, TheQueryFormsShowTheirSumsAndCostsOnlyWithTheRight)
{
    const int a = goods(QStringLiteral("A01"), "1", 10, 0);
    receive(Store, a, "12.5", "4");
    receive(Store, goods(QStringLiteral("S01")), "3", "1", u("样品"));
    // The summary picks documents by CheckDate, so one without a date would be missing from
    // today's period.
    stampApprovals();
    for (bool cost : {true, false}) {
        SCOPED_TRACE(cost);
        dm->CanViewCost = cost;
        TFrmStoreChaxun q;
        open(q);
        q.BtnQuery->click();
        // Two goods in two warehouses give four rows, but the check box starts ticked and hides
        // those without finished or semi-finished stock, S01 with its samples included.
        EXPECT_EQ(q.StatusCount->text(), u("合计：1条"));
        EXPECT_EQ(q.SumWH->text(), u("成品数量：12.50"));
        // The sums cover the hidden rows as well: the 3 samples belong to S01, which is not
        // listed, and the 53.00 below is 12.5 × 4 + 3 × 1.
        EXPECT_EQ(q.SumYP->text(), u("样品数量：3.00"));
        if (cost) {
            EXPECT_EQ(q.SumMoney->text(), u("库存金额：53.00"));
        }
        EXPECT_EQ(q.SumMoney->isVisibleTo(&q), cost);
        EXPECT_EQ(columnShown(q.DBGrid1, "WHMoney"), cost);
        EXPECT_EQ(columnShown(q.DBGrid1, "BuyPrice"), cost);
        EXPECT_TRUE(columnShown(q.DBGrid1, "WHNumber"));
        // the check box filters again without reading
        q.CBStock->setChecked(false);
        EXPECT_EQ(q.StatusCount->text(), u("合计：4条"));
    }

    TFrmStoreBaojing alarms;
    open(alarms);
    alarms.BtnQuery->click();
    EXPECT_EQ(alarms.StatusCount->text(), u("合计：1条"));
    // 12.5 in stock against a maximum of 10; S01 has no limits and is not listed.
    EXPECT_EQ(alarms.SumMax->text(), u("最大差异：：2.50"));

    // The loop ended with the right taken away, so it is given back before the next forms are
    // made.
    dm->CanViewCost = true;
    TFrmStoreFenbu spread;
    // Checked before the form is shown: the constructor already reads the warehouses, so they must
    // exist by then.
    ASSERT_EQ(spread.warehouses().size(), 2);
    EXPECT_EQ(spread.DBGrid1->gridColumnCount(), 12);
    open(spread);
    spread.BtnQuery->click();
    EXPECT_EQ(spread.StatusCount->text(), u("合计：2"));
    // Every state counts here, 12.5 finished and 3 samples.
    EXPECT_EQ(spread.SumNumber->text(), u("数量：15.50"));

    TFrmStoreInOutSum sum;
    open(sum);
    EXPECT_EQ(sum.InOutDate1->date(), QDate::currentDate());
    sum.BtnQuery->click();
    EXPECT_EQ(sum.StatusCount->text(), u("合计:2"));
    EXPECT_EQ(sum.SumInMoney->text(), u("入库金额:53.00"));
    // Nothing was issued, so there is no sales amount to divide by and the pane stays without a
    // figure.
    EXPECT_EQ(sum.SumMarginRate->text(), u("毛利率(%):"));
    EXPECT_TRUE(columnShown(sum.DBGrid1, "Maoli"));
    choose(sum.CMBStore, OtherStore);
    sum.BtnQuery->click();
    EXPECT_EQ(sum.StatusCount->text(), u("合计:0"));

    // without right 104030 the summary shows no cost, margin or stock value
    dm->CanViewCost = false;
    // A new form, made after the right was withdrawn. Receipts and sales amounts stay visible;
    // what depends on the cost of goods is hidden.
    TFrmStoreInOutSum plain;
    open(plain);
    plain.BtnQuery->click();
    EXPECT_EQ(plain.SumInMoney->text(), u("入库金额:53.00"));
    for (const char* field : {"CKCBMoneyes", "Maoli", "MaoliLv", "DQAvePrice", "DQMoney"}) EXPECT_FALSE(columnShown(plain.DBGrid1, field)) << field;
    for (QLabel* pane : {plain.SumOutCost, plain.SumMargin, plain.SumMarginRate}) EXPECT_FALSE(pane->isVisibleTo(&plain));
    EXPECT_TRUE(columnShown(plain.DBGrid1, "CKMoneyes"));
}

} // namespace
