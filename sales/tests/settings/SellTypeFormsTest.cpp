// The lists and editors of the sales settings driven through their widgets, and what the
// rows they write do to the price proposed on a day and to the commission of a sale.
#include "SettingsFixture.h"

#include "FrmSellTypeSet.h"
#include "FrmSellTypeSetEdit.h"
#include "SalesPricing.h"
#include "bases/PathTree.h"
#include "bases/TreeDropDown.h"
#include "db/DataSet.h"
#include "ui/CodeLookupEdit.h"
#include "ui/DateEdit.h"
#include "ui/MoneyEdit.h"

#include <QAction>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace sales;

namespace {

// Tests here check a saved row by its effect, the price proposed or the commission booked, as well
// as by the row itself. With no setting in force both goods cost their list price of 10, so any
// other price comes from the row under test.
class SellTypeFormsTest : public SettingsTest {
protected:
    // Asks the pricing itself instead of reading SellTypeSet. A new SalesPricing is built on each
    // call, so an answer cannot rest on one given before the last save.
    Currency priceOn(int client, int goods, const QDate& day, const QTime& time)
    {
        return SalesPricing(env()).propose(client, 0, goods, QDateTime(day, time)).price;
    }
};

TEST_F(SellTypeFormsTest, APriceListAddedThroughTheListHoldsOnTheDaysOfItsPeriod)
{
    loginAdmin();
    testsupport::ModalScript script;
    TFrmSellTypeSet f;
    open(f);
    EXPECT_EQ(log.first(), u("报价设置/进入报价设置"));

    // nothing chosen, then a category: 新增 does nothing
    f.BtnAdd->trigger();
    // Node ids tell the two kinds apart: categories keep their positive id, customers stand under
    // their negated ClientID. 2 is therefore the category 零售 and -7 the customer 宏达建材.
    ASSERT_TRUE(f.TreeViewBM->selectId(2));
    EXPECT_EQ(f.StatusFolder->text(), u("当前目录：零售"));
    f.BtnAdd->trigger();
    EXPECT_TRUE(script.seen().isEmpty());

    ASSERT_TRUE(f.TreeViewBM->selectId(-Client));
    EXPECT_EQ(f.StatusFolder->text(), u("当前目录：宏达建材"));
    QDateTime opened;
    // The step has to be queued before the action is triggered: trigger() runs the modal editor
    // and comes back only once it is closed. The lambda runs inside that call, so what it captures
    // by reference is filled when trigger() returns.
    answer<TFrmSellTypeSetEdit>(script, [&](TFrmSellTypeSetEdit* e) {
        EXPECT_EQ(e->caption(), u("报价设置添加"));
        opened = e->DTPBegin->moment();
        EXPECT_EQ(e->DTPEnd->moment(), opened);
        // Typed in lower case on purpose: the lookup still finds B01 and replaces the text with
        // code, name and model.
        e->EDSelfCode->setText(QStringLiteral("b01"));
        EXPECT_TRUE(e->EDSelfCode->lookUp());
        // the goods found, and its list price as the price to start from
        EXPECT_EQ(e->EDSelfCode->text(), u("B01,B01砖,M1"));
        EXPECT_EQ(e->EDSetValue->text(), QStringLiteral("10.00"));
        e->EDSetValue->setText(QStringLiteral("8.5"));
        // Both ends start at the moment of opening, so only the end has to move to get a period of
        // 31 calendar days.
        e->DTPEnd->setMoment(opened.addDays(30));
        e->BtnSave->click();
    });
    f.BtnAdd->trigger();
    EXPECT_EQ(messages->entries().last().caption, u("提示"));
    EXPECT_EQ(messages->last(), u("保存成功!"));
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
    EXPECT_EQ(f.ADOQuery1->asCurrency(QStringLiteral("SetValue")), money("8.5"));
    EXPECT_EQ(f.ADOQuery1->asString(QStringLiteral("ClientName")), u("宏达建材"));
    // the period keeps the time of day the editor was opened at
    EXPECT_EQ(scalar(QStringLiteral("SELECT BeginDate FROM SellTypeSet")).toDateTime().time().minute(), opened.time().minute());

    // the price holds from the first day's start to the last day's end
    const QDate first = opened.date(), last = opened.date().addDays(30);
    // The stored ends carry a time of day, but the price goes by whole days. If the editor was
    // opened at 14:23, 8.5 already holds at 00:00 of the first day and still holds at 23:59 of the
    // last; one minute outside either end gives the list price of 10.
    EXPECT_EQ(priceOn(Client, brick, first.addDays(-1), QTime(23, 59)), money("10"));
    EXPECT_EQ(priceOn(Client, brick, first, QTime(0, 0)), money("8.5"));
    EXPECT_EQ(priceOn(Client, brick, last, QTime(23, 59)), money("8.5"));
    EXPECT_EQ(priceOn(Client, brick, last.addDays(1), QTime(0, 0)), money("10"));
    EXPECT_EQ(priceOn(8, brick, first, QTime(12, 0)), money("10"));   // another customer

    // a second price for the goods is refused and the editor stays with what was typed
    answer<TFrmSellTypeSetEdit>(script, [&](TFrmSellTypeSetEdit* e) {
        e->EDSelfCode->setText(QStringLiteral("B01"));
        e->EDSelfCode->lookUp();
        e->BtnSave->click();
        EXPECT_EQ(messages->last(), u("本报价已存在，不能保存！"));
        EXPECT_FALSE(e->isClosed());
        // The answer is queued before the click because closing with unsaved input asks at once.
        messages->answer(MsgResult::No);   // "数据已修改，是否保存？"
        e->BtnClose->click();
    });
    f.BtnAdd->trigger();
    EXPECT_EQ(settings(0), 1);

    // 修改: the row's goods shown as found, a new price saved; one row, no stepping
    answer<TFrmSellTypeSetEdit>(script, [&](TFrmSellTypeSetEdit* e) {
        EXPECT_EQ(e->caption(), u("报价设置修改"));
        EXPECT_EQ(e->EDSelfCode->text(), u("B01,B01砖,M1"));
        EXPECT_TRUE(e->EDSelfCode->stillFound());
        EXPECT_EQ(e->goodsCode(), brick);
        EXPECT_TRUE(e->btnNext->isVisible());
        EXPECT_FALSE(e->btnNext->isEnabled());
        e->EDSetValue->setText(QStringLiteral("9"));
        e->BtnSave->click();
    });
    f.BtnEdit->trigger();
    // The check for a second price leaves out the row being changed, so the same customer and
    // goods pass here and the one row now gives 9.
    EXPECT_EQ(priceOn(Client, brick, first, QTime(12, 0)), money("9"));
    EXPECT_EQ(script.unexpected(), 0);

    // 删除 asks, then removes the marked row
    messages->answer(MsgResult::Yes);
    f.BtnDel->trigger();
    EXPECT_EQ(settings(0), 0);
    EXPECT_EQ(f.ADOQuery1->recordCount(), 0);
}

TEST_F(SellTypeFormsTest, WithoutTheRightARowIsOnlyShown)
{
    // Written by SQL while no operator without rights is logged in yet, since the editor would not
    // let that operator create it. SetClassID 0 is the price list and ClientID 7 the customer
    // selected below.
    sql(QStringLiteral("INSERT INTO SellTypeSet (SetClassID, ClientID, GoodsCode, SetValue, BeginDate, EndDate)"
                       " VALUES (0, 7, :g, 8.5, '2024-05-01', '2024-05-31')"),
        {{QStringLiteral(":g"), brick}});
    const int id = scalar(QStringLiteral("SELECT SetID FROM SellTypeSet")).toInt();
    loginOperator({});
    testsupport::ModalScript script;
    answer<TFrmSellTypeSetEdit>(script, [&](TFrmSellTypeSetEdit* e) {
        EXPECT_EQ(e->caption(), u("报价设置(无权限修改)"));
        EXPECT_FALSE(e->BtnSave->isEnabled());
        EXPECT_TRUE(e->EDSetValue->isReadOnly());
        e->BtnClose->click();
    });
    // The editor still opens without the right, but read-only; false comes back because nothing
    // was saved.
    EXPECT_FALSE(ShowPriceListEdit(Client, id, nullptr));
    EXPECT_TRUE(log.contains(u("报价设置(无权限修改)/进入报价设置(无权限修改)")));

    TFrmSellTypeSet f;
    open(f);
    ASSERT_TRUE(f.TreeViewBM->selectId(-Client));
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
    // The refusal comes without an answer being queued, and the count below shows the row
    // survived.
    f.BtnDel->trigger();
    EXPECT_EQ(messages->last(), u("没有修改基础资料权限！"));
    EXPECT_EQ(settings(0), 1);
}

TEST_F(SellTypeFormsTest, APromotionOnAFolderLowersThePriceOfItsGoods)
{
    loginAdmin();
    testsupport::ModalScript script;
    // goods and folder both given: a folder row
    answer<TFrmSellTypeSetEdit_CX>(script, [&](TFrmSellTypeSetEdit_CX* e) {
        EXPECT_EQ(e->caption(), u("促销活动添加"));
        e->EDSelfCode->setText(QStringLiteral("B01"));
        e->EDSelfCode->lookUp();
        // The folder is chosen by the id kept with the entry, 2 for 标砖. With goods also filled in,
        // the folder wins and GoodsCode is stored as NULL.
        SetComboChoice(e->CBMGoodsType, 2, u("标砖"));
        e->BtnSave->click();
        // A refused save leaves the editor open, so the same step can supply the missing figure
        // and save again.
        EXPECT_EQ(messages->last(), u("请输入打折比例后保存!"));
        // The figure is the percentage of the price that remains, not the part taken off: 10 × 80
        // / 100 = 8.
        e->EDSetValue->setText(QStringLiteral("80"));
        e->EDSetNumber->setText(QStringLiteral("1000"));
        e->BtnSave->click();
    });
    EXPECT_TRUE(ShowPromotionEdit(Client, 0));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM SellTypeSet WHERE SetClassID = 1 AND MuluID = 2 AND GoodsCode IS NULL"
                                   " AND SetValue = 80 AND SetNumber = 1000 AND InputMan = 'admin'")),
              1);
    // The dates were left as the editor proposed them, both at the moment of opening, so the
    // promotion covers just today.
    const QDate today = QDate::currentDate();
    EXPECT_EQ(priceOn(Client, brick, today, QTime(8, 0)), money("8"));   // B01 lies in 标砖
    EXPECT_EQ(priceOn(Client, tile, today, QTime(8, 0)), money("10"));   // T01 in 砖 above it
    // a one-day promotion: not the day before, not the day after
    EXPECT_EQ(priceOn(Client, brick, today.addDays(-1), QTime(23, 59)), money("10"));
    EXPECT_EQ(priceOn(Client, brick, today, QTime(23, 59)), money("8"));
    EXPECT_EQ(priceOn(Client, brick, today.addDays(1), QTime(0, 0)), money("10"));

    // changing it: the folder row shows its folder and leaves the goods box empty
    const int id = scalar(QStringLiteral("SELECT SetID FROM SellTypeSet")).toInt();
    answer<TFrmSellTypeSetEdit_CX>(script, [&](TFrmSellTypeSetEdit_CX* e) {
        EXPECT_EQ(e->CBMGoodsType->currentText(), u("标砖"));
        EXPECT_EQ(ComboTag(e->CBMGoodsType), 2);
        EXPECT_TRUE(e->EDSelfCode->text().isEmpty());
        e->BtnClose->click();
    });
    ShowPromotionEdit(Client, id);
    EXPECT_EQ(script.unexpected(), 0);
}

TEST_F(SellTypeFormsTest, ACommissionRateGoesIntoTheCommissionOfASaleByParameter45)
{
    loginAdmin();
    testsupport::ModalScript script;
    answer<TFrmSellTypeSetEdit_TC>(script, [&](TFrmSellTypeSetEdit_TC* e) {
        EXPECT_EQ(e->DTPBegin, nullptr);   // no period
        e->EDSelfCode->setText(QStringLiteral("B01"));
        e->EDSelfCode->lookUp();
        e->EDSetValue->setText(QStringLiteral("5"));
        e->BtnSave->click();
    });
    EXPECT_TRUE(ShowCommissionRateEdit(Client, 0));
    // A fee per unit on the goods themselves, different from what either rate yields, so each case
    // shows which source was used.
    sql(QStringLiteral("UPDATE GoodsInfoList SET TichengFee = 0.3 WHERE GoodsCode = :g"), {{QStringLiteral(":g"), brick}});
    receive(Store, brick, "100");

    // At price 8 the customer's rate of 5 % gives 0.4, the goods' fee 0.3 and the salesman's 2 %
    // gives 0.16. Mode 0 takes the customer's rate and falls back to the fee, mode 1 takes that
    // rate or nothing, mode 2 the fee, mode 3 the salesman's rate. Customer 8 has no rate, which
    // separates 0 from 1.
    struct Case {
        int mode, client;
        const char* commission;   // per unit, one salesman (rate 2 %), price 8
    } cases[] = {
        {0, Client, "0.4"}, {1, Client, "0.4"}, {2, Client, "0.3"}, {3, Client, "0.16"},
        {0, 8, "0.3"},      {1, 8, "0"},        {2, 8, "0.3"},
    };
    for (const Case& c : cases) {
        // Set before the sale is saved, because the commission is read back from the line that
        // save wrote.
        params[int(SysParam::CommissionMode)] = c.mode;
        auto sale = newSale();
        sale->header().ClientID = c.client;
        saleLine(*sale, QStringLiteral("B01"), "1", "8");
        expectDone(sale->save());
        EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT TcMoney FROM StoreGoodsInOutDetail WHERE InOutRecnum = :r"),
                                               {{QStringLiteral(":r"), sale->header().InOutRecnum}})),
                  money(c.commission))
            << "mode " << c.mode << " customer " << c.client;
    }
}

TEST_F(SellTypeFormsTest, SalesTargetsAreKeptPerSalesmanAndCopied)
{
    loginAdmin();
    testsupport::ModalScript script;
    TFrmSellTypeSet_RW f;
    open(f);
    // Salesmen are found by owner, since their codes are text and cannot serve as node ids. Here
    // too a negative id marks an owner, so the assertions below also prove that both were found.
    const int wang = f.nodeOf(SellTypeOwner::salesman(QStringLiteral("01_9")));
    const int li = f.nodeOf(SellTypeOwner::salesman(QStringLiteral("0101")));
    ASSERT_LT(wang, 0);
    ASSERT_LT(li, 0);
    ASSERT_TRUE(f.TreeViewBM->selectId(wang));
    // The caption joins code and name with "_", which this code contains as well. Cutting it at
    // the first "_" would give 01, so the code must not be taken from the caption.
    EXPECT_EQ(f.StatusFolder->text(), u("当前目录：01_9_王五"));
    answer<TFrmSellTypeSetEdit_RW>(script, [&](TFrmSellTypeSetEdit_RW* e) {
        EXPECT_EQ(e->caption(), u("销售任务添加"));
        e->EDSetNumber->setText(QStringLiteral("2000"));
        e->EDSetValue->setText(QStringLiteral("50000"));
        e->BtnSave->click();
    });
    f.BtnAdd->trigger();
    // the whole code, "_" and all
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM SellTypeSet WHERE SetClassID = 3 AND SellMan = '01_9' AND SetValue = 50000")), 1);
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
    EXPECT_EQ(f.ADOQuery1->asString(QStringLiteral("C_name")), u("王五"));

    // copied to another salesman; never onto the source itself
    EXPECT_FALSE(f.N_Paste->isEnabled());
    f.N_Copy->trigger();
    // Copying alone does not enable pasting while the source is still selected; choosing another
    // salesman does.
    EXPECT_FALSE(f.N_Paste->isEnabled());
    ASSERT_TRUE(f.TreeViewBM->selectId(li));
    EXPECT_TRUE(f.N_Paste->isEnabled());
    f.N_Paste->trigger();
    EXPECT_EQ(f.ADOQuery1->recordCount(), 1);
    EXPECT_EQ(f.ADOQuery1->asString(QStringLiteral("SellMan")), QStringLiteral("0101"));
    // Class 3 now holds the source's target and its copy: pasting adds a row and leaves the
    // original in place.
    EXPECT_EQ(settings(3), 2);
    EXPECT_EQ(script.unexpected(), 0);
}

} // namespace
