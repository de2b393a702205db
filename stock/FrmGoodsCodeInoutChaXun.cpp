#include "FrmGoodsCodeInoutChaXun.h"

#include "Common.h"
#include "DataModule.h"
#include "DocumentQueryPanel.h"
#include "FrmGoodscodeInoutInfo.h"
#include "FrmInStoreInfo.h"
#include "FrmOutStoreInfo.h"
#include "Launchers.h"
#include "LoginState.h"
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

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

TFrmGoodsCodeInoutChaXun::TFrmGoodsCodeInoutChaXun(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("FrmGoodsCodeInoutChaXun"));
    setCaption(QStringLiteral("出入查询"));
    setLogName(QStringLiteral("出入库查询"));
    setGridKey(QStringLiteral("DBGrid1_GoodsInoutInfoCX"));
    setExportTitle(QStringLiteral("出入库信息表"));
    setExportNeedsRight(false);
    setDisplayDecimals(DM_data ? DM_data->MoneyDecimals : 2);
    // the shared tool buttons under this form's names
    BtnSearch->setObjectName(QStringLiteral("RzToolButton7"));
    BtnColumnsMenu->setObjectName(QStringLiteral("RzToolButton1"));
    BtnExport->setObjectName(QStringLiteral("RzToolButton2"));
    BtnClose->setObjectName(QStringLiteral("RzToolButton4"));
    BtnDanju = addCommand(QStringLiteral("BtnDanju"), QStringLiteral("单据详情"));
    BtnUpdate = addCommand(QStringLiteral("BtnUpdate"), QStringLiteral("修改"));
    BtnTequan = addCommand(QStringLiteral("BtnTequan"), QStringLiteral("特权打印"));
    stockui::addQueryBar(this, RzToolButton5, SPNum, SPMoneys);

    // ---- the filter panel
    stockui::DocumentQueryPanel panel(this, *this);
    QGridLayout* s = panel.grid();

    CBGoodsState = panel.addGoodsRow(stockui::DocumentQueryPanel::GoodsRow::StateThenFolder);
    const stockui::PartyPickers pickers = panel.addParties(
        {QStringLiteral("选择往来单位"),
         {QStringLiteral("责任人销售员"), QStringLiteral("审核人"), QStringLiteral("制单员"), QStringLiteral("打印员")},
         ComboKind::Partners,
         QString(),
         200,
         QStringLiteral(" and TypeFlags = 2")});
    panel.addPartyRow(1, pickers, QStringLiteral("往来单位"));

    UserName = panel.addText(2, 0, QStringLiteral("客户姓名"), QStringLiteral("UserName"));
    UserTele = panel.addText(2, 2, QStringLiteral("客户电话"), QStringLiteral("UserTele"));
    UserAddress = panel.addText(2, 4, QStringLiteral("客户地址"), QStringLiteral("UserAddress"));
    YewuCode = panel.addText(2, 6, QStringLiteral("业务单号"), QStringLiteral("YewuCode"));
    InOutNo = panel.addText(2, 8, QStringLiteral("出入单号"), QStringLiteral("InOutNo"));

    Note = panel.addText(3, 0, QStringLiteral("备    注"), QStringLiteral("Note"));
    Notes = panel.addText(3, 2, QStringLiteral("说    明"), QStringLiteral("Notes"));
    InOutType = panel.addItems(3, 4, QStringLiteral("单据类型"), QStringLiteral("InOutType"),
                               {QString(), QStringLiteral("入库单"), QStringLiteral("出库单"), QStringLiteral("调拨单"),
                                QStringLiteral("盘点单"), QStringLiteral("组装拆分单"), QStringLiteral("调价单"),
                                QStringLiteral("采购入库单"), QStringLiteral("采购退货单"),
                                QStringLiteral("采购调价单"), QStringLiteral("销售出库单"),
                                QStringLiteral("销售退货单"), QStringLiteral("材料入库"), QStringLiteral("材料出库"),
                                QStringLiteral("生产入库单")});
    YewuFlag = panel.addItems(3, 6, QStringLiteral("送货拉货"), QStringLiteral("YewuFlag"),
                              {QString(), QStringLiteral("需送拉货"), QStringLiteral("不需要送拉货")});
    COMcheck = panel.addItems(3, 8, QStringLiteral("打印审核"), QStringLiteral("COMcheck"),
                              {QString(), QStringLiteral("未打印"), QStringLiteral("已打印"), QStringLiteral("未审核"),
                               QStringLiteral("已打印未审核"), QStringLiteral("已审核")});
    InoutFlag = panel.addItems(4, 8, QStringLiteral("出入方向"), QStringLiteral("InoutFlag"),
                               {QString(), QStringLiteral("入库"), QStringLiteral("出库")});

    panel.addDateRows(4, {QStringLiteral("制单日期"), QStringLiteral("打印日期"), QStringLiteral("审核日期")}, QString());
    CBDate2->setCurrentIndex(2);
    BtnChaxun = kit::button(QStringLiteral("BtnChaxun"), QStringLiteral("查询"), RzPanelShow);
    BtnCloseForm = kit::button(QStringLiteral("BtnClose"), QStringLiteral("关闭"), RzPanelShow);
    s->addWidget(BtnChaxun, 5, 8);
    s->addWidget(BtnCloseForm, 5, 9);

    // ---- the grid
    const std::pair<const char*, const char*> columns[] = {
        {"InOutDate", "制单日期"},   {"InOutNo", "出入单号"},      {"StoreName", "库房"},       {"ClientName", "往来单位"},
        {"DepartName", "部门"},      {"MuluName", "商品类别"},     {"SelfCode", "商品编号"},    {"ChucangCode", "出厂编码"},
        {"GoodsName", "商品名称"},   {"Model", "型号"},            {"Style", "规格"},           {"Unit", "单位"},
        {"GoodsState", "商品状态"},  {"Amount", "数量"},           {"SalePrice", "单价"},       {"Moneyes", "金额"},
        {"CBPrice", "成本价"},       {"CBMoneyes", "成本金额"},    {"Notes", "说明"},           {"InOutTypeName", "单据类型"},
        {"InoutName", "单据状态"},   {"ZDManName", "制单人"},      {"SellManName", "责任人"},   {"CheckManName", "审核人"},
        {"CheckDate", "审核日期"},   {"PrintManName", "打印人"},   {"PrintDate", "打印日期"},   {"YewuCode", "业务单号"},
        {"UserName", "客户姓名"},    {"UserTele", "客户电话"},     {"UserAddress", "客户地址"}, {"Note", "备注"},
    };
    for (const auto& [f, t] : columns) DBGrid1->addColumn(QLatin1String(f), QString::fromUtf8(t), 80);

    connect(BtnChaxun, &QPushButton::clicked, this, &TFrmGoodsCodeInoutChaXun::query);
    connect(BtnCloseForm, &QPushButton::clicked, this, &QWidget::close);
    connect(BtnDanju, &QAction::triggered, this, &TFrmGoodsCodeInoutChaXun::showDetail);
    connect(BtnUpdate, &QAction::triggered, this, &TFrmGoodsCodeInoutChaXun::editRow);
    connect(BtnTequan, &QAction::triggered, this, &TFrmGoodsCodeInoutChaXun::reprintRow);
    connect(RzToolButton5, &QAction::triggered, this, &TFrmGoodsCodeInoutChaXun::togglePanel);
    connect(ADOQuery1, &DataSet::afterScroll, this, &TFrmGoodsCodeInoutChaXun::rowChanged);
    connect(ADOQuery1, &DataSet::afterOpen, this, &TFrmGoodsCodeInoutChaXun::rowChanged);
    BtnUpdate->setEnabled(false);
    BtnTequan->setEnabled(false);
    resize(1100, 700);
}

void TFrmGoodsCodeInoutChaXun::formShow()
{
    const QDate today = GetServerDateTime().date();
    for (DateEdit* d : {InOutDate1, InOutDate2, InOutDate3, InOutDate4}) d->setDate(today);
    BtnDanju->setEnabled(HasRight(Right::StockMovementQueryDetail));
    hideCostColumns();
    rowChanged();
}

stock::MovementFilter TFrmGoodsCodeInoutChaXun::filter() const
{
    stock::MovementFilter f;
    stockui::readSharedFilter(*this, f);
    f.goodsState = CBGoodsState->currentText();
    f.userAddress = UserAddress->text();
    f.yewuCode = YewuCode->text();
    f.direction = std::max(0, InoutFlag->currentIndex());
    f.printState = std::max(0, COMcheck->currentIndex());
    f.delivery = std::max(0, YewuFlag->currentIndex());
    f.typeItem = std::max(0, InOutType->currentIndex());
    f.personRole = std::max(0, CBpenson->currentIndex());
    return f;
}

ListQuery TFrmGoodsCodeInoutChaXun::listQuery() { return stock::movementQuery(OperatorScopes(), filter()); }

bool TFrmGoodsCodeInoutChaXun::query()
{
    return stockui::personAccepted(*this) && refresh();
}

void TFrmGoodsCodeInoutChaXun::afterRefresh()
{
    stockui::showTotals(ADOQuery1, SPNum, SPMoneys);
    rowChanged();
}

void TFrmGoodsCodeInoutChaXun::hideCostColumns()
{
    stockui::hideCostColumns(DBGrid1);
}

void TFrmGoodsCodeInoutChaXun::columnsChosen() { hideCostColumns(); }

QString TFrmGoodsCodeInoutChaXun::editLauncher(int type) const
{
    if (type == 2) return QStringLiteral("ShowTransferDocument");
    if (type == 4) return QStringLiteral("ShowAssemblyDocument");
    return QString();
}

bool TFrmGoodsCodeInoutChaXun::rowEditable() const
{
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty()) return false;
    if (ADOQuery1->asInteger(QStringLiteral("InOutFlags")) & 4) return false;
    const int type = ADOQuery1->asInteger(QStringLiteral("InOutType"));
    const int right = stock::movementEditRight(type);
    if (right == 0 || !HasRight(right)) return false;
    // the transfer and the assembly open through their area's launchers, once registered
    const QString launcher = editLauncher(type);
    return launcher.isEmpty() || HasLauncher(launcher);
}

void TFrmGoodsCodeInoutChaXun::rowChanged()
{
    const bool row = ADOQuery1->isActive() && !ADOQuery1->isEmpty();
    BtnTequan->setEnabled(row && (ADOQuery1->asInteger(QStringLiteral("InOutFlags")) & 2)
                          && HasRight(Right::StockMovementQueryPrivilegedPrint));
    BtnUpdate->setEnabled(rowEditable());
}

void TFrmGoodsCodeInoutChaXun::showDetail()
{
    if (!HasRight(Right::StockMovementQueryDetail) || !ADOQuery1->isActive() || ADOQuery1->isEmpty()) return;
    ShowDocumentDetail(ADOQuery1->asInteger(QStringLiteral("InOutRecnum")), this);
}

bool TFrmGoodsCodeInoutChaXun::editRow()
{
    if (!rowEditable()) return false;
    const int type = ADOQuery1->asInteger(QStringLiteral("InOutType"));
    const int recnum = ADOQuery1->asInteger(QStringLiteral("InOutRecnum"));
    switch (type) {
    case 0: ShowOtherInDocument(recnum, -1, 1, this); break;
    case 1: ShowOtherOutDocument(recnum, -1, 1, this); break;
    default: CallLauncher(editLauncher(type), {ADOQuery1->asString(QStringLiteral("InOutNo")), -1, 1}); break;
    }
    refresh();
    return true;
}

bool TFrmGoodsCodeInoutChaXun::reprintRow()
{
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty()) return false;
    return stockui::reprintDocument(this, ADOQuery1->asInteger(QStringLiteral("InOutRecnum")),
                                    Right::StockMovementQueryPrivilegedPrint, stock::reprintStockDocument);
}

void TFrmGoodsCodeInoutChaXun::togglePanel()
{
    stockui::toggleSearchPanel(this, RzToolButton5);
}
