// The purchase forms through their widgets: a receipt entered, printed with its payment and
// approved in the approval form; a return loaded from a receipt; the free payment dialog.
#include "PurchaseFormsFixture.h"

#include "cash/AccountBox.h"
#include "AccountsForms.h"
#include "FrmCaigouChaXun.h"
#include "FrmCaigouCheck.h"
#include "FrmCaigouFkInfo.h"
#include "FrmCaigouIn.h"
#include "FrmCaigouInDetail.h"
#include "FrmCaigouOut.h"
#include "FrmCaigouOutDetail.h"
#include "PurchaseForms.h"
#include "print/Report.h"
#include "print/PrintData.h"
#include "ui/CodeLookupEdit.h"
#include "ui/DataGrid.h"
#include "ui/IdComboBox.h"
#include "ui/MoneyEdit.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using namespace purchase;

namespace {

// Follows one receipt for 10 units at 4 through three dialogs and two forms. Each stage reads what
// the one before it stored, so the order of the steps is part of the test.
TEST_F(PurchaseFormsTest, ReceiptIsPrintedWithItsPaymentAndApprovedInTheApprovalForm)
{
    // With these settings, printing leaves the receipt unapproved, the goods are already posted to
    // the ledger at print time, the payment dialog opens during the print, and the payment gets a
    // ledger row of its own. The checks after BtnPrint depend on all four.
    param(SysParam::PrintSeparateFromApproval, 1);
    param(SysParam::LedgerPostingMoment, 0);
    param(SysParam::PurchasePaymentFormMoment, 1);
    param(SysParam::PurchasePaymentToLedger, 1);
    TFrmCaigouIn f;
    open(f);
    EXPECT_TRUE(f.isEditing());
    EXPECT_TRUE(log.contains(u("采购入库单/进入采购入库单")));
    choose(f.CMBStore, Store);
    choose(f.CMBDepartID, Depart);
    f.CMBSellMan->setCurrentIndex(idcombo::indexOfCode(f.CMBSellMan, QStringLiteral("K01")));
    idcombo::setChosenCode(f.CMBSellMan, QStringLiteral("K01"));

    testsupport::ModalScript script;
    // The handler has to be registered before N1 is triggered, because the modal dialog runs
    // inside that call and control only returns to the test once the dialog has closed.
    onModal<TFrmCaigouInDetail>(script, [](TFrmCaigouInDetail* d) {
        EXPECT_EQ(d->caption(), u("采购入库明细添加"));
        d->EDSelfCode->setText(QStringLiteral("B01"));
        d->EDSelfCode->lookUp();
        EXPECT_EQ(d->EDSalePrice->value().value(), money("4"));   // the latest purchase price
        // The refused -10 must leave the dialog open, so the same instance can take the corrected
        // 10 and be saved again.
        d->EDAmount->setText(QStringLiteral("-10"));
        d->BtnSave->click();   // a receipt takes no negative quantity
        EXPECT_TRUE(d->isVisible());
        d->EDAmount->setText(QStringLiteral("10"));
        d->BtnSave->click();
    });
    trigger(f, "N1");
    EXPECT_EQ(script.unexpected(), 0);
    // Exactly one line shows that the refused attempt added nothing to the document.
    EXPECT_EQ(f.doc().lines().recordCount(), 1);

    // A refused save has to keep the form in editing, otherwise the supplier could not be chosen
    // and the same entry saved again.
    trigger(f, "BtnSave");   // no supplier yet
    EXPECT_EQ(messages->last(), purchasetext::NoSupplier);
    EXPECT_TRUE(f.isEditing());
    choose(f.CMBClientID, Supplier);
    trigger(f, "BtnSave");
    EXPECT_EQ(messages->last(), stocktext::SaveOk);
    // The record number is only meaningful after a successful save. The later database checks look
    // the document up by it, so the test stops here if it is not positive.
    const int r = f.doc().header().InOutRecnum;
    const QString no = f.InOutNo->text();
    ASSERT_GT(r, 0);

    // printing opens the payment for the receipt, inside the print
    onModal<TFrmCaigouFkInfo>(script, [no](TFrmCaigouFkInfo* p) {
        // The dialog arrives filled from the receipt: its number, its supplier locked against
        // change, and the amount still owed, 10 × 4 = 40.
        EXPECT_EQ(p->CarCode->text(), no);
        EXPECT_FALSE(p->ClientID->isEnabled());
        EXPECT_EQ(p->SumMoneys->value(), money("40"));
        EXPECT_EQ(p->RzLabel23->text(), u("应付余款：40.00"));
        p->InputMan->setCurrentIndex(p->InputMan->findText(u("出纳")));
        p->CashID->setAccount(CashAccount, u("XJ01-公司现金"));
        // Paying the full 40 in cash settles the receipt completely, which is what later brings
        // the supplier's balance back to zero.
        p->CashMoney->setValue(money("40"));
        p->BtnSave->click();
    });
    trigger(f, "BtnPrint");
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(prints, 1) << messages->texts().join(QLatin1Char('|')).toStdString();
    // InOutFlags is a bit field in which 2 means printed and 4 means approved. A value of 2
    // therefore shows that printing did not approve the receipt as well.
    EXPECT_EQ(doc(r, "InOutFlags").toInt(), 2);
    EXPECT_EQ(Currency::fromVariant(doc(r, "SYmoneys")), money("40")) << messages->texts().join(QLatin1Char('|')).toStdString();
    // The goods row exists although the receipt is not approved yet. Together with the payment row
    // below it nets to zero: 40 owed for goods less 40 paid.
    EXPECT_EQ(ledgerRows(no, u("采购入库货款")), 1);
    EXPECT_EQ(ledgerRows(no, u("采购付款")), 1);
    EXPECT_EQ(supplierBalance(), Currency());
    // The money record is tied to the receipt through FixNum, which holds the receipt's record
    // number.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SyInout FROM FinSyInfo WHERE FixNum = :r"), {{QStringLiteral(":r"), r}}).toInt(), 1);
    f.close();

    // the approval form finds only printed, unapproved documents
    TFrmCaigouCheck c;
    open(c);
    // Approve stays disabled while no document is loaded. The unknown number tried next only
    // produces a message, and the real number then fills the form.
    EXPECT_FALSE(c.command(TDocumentFormBase::Command::Approve)->isEnabled());
    c.InOutNoCode->setText(QStringLiteral("NOPE"));
    c.BtnChaxun->click();
    EXPECT_EQ(messages->last(), purchasetext::NotFoundOrApproved);
    c.InOutNoCode->setText(no);
    c.BtnChaxun->click();
    EXPECT_EQ(c.InOutNo->text(), no);
    EXPECT_EQ(c.RzDBGrid1->model()->rowCount(), 1);
    // Success closes the form, so the remaining checks read the database instead of the widgets.
    trigger(c, "BtnCheck");
    EXPECT_EQ(messages->last(), stocktext::ApproveOk);
    EXPECT_FALSE(c.isVisible());
    // Approval adds bit 4 to the printed bit: 2 + 4 = 6. The 10 units are then in stock.
    EXPECT_EQ(doc(r, "InOutFlags").toInt(), 6);
    EXPECT_EQ(stockOf(Store, brick), money("10"));
    EXPECT_EQ(logged(u("审核采购审核号：") + no, u("采购审核")), 1);
}

TEST_F(PurchaseFormsTest, ReturnIsLoadedFromAnApprovedReceipt)
{
    // With the parameter at 0, print() also approves. The receipt's 10 units are thus in stock
    // before the return is entered, and the limit on the return below rests on that figure.
    param(SysParam::PrintSeparateFromApproval, 0);
    auto receipt = purchaseDoc();
    line(*receipt, QStringLiteral("B01"), "10", "4");
    expectDone(receipt->save());
    expectDone(receipt->print());

    TFrmCaigouOut f;
    open(f);
    f.InOutNoCode->setText(QStringLiteral("NOPE"));
    f.BtnChaxun->click();
    EXPECT_EQ(messages->last(), purchasetext::ReceiptMissing);
    f.InOutNoCode->setText(receipt->header().InOutNo);
    f.BtnChaxun->click();
    ASSERT_EQ(f.doc().lines().recordCount(), 1);
    // A return keeps its quantities negative, so the receipt's 10 is loaded as -10. The line
    // dialog turns the sign round in both directions: it shows 10, and an entered 12 is stored as
    // -12.
    EXPECT_EQ(f.doc().lines().asCurrency(QStringLiteral("Amount")), money("-10"));
    EXPECT_EQ(f.CMBClientID->currentId(), Supplier);

    // the return's line dialog shows and takes the quantity going back
    testsupport::ModalScript script;
    onModal<TFrmCaigouOutDetail>(script, [](TFrmCaigouOutDetail* d) {
        EXPECT_EQ(d->EDAmount->value(), money("10"));
        d->EDAmount->setText(QStringLiteral("12"));
        d->BtnSave->click();
    });
    trigger(f, "N2");
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(f.doc().lines().asCurrency(QStringLiteral("Amount")), money("-12"));
    // The line dialog accepts 12, and the stock check comes only when the document is saved: 10 -
    // 12 = -2 is refused. The document stays open with its line, so the quantity can be corrected.
    trigger(f, "BtnSave");
    EXPECT_EQ(messages->last(), u("商品编号/名称:B01/B01砖是负库不允许保存！"));

    // The line is opened a second time, so a new handler is registered for it. Six units fit the
    // stock, since 10 - 6 leaves 4.
    onModal<TFrmCaigouOutDetail>(script, [](TFrmCaigouOutDetail* d) {
        d->EDAmount->setText(QStringLiteral("6"));
        d->BtnSave->click();
    });
    trigger(f, "N2");
    trigger(f, "BtnSave");
    EXPECT_EQ(messages->last(), stocktext::SaveOk);
    const int r = f.doc().header().InOutRecnum;
    EXPECT_EQ(doc(r, "InOutType").toInt(), 12);
    // The total carries the sign of the quantity: -6 × 4 = -24.
    EXPECT_EQ(Currency::fromVariant(doc(r, "DJMoneys")), money("-24"));
    // The saved return keeps the number of the receipt it was loaded from, and the form still
    // shows that number after saving.
    EXPECT_EQ(doc(r, "TuiInOutNo").toString(), receipt->header().InOutNo);
    EXPECT_EQ(f.InOutNoCode->text(), receipt->header().InOutNo);
}

TEST_F(PurchaseFormsTest, FreePaymentNamesItsDocumentByNumber)
{
    param(SysParam::PrintSeparateFromApproval, 0);
    param(SysParam::PurchasePaymentToLedger, 0);
    auto receipt = purchaseDoc();
    line(*receipt, QStringLiteral("B01"), "10", "4");
    expectDone(receipt->save());
    expectDone(receipt->print());

    TFrmCaigouFkInfo p;
    // The source is set before the dialog opens. No receipt is given, only type 11, a receipt, so
    // the document must be found from the number typed into CarCode.
    p.setSource(-1, 11, QString(), Currency());
    open(p);
    EXPECT_EQ(p.caption(), u("采购付款"));
    EXPECT_TRUE(log.contains(u("采购付款/进入采购付款")));
    p.CarCode->setText(receipt->header().InOutNo);
    // Loading by number fills in the supplier and the whole open amount of 40, just as when the
    // dialog is opened from a receipt.
    EXPECT_TRUE(p.loadTypedDocument());
    EXPECT_EQ(p.ClientID->currentId(), Supplier);
    EXPECT_EQ(p.SumMoneys->value(), money("40"));
    p.InputMan->setCurrentIndex(p.InputMan->findText(u("出纳")));
    p.BankID->setAccount(BankAccount, u("YH01-工行基本户"));
    // This is a part payment. The total was filled with 40 on loading, so it is lowered to 25
    // along with the bank amount.
    p.BankMoney->setValue(money("25"));
    p.SumMoneys->setValue(money("25"));
    p.BtnSave->click();
    EXPECT_EQ(messages->last(), u("保存成功！"));
    // The receipt records 25 as paid, which leaves 15 of the 40 open.
    EXPECT_EQ(Currency::fromVariant(doc(receipt->header().InOutRecnum, "SYmoneys")), money("25"));
    // With PurchasePaymentToLedger at 0 the payment writes no supplier ledger row, yet its money
    // record in FinSyInfo is still made.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ClientYewu WHERE DataType = '采购付款'")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ComeNote FROM FinSyInfo")).toString(), u("采购付款"));
}

TEST_F(PurchaseFormsTest, QueryListsPicksAndDeletes)
{
    param(SysParam::PrintSeparateFromApproval, 0);
    auto approved = purchaseDoc();
    line(*approved, QStringLiteral("B01"), "10", "4");
    expectDone(approved->save());
    expectDone(approved->print());
    // The trailing underscore keeps this variable from hiding the fixture's open(), which is
    // called further down in the same scope.
    auto open_ = purchaseDoc();
    line(*open_, QStringLiteral("B01"), "3", "5");
    expectDone(open_->save());

    TFrmCaigouChaXun f;
    open(f);
    // Opening the form does not run the query; only BtnChaxun does. The two documents then total
    // 10 × 4 + 3 × 5 = 55.
    EXPECT_EQ(f.ADOQuery1->isActive(), false);
    f.BtnChaxun->click();
    ASSERT_EQ(f.ADOQuery1->recordCount(), 2) << messages->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f.SPMoneys->text(), u("金额：55.00"));
    // The menu items follow the current row, so each locate() must succeed before the enabled
    // states are checked.
    ASSERT_TRUE(f.ADOQuery1->locate(QStringLiteral("InOutNo"), approved->header().InOutNo));
    EXPECT_FALSE(f.mnDel->isEnabled());   // approved
    EXPECT_TRUE(f.mnTuihuo->isEnabled());
    EXPECT_FALSE(f.mnChange->isEnabled());   // no price change form yet
    ASSERT_TRUE(f.ADOQuery1->locate(QStringLiteral("InOutNo"), open_->header().InOutNo));
    EXPECT_TRUE(f.mnDel->isEnabled());
    EXPECT_TRUE(f.BtnUpdate->isEnabled());
    // The answer is set before deleteRow() because the confirmation is asked inside that call.
    // After No, both documents must still be there; after Yes, the row leaves both the table and
    // the displayed list.
    messages->answer(MsgResult::No);
    EXPECT_FALSE(f.deleteRow());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut")), 2);
    messages->answer(MsgResult::Yes);
    EXPECT_TRUE(f.deleteRow());
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut")), 1);
    EXPECT_EQ(f.ADOQuery1->recordCount(), 1);

    // the picker of approved receipts returns the number taken
    TFrmCaigouChaXun p;
    QString picked;
    // Picker mode is set before opening, since it decides which controls are available. The chosen
    // number comes back through the pointer when BtnResult is clicked.
    p.setPickerMode(2, &picked);
    open(p);
    EXPECT_FALSE(p.COMcheck->isEnabled());
    EXPECT_FALSE(p.BtnCloseForm->isVisible());
    p.BtnChaxun->click();
    ASSERT_EQ(p.ADOQuery1->recordCount(), 1);
    p.BtnResult->click();
    EXPECT_EQ(picked, approved->header().InOutNo);
}

TEST_F(PurchaseFormsTest, QueryLinesCarryTheirNamesFromJoinsNotFromALookUpPerLine)
{
    auto receipt = purchaseDoc();
    line(*receipt, QStringLiteral("B01"), "10", "4");
    line(*receipt, QStringLiteral("B01"), "2", "4");
    expectDone(receipt->save());
    // K01 is a known person and X99 is not. This one document thus covers both a name that is
    // found and a name that is missing.
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET ZDMan = 'K01', SellMan = 'K01', CheckMan = 'K01', PrintMan = 'X99'"));

    const ListQuery q = purchaseQuery(DataScopes{}, PurchaseFilter{});
    DataSet ds(db());
    ds.open(q.sql(), q.params());
    // The result has one row per document line, so two lines give two rows. The unknown printer
    // must not drop them, only leave PrintManName null.
    ASSERT_EQ(ds.recordCount(), 2);
    for (const char* field : {"ZDManName", "SellManName", "CheckManName"}) EXPECT_EQ(ds.asString(QLatin1String(field)), u("库管老王")) << field;
    EXPECT_TRUE(ds.value(QStringLiteral("PrintManName")).isNull());   // no such person
    EXPECT_EQ(ds.asString(QStringLiteral("ClientName")), u("华强页岩矿"));
    EXPECT_EQ(ds.asString(QStringLiteral("MuluName")), u("原料"));
    EXPECT_EQ(ds.asString(QStringLiteral("StoreName")),
              scalar(QStringLiteral("SELECT TypeName FROM YansecimaKf WHERE StoreID = :s"), {{QStringLiteral(":s"), Store}}).toString());
    EXPECT_EQ(ds.asString(QStringLiteral("DepartName")),
              scalar(QStringLiteral("SELECT DepartName FROM Department WHERE DepartID = :d"), {{QStringLiteral(":d"), Depart}}).toString());

    // the statement's plan holds no sub-select run for each line
    QStringList perLine;
    // EXPLAIN returns PostgreSQL's plan as text, one plan step or detail per row, without running
    // the statement. A sub-select that depends on the outer row appears there as SubPlan, and such
    // rows are collected so that a failure prints them.
    SqlResult plan = db().run(QStringLiteral("EXPLAIN ") + q.sql(), q.params());
    while (plan.next())
        if (plan.value(0).toString().contains(QLatin1String("SubPlan"))) perLine << plan.value(0).toString().trimmed();
    EXPECT_TRUE(perLine.isEmpty()) << perLine.join(QLatin1Char('|')).toStdString();
}

// The list reads the columns its grid shows: the same rows, in the same order, with the same
// value in every shown column as the statement that read every column of the list.
TEST_F(PurchaseFormsTest, QueryShowsTheSameValuesReadingOnlyItsShownColumns)
{
    auto receipt = purchaseDoc();
    line(*receipt, QStringLiteral("B01"), "10", "4");
    // Fractions in both quantity and price make the computed amount a real comparison: 2.5 × 4.25
    // = 10.625.
    line(*receipt, QStringLiteral("B01"), "2.5", "4.25");
    expectDone(receipt->save());
    expectDone(receipt->print());
    // A second document makes the order between documents count as well as the order of lines
    // within one. It is also left unprinted and without the extra texts, so the status and text
    // columns differ between rows.
    auto other = purchaseDoc();
    line(*other, QStringLiteral("B01"), "3", "5");
    expectDone(other->save());
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET ZDMan = 'K01', SellMan = 'K01', CheckMan = 'K01', PrintMan = 'X99',"
                       " UserName = '王五', UserAddress = '矿山路', Note = '备注', OldInOutNo = 'JH01'"
                       " WHERE InOutRecnum = :r"),
        {{QStringLiteral(":r"), receipt->header().InOutRecnum}});

    // This statement is the reference for the comparison. Its computed columns matter most: for
    // instance, flags of 6 with bit 1 of YewuFlag clear give 已打印已审核 as InoutName.
    const QString everyColumn = QStringLiteral(
        "SELECT a.InOutRecnum, a.InOutNo, a.InOutType, a.InOutFlags, a.InOutDate, a.StoreID, a.ClientID, "
        "a.DepartID, a.OldInOutNo, a.UserName, a.UserTele, a.UserAddress, a.SonghuoDate, a.CheckDate, "
        "a.PrintDate, a.Note, a.DJMoneys, a.SYmoneys, a.NextSkDate, a.SYDate, a.ChangePriceDate, "
        "b.GoodsState, b.Amount, b.SalePrice, b.Notes, c.SelfCode, c.GoodsName, c.Model, c.Style, c.Unit, "
        "m.MuluName, s.TypeName AS StoreName, b.Amount * b.SalePrice AS Moneyes, coalesce(a.DJMoneys, 0) - "
        "coalesce(a.SYmoneys, 0) AS WKmoneys, CASE a.InOutType WHEN 11 THEN '入库单' WHEN 12 THEN '退货单' WHEN 13 "
        "THEN '调价单' END AS InOutTypeName, (CASE WHEN coalesce(a.YewuFlag, 0) & 1 = 1 THEN '需拉货' ELSE '' END) "
        "|| (CASE WHEN a.InOutFlags & 2 = 0 THEN '未打印' ELSE '已打印' END) || (CASE WHEN a.InOutFlags & 4 = 0 "
        "THEN '未审核' ELSE '已审核' END) AS InoutName, p1.C_name AS ZDManName, p2.C_name AS SellManName, p3.C_name "
        "AS CheckManName, p4.C_name AS PrintManName, k.ClientName, d.DepartName FROM StoreGoodsInOut a JOIN "
        "StoreGoodsInOutDetail b ON b.InOutRecnum = a.InOutRecnum JOIN GoodsInfoList c ON c.GoodsCode = "
        "b.GoodsCode LEFT JOIN GoodsMulu m ON m.MuluID = c.MuluID LEFT JOIN YansecimaKf s ON s.StoreID = "
        "a.StoreID LEFT JOIN DepartPeson p1 ON p1.C_code = a.ZDMan LEFT JOIN DepartPeson p2 ON p2.C_code = "
        "a.SellMan LEFT JOIN DepartPeson p3 ON p3.C_code = a.CheckMan LEFT JOIN DepartPeson p4 ON p4.C_code = "
        "a.PrintMan LEFT JOIN ClientInfo k ON k.ClientID = a.ClientID LEFT JOIN Department d ON d.DepartID = "
        "a.DepartID WHERE a.InOutType IN (11, 12, 13)");
    DataSet all(db());
    // Newest date first, then highest record number, then the lines by MXRecNum. The record number
    // settles the order of documents with the same date, which comparing row by row needs.
    all.open(QStringLiteral("%1 ORDER BY a.InOutDate DESC, a.InOutRecnum DESC, b.MXRecNum").arg(everyColumn));
    // The columns are read from the form itself, which need not be opened for that. A column added
    // to the grid is therefore compared too, and must also exist in the reference statement.
    const TFrmCaigouChaXun form;
    QStringList shown;
    for (const GridColumn& c : form.DBGrid1->columns()) shown << c.field;
    const ListQuery q = purchaseQuery(DataScopes{}, PurchaseFilter{}, shown);
    DataSet list(db());
    list.open(q.sql(), q.params());
    ASSERT_EQ(list.recordCount(), 3);
    // Equal counts are required before the loop, because it uses the same row index in both
    // results. Comparing by position also checks the order.
    ASSERT_EQ(list.recordCount(), all.recordCount());
    for (const QString& field : shown) {
        ASSERT_TRUE(list.hasField(field)) << field.toStdString();
        for (int row = 0; row < all.recordCount(); ++row)
            EXPECT_EQ(list.value(row, field), all.value(row, field)) << field.toStdString() << " row " << row;
    }
    // These columns are in the reference statement but not in the grid. Their absence proves that
    // the shorter column list really took effect.
    for (const char* unshown : {"StoreID", "ClientID", "DepartID", "InOutTypeName"}) EXPECT_FALSE(list.hasField(QLatin1String(unshown))) << unshown;
}

} // namespace

// The query's commands come from the document's kind: each state of a receipt, a return or
// a price change offers what the query has always offered for it, with print and approval
// one step (parameter 32 is 0) or two. Letters: E 修改, R 特权打印, A 审核, D 删除, T 退货,
// P 调价.
TEST(PurchaseQueryCommands, EachStateOffersTheCommandsItAlwaysOffered)
{
    Workstation ws;
    // Every right is granted, so the offered commands depend only on type, flags, repricing and
    // the print setting.
    ws.hasRight = [](int) { return true; };
    struct Case {
        int type, flags;
        bool repriced, separate;
        const char* offered;
    };
    // In the flags, 2 is printed and 4 is approved. A printed, unapproved receipt offers ERAD when
    // approval is a separate step but loses E when it is not. An approved receipt that was already
    // repriced loses P, and a price change offers only A, once printed and until approved.
    const Case cases[] = {
        {11, 0, false, true, "ED"},      {11, 2, false, true, "ERAD"},     {11, 6, false, true, "RTP"},
        {11, 6, true, true, "RT"},       {11, 2, false, false, "RAD"},     {11, 6, false, false, "RTP"},
        {12, 1, false, true, "ED"},      {12, 3, false, true, "ERAD"},     {12, 7, false, true, "RP"},
        {12, 3, false, false, "RAD"},    {13, 0, false, true, ""},         {13, 2, false, true, "A"},
        {13, 6, false, true, ""},
    };
    for (const Case& c : cases) {
        const purchase::RowCommands r = purchase::rowCommands(c.type, c.flags, c.repriced, c.separate, ws);
        // The letters are added in the fixed order E, R, A, D, T, P. The expected strings in the
        // table must follow that order, because they are compared as whole strings.
        QString got;
        if (r.edit) got += QLatin1Char('E');
        if (r.reprint) got += QLatin1Char('R');
        if (r.approve) got += QLatin1Char('A');
        if (r.remove) got += QLatin1Char('D');
        if (r.returnGoods) got += QLatin1Char('T');
        if (r.reprice) got += QLatin1Char('P');
        EXPECT_EQ(got, QLatin1String(c.offered)) << c.type << "/" << c.flags << "/" << c.repriced << "/" << c.separate;
    }
}

