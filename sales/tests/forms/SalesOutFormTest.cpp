// The sales document form, its line dialog and the approval form on a fresh database: the
// main path through the real widgets (pricing in the line dialog, save, print, approval),
// the refusals of bad input, the order import, the approve button by system parameter 32,
// the approval form's lookup and approval, and a document printed on another workstation
// while the form showed it.
#include "StockFormsFixture.h"

#include "admin/FrmInsert.h"
#include "FrmSellCheck.h"
#include "FrmSellOut.h"
#include "FrmSellOutDetail.h"
#include "Launchers.h"
#include "lists/ComboFillers.h"
#include "SalesDocument.h"
#include "SalesDocumentModel.h"
#include "SalesOutForms.h"
#include "SalesTexts.h"
#include "ui/CodeLookupEdit.h"
#include "ui/DateEdit.h"
#include "ui/MoneyEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

Currency money(const char* text) { return Currency::parse(QString::fromLatin1(text)).value(); }

// Text typed key by key, as the keyboard or an input method delivers it.
void typeText(QWidget* w, const QString& text)
{
    for (const QChar ch : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// A key pressed where the focus is, as the keyboard delivers it.
void pressKey(Qt::Key key)
{
    QWidget* at = QApplication::focusWidget();
    ASSERT_NE(at, nullptr);
    QTest::keyClick(at, key);
    QApplication::processEvents();
}

} // namespace

class SalesOutFormTest : public StockFormsTest {
protected:
    void SetUp() override
    {
        StockFormsTest::SetUp();
        if (HasFatalFailure()) return;
        RegisterSalesOutForms();
        // print and approval apart, ledger at print, the approval tests stock, order
        // quantities at print, no receipt form, prices from the settings, member lock on
        for (const auto& [id, v] : {std::pair{SysParam::PrintSeparateFromApproval, 1}, {SysParam::LedgerPostingMoment, 0},
                {SysParam::NegativeStockAllowed, 0}, {SysParam::OrderQuantityMoment, 0},
                {SysParam::SeparateApprovalStep, 1}, {SysParam::SalesReceiptFormMoment, 0}, {SysParam::SalesPriceMode, 0},
                {SysParam::OrderImportQuantities, 0}, {SysParam::CommissionMode, 0}, {SysParam::SalesLocksMember, 1}})
            setParam(id, v);
        // the customer's own price of the brick
        sql(QStringLiteral("INSERT INTO SellTypeSet (SetClassID, ClientID, GoodsCode, SetValue) VALUES (0, :c, :g, 0.45)"),
            {{QStringLiteral(":c"), customer}, {QStringLiteral(":g"), brick}});
    }

    void fillHeader(TFrmSellOut& f)
    {
        choose(f.CMBStore, store);
        chooseCode(f.CMBSellMan, QString::fromLatin1(Salesman));
        choose(f.CMBClientID, customer);
    }
    // A line through the line menu and the sales line dialog, at the proposed price.
    void addLine(TFrmSellOut& f, const QString& code, const QString& qty, const QString& price = QString())
    {
        testsupport::ModalScript script;
        onModal<TFrmSellOutDetail>(script, [&](TFrmSellOutDetail* d) {
            d->EDSelfCode->setText(code);
            d->EDSelfCode->lookUp();
            d->EDAmount->setText(qty);
            if (!price.isNull()) d->EDSalePrice->setText(price);
            d->BtnSave->click();
        });
        trigger(f, "N1");
        EXPECT_EQ(script.unexpected(), 0);
    }
    // A saved sale of qty bricks through the form; its record number.
    int savedSale(TFrmSellOut& f, const char* qty = "10")
    {
        fillHeader(f);
        addLine(f, QStringLiteral("B01"), QString::fromLatin1(qty));
        trigger(f, "BtnSave");
        EXPECT_EQ(messages->last(), stocktext::SaveOk);
        return f.doc().header().InOutRecnum;
    }
    QVariant saleValue(int recnum, const char* column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM StoreGoodsInOut WHERE InOutRecnum = :r").arg(QLatin1String(column)),
                      {{QStringLiteral(":r"), recnum}});
    }
    int logged(const QString& remark)
    {
        return count(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_menu = '销售单' AND c_remarks = :t"), {{QStringLiteral(":t"), remark}});
    }
    int postings(int recnum)
    {
        return count(QStringLiteral("SELECT count(*) FROM ClientYewu WHERE InOutRecnum = :r AND DataType = '销售货款'"),
                     {{QStringLiteral(":r"), recnum}});
    }
};

TEST_F(SalesOutFormTest, ASaleIsPricedSavedPrintedAndApproved)
{
    loginAdmin();
    const int member = scalar(QStringLiteral("INSERT INTO CustomInfo (CustomCode, CustomName, CustomTel, CustomAdder)"
                                             " VALUES ('HY01', '张三', '13900000000', '东关路1号') RETURNING CustomID"))
                           .toInt();
    TFrmSellOut f;
    open(f);
    EXPECT_TRUE(log.contains(u("销售单/进入销售单")));
    EXPECT_TRUE(f.isEditing());
    EXPECT_TRUE(f.command(TDocumentFormBase::Command::Approve)->isVisible());
    EXPECT_FALSE(f.OldInOutNoButton->isEnabled());   // no sales-order picker registered
    EXPECT_FALSE(f.CustomCodeButton->isEnabled());   // nor a member picker

    fillHeader(f);
    f.CustomCode->setText(QStringLiteral("HY01"));
    f.memberEntered();
    EXPECT_EQ(f.UserName->text(), u("张三"));
    EXPECT_EQ(f.UserAddress->text(), u("东关路1号"));
    f.CBLahuo->setChecked(true);
    EXPECT_FALSE(f.SonghuoDate->isReadOnly());
    f.SonghuoDate->setDateTime(QDateTime(QDate(2024, 3, 8), QTime(14, 30)));
    f.Introducer->setText(u("老王"));

    testsupport::ModalScript script;
    onModal<TFrmSellOutDetail>(script, [&](TFrmSellOutDetail* d) {
        EXPECT_EQ(d->caption(), u("销售商品明细添加"));
        d->EDSelfCode->setText(QStringLiteral("B01"));
        d->EDSelfCode->lookUp();
        // the list price, the customer's price and the discount between them
        EXPECT_EQ(d->OldSalePrice->value(), money("0.5"));
        EXPECT_EQ(d->EDSalePrice->value(), money("0.45"));
        EXPECT_EQ(d->Discount->text(), QStringLiteral("0.9000"));
        EXPECT_EQ(d->LabelStock->text(), QStringLiteral("100"));
        EXPECT_EQ(d->LabelOpen->text(), QStringLiteral("100"));
        // discount → price on leaving the discount; a list price re-prices at once
        d->Discount->setText(QStringLiteral("0.8"));
        d->discountToPrice();
        EXPECT_EQ(d->EDSalePrice->value(), money("0.4"));
        d->OldSalePrice->setText(QStringLiteral("1"));
        Q_EMIT d->OldSalePrice->textEdited(QStringLiteral("1"));
        EXPECT_EQ(d->EDSalePrice->value(), money("0.8"));
        // price → discount on leaving the price
        d->EDSalePrice->setText(QStringLiteral("0.75"));
        d->priceToDiscount();
        EXPECT_EQ(d->Discount->text(), QStringLiteral("0.7500"));
        d->EDAmount->setText(QStringLiteral("10"));
        d->BtnSave->click();
    });
    trigger(f, "N1");
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(f.SPMoneys->text(), u("金额：7.50"));

    trigger(f, "BtnSave");
    EXPECT_EQ(messages->last(), stocktext::SaveOk);
    EXPECT_FALSE(f.isEditing());
    const int r = f.doc().header().InOutRecnum;
    ASSERT_GT(r, 0);
    const QString no = f.InOutNo->text();
    EXPECT_FALSE(no.isEmpty());
    EXPECT_EQ(saleValue(r, "InOutType").toInt(), 16);
    EXPECT_EQ(saleValue(r, "SellMan").toString(), QString::fromLatin1(Salesman));
    EXPECT_EQ(saleValue(r, "CustomID").toInt(), member);
    EXPECT_EQ(saleValue(r, "YewuFlag").toInt(), 1);
    EXPECT_EQ(saleValue(r, "SonghuoDate").toDateTime(), QDateTime(QDate(2024, 3, 8), QTime(14, 30)));
    EXPECT_EQ(saleValue(r, "Introducer").toString(), u("老王"));
    EXPECT_EQ(Currency::fromVariant(saleValue(r, "DJMoneys")), money("7.5"));
    EXPECT_EQ(Currency::fromVariant(saleValue(r, "ReceMoneys")), money("7.5"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOutDetail WHERE InOutRecnum = :r AND OldSalePrice = 1"
                                   " AND Discount = 0.75 AND SalePrice = 0.75 AND Amount = 10"),
                    {{QStringLiteral(":r"), r}}),
              1);
    EXPECT_EQ(logged(u("销售单号：") + no), 1);

    trigger(f, "BtnPrint");
    EXPECT_EQ(prints, 1);
    EXPECT_EQ(saleValue(r, "InOutFlags").toInt(), 3);
    EXPECT_EQ(postings(r), 1);
    EXPECT_EQ(f.SPState->text(), u("单据状态：单据已打印未审核"));
    EXPECT_EQ(logged(u("打印销售单号：") + no), 1);

    trigger(f, "BtnCheck");
    EXPECT_EQ(messages->last(), u("审核成功!"));
    EXPECT_EQ(saleValue(r, "InOutFlags").toInt(), 7);
    EXPECT_EQ(stockOf(brick), QStringLiteral("90"));
    EXPECT_EQ(postings(r), 1);
    EXPECT_EQ(logged(u("审核销售单号：") + no), 1);
    f.close();
    EXPECT_TRUE(log.contains(u("销售单/退出销售单")));
}

TEST_F(SalesOutFormTest, BadInputIsRefusedAndTheFormKeepsWhatWasTyped)
{
    loginAdmin();
    TFrmSellOut f;
    open(f);

    // the line menu needs a warehouse and a customer
    trigger(f, "N1");
    EXPECT_EQ(messages->last(), u("请选择库房!"));
    choose(f.CMBStore, store);
    trigger(f, "N1");
    EXPECT_EQ(messages->last(), salestext::NoSalesCustomer);
    EXPECT_TRUE(f.doc().lines().isEmpty());

    // the line dialog: a zero quantity is refused, a discount that is no amount is refused by
    // its box (never taken as 1), an empty one counts as 1
    choose(f.CMBClientID, customer);
    testsupport::ModalScript script;
    onModal<TFrmSellOutDetail>(script, [&](TFrmSellOutDetail* d) {
        d->BtnSave->click();
        EXPECT_EQ(messages->last(), stocktext::NoGoods);
        d->EDSelfCode->setText(QStringLiteral("B01"));
        d->EDSelfCode->lookUp();
        d->EDAmount->setText(QStringLiteral("0"));
        d->BtnSave->click();
        EXPECT_EQ(messages->last(), stocktext::ZeroQuantity);
        EXPECT_FALSE(d->isClosed());
        d->EDAmount->setText(QStringLiteral("2"));
        d->EDSalePrice->setText(QStringLiteral("x"));
        d->BtnSave->click();
        EXPECT_EQ(messages->last(), stocktext::WrongPrice);
        d->EDSalePrice->setText(QStringLiteral("0.6"));
        d->Discount->setText(QStringLiteral("-"));
        d->BtnSave->click();
        EXPECT_EQ(messages->last(), u("折扣输入错误！"));
        EXPECT_EQ(d->focusWidget(), d->Discount);
        EXPECT_FALSE(d->isClosed());
        d->Discount->clear();
        d->BtnSave->click();
        EXPECT_EQ(d->Discount->text(), QStringLiteral("1"));
    });
    trigger(f, "N1");
    EXPECT_EQ(script.unexpected(), 0);
    ASSERT_EQ(f.doc().lines().recordCount(), 1);
    EXPECT_EQ(f.doc().lines().asCurrency(sales::salescol::Discount), money("1"));

    // lines priced for one customer keep it
    const int other = scalar(QStringLiteral("INSERT INTO ClientInfo (ClientCode, ClientName, LeixingFlag) VALUES ('C02', '城西工地', 1)"
                                            " RETURNING ClientID"))
                          .toInt();
    FillComboByKind(f.CMBClientID, ComboKind::Partners, QStringLiteral(" and LeixingFlag = 1"));
    choose(f.CMBClientID, other);
    f.customerChosen();
    EXPECT_EQ(messages->last(), salestext::CustomerLocked);
    EXPECT_EQ(f.CMBClientID->currentId(), customer);

    // the save's checks in the form's order, each focusing its box; nothing is written
    struct Case {
        const char* what;
        std::function<void()> spoil;
        QString message;
    };
    const Case cases[] = {
        {"no warehouse", [&] { f.CMBStore->setCurrentIndex(-1); }, stocktext::NoWarehouse},
        {"no salesman", [&] { chooseCode(f.CMBSellMan, QString()); }, salestext::NoSalesman},
        {"no customer", [&] { f.CMBClientID->setCurrentIndex(-1); }, salestext::NoSalesCustomer},
        {"no lines", [&] { f.clearLines(); }, stocktext::NoLines},
        {"an order that is not an approved sales order", [&] { f.OldInOutNo->setText(QStringLiteral("DD-X")); }, salestext::NoApprovedOrder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fillHeader(f);
        f.OldInOutNo->clear();
        if (f.doc().lines().isEmpty()) addLine(f, QStringLiteral("B01"), QStringLiteral("2"));
        c.spoil();
        trigger(f, "BtnSave");
        EXPECT_EQ(messages->last(), c.message);
        EXPECT_TRUE(f.isEditing());
    }
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutType = 16")), 0);

    // more than the stock: refused at save
    fillHeader(f);
    f.OldInOutNo->clear();
    f.clearLines();
    addLine(f, QStringLiteral("B01"), QStringLiteral("101"));
    trigger(f, "BtnSave");
    EXPECT_TRUE(messages->last().endsWith(stocktext::NegativeAtSave)) << messages->last().toStdString();
    EXPECT_TRUE(f.isEditing());
    EXPECT_EQ(f.doc().lines().recordCount(), 1);
}

// 实收金额 as clerks type it: a decimal comma, an exponent, two points or a figure at the bound
// is refused by the box's name, with the focus on it, and nothing is stored (never the
// document's total in its place); an input method's full-width digits are the digits they
// are; only an empty box stands for the total.
TEST_F(SalesOutFormTest, TheAmountReceivedIsStoredAsTypedOrRefusedByItsBox)
{
    loginAdmin();
    TFrmSellOut f;
    open(f);
    fillHeader(f);
    addLine(f, QStringLiteral("B01"), QStringLiteral("10"));   // 10 at the customer's 0.45
    const QString commas = u("（逗号只能用作千位分隔符，放在小数点前、每三位数字之间，如 1,500.25）");
    const struct {
        const char* typed;
        QString refusal;
    } refused[] = {
        {"12,5", u("实收金额输入错误！") + commas},
        {"1e5", u("实收金额输入错误！")},
        {"1.2.3", u("实收金额输入错误！")},
        {"1000000000000", u("实收金额超出范围（金额的绝对值须小于1,000,000,000,000）！")},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed);
        f.ReceMoneys->clear();
        f.ReceMoneys->setFocus();
        typeText(f.ReceMoneys, QString::fromUtf8(c.typed));
        EXPECT_EQ(f.ReceMoneys->text(), QString::fromUtf8(c.typed));
        trigger(f, "BtnSave");
        EXPECT_EQ(messages->last(), c.refusal);
        EXPECT_EQ(QApplication::focusWidget(), f.ReceMoneys);
        EXPECT_TRUE(f.isEditing());
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutType = 16")), 0);
    }
    f.ReceMoneys->clear();
    f.ReceMoneys->setFocus();
    typeText(f.ReceMoneys, u("１２"));
    EXPECT_EQ(f.ReceMoneys->text(), QStringLiteral("12"));
    trigger(f, "BtnSave");
    ASSERT_EQ(messages->last(), stocktext::SaveOk);
    const int r = f.doc().header().InOutRecnum;
    EXPECT_EQ(Currency::fromVariant(saleValue(r, "ReceMoneys")), money("12"));
    EXPECT_EQ(Currency::fromVariant(saleValue(r, "DJMoneys")), money("4.5"));
    // an empty box: the total
    trigger(f, "BtnEdit");
    ASSERT_TRUE(f.isEditing());
    f.ReceMoneys->clear();
    trigger(f, "BtnSave");
    ASSERT_EQ(messages->last(), stocktext::SaveOk);
    EXPECT_EQ(Currency::fromVariant(saleValue(r, "ReceMoneys")), money("4.5"));
}

TEST_F(SalesOutFormTest, AnApprovedOrderIsImportedAndTheParametersShapeTheForm)
{
    setParam(SysParam::SeparateApprovalStep, 0);   // printing ends the form's work: no approve button, the unprinted listed
    loginAdmin();
    const int order = scalar(QStringLiteral("INSERT INTO OrderInOut (InOutNo, InOutType, InOutFlags, StoreID, ClientID, SellMan, Note)"
                                            " VALUES ('DD001', 1, 7, :s, :c, 'S01', '订单备注') RETURNING OrderRecnum"),
                             {{QStringLiteral(":s"), store}, {QStringLiteral(":c"), customer}})
                          .toInt();
    sql(QStringLiteral("INSERT INTO OrderInOutDetail (OrderRecnum, GoodsCode, GoodsState, Amount, FHAmount, SalePrice) VALUES"
                       " (:o, :b, '成品', 30, 10, 0.48), (:o, :t, '成品', 5, 5, 0.7)"),
        {{QStringLiteral(":o"), order}, {QStringLiteral(":b"), brick}, {QStringLiteral(":t"), tile}});
    sql(QStringLiteral("INSERT INTO OrderInOut (InOutNo, InOutType, InOutFlags, StoreID) VALUES ('DD002', 1, 3, :s)"),
        {{QStringLiteral(":s"), store}});

    TFrmSellOut f;
    open(f);
    EXPECT_FALSE(f.command(TDocumentFormBase::Command::Approve)->isVisible());
    EXPECT_FALSE(f.approveDocument());

    f.OldInOutNo->setText(QStringLiteral("DD002"));   // printed, not approved
    QTest::keyClick(f.OldInOutNo, Qt::Key_Return);
    EXPECT_EQ(messages->last(), salestext::NoApprovedOrder);
    EXPECT_TRUE(f.doc().lines().isEmpty());

    f.OldInOutNo->setText(QStringLiteral("DD001"));
    QTest::keyClick(f.OldInOutNo, Qt::Key_Return);
    ASSERT_EQ(f.doc().lines().recordCount(), 1);   // the open line, with its open quantity
    EXPECT_EQ(f.doc().lines().asCurrency(QStringLiteral("Amount")), money("20"));
    EXPECT_EQ(f.CMBStore->currentId(), store);
    EXPECT_EQ(f.CMBClientID->currentId(), customer);
    EXPECT_EQ(f.Note->text(), u("订单备注"));

    // the order picker, once registered, imports the number it returns; lines already in
    // the list are kept when the operator says no
    RegisterLauncher(QStringLiteral("SelectSalesOrder"), [](const QVariantList& a) {
        return QVariant(a.value(0).toInt() == 2 ? QStringLiteral("DD001") : QString());
    });
    messages->answer(MsgResult::No);
    f.OldInOutNoButton->setEnabled(true);   // the button follows the picker at the next edit
    f.OldInOutNoButton->trigger();
    EXPECT_EQ(messages->last(), salestext::ClearLinesQuestion);
    EXPECT_EQ(f.doc().lines().recordCount(), 2);
    messages->answer(MsgResult::Yes);
    f.OldInOutNoButton->trigger();
    EXPECT_EQ(f.doc().lines().recordCount(), 1);

    trigger(f, "BtnSave");
    EXPECT_EQ(messages->last(), stocktext::SaveOk);
    const int r = f.doc().header().InOutRecnum;
    EXPECT_EQ(saleValue(r, "OldInOutNo").toString(), QStringLiteral("DD001"));
    trigger(f, "BtnPrint");
    EXPECT_EQ(saleValue(r, "InOutFlags").toInt(), 3);
    EXPECT_EQ(Currency::fromVariant(scalar(QStringLiteral("SELECT FHAmount FROM OrderInOutDetail WHERE OrderRecnum = :o AND GoodsCode = :g"),
                                           {{QStringLiteral(":o"), order}, {QStringLiteral(":g"), brick}})),
              money("30"));
    // the list holds the unprinted ones only: the printed document has left it
    EXPECT_FALSE(f.DocList->locate(QStringLiteral("InOutRecnum"), r, 0));
}

TEST_F(SalesOutFormTest, TheBatchDiscountPricesEveryLineFromItsListPrice)
{
    loginAdmin();
    TFrmSellOut f;
    open(f);
    fillHeader(f);
    addLine(f, QStringLiteral("B01"), QStringLiteral("10"));
    addLine(f, QStringLiteral("B02"), QStringLiteral("1"));
    testsupport::ModalScript script;
    script.then([](QDialog* d) {
        auto* i = qobject_cast<TFrmInsert*>(d);
        if (!i) i = d->findChild<TFrmInsert*>();
        EXPECT_NE(i, nullptr);
        if (!i) return int(QDialog::Rejected);
        i->Edit1->setText(QStringLiteral("0.9"));
        i->BtnOk->click();
        return i->QDialog::result();
    });
    f.NBatchDiscount->trigger();
    EXPECT_EQ(script.unexpected(), 0);
    DataSet& l = f.doc().lines();
    for (int row = 0; row < l.recordCount(); ++row) {
        EXPECT_EQ(Currency::fromVariant(l.value(row, sales::salescol::Discount)), money("0.9"));
        EXPECT_EQ(Currency::fromVariant(l.value(row, QStringLiteral("SalePrice"))), money("0.45"));
    }
}

TEST_F(SalesOutFormTest, TheApprovalFormLooksUpApprovesAndCloses)
{
    loginAdmin();
    int r = 0;
    QString no;
    {
        TFrmSellOut f;
        open(f);
        r = savedSale(f);
        no = f.InOutNo->text();
    }
    TFrmSellCheck c;
    open(c);
    EXPECT_TRUE(log.contains(u("出库审核/进入出库审核")));
    EXPECT_FALSE(enabled(c, "BtnCheck"));
    EXPECT_FALSE(c.isEditing());

    // an unprinted document is not waiting for approval
    c.InOutNoCode->setText(no);
    EXPECT_FALSE(c.lookUp());
    EXPECT_EQ(messages->last(), salestext::NotWaiting);

    sales::SalesDocument printer(sales::SalesOutKind::instance(), Workstation::program());
    ASSERT_TRUE(printer.load(r));
    ASSERT_TRUE(printer.print().ok());
    trigger(c, "BtnQuery");
    EXPECT_EQ(c.doc().header().InOutRecnum, r);
    EXPECT_EQ(c.CMBClientID->currentId(), customer);
    EXPECT_EQ(c.doc().lines().recordCount(), 1);
    EXPECT_TRUE(enabled(c, "BtnCheck"));

    trigger(c, "BtnCheck");
    EXPECT_EQ(messages->last(), u("审核成功!"));
    EXPECT_EQ(saleValue(r, "InOutFlags").toInt(), 7);
    EXPECT_EQ(stockOf(brick), QStringLiteral("90"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_menu = '出库审核' AND c_remarks = :t"),
                    {{QStringLiteral(":t"), u("审核出库审核号：") + no}}),
              1);
    QApplication::processEvents();
    EXPECT_TRUE(c.isClosed());
}

TEST_F(SalesOutFormTest, ADocumentPrintedOnAnotherWorkstationIsNotPrintedOrPostedAgain)
{
    loginAdmin();
    TFrmSellOut f;
    open(f);
    const int r = savedSale(f);
    auto other = otherWorkstation();
    Workstation env = workstation(other.get());
    env.log = nullptr;
    sales::SalesDocument there(sales::SalesOutKind::instance(), env);
    ASSERT_TRUE(there.load(r));
    ASSERT_TRUE(there.print().ok());

    trigger(f, "BtnPrint");
    EXPECT_EQ(messages->last(), stocktext::PrintedOnlyPrivileged);
    EXPECT_EQ(prints, 0);
    EXPECT_EQ(saleValue(r, "PrintNum").toInt(), 1);
    EXPECT_EQ(postings(r), 1);
    // the form shows the document as it stands now
    EXPECT_EQ(f.SPState->text(), u("单据状态：单据已打印未审核"));
    // nor is it saved over
    f.editDocument();
    trigger(f, "BtnSave");
    EXPECT_EQ(messages->last(), stocktext::PrintedNoChange);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOutDetail WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), r}}), 1);
}

// Part of a name typed into 销售门店 shows a name of the list that contains what was typed,
// or what was typed unchanged; never the front of an earlier match joined to the keys that
// followed it ("济南城东" from "济南城建…" and "东").
TEST_F(SalesOutFormTest, APartOfANameTypedIntoTheCustomerBoxIsANameOfTheListOrWhatWasTyped)
{
    seed::partner(db(), {.code = QStringLiteral("C02"), .name = u("济南城建工程集团有限公司"), .kind = 1});
    setParam(SysParam::ComboIncrementalSearch, 1);
    loginAdmin();
    const struct {
        const char* also;     // a further customer, or none
        const char* typed;
        const char* shown;
    } cases[] = {{nullptr, "城东", "城东"}, {"历城东区建材", "城东", "历城东区建材"}, {nullptr, "城建", "济南城建工程集团有限公司"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        if (c.also) seed::partner(db(), {.code = QStringLiteral("C03"), .name = u(c.also), .kind = 1});
        TFrmSellOut f;
        f.setHosting(BaseForm::Hosting::Tab);
        open(f);
        ASSERT_TRUE(f.isEditing());
        // the customer C01 "城东工地" stands aside: a name that begins with the text would be chosen first
        f.CMBClientID->removeItem(f.CMBClientID->findText(u("城东工地")));
        f.CMBClientID->setFocus();
        f.CMBClientID->lineEdit()->selectAll();
        typeText(f.CMBClientID, u(c.typed));
        EXPECT_EQ(f.CMBClientID->currentText(), u(c.shown));
        const bool listed = f.CMBClientID->findText(u(c.shown)) >= 0;
        EXPECT_EQ(f.CMBClientID->currentId() > 0, listed);
        f.closeNow();
    }
}

// Backspace in 销售门店 takes back the name the search showed for a typed part and then the
// part itself: the box is empty after 城 and two Backspaces, and names no customer.
TEST_F(SalesOutFormTest, BackspaceInTheCustomerBoxTakesBackTheShownNameAndTheTypedPart)
{
    seed::partner(db(), {.code = QStringLiteral("C02"), .name = u("济南城建工程集团有限公司"), .kind = 1});
    setParam(SysParam::ComboIncrementalSearch, 1);
    loginAdmin();
    TFrmSellOut f;
    f.setHosting(BaseForm::Hosting::Tab);
    open(f);
    ASSERT_TRUE(f.isEditing());
    f.CMBClientID->removeItem(f.CMBClientID->findText(u("城东工地")));   // a name that begins with 城
    f.CMBClientID->setFocus();
    f.CMBClientID->lineEdit()->selectAll();
    typeText(f.CMBClientID, u("城"));
    ASSERT_EQ(f.CMBClientID->currentText(), u("济南城建工程集团有限公司"));
    pressKey(Qt::Key_Backspace);
    EXPECT_EQ(f.CMBClientID->currentText(), u("城"));
    pressKey(Qt::Key_Backspace);
    EXPECT_EQ(f.CMBClientID->currentText(), QString());
    EXPECT_LE(f.CMBClientID->currentId(), 0);
    f.closeNow();
}

// A new sale's header walked with the keyboard alone: the warehouse typed by a name that a
// longer name contains, Enter from box to box in their order, an empty 订 单 号 passed
// without a look-up, 需送货 ticked with Space and left with Enter; the sale is saved with
// the warehouse that was typed.
TEST_F(SalesOutFormTest, TheHeaderIsWalkedWithEnterAndTheTypedWarehouseIsSaved)
{
    seed::warehouse(db(), {.code = QStringLiteral("02"), .name = u("半成品库"), .kind = 2});   // listed before 成品库
    setParam(SysParam::ComboIncrementalSearch, 1);
    loginAdmin();
    TFrmSellOut f;
    f.setHosting(BaseForm::Hosting::Tab);
    open(f);
    ASSERT_TRUE(f.isEditing());
    ASSERT_EQ(QApplication::focusWidget(), f.CMBStore);
    typeText(f.CMBStore, u("成品库"));
    EXPECT_EQ(f.CMBStore->currentText(), u("成品库"));
    EXPECT_EQ(f.CMBStore->currentId(), store);

    const struct {
        QWidget* box;
        QString typed;
    } header[] = {
        {f.CMBClientID, u("城东工地")}, {f.CMBDepartID, QString()},  {f.CMBSellMan, QString::fromLatin1(Salesman)},
        {f.CMBSellMan2, QString()},     {f.OldInOutNo, QString()},   {f.CustomCode, QString()},
        {f.UserName, u("李四")},        {f.UserTele, QString()},     {f.UserAddress, QString()},
        {f.CBLahuo, QString()},         {f.SonghuoDate, QString()},  {f.Invoice, QString()},
        {f.ReceMoneys, QString()},      {f.RzDBGrid1, QString()},
    };
    for (const auto& h : header) {
        pressKey(Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), h.box) << h.box->objectName().toStdString();
        if (!h.typed.isEmpty()) typeText(h.box, h.typed);
        if (h.box == f.CBLahuo) pressKey(Qt::Key_Space);   // ticked: the delivery date opens
    }
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->last().toStdString();   // no look-up of an empty order number
    EXPECT_TRUE(f.CBLahuo->isChecked());

    addLine(f, QStringLiteral("B01"), QStringLiteral("10"));
    trigger(f, "BtnSave");
    ASSERT_EQ(messages->last(), stocktext::SaveOk);
    const int recnum = f.doc().header().InOutRecnum;
    EXPECT_EQ(saleValue(recnum, "StoreID").toInt(), store);
    EXPECT_EQ(saleValue(recnum, "SellMan").toString(), QString::fromLatin1(Salesman));
    EXPECT_EQ(saleValue(recnum, "UserName").toString(), u("李四"));
    EXPECT_EQ(saleValue(recnum, "YewuFlag").toInt() & 1, 1);
}
