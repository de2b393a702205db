#include "FrmCaigouChaXun.h"

#include "Common.h"
#include "DataModule.h"
#include "DocumentQueryPanel.h"
#include "FrmCaigouCheck.h"
#include "FrmCaigouIn.h"
#include "FrmCaigouOut.h"
#include "FrmGoodscodeInoutInfo.h"
#include "Launchers.h"
#include "LoginState.h"
#include "PurchaseTexts.h"
#include "StockDocument.h"
#include "StockRules.h"
#include "StockTexts.h"
#include "bases/TreeDropDown.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "print/ReportPrint.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Messages.h"
#include "ui/Modal.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

using namespace purchase;

namespace {

// The forms of the row menu that other parts of purchasing register.
const QString kPriceChange = QStringLiteral("ShowPurchasePriceChange");
const QString kPrivilegedEdit = QStringLiteral("ShowPurchasePrivilegedEdit");

} // namespace

TFrmCaigouChaXun::TFrmCaigouChaXun(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("FrmCaigouChaXun"));
    setCaption(purchasetext::Query);
    setGridKey(QStringLiteral("DBGrid1_CaigouInfoCX"));
    setExportTitle(QStringLiteral("采购信息表"));
    setExportNeedsRight(false);
    setDisplayDecimals(DM_data ? DM_data->MoneyDecimals : 2);
    BtnUpdate = addCommand(QStringLiteral("BtnUpdate"), QStringLiteral("修改"));
    BtnDanju = addCommand(QStringLiteral("BtnDanju"), QStringLiteral("单据详情"));
    BtnTequan = addCommand(QStringLiteral("BtnTequan"), QStringLiteral("特权打印"));
    stockui::addQueryBar(this, RzToolButton5, SPNum, SPMoneys);

    // ---- the filter panel
    stockui::DocumentQueryPanel panel(this, *this);
    QGridLayout* s = panel.grid();

    CBGoodsState = panel.addGoodsRow(stockui::DocumentQueryPanel::GoodsRow::FolderThenState);
    const stockui::PartyPickers pickers = panel.addParties(
        {QStringLiteral("选择供应商"),
         {QStringLiteral("责任人"), QStringLiteral("审核人"), QStringLiteral("制单员"), QStringLiteral("打印员")},
         ComboKind::Partners,
         QStringLiteral(" and LeixingFlag = 0"),
         0,
         QString()});
    panel.addPartyRow(1, pickers, QStringLiteral("供 应 商"));

    UserAddress = panel.addText(2, 0, QStringLiteral("拉货地址"), QStringLiteral("UserAddress"));
    UserTele = panel.addText(2, 2, QStringLiteral("联系电话"), QStringLiteral("UserTele"));
    UserName = panel.addText(2, 4, QStringLiteral("联 系 人"), QStringLiteral("UserName"));
    Note = panel.addText(2, 6, QStringLiteral("备    注"), QStringLiteral("Note"));
    OldInOutNo = panel.addText(2, 8, QStringLiteral("计划单号"), QStringLiteral("OldInOutNo"));

    Notes = panel.addText(3, 0, QStringLiteral("说    明"), QStringLiteral("Notes"));
    InOutNo = panel.addText(3, 2, QStringLiteral("采购单号"), QStringLiteral("InOutNo"));
    InOutType = panel.addItems(3, 4, QStringLiteral("单据类型"), QStringLiteral("InOutType"),
                               {QString(), QStringLiteral("采购入库单"), QStringLiteral("采购退货单"),
                                QStringLiteral("采购调价单")});
    cmbMoney = panel.addItems(3, 6, QStringLiteral("付款状态"), QStringLiteral("cmbMoney"),
                              {QString(), QStringLiteral("未付款"), QStringLiteral("已付部分"),
                               QStringLiteral("未付和付部分"), QStringLiteral("全款")});
    COMcheck = panel.addItems(3, 8, QStringLiteral("审核打印"), QStringLiteral("COMcheck"),
                              {QString(), QStringLiteral("未审核"), QStringLiteral("已审核"), QStringLiteral("未打印"),
                               QStringLiteral("已打印"), QStringLiteral("未调价"), QStringLiteral("已调价")});
    YewuFlag = panel.addItems(4, 8, QStringLiteral("拉货情况"), QStringLiteral("YewuFlag"),
                              {QString(), QStringLiteral("需拉货"), QStringLiteral("不需拉货")});

    panel.addDateRows(4,
                      {QStringLiteral("制单日期"), QStringLiteral("打印日期"), QStringLiteral("审核日期"),
                       QStringLiteral("拉货日期"), QStringLiteral("约定付款日期"), QStringLiteral("全款日期")},
                      QString());
    CBZhidan->setChecked(true);
    CBDate2->setCurrentIndex(2);
    BtnChaxun = kit::button(QStringLiteral("BtnChaxun"), QStringLiteral("查询"), RzPanelShow);
    BtnResult = kit::button(QStringLiteral("BtnResult"), QStringLiteral("选中返回"), RzPanelShow);
    BtnCloseForm = kit::button(QStringLiteral("BtnClose"), QStringLiteral("关闭"), RzPanelShow);
    BtnResult->hide();
    s->addWidget(BtnChaxun, 5, 7);
    s->addWidget(BtnResult, 5, 8);
    s->addWidget(BtnCloseForm, 5, 9);

    // ---- the grid and its menu
    const std::pair<const char*, const char*> columns[] = {
        {"InOutDate", "制单日期"},   {"InOutNo", "采购单号"},       {"StoreName", "库房"},          {"ClientName", "供应商"},
        {"DepartName", "部门"},      {"MuluName", "商品类别"},      {"SelfCode", "商品编号"},       {"GoodsName", "商品名称"},
        {"Model", "型号"},           {"Style", "规格"},             {"Unit", "单位"},               {"GoodsState", "商品状态"},
        {"Amount", "数量"},          {"SalePrice", "单价"},         {"Moneyes", "金额"},            {"Notes", "说明"},
        {"InoutName", "单据状态"},   {"ZDManName", "制单人"},       {"SellManName", "责任人"},      {"CheckManName", "审核人"},
        {"CheckDate", "审核日期"},   {"PrintManName", "打印人"},    {"PrintDate", "打印日期"},      {"OldInOutNo", "计划单号"},
        {"UserName", "联系人"},      {"UserTele", "联系电话"},      {"UserAddress", "拉货地址"},    {"SonghuoDate", "拉货日期"},
        {"DJMoneys", "单据金额"},    {"SYmoneys", "已付金额"},      {"WKmoneys", "未付金额"},       {"NextSkDate", "约定付款日期"},
        {"SYDate", "全款日期"},      {"Note", "备注"},
    };
    for (const auto& [f, t] : columns) DBGrid1->addColumn(QLatin1String(f), QString::fromUtf8(t), 80);
    PopupMenu1 = stockui::addRowMenu(this);
    auto menuItem = [this](const char* name, const char* caption) {
        return stockui::addRowMenuItem(this, PopupMenu1, name, caption);
    };
    mnCheck = menuItem("mnCheck", "入库审核");
    mnTuihuo = menuItem("mnTuihuo", "采购退货");
    mnChange = menuItem("mnChange", "采购调价");
    mnEdit = menuItem("mnEdit", "特权修改");
    mnDel = menuItem("mnDel", "特权删除");

    connect(BtnChaxun, &QPushButton::clicked, this, &TFrmCaigouChaXun::query);
    connect(BtnResult, &QPushButton::clicked, this, &TFrmCaigouChaXun::takeRow);
    connect(BtnCloseForm, &QPushButton::clicked, this, &QWidget::close);
    connect(BtnDanju, &QAction::triggered, this, &TFrmCaigouChaXun::showDetail);
    connect(BtnUpdate, &QAction::triggered, this, &TFrmCaigouChaXun::editRow);
    connect(BtnTequan, &QAction::triggered, this, &TFrmCaigouChaXun::reprintRow);
    connect(RzToolButton5, &QAction::triggered, this, &TFrmCaigouChaXun::togglePanel);
    connect(mnCheck, &QAction::triggered, this, &TFrmCaigouChaXun::approveRow);
    connect(mnTuihuo, &QAction::triggered, this, &TFrmCaigouChaXun::returnRow);
    connect(mnChange, &QAction::triggered, this, &TFrmCaigouChaXun::repriceRow);
    connect(mnEdit, &QAction::triggered, this, &TFrmCaigouChaXun::privilegedEditRow);
    connect(mnDel, &QAction::triggered, this, &TFrmCaigouChaXun::deleteRow);
    connect(ADOQuery1, &DataSet::afterScroll, this, &TFrmCaigouChaXun::rowChanged);
    connect(ADOQuery1, &DataSet::afterOpen, this, &TFrmCaigouChaXun::rowChanged);
    rowChanged();
    resize(1100, 700);
}

void TFrmCaigouChaXun::setPickerMode(int mode, QString* picked)
{
    pickTarget_ = picked;
    const PickerMode m = pickerMode(mode);
    stockui::fixFilterBox(COMcheck, m.state);
    stockui::fixFilterBox(InOutType, m.typeItem);
    stockui::fixFilterBox(cmbMoney, m.payment);
    stockui::showPickerButtons(*this, BtnResult);
}

void TFrmCaigouChaXun::formShow()
{
    const QDate today = GetServerDateTime().date();
    for (DateEdit* d : {InOutDate1, InOutDate2, InOutDate3, InOutDate4}) d->setDate(today);
    BtnDanju->setEnabled(HasRight(Right::PurchaseQueryDetail));
    rowChanged();
}

PurchaseFilter TFrmCaigouChaXun::filter() const
{
    PurchaseFilter f;
    stockui::readSharedFilter(*this, f);
    f.goodsState = CBGoodsState->currentText();
    f.userAddress = UserAddress->text();
    f.oldInOutNo = OldInOutNo->text();
    f.delivery = std::max(0, YewuFlag->currentIndex());
    f.state = std::max(0, COMcheck->currentIndex());
    f.payment = std::max(0, cmbMoney->currentIndex());
    f.typeItem = std::max(0, InOutType->currentIndex());
    f.personRole = std::max(0, CBpenson->currentIndex());
    return f;
}

ListQuery TFrmCaigouChaXun::listQuery() { return purchaseQuery(OperatorScopes(), filter()); }

bool TFrmCaigouChaXun::query()
{
    return stockui::personAccepted(*this) && refresh();
}

void TFrmCaigouChaXun::afterRefresh()
{
    stockui::showTotals(ADOQuery1, SPNum, SPMoneys);
    rowChanged();
}

int TFrmCaigouChaXun::currentId() const
{
    return stockui::currentRecnum(ADOQuery1);
}

// The privileged edit corrects receipts and returns; a price change is corrected with its source.
bool TFrmCaigouChaXun::privilegedEditable() const
{
    if (currentId() <= 0 || !HasRight(Right::PurchasePrivilegedEdit) || !HasLauncher(kPrivilegedEdit)) return false;
    const int type = ADOQuery1->asInteger(QStringLiteral("InOutType"));
    return type == 11 || type == 12;
}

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

void TFrmCaigouChaXun::showDetail()
{
    if (!HasRight(Right::PurchaseQueryDetail) || currentId() <= 0) return;
    ShowDocumentDetail(currentId(), this);
}

bool TFrmCaigouChaXun::editRow()
{
    if (!commandsOfRow().edit) return false;
    const int id = currentId();
    if (ADOQuery1->asInteger(QStringLiteral("InOutType")) == 11) ShowPurchaseReceipt(id, 0, 1, this);
    else ShowPurchaseReturn(id, 0, 1, 0, this);
    refresh();
    return true;
}

void TFrmCaigouChaXun::returnRow()
{
    if (!commandsOfRow().returnGoods) return;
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
    CallLauncher(kPriceChange, {currentId(), 0, 1});
    refresh();
}

void TFrmCaigouChaXun::privilegedEditRow()
{
    if (!privilegedEditable()) return;
    CallLauncher(kPrivilegedEdit, {currentId(), 0, 1});
    refresh();
}

bool TFrmCaigouChaXun::reprintRow()
{
    if (currentId() <= 0) return false;
    return stockui::reprintDocument(this, currentId(), Right::PurchaseQueryPrivilegedPrint, reprintPurchaseDocument);
}

bool TFrmCaigouChaXun::deleteRow()
{
    const int id = currentId();
    if (id <= 0) return false;
    if (!HasRight(Right::PurchaseQueryPrivilegedDelete)) {
        showHint(stocktext::NoRightDelete);
        return false;
    }
    if (ADOQuery1->asInteger(QStringLiteral("InOutFlags")) & 4) {
        showHint(stocktext::ApprovedNoDelete);
        return false;
    }
    if (!askQuestion(stocktext::DeleteQuestion)) return false;
    bool done = false;
    try {
        done = showStep(deletePurchaseDocument(id, Workstation::program()));
    } catch (const std::exception& e) {
        // a failed delete is shown; nothing of it remains
        ReportStepFailure(e, formClassName(), QStringLiteral("mnDelClick"), QStringLiteral("删除失败！"), hintCaption());
    }
    refresh();
    return done;
}

bool TFrmCaigouChaXun::takeRow()
{
    return stockui::takeDocumentNumber(this, purchasetext::PickNothing, picked_, pickTarget_);
}

void TFrmCaigouChaXun::togglePanel()
{
    stockui::toggleSearchPanel(this, RzToolButton5);
}

QString SelectPurchaseDocument(int Mode, QWidget* parent)
{
    return stockui::pickDocument<TFrmCaigouChaXun>(Mode, parent);
}
