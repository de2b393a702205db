/*
 * Builds the query form in one constructor and then works from the current row of ADOQuery1.
 * rowChanged() enables the commands by commandsOfRow() and privilegedEditable(), and the handlers
 * for change, return, approval, price change and privileged edit ask the same two methods again
 * before they act. The list comes from listQuery(), which reads the filter boxes through filter()
 * when it is called. Handlers that open a form for a change call refresh() after it, because the
 * row may have a new state by then. setPickerMode() works on a finished form and fixes some of the
 * boxes that filter() reads.
 */
#include "FrmCaigouChaXun.h"

#include "Common.h"
#include "FrmCaigouCheck.h"
#include "FrmCaigouIn.h"
#include "FrmCaigouOut.h"
#include "FrmGoodscodeInoutInfo.h"
#include "Guarded.h"
#include "Launchers.h"
#include "DataModule.h"
#include "LoginState.h"
#include "names/Documents.h"
#include "PurchaseTexts.h"
#include "StockFilterBoxes.h"
#include "StockKind.h"
#include "StockTexts.h"
#include "db/DataSet.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

using namespace purchase;

namespace {

// The forms of the row menu that other parts of purchasing register.
const QString kPriceChange = QStringLiteral("ShowPurchasePriceChange");
// Both forms are reached by these names through HasLauncher() and CallLauncher(), so each text
// must equal the name its form is registered under; otherwise the menu command stays disabled.
const QString kPrivilegedEdit = QStringLiteral("ShowPurchasePrivilegedEdit");

} // namespace

TFrmCaigouChaXun::TFrmCaigouChaXun(QWidget* parent) : TDocumentQueryForm(stockui::documentQueryParts(), parent)
{
    setObjectName(QStringLiteral("FrmCaigouChaXun"));
    setCaption(purchasetext::Query);
    setGridKey(QStringLiteral("DBGrid1_CaigouInfoCX"));
    setExportTitle(QStringLiteral("采购信息表"));
    setExportNeedsRight(false);
    BtnUpdate = addCommand(QStringLiteral("BtnUpdate"), QStringLiteral("修改"), [this] { editRow(); });
    BtnDanju = addDetailCommand(Right::PurchaseQueryDetail, [this] { showDetail(); });
    BtnTequan = addCommand(QStringLiteral("BtnTequan"), QStringLiteral("特权打印"), [this] { reprintRow(); });
    addQueryBar();

    // ---- the filter panel
    DocumentFilterPanel& p = panel();
    addGoodsRow(DocumentFilterPanel::GoodsRow::FolderThenState);
    // The condition keeps the partner box to LeixingFlag 0, the same limit that the receipt,
    // approval and payment forms put on their supplier boxes.
    p.addPartyRow(1,
                  p.addParties({QStringLiteral("选择供应商"),
                                {QStringLiteral("责任人"), QStringLiteral("审核人"), QStringLiteral("制单员"),
                                 QStringLiteral("打印员")},
                                ComboKind::Partners, QStringLiteral(" and LeixingFlag = 0"), 0, QString()}),
                  QStringLiteral("供 应 商"));
    UserAddress = p.addText(2, 0, QStringLiteral("拉货地址"), QStringLiteral("UserAddress"));
    UserTele = p.addText(2, 2, QStringLiteral("联系电话"), QStringLiteral("UserTele"));
    UserName = p.addText(2, 4, QStringLiteral("联 系 人"), QStringLiteral("UserName"));
    Note = p.addText(2, 6, QStringLiteral("备    注"), QStringLiteral("Note"));
    OldInOutNo = p.addText(2, 8, QStringLiteral("计划单号"), QStringLiteral("OldInOutNo"));
    Notes = p.addText(3, 0, QStringLiteral("说    明"), QStringLiteral("Notes"));
    InOutNo = p.addText(3, 2, QStringLiteral("采购单号"), QStringLiteral("InOutNo"));
    // split() keeps empty parts, so the leading comma gives an empty item 0. filter() hands on the
    // index and not the text: 采购退货单 is 2, for example. Texts that are reordered or inserted here
    // therefore change what purchaseQuery() receives.
    InOutType = p.addItems(3, 4, QStringLiteral("单据类型"), QStringLiteral("InOutType"),
                           QString::fromUtf8(",采购入库单,采购退货单,采购调价单").split(QLatin1Char(',')));
    // The position counts here too: 未付款 is 1, 未付和付部分 is 3 and 全款 is 4.
    cmbMoney = p.addItems(3, 6, QStringLiteral("付款状态"), QStringLiteral("cmbMoney"),
                          QString::fromUtf8(",未付款,已付部分,未付和付部分,全款").split(QLatin1Char(',')));
    COMcheck = p.addItems(3, 8, QStringLiteral("审核打印"), QStringLiteral("COMcheck"),
                          QString::fromUtf8(",未审核,已审核,未打印,已打印,未调价,已调价").split(QLatin1Char(',')));
    // The empty first entry is item 0, so 需拉货 reaches the filter as delivery 1 and 不需拉货 as 2.
    YewuFlag = p.addItems(4, 8, QStringLiteral("拉货情况"), QStringLiteral("YewuFlag"),
                          {QString(), QStringLiteral("需拉货"), QStringLiteral("不需拉货")});
    p.addDateRows(4, QString::fromUtf8("制单日期,打印日期,审核日期,拉货日期,约定付款日期,全款日期").split(QLatin1Char(',')),
                  QString());
    CBZhidan->setChecked(true);
    CBDate2->setCurrentIndex(2);
    p.placeInCells(5, 7, {addQueryButton(), addResultButton(), addCloseButton()});

    // ---- the grid and its menu
    addColumns({
        {"InOutDate", "制单日期"},   {"InOutNo", "采购单号"},       {"StoreName", "库房"},          {"ClientName", "供应商"},
        {"DepartName", "部门"},      {"MuluName", "商品类别"},      {"SelfCode", "商品编号"},       {"GoodsName", "商品名称"},
        {"Model", "型号"},           {"Style", "规格"},             {"Unit", "单位"},               {"GoodsState", "商品状态"},
        {"Amount", "数量"},          {"SalePrice", "单价"},         {"Moneyes", "金额"},            {"Notes", "说明"},
        {"InoutName", "单据状态"},   {"ZDManName", "制单人"},       {"SellManName", "责任人"},      {"CheckManName", "审核人"},
        {"CheckDate", "审核日期"},   {"PrintManName", "打印人"},    {"PrintDate", "打印日期"},      {"OldInOutNo", "计划单号"},
        {"UserName", "联系人"},      {"UserTele", "联系电话"},      {"UserAddress", "拉货地址"},    {"SonghuoDate", "拉货日期"},
        {"DJMoneys", "单据金额"},    {"SYmoneys", "已付金额"},      {"WKmoneys", "未付金额"},       {"NextSkDate", "约定付款日期"},
        {"SYDate", "全款日期"},      {"Note", "备注"},
    });
    mnCheck = addRowCommand("mnCheck", "入库审核", [this] { approveRow(); });
    mnTuihuo = addRowCommand("mnTuihuo", "采购退货", [this] { returnRow(); });
    mnChange = addRowCommand("mnChange", "采购调价", [this] { repriceRow(); });
    mnEdit = addRowCommand("mnEdit", "特权修改", [this] { privilegedEditRow(); });
    mnDel = addRowCommand("mnDel", "特权删除", [this] { deleteRow(); });
    // Sets the commands for the start, when there may be no row yet. It touches the actions made
    // above, so it has to follow the last of them.
    rowChanged();
    resize(1100, 700);
}

// pickerMode() translates the mode into one value for each of three boxes. Since filter() reads
// those same boxes, the restriction reaches the query by the ordinary path and listQuery() needs
// no case for the picker.
void TFrmCaigouChaXun::setPickerMode(int mode, QString* picked)
{
    const PickerMode m = pickerMode(mode);
    fixFilterBox(COMcheck, m.state);
    fixFilterBox(InOutType, m.typeItem);
    fixFilterBox(cmbMoney, m.payment);
    becomePicker(picked, purchasetext::PickNothing);
}

// readSharedFilter() fills the part that the base form's boxes hold; the lines after it add the
// boxes of this form and those whose index is the value.
PurchaseFilter TFrmCaigouChaXun::filter() const
{
    PurchaseFilter f;
    readSharedFilter(f);
    f.goodsState = CBGoodsState->currentText();
    f.userAddress = UserAddress->text();
    f.oldInOutNo = OldInOutNo->text();
    // currentIndex() is -1 when a box has no selection. The lower bound turns that into 0, the
    // empty item, so the query gets no negative index.
    f.delivery = std::max(0, YewuFlag->currentIndex());
    f.state = std::max(0, COMcheck->currentIndex());
    f.payment = std::max(0, cmbMoney->currentIndex());
    f.typeItem = std::max(0, InOutType->currentIndex());
    f.personRole = std::max(0, CBpenson->currentIndex());
    return f;
}

// The scopes of the operator are asked for anew with each call and go in beside the filter, so
// they do not depend on what the boxes contain.
ListQuery TFrmCaigouChaXun::listQuery() { return purchaseQuery(OperatorScopes(), filter(), shownFields()); }

// The privileged edit corrects receipts and returns; a price change is corrected with its source.
bool TFrmCaigouChaXun::privilegedEditable() const
{
    // The row test comes first, so InOutType below is read only when there is a current document.
    if (currentId() <= 0 || !HasRight(Right::PurchasePrivilegedEdit) || !HasLauncher(kPrivilegedEdit)) return false;
    const int type = ADOQuery1->asInteger(QStringLiteral("InOutType"));
    return type == int(StockDocType::PurchaseReceipt) || type == int(StockDocType::PurchaseReturn);
}

// Collects what the rules need from the row: the document type, its flags, whether ChangePriceDate
// is filled, and whether approval is a step of its own. Without a row it returns an empty
// RowCommands before any field is read.
RowCommands TFrmCaigouChaXun::commandsOfRow() const
{
    if (currentId() <= 0) return {};
    return rowCommands(ADOQuery1->asInteger(QStringLiteral("InOutType")), ADOQuery1->asInteger(QStringLiteral("InOutFlags")),
                       !ADOQuery1->isNull(QStringLiteral("ChangePriceDate")),
                       GetSysbaseValue(SysParam::SeparateApprovalStep) != 0, Workstation::program());
}

void TFrmCaigouChaXun::rowChanged()
{
    const RowCommands c = commandsOfRow();
    BtnUpdate->setEnabled(c.edit);
    BtnTequan->setEnabled(c.reprint);
    mnTuihuo->setEnabled(c.returnGoods);
    mnDel->setEnabled(c.remove);
    mnCheck->setEnabled(c.approve);
    // the price change and the privileged edit are opened once their forms are registered
    mnChange->setEnabled(c.reprice && HasLauncher(kPriceChange));
    mnEdit->setEnabled(privilegedEditable());
}

// The method is public and can be called without the command, so it tests the right and the row
// itself.
void TFrmCaigouChaXun::showDetail()
{
    if (HasRight(Right::PurchaseQueryDetail) && currentId() > 0) ShowDocumentDetail(currentId(), this);
}

// Returns true once the document's form was opened and closed again, whether or not anything was
// saved in it.
bool TFrmCaigouChaXun::editRow()
{
    if (!commandsOfRow().edit) return false;
    const int id = currentId();
    // Any type other than a receipt goes to the return form. The rule behind commandsOfRow().edit
    // must therefore grant edit to receipts and returns only.
    if (ADOQuery1->asInteger(QStringLiteral("InOutType")) == int(StockDocType::PurchaseReceipt)) ShowPurchaseReceipt(id, 0, 1, this);
    else ShowPurchaseReturn(id, 0, 1, 0, this);
    refresh();
    return true;
}

void TFrmCaigouChaXun::returnRow()
{
    if (!commandsOfRow().returnGoods) return;
    // The current row is passed as the source, not as the document to open. For row 57 the call is
    // (-1, 0, 1, 57), while editRow() would open a return 57 with (57, 0, 1, 0).
    ShowPurchaseReturn(-1, 0, 1, currentId(), this);
    refresh();
}

void TFrmCaigouChaXun::approveRow()
{
    if (!commandsOfRow().approve) return;
    ShowPurchaseReceiptCheck(currentId(), 0, 1, this);
    refresh();
}

void TFrmCaigouChaXun::repriceRow()
{
    if (!commandsOfRow().reprice || !HasLauncher(kPriceChange)) return;
    // The values are passed by position and follow ShowPurchasePriceChange(InOutRecnum, Mode,
    // Modal): row 57 gives 57, 0, 1.
    CallLauncher(kPriceChange, {currentId(), 0, 1});
    refresh();
}

void TFrmCaigouChaXun::privilegedEditRow()
{
    if (!privilegedEditable()) return;
    CallLauncher(kPrivilegedEdit, {currentId(), 0, 1});
    refresh();
}

// Without a row the && stops before reprintDocument(). The right is not tested here but handed
// over, together with the function that prints a purchase document.
bool TFrmCaigouChaXun::reprintRow()
{
    return currentId() > 0 && reprintDocument(currentId(), Right::PurchaseQueryPrivilegedPrint, reprintPurchaseDocument);
}

// Tests the right first, then the approval, and asks the operator last, so nobody confirms a
// delete that would be refused anyway. The first two refusals show a hint; a missing row returns
// false silently.
bool TFrmCaigouChaXun::deleteRow()
{
    const int id = currentId();
    if (id <= 0) return false;
    if (!HasRight(Right::PurchaseQueryPrivilegedDelete)) {
        showHint(stocktext::NoRightDelete);
        return false;
    }
    // The life of a document depends on its type, so the type of the row decides how its state is
    // read as approved.
    if (currentRowState(stock::stockDocumentLife(ADOQuery1->asInteger(QStringLiteral("InOutType")))).approved) {
        showHint(stocktext::ApprovedNoDelete);
        return false;
    }
    if (!askQuestion(stocktext::DeleteQuestion)) return false;
    // Stays false when the delete is refused or throws, so the caller gets true only for a
    // completed delete.
    bool done = false;
    // a failed delete is shown; nothing of it remains
    guardedStep<std::exception>(this, QStringLiteral("mnDelClick"), QStringLiteral("删除失败！"),
                                [&] { done = showStep(deletePurchaseDocument(id, Workstation::program())); });
    // Runs after a failed delete as well, since the row may no longer be what the list shows.
    refresh();
    return done;
}

QString SelectPurchaseDocument(int Mode, QWidget* parent)
{
    return pickDocument<TFrmCaigouChaXun>(Mode, parent);
}
