// The sales order forms through their real widgets: an order entered with the line dialog,
// saved and printed; the approval form's look-up, a rejection and the re-save that takes the
// order out of it, then the approval; the order query with its totals and row commands; the
// order picker of both approval states; the launchers and the rights checked again.
#include "StockFormsFixture.h"

#include "Common.h"
#include "FrmSellOrder.h"
#include "FrmSellOrderChaXun.h"
#include "FrmSellOrderCheck.h"
#include "FrmSellOrderDetail.h"
#include "FrmSellOrderSelect.h"
#include "Launchers.h"
#include "OrderDocument.h"
#include "SalesKinds.h"
#include "SalesOrderForms.h"
#include "SalesOrderKind.h"
#include "SalesTexts.h"
#include "ui/CodeLookupEdit.h"
#include "ui/DateEdit.h"
#include "ui/MoneyEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Types one order line as an operator would. The look-up runs right after the code because it
// fills in the goods' name and the list price; a price typed by the caller therefore goes in after
// it.
void typeLine(TFrmSellOrderDetail* d, const QString& code, const QString& qty, const QString& price = QString())
{
    d->EDSelfCode->setText(code);
    d->EDSelfCode->lookUp();
    d->EDAmount->setText(qty);
    // A null price, the default, leaves the price proposed by the look-up in place. The test is
    // isNull, not isEmpty, so an empty but non-null string would still be written into the box.
    if (!price.isNull()) d->EDSalePrice->setText(price);
    d->BtnSave->click();
}

} // namespace

// Fixture for the order forms. Tests work the widgets, or make orders through the engine with
// order(), then read the stored row with column() and the log with logged(), so what the screen
// shows and what the database holds are checked separately.
class SalesOrderFormsTest : public StockFormsTest {
protected:
    void SetUp() override
    {
        StockFormsTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the registration would run on a half-built fixture.
        if (HasFatalFailure()) return;
        RegisterSalesOrderForms();
    }
    void addLine(TFrmSellOrder& f, const QString& code, const QString& qty, const QString& price)
    {
        testsupport::ModalScript script;
        // The handler has to be in place before the trigger: the line dialog is modal, so
        // trigger() does not come back until the dialog is done. The by-reference captures stay
        // valid for the same reason.
        onModal<TFrmSellOrderDetail>(script, [&](TFrmSellOrderDetail* d) { typeLine(d, code, qty, price); });
        trigger(f, "N1");
        EXPECT_EQ(script.unexpected(), 0);
    }
    // A saved (and printed) sales order made through the engine, as another form would.
    int order(std::initializer_list<std::pair<const char*, const char*>> lines, bool printed)
    {
        orders::OrderDocument d(sales::SalesOrderKind::instance(), Workstation::program());
        d.startNew();
        d.header().StoreID = store;
        d.header().ClientID = customer;
        d.header().SellMan = QString::fromLatin1(Salesman);
        // Lines made here cost 2 a piece, so an order's money is twice its quantity; the totals
        // expected from the query rely on this.
        for (const auto& [code, qty] : lines)
            EXPECT_TRUE(d.putLine({QString::fromLatin1(code), u("成品"), QString::fromLatin1(qty), QStringLiteral("2"), QString(), {}}).ok());
        // EXPECT is used here and not ASSERT, because ASSERT returns without a value and does not
        // compile in a function that returns int.
        EXPECT_TRUE(d.save().ok());
        if (printed) EXPECT_TRUE(d.print().ok());
        return d.header().OrderRecnum;
    }
    QVariant column(int recnum, const char* c)
    {
        // A column name cannot be a bound parameter, so it is put into the SQL text; pass literals
        // here. The record number is bound.
        return scalar(QStringLiteral("SELECT %1 FROM OrderInOut WHERE OrderRecnum = :r").arg(QLatin1String(c)), {{QStringLiteral(":r"), recnum}});
    }
    QString numberOf(int recnum) { return column(recnum, "InOutNo").toString(); }
    int logged(const QString& remark)
    {
        // The remark must match whole, prefix and order number together. Approvals and rejections
        // are logged under this same menu name, and just their prefix tells them apart from a
        // save.
        return count(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_remarks = :r AND c_menu = '销售订单'"),
                     {{QStringLiteral(":r"), remark}});
    }
};

TEST_F(SalesOrderFormsTest, AnOrderIsEnteredWithItsLineDialogSavedAndPrinted)
{
    loginAdmin();
    TFrmSellOrder f;
    open(f);
    EXPECT_TRUE(log.contains(u("销售订单/进入销售订单")));
    EXPECT_TRUE(f.isEditing());
    EXPECT_FALSE(f.RBNoCheck->isVisible());

    // a line needs a warehouse first
    trigger(f, "N1");
    EXPECT_EQ(messages->last(), ordertext::NoWarehouseForLine);
    choose(f.CMBStore, store);

    testsupport::ModalScript script;
    onModal<TFrmSellOrderDetail>(script, [&](TFrmSellOrderDetail* d) {
        EXPECT_EQ(d->caption(), u("销售订单明细添加"));
        // Typed in lower case on purpose: the look-up still finds the goods, and the line shows
        // the code as B01 when it is opened again below.
        d->EDSelfCode->setText(QStringLiteral("b01"));
        d->EDSelfCode->lookUp();
        EXPECT_EQ(d->GoodsName->text(), u("标准砖"));
        EXPECT_EQ(d->EDSalePrice->value().value(), Currency::parse(QStringLiteral("0.5")).value());   // the list price
        EXPECT_EQ(d->LabelStock->text(), QStringLiteral("100"));
        d->EDAmount->setText(QStringLiteral("0"));
        d->BtnSave->click();
        // The refused quantity leaves the dialog open, so the same handler can go on to correct it
        // and save again.
        EXPECT_EQ(messages->last(), stocktext::ZeroQuantity);
        EXPECT_FALSE(d->isClosed());
        // a price of 0 goes in after Yes
        d->EDAmount->setText(QStringLiteral("20"));
        d->EDSalePrice->setText(QStringLiteral("0"));
        // The answer is set before the click because the question comes up, and is answered, while
        // click() is still running.
        messages->answer(MsgResult::Yes);
        d->BtnSave->click();
    });
    trigger(f, "N1");
    EXPECT_EQ(script.unexpected(), 0);
    // The question is still the last message, so nothing was refused after the Yes.
    EXPECT_EQ(messages->last(), stocktext::ZeroPriceQuestion);
    ASSERT_EQ(f.doc().lines().recordCount(), 1);

    // changing the line without changing its goods keeps its price
    onModal<TFrmSellOrderDetail>(script, [&](TFrmSellOrderDetail* d) {
        EXPECT_EQ(d->caption(), u("销售订单明细修改"));
        EXPECT_EQ(d->EDSelfCode->text(), QStringLiteral("B01"));
        d->EDAmount->setText(QStringLiteral("25"));
        d->EDSalePrice->setText(QStringLiteral("1.2"));
        d->BtnSave->click();
    });
    trigger(f, "N2");
    addLine(f, QStringLiteral("B02"), QStringLiteral("10"), QStringLiteral("2"));
    // This total counts lines, not pieces: there are two lines though the quantities are 25 and
    // 10. The money is 25 × 1.2 + 10 × 2 = 50.00.
    EXPECT_EQ(f.SPrercod->text(), u("合计：2"));
    EXPECT_EQ(f.SPMoneys->text(), u("金额：50.00"));

    // the checks before the save, in their order
    trigger(f, "BtnSave");
    EXPECT_EQ(messages->last(), ordertext::NoCustomer);
    choose(f.CMBClientID, customer);
    trigger(f, "BtnSave");
    EXPECT_EQ(messages->last(), ordertext::NoPerson);
    chooseCode(f.CMBSellMan, QString::fromLatin1(Salesman));
    f.UserName->setText(u("张三"));
    trigger(f, "BtnSave");
    EXPECT_EQ(messages->last(), ordertext::SaveOk);
    EXPECT_FALSE(f.isEditing());
    const int r = f.doc().header().OrderRecnum;
    ASSERT_GT(r, 0);
    EXPECT_EQ(f.InOutNo->text(), numberOf(r));
    // InOutFlags is a set of bits. The steps tested here take it from 1 when saved to 3 when
    // printed and 7 when approved; a rejection adds 128.
    EXPECT_EQ(column(r, "InOutFlags").toInt(), 1);
    // DepartID and DaohuoDate were not filled in on the form, and must be stored as NULL rather
    // than as 0 or some default date.
    EXPECT_TRUE(column(r, "DepartID").isNull());
    EXPECT_TRUE(column(r, "DaohuoDate").isNull());
    EXPECT_EQ(column(r, "UserName").toString(), u("张三"));
    EXPECT_EQ(Currency::fromVariant(column(r, "DJMoneys")).toString(2), QStringLiteral("50.00"));
    EXPECT_EQ(logged(u("销售订单号：") + numberOf(r)), 1);
    EXPECT_EQ(f.SPState->text(), u("单据状态：单据未打印未审核"));

    trigger(f, "BtnPrint");
    EXPECT_EQ(prints, 1);
    EXPECT_EQ(column(r, "InOutFlags").toInt(), 3);
    EXPECT_EQ(column(r, "PrintNum").toInt(), 1);
    EXPECT_EQ(f.SPState->text(), u("单据状态：单据已打印未审核"));
    f.close();
    EXPECT_TRUE(log.contains(u("销售订单/退出销售订单")));
}

TEST_F(SalesOrderFormsTest, RejectionThenReSaveThenApproval)
{
    loginAdmin();
    // Saved but not printed, so its flags stay at 1; it serves to show that the approval form's
    // look-up turns such an order down.
    const int saved = order({{"B01", "5"}}, false);
    const int r = order({{"B01", "10"}, {"B02", "4"}}, true);
    const QString no = numberOf(r);

    {
        TFrmSellOrderCheck f;
        open(f);
        EXPECT_FALSE(enabled(f, "BtnSave"));
        EXPECT_FALSE(enabled(f, "BtnCancel"));
        // only printed orders that wait for approval are found
        f.InOutNoCode->setText(numberOf(saved));
        EXPECT_FALSE(f.lookUp());
        EXPECT_EQ(messages->last(), ordertext::NotWaiting);
        f.InOutNoCode->setText(no);
        ASSERT_TRUE(f.lookUp());
        EXPECT_EQ(f.InOutNo->text(), no);
        EXPECT_EQ(f.CMBStore->currentId(), store);
        EXPECT_FALSE(f.CMBStore->isEnabled());
        EXPECT_TRUE(f.UserName->isReadOnly());
        EXPECT_EQ(f.SPrercod->text(), u("合计：2"));
        EXPECT_TRUE(enabled(f, "BtnSave"));

        // a rejection needs a reason; the edited note of a line is kept
        trigger(f, "BtnCancel");
        EXPECT_EQ(messages->last(), ordertext::NoReason);
        EXPECT_FALSE(f.isClosed());
        // The refused rejection must leave the row as it was, printed and waiting.
        EXPECT_EQ(column(r, "InOutFlags").toInt(), 3);
        // The note is changed in the document's lines and not saved separately; the count after
        // the block shows that the rejection itself writes it.
        f.doc().lines().setValue(1, QStringLiteral("Notes"), u("数量不对"));
        // The blanks around the reason are deliberate: the stored text is expected without them.
        f.ReslutNote->setPlainText(u("  价格偏低 "));
        trigger(f, "BtnCancel");
        EXPECT_EQ(messages->last(), ordertext::RejectOk);
        EXPECT_TRUE(f.isClosed());
    }
    // The rejection bit is added to the others, giving 131, so the order still counts as saved and
    // printed.
    EXPECT_EQ(column(r, "InOutFlags").toInt(), 3 | 128);
    EXPECT_EQ(column(r, "ReslutNote").toString(), u("价格偏低"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM OrderInOutDetail WHERE OrderRecnum = :r AND Notes = :n"),
                    {{QStringLiteral(":r"), r}, {QStringLiteral(":n"), u("数量不对")}}),
              1);
    EXPECT_EQ(logged(u("拒审销售订单号：") + no), 1);

    // the order form shows the rejection, opened for change as the query opens it; a save
    // takes the order out of it and back to "saved"
    {
        TFrmSellOrder f;
        f.openDocument(r, -1);
        open(f);
        EXPECT_TRUE(f.isEditing());
        EXPECT_TRUE(f.RBNoCheck->isVisible());
        EXPECT_EQ(f.ReslutNote->text(), u("价格偏低"));
        EXPECT_EQ(f.ReslutMan->text(), u("管理员"));
        f.DaohuoDate->setDate(QDate(2025, 5, 1));
        trigger(f, "BtnSave");
        EXPECT_EQ(messages->last(), ordertext::SaveOk);
        EXPECT_FALSE(f.RBNoCheck->isVisible());
        // The database holds two orders by now, counting the unprinted one made at the start, but
        // the form's list has just the one it worked on.
        EXPECT_EQ(f.DocList->recordCount(), 1);   // the only order of the form
        trigger(f, "BtnPrint");
        // Exactly 3 shows that the save dropped the rejection bit; had it stayed, printing would
        // have left 131. ReslutMan is emptied as well, as checked below.
        EXPECT_EQ(column(r, "InOutFlags").toInt(), 3);
    }
    EXPECT_TRUE(column(r, "ReslutMan").isNull());
    EXPECT_EQ(column(r, "DaohuoDate").toDate(), QDate(2025, 5, 1));

    // approval from the list of unapproved orders, modally
    testsupport::ModalScript script;
    onModal<TFrmSellOrderCheck>(script, [&](TFrmSellOrderCheck* f) {
        // The launcher was given the record number, and the form comes up with the order's number
        // already looked up.
        EXPECT_EQ(f->InOutNoCode->text(), no);
        trigger(*f, "BtnSave");
        EXPECT_EQ(messages->last(), ordertext::ApproveOk);
    });
    CallLauncher(QStringLiteral("ShowSalesOrderCheck"), {r, 0, 1});
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(column(r, "InOutFlags").toInt(), 7);
    EXPECT_EQ(logged(u("审核销售订单号：") + no), 1);
}

TEST_F(SalesOrderFormsTest, QueryListsOrderLinesAndThePickerTakesOneState)
{
    loginAdmin();
    const int open1 = order({{"B01", "10"}, {"B02", "4"}}, true);
    const int approved = order({{"B01", "3"}}, true);
    orders::OrderDocument a(sales::SalesOrderKind::instance(), Workstation::program());
    ASSERT_TRUE(a.load(approved));
    ASSERT_TRUE(a.approve().ok());
    // One piece is marked as shipped directly in the table, so that the open quantity in the query
    // differs from the ordered one: 3 − 1 = 2.
    sql(QStringLiteral("UPDATE OrderInOutDetail SET FHAmount = 1 WHERE OrderRecnum = :r"), {{QStringLiteral(":r"), approved}});

    TFrmSellOrderChaXun f;
    open(f);
    EXPECT_TRUE(log.contains(u("销售订单查询/进入销售订单查询")));
    // Before the first query there is no row to change.
    EXPECT_FALSE(f.BtnUpdate->isEnabled());
    ASSERT_TRUE(f.query());
    EXPECT_EQ(f.ADOQuery1->recordCount(), 3);   // one row per line
    // Both orders count: 10 + 4 + 3 = 17 pieces, and at 2 each 34.00.
    EXPECT_EQ(f.SPNum->text(), u("数量：17.00"));
    EXPECT_EQ(f.SPMoneys->text(), u("金额：34.00"));
    // a to-date takes the whole day
    f.CBZhidan->setChecked(true);
    f.InOutDate1->setDate(GetServerDateTime().date());
    f.InOutDate2->setDate(GetServerDateTime().date());
    f.COMcheck->setCurrentIndex(2);   // 已审核
    ASSERT_TRUE(f.query());
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
    EXPECT_EQ(Currency::fromVariant(f.ADOQuery1->value(QStringLiteral("SyFHAmount"))).toString(0), QStringLiteral("2"));
    EXPECT_FALSE(f.BtnUpdate->isEnabled());   // approved: no change
    EXPECT_TRUE(f.BtnTequan->isEnabled());
    EXPECT_TRUE(f.reprintRow());
    // The first print was made by order(), so the reprint brings the count to 2. It works on an
    // approved order, which can no longer be changed.
    EXPECT_EQ(column(approved, "PrintNum").toInt(), 2);
    f.COMcheck->setCurrentIndex(1);   // 未审核
    // The date filter set above still applies. Part of a goods name is enough, and the filter
    // works on lines: the order has two, but one row comes back.
    f.GoodsName->setText(u("空心"));
    ASSERT_TRUE(f.query());
    ASSERT_EQ(f.ADOQuery1->recordCount(), 1);
    EXPECT_EQ(f.ADOQuery1->value(QStringLiteral("OrderRecnum")).toInt(), open1);
    EXPECT_TRUE(f.BtnUpdate->isEnabled());

    // the picker: printed orders of the state asked for
    for (const auto& [state, expected] : {std::pair{1, open1}, {2, approved}}) {
        testsupport::ModalScript script;
        // The expected number is copied into want because C++17 does not let a lambda capture a
        // structured binding by name or by default.
        onModal<TFrmSellOrderSelect>(script, [&, want = expected](TFrmSellOrderSelect* p) {
            EXPECT_EQ(p->BtnChoose->text(), u("选中返回"));
            for (int row = 0; row < p->List->recordCount(); ++row)
                EXPECT_EQ(p->List->value(row, QStringLiteral("OrderRecnum")).toInt(), want);
            // Needed beside the loop, which would pass without checking anything if the list were
            // empty.
            EXPECT_GT(p->List->recordCount(), 0);
            p->choose();
        });
        // The call blocks until the handler has chosen a row, then returns the order's number as
        // text, not its record number.
        EXPECT_EQ(SelectSalesOrder(state), numberOf(expected));
        EXPECT_EQ(script.unexpected(), 0);
    }
}

TEST_F(SalesOrderFormsTest, LaunchersAreRegisteredAndTheOrderFormChecksRightsAgain)
{
    for (const char* l : {"ShowSalesOrder", "ShowSalesOrderCheck", "SelectSalesOrder"}) EXPECT_TRUE(HasLauncher(QLatin1String(l))) << l;
    loginAdmin();
    // Made while the administrator is logged in; the operator who follows has no right to print.
    const int r = order({{"B01", "1"}}, true);
    // an operator who may enter orders but neither change nor print them
    loginOperator({700100});
    TFrmSellOrder f;
    f.openDocument(r);
    open(f);
    EXPECT_FALSE(f.isEditing());
    EXPECT_FALSE(enabled(f, "BtnEdit"));
    EXPECT_FALSE(enabled(f, "BtnPrint"));
    // Called directly, past the disabled buttons, to show that the methods check the right
    // themselves and name the one that is lacking.
    EXPECT_FALSE(f.editDocument());
    EXPECT_EQ(messages->last(), ordertext::NoRightEdit);
    EXPECT_FALSE(f.printDocument());
    EXPECT_EQ(messages->last(), ordertext::NoRightPrint);
    // Still the 1 from order(): a refused print is not counted.
    EXPECT_EQ(column(r, "PrintNum").toInt(), 1);
}
