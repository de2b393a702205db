#include "FrmGoodsCodeInoutChaXun.h"

#include "Common.h"
#include "DataModule.h"
#include "FrmGoodscodeInoutInfo.h"
#include "FrmInStoreInfo.h"
#include "FrmOutStoreInfo.h"
#include "GoodsTypeFM.h"
#include "Launchers.h"
#include "LoginState.h"
#include "MasterPickers.h"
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
    CBGoodsState = itemsBox(QStringLiteral("CBGoodsState"), QStringList{QString()} + stock::goodsStates());
    CBMGoodsType = kit::named(new TreeComboBox, QStringLiteral("CBMGoodsType"));
    CBMGoodsType->setDropDown([](QComboBox* c) { ShowGoodsFolderDropDown(c, 200); });
    field(0, 0, QStringLiteral("商品编号"), SelfCode);
    field(0, 2, QStringLiteral("商品名称"), GoodsName);
    field(0, 4, QStringLiteral("商品型号"), Model);
    field(0, 6, QStringLiteral("商品状态"), CBGoodsState);
    field(0, 8, QStringLiteral("商品类别"), CBMGoodsType);

    CMBStore = editableCombo(QStringLiteral("CMBStore"));
    CMBClientID = editableCombo(QStringLiteral("CMBClientID"));
    CMBDepartID = editableCombo(QStringLiteral("CMBDepartID"));
    SellMan = editableCombo(QStringLiteral("SellMan"));
    auto* spStore = searchPickerButton(QStringLiteral("SPStore"), QStringLiteral("选择库房"));
    auto* spClient = searchPickerButton(QStringLiteral("SPClientID"), QStringLiteral("选择往来单位"));
    auto* spDepart = searchPickerButton(QStringLiteral("SPDepartID"), QStringLiteral("选择部门"));
    auto* spPerson = searchPickerButton(QStringLiteral("SPSellMan"), QStringLiteral("选择人员"));
    CBpenson = itemsBox(QStringLiteral("CBpenson"), {QStringLiteral("责任人销售员"), QStringLiteral("审核人"),
                                                     QStringLiteral("制单员"), QStringLiteral("打印员")});
    CBpenson->setAccessibleName(QStringLiteral("人员类别"));
    addSearchPickField(1, 0, QStringLiteral("库房名称"), CMBStore, spStore);
    addSearchPickField(1, 2, QStringLiteral("往来单位"), CMBClientID, spClient);
    addSearchPickField(1, 4, QStringLiteral("部    门"), CMBDepartID, spDepart);
    addSearchPickField(1, 6, QStringLiteral("责 任 人"), SellMan, spPerson);
    s->addWidget(CBpenson, 1, 8, 1, 2);

    UserName = text(QStringLiteral("UserName"));
    UserTele = text(QStringLiteral("UserTele"));
    UserAddress = text(QStringLiteral("UserAddress"));
    YewuCode = text(QStringLiteral("YewuCode"));
    InOutNo = text(QStringLiteral("InOutNo"));
    field(2, 0, QStringLiteral("客户姓名"), UserName);
    field(2, 2, QStringLiteral("客户电话"), UserTele);
    field(2, 4, QStringLiteral("客户地址"), UserAddress);
    field(2, 6, QStringLiteral("业务单号"), YewuCode);
    field(2, 8, QStringLiteral("出入单号"), InOutNo);

    Note = text(QStringLiteral("Note"));
    Notes = text(QStringLiteral("Notes"));
    InOutType = itemsBox(QStringLiteral("InOutType"),
                         {QString(), QStringLiteral("入库单"), QStringLiteral("出库单"), QStringLiteral("调拨单"),
                          QStringLiteral("盘点单"), QStringLiteral("组装拆分单"), QStringLiteral("调价单"),
                          QStringLiteral("采购入库单"), QStringLiteral("采购退货单"), QStringLiteral("采购调价单"),
                          QStringLiteral("销售出库单"), QStringLiteral("销售退货单"), QStringLiteral("材料入库"),
                          QStringLiteral("材料出库"), QStringLiteral("生产入库单")});
    YewuFlag = itemsBox(QStringLiteral("YewuFlag"), {QString(), QStringLiteral("需送拉货"), QStringLiteral("不需要送拉货")});
    COMcheck = itemsBox(QStringLiteral("COMcheck"), {QString(), QStringLiteral("未打印"), QStringLiteral("已打印"),
                                                     QStringLiteral("未审核"), QStringLiteral("已打印未审核"),
                                                     QStringLiteral("已审核")});
    InoutFlag = itemsBox(QStringLiteral("InoutFlag"), {QString(), QStringLiteral("入库"), QStringLiteral("出库")});
    field(3, 0, QStringLiteral("备    注"), Note);
    field(3, 2, QStringLiteral("说    明"), Notes);
    field(3, 4, QStringLiteral("单据类型"), InOutType);
    field(3, 6, QStringLiteral("送货拉货"), YewuFlag);
    field(3, 8, QStringLiteral("打印审核"), COMcheck);
    field(4, 8, QStringLiteral("出入方向"), InoutFlag);

    const QStringList dateKinds{QStringLiteral("制单日期"), QStringLiteral("打印日期"), QStringLiteral("审核日期")};
    auto dateRow = [&](int col, QCheckBox*& check, QComboBox*& kind, DateEdit*& from, DateEdit*& to, const QString& n,
                       const QString& k, const QString& f, const QString& t) {
        check = kit::named(new QCheckBox, n);
        check->setAccessibleName(QStringLiteral("按日期查询"));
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

    try {
        FillComboByKind(CMBStore, ComboKind::Warehouses, QStringLiteral(" and TypeFlags = 2"));
        FillComboByKind(CMBClientID, ComboKind::Partners);
        FillComboByKind(CMBDepartID, ComboKind::Departments);
        FillStaffCombo(SellMan, StaffRole::Any);
    } catch (const DbError& e) {
        WriteErrorLog(e, formClassName(), QStringLiteral("FormCreate"), caption());
    }
    InstallStaffComboCheck(SellMan);

    connect(spStore, &QToolButton::clicked, this, [this] { SelectStore(CMBStore); });
    connect(spClient, &QToolButton::clicked, this, [this] { SelectClient(CMBClientID, 200); });
    connect(spDepart, &QToolButton::clicked, this, [this] { SelectDepartment(CMBDepartID); });
    connect(spPerson, &QToolButton::clicked, this, [this] { SelectStaff(SellMan, -1, -1); });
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
    f.userAddress = UserAddress->text();
    f.yewuCode = YewuCode->text();
    f.inOutNo = InOutNo->text();
    f.note = Note->text();
    f.notes = Notes->text();
    f.direction = std::max(0, InoutFlag->currentIndex());
    f.printState = std::max(0, COMcheck->currentIndex());
    f.delivery = std::max(0, YewuFlag->currentIndex());
    f.typeItem = std::max(0, InOutType->currentIndex());
    f.person = GetComboCode(SellMan);
    f.personRole = std::max(0, CBpenson->currentIndex());
    return f;
}

ListQuery TFrmGoodsCodeInoutChaXun::listQuery() { return stock::movementQuery(filter()); }

bool TFrmGoodsCodeInoutChaXun::query()
{
    if (!SellMan->currentText().trimmed().isEmpty() && !CheckStaffCombo(SellMan)) return false;
    return refresh();
}

void TFrmGoodsCodeInoutChaXun::afterRefresh()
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

void TFrmGoodsCodeInoutChaXun::hideCostColumns()
{
    if (DM_data && DM_data->CanViewCost) return;
    for (const char* f : {"CBPrice", "CBMoneyes"}) {
        const int p = DBGrid1->positionOfField(QLatin1String(f));
        if (p >= 0) DBGrid1->setColumnVisibleAt(p, false);
    }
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
    if (!HasRight(Right::StockMovementQueryPrivilegedPrint)) {
        showHint(stocktext::NoRightPrint);
        return false;
    }
    const int recnum = ADOQuery1->asInteger(QStringLiteral("InOutRecnum"));
    try {
        return showStep(stock::reprintStockDocument(recnum, stock::StockEnv::program(),
                                                    [this](int id) { return PrintStockDocument(id, PrintModePrint, QString(), this); }));
    } catch (const std::exception& e) {
        ReportStepFailure(e, formClassName(), QStringLiteral("BtnTequanClick"), stocktext::PrintFailed, hintCaption());
    }
    return false;
}

void TFrmGoodsCodeInoutChaXun::togglePanel()
{
    const bool full = RzPanelShow->isVisible();
    RzPanelShow->setVisible(!full);
    RzToolButton5->setText(full ? QStringLiteral("查询") : QStringLiteral("全屏"));
}
