#include "FrmSellChaXun.h"

#include "Common.h"
#include "DataModule.h"
#include "DocumentQueryPanel.h"
#include "FrmGoodscodeInoutInfo.h"
#include "FrmSellCheck.h"
#include "FrmSellOut.h"
#include "FrmSellTuiDan.h"
#include "Launchers.h"
#include "LoginState.h"
#include "SalesTexts.h"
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

using namespace sales;

namespace {

// The privileged edit of sales documents, registered by its own form.
const QString kPrivilegedEdit = QStringLiteral("ShowSalesPrivilegedEdit");

} // namespace

TFrmSellChaXun::TFrmSellChaXun(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("FrmSellChaXun"));
    setCaption(salestext::QueryCaption);
    setGridKey(QStringLiteral("DBGrid1_SellInfoCX"));
    setExportTitle(QStringLiteral("销售信息表"));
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
        {QStringLiteral("选择门店"),
         {QString(), QStringLiteral("销售员"), QStringLiteral("审核人"), QStringLiteral("制单员"), QStringLiteral("打印员"),
          QStringLiteral("回访员")},
         ComboKind::Partners,
         QStringLiteral(" and LeixingFlag = 1"),
         1,
         QString()});
    panel.addPartyRow(1, pickers, QStringLiteral("门    店"));

    UserAddress = panel.addText(2, 0, QStringLiteral("用户地址"), QStringLiteral("UserAddress"));
    UserTele = panel.addText(2, 2, QStringLiteral("联系电话"), QStringLiteral("UserTele"));
    UserName = panel.addText(2, 4, QStringLiteral("用户姓名"), QStringLiteral("UserName"));
    Note = panel.addText(2, 6, QStringLiteral("备    注"), QStringLiteral("Note"));
    OldInOutNo = panel.addText(2, 8, QStringLiteral("订 单 号"), QStringLiteral("OldInOutNo"));

    Notes = panel.addText(3, 0, QStringLiteral("说    明"), QStringLiteral("Notes"));
    InOutNo = panel.addText(3, 2, QStringLiteral("销售单号"), QStringLiteral("InOutNo"));
    InOutType = panel.addItems(3, 4, QStringLiteral("单据类型"), QStringLiteral("InOutType"),
                               {QString(), QStringLiteral("销售单"), QStringLiteral("销售退货单"),
                                QStringLiteral("销售分批原单"), QStringLiteral("销售分批单")});
    cmbMoney = panel.addItems(3, 6, QStringLiteral("收款状态"), QStringLiteral("cmbMoney"),
                              {QString(), QStringLiteral("未收款"), QStringLiteral("已收部分"),
                               QStringLiteral("未收和收部分"), QStringLiteral("全款")});
    COMcheck = panel.addItems(3, 8, QStringLiteral("审核打印"), QStringLiteral("COMcheck"),
                              {QString(), QStringLiteral("未审核"), QStringLiteral("已审核"), QStringLiteral("未打印"),
                               QStringLiteral("已打印"), QStringLiteral("已打印未审核")});

    CustomCode = panel.addText(4, 0, QStringLiteral("客户编号"), QStringLiteral("CustomCode"));
    Invoice = panel.addText(4, 2, QStringLiteral("发 票 号"), QStringLiteral("Invoice"));
    YewuFlag = panel.addItems(4, 4, QStringLiteral("送货情况"), QStringLiteral("YewuFlag"),
                              {QString(), QStringLiteral("需送货"), QStringLiteral("不需送货")});
    CBHuifang = panel.addItems(4, 6, QStringLiteral("回访情况"), QStringLiteral("CBHuifang"),
                               {QString(), QStringLiteral("已回访"), QStringLiteral("未回访")});
    CBHuifangResult = panel.addItems(4, 8, QStringLiteral("回访结果"), QStringLiteral("CBHuifangResult"),
                                     {QString(), QStringLiteral("非常满意"), QStringLiteral("满意"),
                                      QStringLiteral("一般"), QStringLiteral("不满意"), QStringLiteral("非常不满意")});

    panel.addDateRows(5,
                      {QStringLiteral("销售日期"), QStringLiteral("打印日期"), QStringLiteral("审核日期"),
                       QStringLiteral("送货日期"), QStringLiteral("回访日期"), QStringLiteral("约定收款日期"),
                       QStringLiteral("全款日期")},
                      QStringLiteral("制单日期"));
    CBZhidan->setChecked(true);
    CBDate2->setCurrentIndex(2);
    CBFenpi = kit::named(new QCheckBox(QStringLiteral("含分批原单")), QStringLiteral("CBFenpi"));
    s->addWidget(CBFenpi, 5, 8, 1, 2);
    BtnChaxun = kit::button(QStringLiteral("BtnChaxun"), QStringLiteral("查询"), RzPanelShow);
    BtnResult = kit::button(QStringLiteral("BtnResult"), QStringLiteral("选中返回"), RzPanelShow);
    BtnCloseForm = kit::button(QStringLiteral("BtnClose"), QStringLiteral("关闭"), RzPanelShow);
    BtnResult->hide();
    s->addWidget(BtnChaxun, 6, 7);
    s->addWidget(BtnResult, 6, 8);
    s->addWidget(BtnCloseForm, 6, 9);

    // ---- the grid and its menu
    const std::pair<const char*, const char*> columns[] = {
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
    };
    for (const auto& [f, t] : columns) DBGrid1->addColumn(QLatin1String(f), QString::fromUtf8(t), 80);
    PopupMenu1 = stockui::addRowMenu(this);
    auto menuItem = [this](const char* name, const char* caption) {
        return stockui::addRowMenuItem(this, PopupMenu1, name, caption);
    };
    mnCheck = menuItem("mnCheck", "出库审核");
    mnTuihuo = menuItem("mnTuihuo", "销售退货");
    mnEdit = menuItem("mnEdit", "特权修改");
    mnDel = menuItem("mnDel", "特权删除");

    connect(BtnChaxun, &QPushButton::clicked, this, &TFrmSellChaXun::query);
    connect(BtnResult, &QPushButton::clicked, this, &TFrmSellChaXun::takeRow);
    connect(BtnCloseForm, &QPushButton::clicked, this, &QWidget::close);
    connect(BtnDanju, &QAction::triggered, this, &TFrmSellChaXun::showDetail);
    connect(BtnUpdate, &QAction::triggered, this, &TFrmSellChaXun::editRow);
    connect(BtnTequan, &QAction::triggered, this, &TFrmSellChaXun::reprintRow);
    connect(RzToolButton5, &QAction::triggered, this, &TFrmSellChaXun::togglePanel);
    connect(mnCheck, &QAction::triggered, this, &TFrmSellChaXun::approveRow);
    connect(mnTuihuo, &QAction::triggered, this, &TFrmSellChaXun::returnRow);
    connect(mnEdit, &QAction::triggered, this, &TFrmSellChaXun::privilegedEditRow);
    connect(mnDel, &QAction::triggered, this, &TFrmSellChaXun::deleteRow);
    connect(ADOQuery1, &DataSet::afterScroll, this, &TFrmSellChaXun::rowChanged);
    connect(ADOQuery1, &DataSet::afterOpen, this, &TFrmSellChaXun::rowChanged);
    rowChanged();
    resize(1100, 700);
}

void TFrmSellChaXun::setPickerMode(int mode, QString* picked)
{
    pickTarget_ = picked;
    const PickerMode m = pickerMode(mode);
    // every mode fixes 审核打印, "no choice" included
    stockui::fixFilterBox(COMcheck, std::max(0, m.state));
    stockui::fixFilterBox(InOutType, m.typeItem);
    stockui::fixFilterBox(cmbMoney, m.payment);
    if (m.withSplitSources) {
        CBFenpi->setChecked(true);
        CBFenpi->setEnabled(false);
    }
    receiptPicker_ = m.receiptPicker;
    stockui::showPickerButtons(*this, BtnResult);
}

void TFrmSellChaXun::formShow()
{
    const QDate today = GetServerDateTime().date();
    for (DateEdit* d : {InOutDate1, InOutDate2, InOutDate3, InOutDate4}) d->setDate(today);
    BtnDanju->setEnabled(HasRight(Right::SalesQueryDetail));
    hideCostColumns();
    rowChanged();
}

void TFrmSellChaXun::hideCostColumns()
{
    stockui::hideCostColumns(DBGrid1);
}

void TFrmSellChaXun::columnsChosen() { hideCostColumns(); }

SalesFilter TFrmSellChaXun::filter() const
{
    SalesFilter f;
    stockui::readSharedFilter(*this, f);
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
    f.personRole = CBpenson->currentIndex() - 1;
    f.visited = std::max(0, CBHuifang->currentIndex());
    f.visitResult = CBHuifangResult->currentText();
    return f;
}

ListQuery TFrmSellChaXun::listQuery() { return salesQuery(OperatorScopes(), filter()); }

bool TFrmSellChaXun::query()
{
    return stockui::personAccepted(*this) && refresh();
}

void TFrmSellChaXun::afterRefresh()
{
    stockui::showTotals(ADOQuery1, SPNum, SPMoneys);
    rowChanged();
}

int TFrmSellChaXun::currentId() const
{
    return stockui::currentRecnum(ADOQuery1);
}

RowCommands TFrmSellChaXun::commandsOfRow() const
{
    if (currentId() <= 0) return {};
    return rowCommands(ADOQuery1->asInteger(QStringLiteral("InOutType")), ADOQuery1->asInteger(QStringLiteral("InOutFlags")),
                       GetSysbaseValue(SysParam::SeparateApprovalStep) != 0, Workstation::program());
}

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
    if (!HasRight(Right::SalesQueryDetail) || currentId() <= 0) return;
    ShowDocumentDetail(currentId(), this);
}

bool TFrmSellChaXun::editRow()
{
    if (!commandsOfRow().edit) return false;
    const int id = currentId();
    if (ADOQuery1->asInteger(QStringLiteral("InOutType")) == 16) ShowSalesDocument(id, -1, 1, this);
    else ShowSalesReturn(id, -1, 1, 0, this);
    refresh();
    return true;
}

void TFrmSellChaXun::returnRow()
{
    if (!commandsOfRow().returnGoods) return;
    ShowSalesReturn(-1, 0, 1, currentId(), this);
}

void TFrmSellChaXun::approveRow()
{
    if (!commandsOfRow().approve) return;
    ShowSalesApproval(currentId(), 0, 1, this);
}

void TFrmSellChaXun::privilegedEditRow()
{
    if (!commandsOfRow().privilegedEdit || !HasLauncher(kPrivilegedEdit)) return;
    CallLauncher(kPrivilegedEdit, {currentId(), 1});
}

bool TFrmSellChaXun::reprintRow()
{
    if (currentId() <= 0) return false;
    return stockui::reprintDocument(this, currentId(), Right::SalesQueryPrivilegedPrint, reprintSalesDocument);
}

bool TFrmSellChaXun::deleteRow()
{
    const int id = currentId();
    if (id <= 0) return false;
    if (!HasRight(Right::SalesQueryPrivilegedDelete)) {
        showHint(stocktext::NoRightDelete);
        return false;
    }
    bool done = false;
    try {
        // the state as it stands now, not as the list read it
        if (!showStep(checkSalesDelete(id, Workstation::program()))) return false;
        if (!askQuestion(stocktext::DeleteQuestion)) return false;
        done = showStep(deleteSalesDocument(id, Workstation::program()));
    } catch (const std::exception& e) {
        // a failed delete is shown; nothing of it remains
        ReportStepFailure(e, formClassName(), QStringLiteral("mnDelClick"), salestext::DeleteFailed, hintCaption());
    }
    refresh();
    return done;
}

bool TFrmSellChaXun::takeRow()
{
    return stockui::takeDocumentNumber(this, salestext::PickNothing, picked_, pickTarget_);
}

void TFrmSellChaXun::togglePanel()
{
    stockui::toggleSearchPanel(this, RzToolButton5);
}

QString SelectSalesDocument(int Mode, QWidget* parent)
{
    return stockui::pickDocument<TFrmSellChaXun>(Mode, parent);
}
