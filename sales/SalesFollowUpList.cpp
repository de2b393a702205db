/*
 * Lists sales documents for follow-up, with the lines of the current document in a second grid
 * below. One class serves two lists: the settings give captions, keys and the kind of list, and
 * the list of unvisited documents drops the visit filters and queries as soon as it shows. A query
 * runs from the filter panel through filter() and listQuery() to sales::followUpQuery; moving the
 * row in ADOQuery1 then makes readLines load ADOQuery2. Recording a visit and sending text
 * messages go through launchers looked up by name, and both work on the list's own data set.
 */
#include "SalesFollowUpList.h"

#include "Common.h"
#include "DataModule.h"
#include "Guarded.h"
#include "StockFilterBoxes.h"
#include "FrmGoodscodeInoutInfo.h"
#include "Launchers.h"
#include "db/DataSet.h"
#include "lists/FormStyle.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>

// Names instead of includes tie this form to the two dialogs: the buttons come alive once
// something registers a launcher under these names, and changing a name on one side only leaves
// its button disabled.
const QString TSalesFollowUpList::VisitLauncher = QStringLiteral("ShowFollowUpVisit");
const QString TSalesFollowUpList::SmsLauncher = QStringLiteral("ShowSmsSend");

namespace {

// The recipients' kind of the text-message dialog for these lists.
constexpr int SmsKindSalesVisit = 3;
// The visit editor's mode for a sales document.
constexpr int VisitModeSales = 0;

} // namespace

TSalesFollowUpList::TSalesFollowUpList(const Settings& settings, QWidget* parent)
    : TDocumentQueryForm(stockui::documentQueryParts(), parent), settings_(settings)
{
    const bool notVisited = settings_.notVisitedOnly();
    setCaption(settings_.caption);
    setGridKey(settings_.gridKey);
    setExportTitle(settings_.exportTitle);
    addPanelToggle();
    BtnHuifang = new QAction(QStringLiteral("执行回访"), this);
    BtnHuifang->setObjectName(QStringLiteral("BtnHuifang"));
    BtnSms = new QAction(QStringLiteral("短信"), this);
    BtnSms->setObjectName(QStringLiteral("BtnSms"));
    // insertAction places an action in front of BtnClose, so the two calls in this order give
    // visit, message, close.
    ToolBar1->insertAction(BtnClose, BtnHuifang);
    ToolBar1->insertAction(BtnClose, BtnSms);

    // ---- the filter panel
    DocumentFilterPanel& p = panel();
    addGoodsRow(DocumentFilterPanel::GoodsRow::FolderOnly);
    Notes = p.addText(0, 8, QStringLiteral("说    明"), QStringLiteral("Notes"));
    p.addPartyRow(1,
                  p.addParties({QStringLiteral("选择门店"),
                                QString::fromUtf8("销售员,审核人,制单员,打印员,回访员").split(QLatin1Char(',')),
                                ComboKind::Customers, QString(), 1, QString()}),
                  QStringLiteral("门    店"));
    UserName = p.addText(2, 0, QStringLiteral("用户姓名"), QStringLiteral("UserName"));
    UserTele = p.addText(2, 2, QStringLiteral("联系电话"), QStringLiteral("UserTele"));
    UserAddress = p.addText(2, 4, QStringLiteral("用户地址"), QStringLiteral("UserAddress"));
    OldInOutNo = p.addText(2, 6, QStringLiteral("订 单 号"), QStringLiteral("OldInOutNo"));
    InOutNo = p.addText(2, 8, QStringLiteral("销售单号"), QStringLiteral("InOutNo"));
    Note = p.addText(3, 0, QStringLiteral("备    注"), QStringLiteral("Note"));
    CustomCode = p.addText(3, 2, QStringLiteral("客户编号"), QStringLiteral("CustomCode"));
    YewuFlag = p.addItems(3, 4, QStringLiteral("送货情况"), QStringLiteral("YewuFlag"),
                          {QString(), QStringLiteral("需送货"), QStringLiteral("不需送货")});
    COMcheck = p.addItems(3, 6, QStringLiteral("审核状态"), QStringLiteral("COMcheck"),
                          {QString(), QStringLiteral("未审核"), QStringLiteral("已审核")});
    cmbPrint = p.addItems(3, 8, QStringLiteral("打印状态"), QStringLiteral("cmbPrint"),
                          {QString(), QStringLiteral("未打印"), QStringLiteral("已打印")});
    // The position of an item is what filter() passes on as docType: blank is 0, 销售单 1, 销售退货单 2,
    // 销售分批原单 3 and 销售分批单 4. Reordering or inserting items changes what the query is asked for; the
    // same holds for the delivery, approval and print boxes.
    InOutType = p.addItems(4, 0, QStringLiteral("单据类型"), QStringLiteral("InOutType"),
                           QString::fromUtf8(",销售单,销售退货单,销售分批原单,销售分批单").split(QLatin1Char(',')));
    // A list that holds only unvisited documents has no use for these two boxes. They are not
    // created there, so code that reads them must test the pointers first, as filter() does.
    if (!notVisited) {
        CBHuifang = p.itemsBox(QStringLiteral("CBHuifang"), {QString(), QStringLiteral("已回访"), QStringLiteral("未回访")}, 2);
        CBHuifangEnd = p.itemsBox(QStringLiteral("CBHuifangEnd"),
                                  QString::fromUtf8(",非常满意,满意,一般,不满意,非常不满意").split(QLatin1Char(',')));
        p.field(4, 2, QStringLiteral("回访情况"), CBHuifang);
        p.field(4, 4, QStringLiteral("回访结果"), CBHuifangEnd);
    }
    CBFenpi = kit::named(new QCheckBox(QStringLiteral("含分批单")), QStringLiteral("CBFenpi"));
    p.grid()->addWidget(CBFenpi, 4, 7);
    p.addDateRows(5, QString::fromUtf8("销售日期,打印日期,审核日期,送货日期,回访日期").split(QLatin1Char(',')),
                  QStringLiteral("制单日期"));
    CBZhidan->setChecked(!notVisited);
    CBDate2->setCurrentIndex(1);
    addQueryButton();
    BtnDanju = p.button(QStringLiteral("BtnDanju"), QStringLiteral("单据详情"));
    p.placeInStrip(6, 6, 4, {BtnChaxun, BtnDanju, addCloseButton()});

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

    // Separate from ADOQuery1 so that the lines can be closed and opened again without disturbing
    // the document list; the form owns it as its parent.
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
    // addWidget makes the splitter the parent of both grids, so DBGrid1 moves out of the place the
    // base gave it.
    split->addWidget(DBGrid1);
    split->addWidget(DBGrid2);
    // Stretch 3 to 1: when the form grows by 400 pixels in height, the documents gain about 300
    // and the lines about 100.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);

    connect(BtnDanju, &QPushButton::clicked, this, &TSalesFollowUpList::showDetail);
    connect(BtnHuifang, &QAction::triggered, this, &TSalesFollowUpList::recordVisit);
    connect(BtnSms, &QAction::triggered, this, &TSalesFollowUpList::sendSms);
    // Ties the lower grid to the upper one: a move to another document reads its lines anew.
    connect(ADOQuery1, &DataSet::afterScroll, this, &TSalesFollowUpList::readLines);
    // Called by hand because no row has been reached yet; otherwise the buttons would keep their
    // initial state until the first query.
    rowChanged();
    resize(1100, 700);
}

// The base's own work comes first; then the unvisited list folds its panel and queries at once
// with the filter as the constructor left it. The other list gets no query from here.
void TSalesFollowUpList::formShow()
{
    TDocumentQueryForm::formShow();
    if (settings_.notVisitedOnly()) {
        setPanelCollapsed(true);
        query();
    }
}

// Collects the panel into one filter, the boxes common to the document queries first through
// readSharedFilter and then those of this form. Choices travel as item positions.
sales::FollowUpFilter TSalesFollowUpList::filter() const
{
    sales::FollowUpFilter f;
    readSharedFilter(f);
    f.withSplitParts = CBFenpi->isChecked();
    f.userAddress = UserAddress->text();
    f.oldInOutNo = OldInOutNo->text();
    f.customCode = CustomCode->text();
    // A combo without a selection reports -1; max lifts that to 0, the position of the blank item.
    // With 已审核 chosen, the approval below becomes 2.
    f.delivery = std::max(0, YewuFlag->currentIndex());
    f.approval = std::max(0, COMcheck->currentIndex());
    f.print = std::max(0, cmbPrint->currentIndex());
    f.docType = std::max(0, InOutType->currentIndex());
    f.personRole = std::max(0, CBpenson->currentIndex());
    if (CBHuifang) f.visit = std::max(0, CBHuifang->currentIndex());
    // The result travels as the item's text, not its position, so rewording an item in the
    // constructor changes the value the query receives.
    if (CBHuifangEnd) f.result = CBHuifangEnd->currentText();
    return f;
}

ListQuery TSalesFollowUpList::listQuery() { return sales::followUpQuery(OperatorScopes(), settings_.list, filter()); }

void TSalesFollowUpList::rowChanged()
{
    // Only the detail button depends on there being a row. The other two follow the launchers
    // alone, which is why recordVisit and sendSms test for rows themselves.
    const bool rows = ADOQuery1->isActive() && !ADOQuery1->isEmpty();
    // the visit editor and the text messages come with the customer-relations forms
    BtnHuifang->setEnabled(HasLauncher(VisitLauncher));
    BtnSms->setEnabled(HasLauncher(SmsLauncher));
    BtnDanju->setEnabled(rows);
}

void TSalesFollowUpList::readLines()
{
    const int id = currentId();
    // With no current document the lower grid is emptied; otherwise it would go on showing the
    // lines of the document left before.
    if (id <= 0) {
        ADOQuery2->close();
        return;
    }
    const ListQuery q = sales::followUpLines(id);
    guarded(
        this, QStringLiteral("ADOQuery1AfterScroll"),
        [&] {
            ADOQuery2->open(q.sql(), q.params());
            // Done after open, when the fields to format are there. Without a data module the
            // amounts get 2 decimals.
            SetFieldDisplayFormats(*ADOQuery2, DM_data ? DM_data->MoneyDecimals : 2);
        },
        [&] { ADOQuery2->close(); });
}

void TSalesFollowUpList::showDetail()
{
    // Needed although the button is disabled without rows, since the method can also be called by
    // other means.
    if (currentId() <= 0) return;
    ShowDocumentDetail(currentId(), this);
}

// Returns false when there is no current document or no visit editor. True means only that the
// editor was called: its result is not read, so a cancelled visit gives true as well.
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

// Works on the whole list rather than the current row, so it asks for a filled list and not for a
// current id. The data set goes over as a QObject pointer and stays the form's own.
bool TSalesFollowUpList::sendSms()
{
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty() || !HasLauncher(SmsLauncher)) return false;
    // the dialog ticks the rows in the list itself (msgflag); a new query clears them
    CallLauncher(SmsLauncher, {QVariant::fromValue(static_cast<QObject*>(ADOQuery1)), SmsKindSalesVisit, QString()});
    return true;
}
