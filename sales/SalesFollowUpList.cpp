#include "SalesFollowUpList.h"

#include "Common.h"
#include "DataModule.h"
#include "FrmGoodscodeInoutInfo.h"
#include "GoodsTypeFM.h"
#include "Launchers.h"
#include "MasterPickers.h"
#include "bases/TreeDropDown.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "lists/FormStyle.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>

const QString TSalesFollowUpList::VisitLauncher = QStringLiteral("ShowFollowUpVisit");
const QString TSalesFollowUpList::SmsLauncher = QStringLiteral("ShowSmsSend");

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

// The recipients' kind of the text-message dialog for these lists.
constexpr int SmsKindSalesVisit = 3;
// The visit editor's mode for a sales document.
constexpr int VisitModeSales = 0;

} // namespace

TSalesFollowUpList::TSalesFollowUpList(const Settings& settings, QWidget* parent)
    : TListFormBase(parent), settings_(settings)
{
    const bool notVisited = settings_.notVisitedOnly();
    setCaption(settings_.caption);
    setGridKey(settings_.gridKey);
    setExportTitle(settings_.exportTitle);
    setDisplayDecimals(DM_data ? DM_data->MoneyDecimals : 2);
    addPanelToggle();
    BtnHuifang = new QAction(QStringLiteral("执行回访"), this);
    BtnHuifang->setObjectName(QStringLiteral("BtnHuifang"));
    BtnSms = new QAction(QStringLiteral("短信"), this);
    BtnSms->setObjectName(QStringLiteral("BtnSms"));
    ToolBar1->insertAction(BtnClose, BtnHuifang);
    ToolBar1->insertAction(BtnClose, BtnSms);

    // ---- the filter panel
    QGridLayout* s = searchLayout();
    auto text = [](const QString& name) { return kit::named(new QLineEdit, name); };
    auto field = [s](int row, int col, const QString& caption, QWidget* box) { kit::addField(s, row, col, caption, box); };

    SelfCode = text(QStringLiteral("SelfCode"));
    GoodsName = text(QStringLiteral("GoodsName"));
    Model = text(QStringLiteral("Model"));
    CBMGoodsType = kit::named(new TreeComboBox, QStringLiteral("CBMGoodsType"));
    CBMGoodsType->setDropDown([](QComboBox* c) { ShowGoodsFolderDropDown(c, 200); });
    Notes = text(QStringLiteral("Notes"));
    field(0, 0, QStringLiteral("商品编号"), SelfCode);
    field(0, 2, QStringLiteral("商品名称"), GoodsName);
    field(0, 4, QStringLiteral("商品型号"), Model);
    field(0, 6, QStringLiteral("商品类别"), CBMGoodsType);
    field(0, 8, QStringLiteral("说    明"), Notes);

    CMBStore = editableCombo(QStringLiteral("CMBStore"));
    CMBClientID = editableCombo(QStringLiteral("CMBClientID"));
    CMBDepartID = editableCombo(QStringLiteral("CMBDepartID"));
    SellMan = editableCombo(QStringLiteral("SellMan"));
    auto* spStore = searchPickerButton(QStringLiteral("SPStore"), QStringLiteral("选择库房"));
    auto* spClient = searchPickerButton(QStringLiteral("SPClientID"), QStringLiteral("选择门店"));
    auto* spDepart = searchPickerButton(QStringLiteral("SPDepartID"), QStringLiteral("选择部门"));
    auto* spPerson = searchPickerButton(QStringLiteral("SPSellMan"), QStringLiteral("选择人员"));
    CBpenson = itemsBox(QStringLiteral("CBpenson"), {QStringLiteral("销售员"), QStringLiteral("审核人"), QStringLiteral("制单员"),
                                                     QStringLiteral("打印员"), QStringLiteral("回访员")});
    CBpenson->setAccessibleName(QStringLiteral("人员类别"));
    addSearchPickField(1, 0, QStringLiteral("库房名称"), CMBStore, spStore);
    addSearchPickField(1, 2, QStringLiteral("门    店"), CMBClientID, spClient);
    addSearchPickField(1, 4, QStringLiteral("部    门"), CMBDepartID, spDepart);
    addSearchPickField(1, 6, QStringLiteral("责 任 人"), SellMan, spPerson);
    s->addWidget(CBpenson, 1, 8, 1, 2);

    UserName = text(QStringLiteral("UserName"));
    UserTele = text(QStringLiteral("UserTele"));
    UserAddress = text(QStringLiteral("UserAddress"));
    OldInOutNo = text(QStringLiteral("OldInOutNo"));
    InOutNo = text(QStringLiteral("InOutNo"));
    field(2, 0, QStringLiteral("用户姓名"), UserName);
    field(2, 2, QStringLiteral("联系电话"), UserTele);
    field(2, 4, QStringLiteral("用户地址"), UserAddress);
    field(2, 6, QStringLiteral("订 单 号"), OldInOutNo);
    field(2, 8, QStringLiteral("销售单号"), InOutNo);

    Note = text(QStringLiteral("Note"));
    CustomCode = text(QStringLiteral("CustomCode"));
    YewuFlag = itemsBox(QStringLiteral("YewuFlag"), {QString(), QStringLiteral("需送货"), QStringLiteral("不需送货")});
    COMcheck = itemsBox(QStringLiteral("COMcheck"), {QString(), QStringLiteral("未审核"), QStringLiteral("已审核")});
    cmbPrint = itemsBox(QStringLiteral("cmbPrint"), {QString(), QStringLiteral("未打印"), QStringLiteral("已打印")});
    field(3, 0, QStringLiteral("备    注"), Note);
    field(3, 2, QStringLiteral("客户编号"), CustomCode);
    field(3, 4, QStringLiteral("送货情况"), YewuFlag);
    field(3, 6, QStringLiteral("审核状态"), COMcheck);
    field(3, 8, QStringLiteral("打印状态"), cmbPrint);

    InOutType = itemsBox(QStringLiteral("InOutType"), {QString(), QStringLiteral("销售单"), QStringLiteral("销售退货单"),
                                                       QStringLiteral("销售分批原单"), QStringLiteral("销售分批单")});
    field(4, 0, QStringLiteral("单据类型"), InOutType);
    if (!notVisited) {
        CBHuifang = itemsBox(QStringLiteral("CBHuifang"), {QString(), QStringLiteral("已回访"), QStringLiteral("未回访")});
        CBHuifang->setCurrentIndex(2);
        CBHuifangEnd = itemsBox(QStringLiteral("CBHuifangEnd"),
                                {QString(), QStringLiteral("非常满意"), QStringLiteral("满意"), QStringLiteral("一般"),
                                 QStringLiteral("不满意"), QStringLiteral("非常不满意")});
        field(4, 2, QStringLiteral("回访情况"), CBHuifang);
        field(4, 4, QStringLiteral("回访结果"), CBHuifangEnd);
    }
    CBFenpi = kit::named(new QCheckBox(QStringLiteral("含分批单")), QStringLiteral("CBFenpi"));
    s->addWidget(CBFenpi, 4, 7);

    const QStringList dateKinds{QStringLiteral("销售日期"), QStringLiteral("打印日期"), QStringLiteral("审核日期"),
                                QStringLiteral("送货日期"), QStringLiteral("回访日期")};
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
        s->addWidget(cell, 5, col, 1, 4);
    };
    dateRow(0, CBZhidan, CBDate, InOutDate1, InOutDate2, QStringLiteral("CBZhidan"), QStringLiteral("CBDate"),
            QStringLiteral("InOutDate1"), QStringLiteral("InOutDate2"));
    dateRow(4, CBZhidan2, CBDate2, InOutDate3, InOutDate4, QStringLiteral("CBZhidan2"), QStringLiteral("CBDate2"),
            QStringLiteral("InOutDate3"), QStringLiteral("InOutDate4"));
    CBZhidan->setChecked(!notVisited);
    CBDate2->setCurrentIndex(1);

    BtnChaxun = kit::button(QStringLiteral("BtnChaxun"), QStringLiteral("查询"), RzPanelShow);
    BtnDanju = kit::button(QStringLiteral("BtnDanju"), QStringLiteral("单据详情"), RzPanelShow);
    BtnCloseForm = kit::button(QStringLiteral("BtnClose"), QStringLiteral("关闭"), RzPanelShow);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {BtnChaxun, BtnDanju, BtnCloseForm}) buttons->addWidget(b);
    s->addLayout(buttons, 6, 6, 1, 4);

    // ---- the document grid and the line grid below it
    const std::pair<const char*, const char*> columns[] = {
        {"InOutDate", "销售日期"},      {"InOutNo", "销售单号"},         {"StoreName", "库房"},
        {"ClientName", "门店"},         {"DepartName", "部门"},          {"CustomCode", "客户编号"},
        {"UserName", "用户姓名"},       {"UserTele", "联系电话"},        {"UserAddress", "送货地址"},
        {"SonghuoDate", "送货日期"},    {"OldInOutNo", "订单号"},        {"InoutName", "单据状态"},
        {"ZDManName", "制单人"},        {"SellManName", "销售员"},       {"SellManName2", "销售员二"},
        {"CheckManName", "审核人"},     {"CheckDate", "审核日期"},       {"PrintManName", "打印人"},
        {"PrintDate", "打印日期"},      {"EndHuifangManName", "回访人员"}, {"HuifangEnd", "送货员回访"},
        {"YewuHuifangResult", "销售员回访"}, {"EndHuifangDate", "回访日期"}, {"Note", "备注"},
    };
    for (const auto& [f, t] : columns) DBGrid1->addColumn(QLatin1String(f), QString::fromUtf8(t), 80);

    ADOQuery2 = new DataSet(this);
    ADOQuery2->setObjectName(QStringLiteral("ADOQuery2"));
    DBGrid2 = new DataGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setDataSet(ADOQuery2);
    const std::pair<const char*, const char*> lineColumns[] = {
        {"SelfCode", "商品编号"}, {"ChucangCode", "出厂编码"}, {"GoodsName", "商品名称"}, {"Model", "型号"},
        {"Style", "规格"},        {"Unit", "单位"},           {"GoodsState", "状态"},     {"Amount", "数量"},
        {"OldSalePrice", "原价"}, {"Discount", "折扣"},       {"SalePrice", "价格"},      {"Moneys", "金额"},
        {"Notes", "说明"},
    };
    for (const auto& [f, t] : lineColumns) DBGrid2->addColumn(QLatin1String(f), QString::fromUtf8(t), 80);
    auto* split = new QSplitter(Qt::Vertical);
    split->setObjectName(QStringLiteral("LinesSplitter"));
    setGridContainer(split);
    split->addWidget(DBGrid1);
    split->addWidget(DBGrid2);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);

    try {
        FillComboByKind(CMBStore, ComboKind::Warehouses);
        FillComboByKind(CMBClientID, ComboKind::Customers);
        FillComboByKind(CMBDepartID, ComboKind::Departments);
        FillStaffCombo(SellMan, StaffRole::Any);
    } catch (const DbError& e) {
        WriteErrorLog(e, formClassName(), QStringLiteral("FormCreate"), caption());
    }
    InstallStaffComboCheck(SellMan);

    connect(spStore, &QToolButton::clicked, this, [this] { SelectStore(CMBStore); });
    connect(spClient, &QToolButton::clicked, this, [this] { SelectClient(CMBClientID, 1); });
    connect(spDepart, &QToolButton::clicked, this, [this] { SelectDepartment(CMBDepartID); });
    connect(spPerson, &QToolButton::clicked, this, [this] { SelectStaff(SellMan, -1, -1); });
    connect(BtnChaxun, &QPushButton::clicked, this, &TSalesFollowUpList::query);
    connect(BtnDanju, &QPushButton::clicked, this, &TSalesFollowUpList::showDetail);
    connect(BtnCloseForm, &QPushButton::clicked, this, &QWidget::close);
    connect(BtnHuifang, &QAction::triggered, this, &TSalesFollowUpList::recordVisit);
    connect(BtnSms, &QAction::triggered, this, &TSalesFollowUpList::sendSms);
    connect(ADOQuery1, &DataSet::afterScroll, this, &TSalesFollowUpList::readLines);
    updateCommands();
    resize(1100, 700);
}

void TSalesFollowUpList::formShow()
{
    const QDate today = QDate::currentDate();
    for (DateEdit* d : {InOutDate1, InOutDate2, InOutDate3, InOutDate4}) d->setDate(today);
    updateCommands();
    if (settings_.notVisitedOnly()) {
        setPanelCollapsed(true);
        query();
    }
}

sales::FollowUpFilter TSalesFollowUpList::filter() const
{
    sales::FollowUpFilter f;
    f.range1 = {CBZhidan->isChecked(), CBDate->currentIndex(), InOutDate1->date(), InOutDate2->date()};
    f.range2 = {CBZhidan2->isChecked(), CBDate2->currentIndex(), InOutDate3->date(), InOutDate4->date()};
    f.withSplitParts = CBFenpi->isChecked();
    f.storeId = std::max(0, GetComboObjectId(CMBStore));
    f.clientId = std::max(0, GetComboObjectId(CMBClientID));
    f.departId = std::max(0, GetComboObjectId(CMBDepartID));
    f.selfCode = SelfCode->text();
    f.goodsName = GoodsName->text();
    f.model = Model->text();
    f.folderId = ComboTag(CBMGoodsType);
    f.notes = Notes->text();
    f.userName = UserName->text();
    f.userTele = UserTele->text();
    f.userAddress = UserAddress->text();
    f.oldInOutNo = OldInOutNo->text();
    f.inOutNo = InOutNo->text();
    f.note = Note->text();
    f.customCode = CustomCode->text();
    f.delivery = std::max(0, YewuFlag->currentIndex());
    f.approval = std::max(0, COMcheck->currentIndex());
    f.print = std::max(0, cmbPrint->currentIndex());
    f.docType = std::max(0, InOutType->currentIndex());
    f.person = GetComboCode(SellMan);
    f.personRole = std::max(0, CBpenson->currentIndex());
    if (CBHuifang) f.visit = std::max(0, CBHuifang->currentIndex());
    if (CBHuifangEnd) f.result = CBHuifangEnd->currentText();
    return f;
}

ListQuery TSalesFollowUpList::listQuery() { return sales::followUpQuery(settings_.list, filter()); }

bool TSalesFollowUpList::query()
{
    if (!SellMan->currentText().trimmed().isEmpty() && !CheckStaffCombo(SellMan)) return false;
    return refresh();
}

void TSalesFollowUpList::afterRefresh() { updateCommands(); }

int TSalesFollowUpList::currentId() const
{
    return ADOQuery1->isActive() && !ADOQuery1->isEmpty() ? ADOQuery1->asInteger(QStringLiteral("InOutRecnum")) : 0;
}

void TSalesFollowUpList::updateCommands()
{
    const bool rows = ADOQuery1->isActive() && !ADOQuery1->isEmpty();
    // the visit editor and the text messages come with the customer-relations forms
    BtnHuifang->setEnabled(HasLauncher(VisitLauncher));
    BtnSms->setEnabled(HasLauncher(SmsLauncher));
    BtnDanju->setEnabled(rows);
}

void TSalesFollowUpList::readLines()
{
    const int id = currentId();
    if (id <= 0) {
        ADOQuery2->close();
        return;
    }
    const ListQuery q = sales::followUpLines(id);
    try {
        ADOQuery2->open(q.sql(), q.params());
        SetFieldDisplayFormats(*ADOQuery2, DM_data ? DM_data->MoneyDecimals : 2);
    } catch (const DbError& e) {
        ADOQuery2->close();
        WriteErrorLog(e, formClassName(), QStringLiteral("ADOQuery1AfterScroll"), caption());
    }
}

void TSalesFollowUpList::showDetail()
{
    if (currentId() <= 0) return;
    ShowDocumentDetail(currentId(), this);
}

bool TSalesFollowUpList::recordVisit()
{
    const int id = currentId();
    if (id <= 0 || !HasLauncher(VisitLauncher)) return false;
    // the editor steps through the list's rows; afterwards the list is read again, so a
    // document just visited leaves a list of documents not visited
    CallLauncher(VisitLauncher, {id, VisitModeSales, QVariant::fromValue(static_cast<QObject*>(ADOQuery1))});
    refresh();
    return true;
}

bool TSalesFollowUpList::sendSms()
{
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty() || !HasLauncher(SmsLauncher)) return false;
    // the dialog ticks the rows in the list itself (msgflag); a new query clears them
    CallLauncher(SmsLauncher, {QVariant::fromValue(static_cast<QObject*>(ADOQuery1)), SmsKindSalesVisit, QString()});
    return true;
}
