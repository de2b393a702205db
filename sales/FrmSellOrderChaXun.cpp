#include "FrmSellOrderChaXun.h"

#include "Common.h"
#include "DataModule.h"
#include "GoodsTypeFM.h"
#include "LoginState.h"
#include "MasterPickers.h"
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
#include <QToolBar>
#include <QToolButton>

namespace {

QComboBox* itemsBox(const QString& name, const QStringList& items)
{
    auto* c = kit::named(new QComboBox, name);
    c->addItems(items);
    return c;
}

IdComboBox* editableCombo(const QString& name)
{
    auto* c = kit::named(new IdComboBox, name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

} // namespace

TFrmSellOrderChaXun::TFrmSellOrderChaXun(QWidget* parent) : TFrmSellOrderChaXun(sales::salesOrderForms(), parent) {}

TFrmSellOrderChaXun::TFrmSellOrderChaXun(const sales::OrderFormSetup& setup, QWidget* parent)
    : TListFormBase(parent), setup_(setup)
{
    setObjectName(setup.queryName);
    setCaption(setup.queryCaption);
    setGridKey(setup.queryGridKey);
    setExportTitle(setup.exportTitle);
    setDisplayDecimals(DM_data ? DM_data->MoneyDecimals : 2);
    RzToolButton5 = new QAction(QStringLiteral("全屏"), this);
    RzToolButton5->setObjectName(QStringLiteral("RzToolButton5"));
    ToolBar1->insertAction(BtnClose, RzToolButton5);
    SPNum = addStatusPane(QStringLiteral("SPNum"));
    SPMoneys = addStatusPane(QStringLiteral("SPMoneys"));

    // ---- the filter panel
    QGridLayout* s = searchLayout();
    auto text = [](const QString& name) { return kit::named(new QLineEdit, name); };
    auto field = [s](int row, int col, const QString& caption, QWidget* box) { kit::addField(s, row, col, caption, box); };

    SelfCode = text(QStringLiteral("SelfCode"));
    GoodsName = text(QStringLiteral("GoodsName"));
    Model = text(QStringLiteral("Model"));
    CBMGoodsType = kit::named(new TreeComboBox, QStringLiteral("CBMGoodsType"));
    CBMGoodsType->setDropDown([](QComboBox* c) { ShowGoodsFolderDropDown(c, 200); });
    CBGoodsState = itemsBox(QStringLiteral("CBGoodsState"), QStringList{QString()} + stock::goodsStates());
    field(0, 0, QStringLiteral("商品编号"), SelfCode);
    field(0, 2, QStringLiteral("商品名称"), GoodsName);
    field(0, 4, QStringLiteral("商品型号"), Model);
    field(0, 6, QStringLiteral("商品类别"), CBMGoodsType);
    field(0, 8, QStringLiteral("商品状态"), CBGoodsState);

    CMBStore = editableCombo(QStringLiteral("CMBStore"));
    CMBClientID = editableCombo(QStringLiteral("CMBClientID"));
    CMBDepartID = editableCombo(QStringLiteral("CMBDepartID"));
    auto* spStore = searchPickerButton(QStringLiteral("SPStore"), QStringLiteral("选择库房"));
    auto* spClient = searchPickerButton(QStringLiteral("SPClientID"), setup.partnerPickCaption);
    auto* spDepart = searchPickerButton(QStringLiteral("SPDepartID"), QStringLiteral("选择部门"));
    UserTele = text(QStringLiteral("UserTele"));
    addSearchPickField(1, 0, QStringLiteral("库房名称"), CMBStore, spStore);
    addSearchPickField(1, 2, setup.partnerLabel, CMBClientID, spClient);
    addSearchPickField(1, 4, QStringLiteral("部    门"), CMBDepartID, spDepart);
    field(1, 6, QStringLiteral("联系电话"), UserTele);

    UserName = text(QStringLiteral("UserName"));
    Note = text(QStringLiteral("Note"));
    Notes = text(QStringLiteral("Notes"));
    InOutNo = text(QStringLiteral("InOutNo"));
    field(2, 0, setup.contactLabel, UserName);
    field(2, 2, QStringLiteral("备    注"), Note);
    field(2, 4, QStringLiteral("说    明"), Notes);
    field(2, 6, setup.queryNumberLabel, InOutNo);

    cmbPrint = itemsBox(QStringLiteral("cmbPrint"), {QString(), QStringLiteral("未打印"), QStringLiteral("已打印")});
    COMcheck = itemsBox(QStringLiteral("COMcheck"), {QString(), QStringLiteral("未审核"), QStringLiteral("已审核"),
                                                     QStringLiteral("未拒核"), QStringLiteral("已拒核")});
    CBpenson = itemsBox(QStringLiteral("CBpenson"), {QStringLiteral("责任人"), QStringLiteral("审核人"), QStringLiteral("拒审人"),
                                                     QStringLiteral("制单员"), QStringLiteral("打印员")});
    CBpenson->setAccessibleName(QStringLiteral("人员类别"));
    SellMan = editableCombo(QStringLiteral("SellMan"));
    auto* spPerson = searchPickerButton(QStringLiteral("SPSellMan"), QStringLiteral("选择人员"));
    field(3, 0, QStringLiteral("打印状态"), cmbPrint);
    field(3, 2, QStringLiteral("拒审审核"), COMcheck);
    s->addWidget(CBpenson, 3, 4, Qt::AlignRight);
    {
        auto* cell = new QWidget(RzPanelShow);
        auto* h = new QHBoxLayout(cell);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(2);
        h->addWidget(SellMan, 1);
        h->addWidget(spPerson);
        SellMan->setAccessibleName(QStringLiteral("人员"));
        s->addWidget(cell, 3, 5);
    }

    const QStringList dateKinds{QStringLiteral("制单日期"), setup.queryDateLabel, QStringLiteral("打印日期"),
                                QStringLiteral("审核日期"), QStringLiteral("拒审日期")};
    auto dateRow = [&](int col, QCheckBox*& check, QComboBox*& kind, DateEdit*& from, DateEdit*& to, const QString& n,
                       const QString& k, const QString& f, const QString& t) {
        check = kit::named(new QCheckBox(QStringLiteral("制单日期")), n);
        kind = itemsBox(k, dateKinds);
        kind->setAccessibleName(QStringLiteral("日期类别"));
        from = kit::named(new DateEdit, f);
        to = kit::named(new DateEdit, t);
        from->setAccessibleName(QStringLiteral("起始日期"));
        to->setAccessibleName(QStringLiteral("终止日期"));
        auto* cell = new QWidget(RzPanelShow);
        auto* h = new QHBoxLayout(cell);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(check);
        h->addWidget(kind);
        h->addWidget(from);
        h->addWidget(new QLabel(QStringLiteral("至")));
        h->addWidget(to);
        s->addWidget(cell, 4, col, 1, 4);
    };
    dateRow(0, CBZhidan, CBDate, InOutDate1, InOutDate2, QStringLiteral("CBZhidan"), QStringLiteral("CBDate"),
            QStringLiteral("InOutDate1"), QStringLiteral("InOutDate2"));
    dateRow(4, CBZhidan2, CBDate2, InOutDate3, InOutDate4, QStringLiteral("CBZhidan2"), QStringLiteral("CBDate2"),
            QStringLiteral("InOutDate3"), QStringLiteral("InOutDate4"));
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

    try {
        FillComboByKind(CMBStore, ComboKind::Warehouses);
        FillComboByKind(CMBClientID, setup.partners, setup.partnerCondition);
        FillComboByKind(CMBDepartID, ComboKind::Departments);
        FillStaffCombo(SellMan, StaffRole::Any);
    } catch (const DbError& e) {
        WriteErrorLog(e, formClassName(), QStringLiteral("FormCreate"), caption());
    }
    InstallStaffComboCheck(SellMan);

    connect(spStore, &QToolButton::clicked, this, [this] { SelectStore(CMBStore); });
    connect(spClient, &QToolButton::clicked, this, [this] { SelectClient(CMBClientID, setup_.partnerPickKind); });
    connect(spDepart, &QToolButton::clicked, this, [this] { SelectDepartment(CMBDepartID); });
    connect(spPerson, &QToolButton::clicked, this, [this] { SelectStaff(SellMan, -1, -1); });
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
    COMcheck->setCurrentIndex(approvalState == 2 ? 2 : 1);
    COMcheck->setEnabled(false);
    cmbPrint->setCurrentIndex(2);   // 已打印
    cmbPrint->setEnabled(false);
    BtnResult->show();
    BtnCloseForm->hide();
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
    f.range1 = {CBZhidan->isChecked(), CBDate->currentIndex(), InOutDate1->date(), InOutDate2->date()};
    f.range2 = {CBZhidan2->isChecked(), CBDate2->currentIndex(), InOutDate3->date(), InOutDate4->date()};
    f.storeId = std::max(0, GetComboObjectId(CMBStore));
    f.clientId = std::max(0, GetComboObjectId(CMBClientID));
    f.departId = std::max(0, GetComboObjectId(CMBDepartID));
    f.selfCode = SelfCode->text();
    f.goodsName = GoodsName->text();
    f.model = Model->text();
    f.goodsState = CBGoodsState->currentText();
    f.folderId = ComboTag(CBMGoodsType);
    f.userName = UserName->text();
    f.userTele = UserTele->text();
    f.inOutNo = InOutNo->text();
    f.note = Note->text();
    f.notes = Notes->text();
    f.approval = std::max(0, COMcheck->currentIndex());
    f.print = std::max(0, cmbPrint->currentIndex());
    f.person = GetComboCode(SellMan);
    f.personRole = std::max(0, CBpenson->currentIndex());
    return f;
}

ListQuery TFrmSellOrderChaXun::listQuery() { return sales::orderLineQuery(*setup_.kind, filter()); }

bool TFrmSellOrderChaXun::query()
{
    if (!SellMan->currentText().trimmed().isEmpty() && !CheckStaffCombo(SellMan)) return false;
    return refresh();
}

void TFrmSellOrderChaXun::afterRefresh()
{
    Currency quantity, money;
    for (int row = 0; row < ADOQuery1->recordCount(); ++row) {
        stock::addMoney(quantity, Currency::fromVariant(ADOQuery1->value(row, QStringLiteral("Amount"))));
        stock::addMoney(money, Currency::fromVariant(ADOQuery1->value(row, QStringLiteral("Moneyes"))));
    }
    SPNum->setText(QStringLiteral("数量：") + quantity.toString(2));
    SPMoneys->setText(QStringLiteral("金额：") + money.toString(2));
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
    if (!HasRight(setup_.kind->privilegedPrintRight())) {
        showHint(ordertext::NoRightPrint);
        return false;
    }
    const int recnum = ADOQuery1->asInteger(QStringLiteral("OrderRecnum"));
    try {
        return showStep(sales::reprintOrder(*setup_.kind, recnum, sales::OrderEnv::program(),
                                                 [this](int id) { return PrintOrderDocument(id, PrintModePrint, QString(), this); }));
    } catch (const std::exception& e) {
        ReportStepFailure(e, formClassName(), QStringLiteral("BtnTequanClick"), ordertext::PrintFailed, hintCaption());
    }
    return false;
}

void TFrmSellOrderChaXun::togglePanel()
{
    const bool full = RzPanelShow->isVisible();
    RzPanelShow->setVisible(!full);
    RzToolButton5->setText(full ? QStringLiteral("查询") : QStringLiteral("全屏"));
}
