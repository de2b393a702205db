/*
 * Lists sales documents by a panel of filter boxes, offers the commands the current row allows,
 * and can also serve as a picker for other forms. A query runs from the boxes through filter() and
 * listQuery() to salesQuery(). The type and flags of the current row go through commandsOfRow(),
 * which rowChanged() uses to enable the buttons and most handlers ask again before acting. Editing
 * and deleting read the list again afterwards. In picker mode some boxes are preset before the
 * user queries.
 */
#include "FrmSellChaXun.h"

#include "Common.h"
#include "FrmGoodscodeInoutInfo.h"
#include "FrmSellCheck.h"
#include "FrmSellOut.h"
#include "FrmSellTuiDan.h"
#include "Guarded.h"
#include "Launchers.h"
#include "DataModule.h"
#include "LoginState.h"
#include "names/Documents.h"
#include "SalesTexts.h"
#include "StockFilterBoxes.h"
#include "StockTexts.h"
#include "db/DataSet.h"
#include "ui/FormKit.h"

#include <QAction>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace sales;

namespace {

// The privileged edit of sales documents, registered by its own form.
const QString kPrivilegedEdit = QStringLiteral("ShowSalesPrivilegedEdit");

} // namespace

// Builds the commands, the filter panel and the grid in that order. The filter boxes must all
// exist before filter() can run, and the row commands before rowChanged().
TFrmSellChaXun::TFrmSellChaXun(QWidget* parent) : TDocumentQueryForm(stockui::documentQueryParts(), parent)
{
    setObjectName(QStringLiteral("FrmSellChaXun"));
    setCaption(salestext::QueryCaption);
    setGridKey(QStringLiteral("DBGrid1_SellInfoCX"));
    setExportTitle(QStringLiteral("销售信息表"));
    setExportNeedsRight(false);
    setHidesCost();
    BtnUpdate = addCommand(QStringLiteral("BtnUpdate"), QStringLiteral("修改"), [this] { editRow(); });
    BtnDanju = addDetailCommand(Right::SalesQueryDetail, [this] { showDetail(); });
    BtnTequan = addCommand(QStringLiteral("BtnTequan"), QStringLiteral("特权打印"), [this] { reprintRow(); });
    addQueryBar();

    // ---- the filter panel
    DocumentFilterPanel& p = panel();
    addGoodsRow(DocumentFilterPanel::GoodsRow::FolderThenState);
    p.addPartyRow(1,
                  p.addParties({QStringLiteral("选择门店"),
                                QString::fromUtf8(",销售员,审核人,制单员,打印员,回访员").split(QLatin1Char(',')),
                                ComboKind::Partners, QStringLiteral(" and LeixingFlag = 1"), 1, QString()}),
                  QStringLiteral("门    店"));
    // The numbers are grid row and column; fields in a row advance by two columns.
    UserAddress = p.addText(2, 0, QStringLiteral("用户地址"), QStringLiteral("UserAddress"));
    UserTele = p.addText(2, 2, QStringLiteral("联系电话"), QStringLiteral("UserTele"));
    UserName = p.addText(2, 4, QStringLiteral("用户姓名"), QStringLiteral("UserName"));
    Note = p.addText(2, 6, QStringLiteral("备    注"), QStringLiteral("Note"));
    OldInOutNo = p.addText(2, 8, QStringLiteral("订 单 号"), QStringLiteral("OldInOutNo"));
    Notes = p.addText(3, 0, QStringLiteral("说    明"), QStringLiteral("Notes"));
    InOutNo = p.addText(3, 2, QStringLiteral("销售单号"), QStringLiteral("InOutNo"));
    // The leading comma makes an empty first entry that stands for no choice, so 销售单 is 1 and
    // 销售退货单 is 2. filter() passes on the index, not the text, so inserting or reordering entries
    // changes what the query is asked for.
    InOutType = p.addItems(3, 4, QStringLiteral("单据类型"), QStringLiteral("InOutType"),
                           QString::fromUtf8(",销售单,销售退货单,销售分批原单,销售分批单").split(QLatin1Char(',')));
    cmbMoney = p.addItems(3, 6, QStringLiteral("收款状态"), QStringLiteral("cmbMoney"),
                          QString::fromUtf8(",未收款,已收部分,未收和收部分,全款").split(QLatin1Char(',')));
    // Passed on by index too: 未审核 is 1, 已审核 is 2, 已打印未审核 is 5. The picker modes set this box by
    // the same numbers.
    COMcheck = p.addItems(3, 8, QStringLiteral("审核打印"), QStringLiteral("COMcheck"),
                          QString::fromUtf8(",未审核,已审核,未打印,已打印,已打印未审核").split(QLatin1Char(',')));
    CustomCode = p.addText(4, 0, QStringLiteral("客户编号"), QStringLiteral("CustomCode"));
    Invoice = p.addText(4, 2, QStringLiteral("发 票 号"), QStringLiteral("Invoice"));
    YewuFlag = p.addItems(4, 4, QStringLiteral("送货情况"), QStringLiteral("YewuFlag"),
                          {QString(), QStringLiteral("需送货"), QStringLiteral("不需送货")});
    CBHuifang = p.addItems(4, 6, QStringLiteral("回访情况"), QStringLiteral("CBHuifang"),
                           {QString(), QStringLiteral("已回访"), QStringLiteral("未回访")});
    // Unlike the boxes before it, this one is handed to the filter as text, so here the wording of
    // an entry matters and not its position.
    CBHuifangResult = p.addItems(4, 8, QStringLiteral("回访结果"), QStringLiteral("CBHuifangResult"),
                                 QString::fromUtf8(",非常满意,满意,一般,不满意,非常不满意").split(QLatin1Char(',')));
    p.addDateRows(5, QString::fromUtf8("销售日期,打印日期,审核日期,送货日期,回访日期,约定收款日期,全款日期").split(QLatin1Char(',')),
                  QStringLiteral("制单日期"));
    CBZhidan->setChecked(true);
    CBDate2->setCurrentIndex(2);
    CBFenpi = kit::named(new QCheckBox(QStringLiteral("含分批原单")), QStringLiteral("CBFenpi"));
    p.grid()->addWidget(CBFenpi, 5, 8, 1, 2);
    p.placeInCells(6, 7, {addQueryButton(), addResultButton(), addCloseButton()});

    // ---- the grid and its menu
    addColumns({
        {"InOutDate", "销售日期"},         {"InOutNo", "销售单号"},        {"StoreName", "库房"},
        {"ClientName", "门店"},            {"DepartName", "部门"},         {"MuluName", "商品类别"},
        {"SelfCode", "商品编号"},          {"ChucangCode", "出厂编码"},    {"GoodsName", "商品名称"},
        {"Model", "型号"},                 {"Style", "规格"},              {"Unit", "单位"},
        {"GoodsState", "商品状态"},        {"Amount", "数量"},             {"SalePrice", "单价"},
        {"Moneyes", "金额"},               {"Notes", "说明"},              {"CBPrice", "成本价"},
        {"CBMoneyes", "成本金额"},         {"InoutName", "单据状态"},      {"ZDManName", "制单人"},
        {"SellManName", "销售员"},         {"SellManName2", "销售员二"},   {"CheckManName", "审核人"},
        {"CheckDate", "审核日期"},         {"PrintManName", "打印人"},     {"PrintDate", "打印日期"},
        {"OldInOutNo", "订单号"},          {"CustomCode", "客户编号"},     {"UserName", "用户姓名"},
        {"UserTele", "联系电话"},          {"UserAddress", "用户地址"},    {"SonghuoDate", "送货日期"},
        {"DJMoneys", "单据金额"},          {"SYmoneys", "已收金额"},       {"WKmoneys", "未收金额"},
        {"NextSkDate", "约定收款日期"},    {"SYDate", "全款日期"},         {"EndHuifangManName", "回访人员"},
        {"YewuHuifangResult", "销售员回访"}, {"EndHuifangDate", "回访日期"}, {"HuifangEnd", "送货员回访"},
        {"Introducer", "介绍人"},          {"Note", "备注"},
    });
    mnCheck = addRowCommand("mnCheck", "出库审核", [this] { approveRow(); });
    mnTuihuo = addRowCommand("mnTuihuo", "销售退货", [this] { returnRow(); });
    mnEdit = addRowCommand("mnEdit", "特权修改", [this] { privilegedEditRow(); });
    mnDel = addRowCommand("mnDel", "特权删除", [this] { deleteRow(); });
    // Has to come after the commands above, since it sets the enabled state of each of them. Until
    // a row is current they get the commands of no row.
    rowChanged();
    resize(1100, 700);
}

// Turns the mode number into preset filter boxes and makes the form a picker. It has to run before
// the query, because filter() reads the boxes and receiptPicker_ only at that moment.
void TFrmSellChaXun::setPickerMode(int mode, QString* picked)
{
    const PickerMode m = pickerMode(mode);
    // every mode fixes 审核打印, "no choice" included
    fixFilterBox(COMcheck, std::max(0, m.state));
    // The type and payment items are passed on as they come, negative ones included, whereas the
    // state above was raised to 0.
    fixFilterBox(InOutType, m.typeItem);
    fixFilterBox(cmbMoney, m.payment);
    // Checked and locked together, so the user cannot drop the split originals from a list that
    // needs them.
    if (m.withSplitSources) {
        CBFenpi->setChecked(true);
        CBFenpi->setEnabled(false);
    }
    receiptPicker_ = m.receiptPicker;
    becomePicker(picked, salestext::PickNothing);
}

// Reads the boxes afresh at each call, so the filter matches what is on the screen. A combo
// without a current entry reports -1, which std::max raises to 0, the empty entry: -1 and 0 both
// mean no choice, and 2 stays 2.
SalesFilter TFrmSellChaXun::filter() const
{
    SalesFilter f;
    readSharedFilter(f);
    f.withSplitSources = CBFenpi->isChecked();
    f.receiptPicker = receiptPicker_;
    f.goodsState = CBGoodsState->currentText();
    f.userAddress = UserAddress->text();
    f.oldInOutNo = OldInOutNo->text();
    f.customCode = CustomCode->text();
    f.invoice = Invoice->text();
    f.delivery = std::max(0, YewuFlag->currentIndex());
    f.state = std::max(0, COMcheck->currentIndex());
    f.payment = std::max(0, cmbMoney->currentIndex());
    f.typeItem = std::max(0, InOutType->currentIndex());
    // The role is moved down by one instead: the first entry gives -1 and the second gives 0.
    f.personRole = CBpenson->currentIndex() - 1;
    f.visited = std::max(0, CBHuifang->currentIndex());
    f.visitResult = CBHuifangResult->currentText();
    return f;
}

// Built anew for each query from the operator's scopes, the boxes and the columns shown.
ListQuery TFrmSellChaXun::listQuery() { return salesQuery(OperatorScopes(), filter(), shownFields()); }

// Decides from the row as the list read it, together with a system parameter and the running
// program. Without a current row it returns early, before any field is read. The row may be out of
// date by now, which is why deleting checks the stored state again.
RowCommands TFrmSellChaXun::commandsOfRow() const
{
    if (currentId() <= 0) return {};
    return rowCommands(ADOQuery1->asInteger(QStringLiteral("InOutType")), ADOQuery1->asInteger(QStringLiteral("InOutFlags")),
                       GetSysbaseValue(SysParam::SeparateApprovalStep) != 0, Workstation::program());
}

// Only sets what can be clicked; it opens and changes nothing.
void TFrmSellChaXun::rowChanged()
{
    const RowCommands c = commandsOfRow();
    BtnUpdate->setEnabled(c.edit);
    BtnTequan->setEnabled(c.reprint);
    mnCheck->setEnabled(c.approve);
    mnTuihuo->setEnabled(c.returnGoods);
    // the privileged edit is opened once its form is registered
    mnEdit->setEnabled(c.privilegedEdit && HasLauncher(kPrivilegedEdit));
    mnDel->setEnabled(c.remove);
}

void TFrmSellChaXun::showDetail()
{
    // Needs the right and a current row, but no particular document state, so commandsOfRow() is
    // not asked.
    if (HasRight(Right::SalesQueryDetail) && currentId() > 0) ShowDocumentDetail(currentId(), this);
}

// Returns true once the document's form was opened, whether or not anything was changed in it;
// false means the row does not allow editing.
bool TFrmSellChaXun::editRow()
{
    if (!commandsOfRow().edit) return false;
    const int id = currentId();
    // A sales outbound document opens in the sales form; other types that may be edited open in
    // the return form.
    if (ADOQuery1->asInteger(QStringLiteral("InOutType")) == int(StockDocType::SalesOutbound)) ShowSalesDocument(id, -1, 1, this);
    else ShowSalesReturn(id, -1, 1, 0, this);
    // Read again in either case, as the list cannot tell whether the form saved something.
    refresh();
    return true;
}

void TFrmSellChaXun::returnRow()
{
    // Starts a new return: the first argument is -1 and the row's document goes in as the fourth.
    // editRow() does the reverse, with the existing return first and 0 as the fourth.
    if (commandsOfRow().returnGoods) ShowSalesReturn(-1, 0, 1, currentId(), this);
}

void TFrmSellChaXun::approveRow()
{
    if (commandsOfRow().approve) ShowSalesApproval(currentId(), 0, 1, this);
}

void TFrmSellChaXun::privilegedEditRow()
{
    // Called by name, so this form does not depend on the header of the privileged edit. The
    // launcher is checked again because calling it relies on its registration.
    if (commandsOfRow().privilegedEdit && HasLauncher(kPrivilegedEdit)) CallLauncher(kPrivilegedEdit, {currentId(), 1});
}

bool TFrmSellChaXun::reprintRow()
{
    // The shared reprintDocument gets the right it concerns and the function that reprints a sales
    // document; with no current row it is not called at all.
    return currentId() > 0 && reprintDocument(currentId(), Right::SalesQueryPrivilegedPrint, reprintSalesDocument);
}

// Goes from the cheapest refusal to the final act: a current row, the right, the stored state, the
// user's confirmation, then the delete. Returns true only if the document was really deleted.
bool TFrmSellChaXun::deleteRow()
{
    const int id = currentId();
    if (id <= 0) return false;
    if (!HasRight(Right::SalesQueryPrivilegedDelete)) {
        showHint(stocktext::NoRightDelete);
        return false;
    }
    // Kept apart from the lambda's result, which tells whether a delete was tried; this tells
    // whether it succeeded.
    bool done = false;
    // a failed delete is shown; nothing of it remains
    const std::optional<bool> asked = guardedStep<std::exception>(this, QStringLiteral("mnDelClick"), salestext::DeleteFailed, [&] {
        // the state as it stands now, not as the list read it
        if (!showStep(checkSalesDelete(id, Workstation::program()))) return false;
        // Asked only after the check has passed, so the user does not confirm a delete that would
        // be refused anyway.
        if (!askQuestion(stocktext::DeleteQuestion)) return false;
        done = showStep(deleteSalesDocument(id, Workstation::program()));
        return true;
    });
    // An empty optional does not equal false, so a step that ended without an answer goes on to
    // the refresh, as does a delete that was tried and turned down. In both cases done is still
    // false.
    if (asked == false) return false;   // refused or not confirmed: the list stays as it was read
    refresh();
    return done;
}

// Mode is one of the numbers setPickerMode() translates, and the answer comes back as text.
QString SelectSalesDocument(int Mode, QWidget* parent)
{
    return pickDocument<TFrmSellChaXun>(Mode, parent);
}
