#include "FrmSellOrderChaXun.h"

#include "Common.h"
#include "DataModule.h"
#include "DocumentQueryPanel.h"
#include "LoginState.h"
#include "OrderFormSetup.h"
#include "SalesTexts.h"
#include "StockRules.h"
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
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QToolBar>

TFrmSellOrderChaXun::TFrmSellOrderChaXun(QWidget* parent) : TFrmSellOrderChaXun(sales::salesOrderForms(), parent) {}

TFrmSellOrderChaXun::TFrmSellOrderChaXun(const sales::OrderFormSetup& setup, QWidget* parent)
    : TListFormBase(parent), setup_(setup)
{
    setObjectName(setup.queryName);
    setCaption(setup.queryCaption);
    setGridKey(setup.queryGridKey);
    setExportTitle(setup.exportTitle);
    setDisplayDecimals(DM_data ? DM_data->MoneyDecimals : 2);
    stockui::addQueryBar(this, RzToolButton5, SPNum, SPMoneys);

    // ---- the filter panel
    stockui::DocumentQueryPanel panel(this, *this);
    QGridLayout* s = panel.grid();

    CBGoodsState = panel.addGoodsRow(stockui::DocumentQueryPanel::GoodsRow::FolderThenState);
    const stockui::PartyPickers pickers = panel.addParties(
        {setup.partnerPickCaption,
         {QStringLiteral("责任人"), QStringLiteral("审核人"), QStringLiteral("拒审人"), QStringLiteral("制单员"),
          QStringLiteral("打印员")},
         setup.partners,
         setup.partnerCondition,
         setup.partnerPickKind,
         QString()});
    addSearchPickField(1, 0, QStringLiteral("库房名称"), CMBStore, pickers.store);
    addSearchPickField(1, 2, setup.partnerLabel, CMBClientID, pickers.partner);
    addSearchPickField(1, 4, QStringLiteral("部    门"), CMBDepartID, pickers.depart);
    UserTele = panel.addText(1, 6, QStringLiteral("联系电话"), QStringLiteral("UserTele"));

    UserName = panel.addText(2, 0, setup.contactLabel, QStringLiteral("UserName"));
    Note = panel.addText(2, 2, QStringLiteral("备    注"), QStringLiteral("Note"));
    Notes = panel.addText(2, 4, QStringLiteral("说    明"), QStringLiteral("Notes"));
    InOutNo = panel.addText(2, 6, setup.queryNumberLabel, QStringLiteral("InOutNo"));

    cmbPrint = panel.addItems(3, 0, QStringLiteral("打印状态"), QStringLiteral("cmbPrint"),
                              {QString(), QStringLiteral("未打印"), QStringLiteral("已打印")});
    COMcheck = panel.addItems(3, 2, QStringLiteral("拒审审核"), QStringLiteral("COMcheck"),
                              {QString(), QStringLiteral("未审核"), QStringLiteral("已审核"), QStringLiteral("未拒核"),
                               QStringLiteral("已拒核")});
    s->addWidget(CBpenson, 3, 4, Qt::AlignRight);
    {
        auto* cell = new QWidget(RzPanelShow);
        auto* h = new QHBoxLayout(cell);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(2);
        h->addWidget(SellMan, 1);
        h->addWidget(pickers.person);
        SellMan->setAccessibleName(QStringLiteral("人员"));
        s->addWidget(cell, 3, 5);
    }

    panel.addDateRows(4,
                      {QStringLiteral("制单日期"), setup.queryDateLabel, QStringLiteral("打印日期"), QStringLiteral("审核日期"),
                       QStringLiteral("拒审日期")},
                      QStringLiteral("制单日期"));
    CBDate2->setCurrentIndex(3);
    CBZhidan->setChecked(setup.queryTodayOnly);

    BtnChaxun = kit::button(QStringLiteral("BtnChaxun"), QStringLiteral("查询"), RzPanelShow);
    BtnUpdate = kit::button(QStringLiteral("BtnUpdate"), QStringLiteral("修改"), RzPanelShow);
    BtnTequan = kit::button(QStringLiteral("BtnTequan"), QStringLiteral("特权打印"), RzPanelShow);
    BtnCloseForm = kit::button(QStringLiteral("BtnClose"), QStringLiteral("关闭"), RzPanelShow);
    BtnResult = kit::button(QStringLiteral("BtnResult"), QStringLiteral("选中返回"), RzPanelShow);
    BtnResult->hide();
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {BtnChaxun, BtnUpdate, BtnTequan, BtnResult, BtnCloseForm}) buttons->addWidget(b);
    s->addLayout(buttons, 5, 6, 1, 4);

    // ---- the grid
    for (const auto& [f, t] : setup.queryColumns) DBGrid1->addColumn(f, t, 80);

    connect(BtnChaxun, &QPushButton::clicked, this, &TFrmSellOrderChaXun::query);
    connect(BtnUpdate, &QPushButton::clicked, this, &TFrmSellOrderChaXun::editRow);
    connect(BtnTequan, &QPushButton::clicked, this, &TFrmSellOrderChaXun::reprintRow);
    connect(BtnCloseForm, &QPushButton::clicked, this, &QWidget::close);
    connect(BtnResult, &QPushButton::clicked, this, &TFrmSellOrderChaXun::takeRow);
    connect(RzToolButton5, &QAction::triggered, this, &TFrmSellOrderChaXun::togglePanel);
    connect(ADOQuery1, &DataSet::afterScroll, this, &TFrmSellOrderChaXun::rowChanged);
    connect(ADOQuery1, &DataSet::afterOpen, this, &TFrmSellOrderChaXun::rowChanged);
    BtnUpdate->setEnabled(false);
    BtnTequan->setEnabled(false);
    resize(1100, 700);
}

void TFrmSellOrderChaXun::setPickerMode(int approvalState, QString* picked)
{
    picked_ = picked;
    stockui::fixFilterBox(COMcheck, approvalState == 2 ? 2 : 1);
    stockui::fixFilterBox(cmbPrint, 2);   // 已打印
    stockui::showPickerButtons(*this, BtnResult);
}

bool TFrmSellOrderChaXun::takeRow()
{
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty()) {
        ShowMessage(ordertext::PickNothing, hintCaption(), MsgIcon::Warning, MsgButtons::Ok, this);
        return false;
    }
    const QString number = ADOQuery1->asString(QStringLiteral("InOutNo")).trimmed();
    if (picked_) *picked_ = number;
    closeWithResult(QDialog::Accepted);
    return true;
}

void TFrmSellOrderChaXun::formShow()
{
    const QDate today = QDate::currentDate();
    for (DateEdit* d : {InOutDate1, InOutDate2, InOutDate3, InOutDate4}) d->setDate(today);
    rowChanged();
}

sales::SalesOrderFilter TFrmSellOrderChaXun::filter() const
{
    sales::SalesOrderFilter f;
    stockui::readSharedFilter(*this, f);
    f.goodsState = CBGoodsState->currentText();
    f.approval = std::max(0, COMcheck->currentIndex());
    f.print = std::max(0, cmbPrint->currentIndex());
    f.personRole = std::max(0, CBpenson->currentIndex());
    return f;
}

ListQuery TFrmSellOrderChaXun::listQuery() { return sales::orderLineQuery(*setup_.kind, OperatorScopes(), filter()); }

bool TFrmSellOrderChaXun::query()
{
    return stockui::personAccepted(*this) && refresh();
}

void TFrmSellOrderChaXun::afterRefresh()
{
    stockui::showTotals(ADOQuery1, SPNum, SPMoneys);
    rowChanged();
}

bool TFrmSellOrderChaXun::rowEditable() const
{
    return ADOQuery1->isActive() && !ADOQuery1->isEmpty() && !(ADOQuery1->asInteger(QStringLiteral("InOutFlags")) & 4)
        && HasRight(setup_.kind->editRight());
}

bool TFrmSellOrderChaXun::rowReprintable() const
{
    return ADOQuery1->isActive() && !ADOQuery1->isEmpty() && (ADOQuery1->asInteger(QStringLiteral("InOutFlags")) & 2)
        && HasRight(setup_.kind->privilegedPrintRight());
}

void TFrmSellOrderChaXun::rowChanged()
{
    BtnUpdate->setEnabled(rowEditable());
    BtnTequan->setEnabled(rowReprintable());
}

bool TFrmSellOrderChaXun::editRow()
{
    if (!rowEditable()) return false;
    if (setup_.showOrder) setup_.showOrder(ADOQuery1->asInteger(QStringLiteral("OrderRecnum")), -1, this);
    refresh();
    return true;
}

bool TFrmSellOrderChaXun::reprintRow()
{
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty()) return false;
    const sales::OrderKind& kind = *setup_.kind;
    return stockui::reprintDocument(
        this, ADOQuery1->asInteger(QStringLiteral("OrderRecnum")), kind.privilegedPrintRight(),
        [&kind](int id, const Workstation& ws) { return sales::reprintOrder(kind, id, ws); },
        [this](int id) { return PrintOrderDocument(id, PrintModePrint, QString(), this); });
}

void TFrmSellOrderChaXun::togglePanel()
{
    stockui::toggleSearchPanel(this, RzToolButton5);
}
