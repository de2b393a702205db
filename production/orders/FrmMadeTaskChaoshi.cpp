/*
 * Lists the orders that are due, using the shared document query form with its own filter boxes,
 * columns and query. The constructor builds the panel, filter() turns the boxes into a
 * MadeOrderFilter, and listQuery() joins that with the operator's scopes and the reminder days
 * whenever the base form asks for the query. Showing the form folds the filters away and reads the
 * list at once. A double click goes through viewRow(), which checks the order's state and the
 * operator's right before it opens the order.
 */
#include "FrmMadeTaskChaoshi.h"

#include "DataModule.h"
#include "FrmMadeTaskDan.h"
#include "Launchers.h"
#include "LoginState.h"
#include "orders/MadeOrderQuery.h"
#include "orders/MadeTexts.h"
#include "StockFilterBoxes.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"

#include <QAction>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace production;

TFrmMadeTaskChaoshi::TFrmMadeTaskChaoshi(QWidget* parent) : TDocumentQueryForm(stockui::documentQueryParts(), parent)
{
    setObjectName(QStringLiteral("FrmMadeTaskChaoshi"));
    setCaption(QStringLiteral("生产到期"));
    setGridKey(QStringLiteral("DBGrid1_MadeTaskChaoshi"));
    setExportTitle(QStringLiteral("生产到期表"));
    addQueryBar();

    DocumentFilterPanel& p = panel();
    addGoodsRow(DocumentFilterPanel::GoodsRow::FolderOnly);
    UserAddress = p.addText(0, 8, QStringLiteral("联系地址"), QStringLiteral("UserAddress"));
    // The position in this list is what filter() passes on as personRole, so the order is part of
    // the meaning: 总负责人 is 0 and 审核人 is 5.
    const QStringList roles{QStringLiteral("总负责人"), QStringLiteral("总安全员"), QStringLiteral("总质检员"),
                            QStringLiteral("制单员"),   QStringLiteral("打印员"),   QStringLiteral("审核人")};
    const PartyPickers pickers = p.addParties({QStringLiteral("选择门店委托"), roles, ComboKind::SuppliersAndCustomers, QString(), 10, QString()});
    addSearchPickField(1, 0, QStringLiteral("库房名称"), CMBStore, pickers.store);
    addSearchPickField(1, 2, QStringLiteral("门店委托"), CMBClientID, pickers.partner);
    addSearchPickField(1, 4, QStringLiteral("部    门"), CMBDepartID, pickers.depart);
    UserTele = p.addText(1, 6, QStringLiteral("联系电话"), QStringLiteral("UserTele"));
    UserName = p.addText(1, 8, QStringLiteral("用户姓名"), QStringLiteral("UserName"));
    Note = p.addText(2, 0, QStringLiteral("备    注"), QStringLiteral("Note"));
    Notes = p.addText(2, 2, QStringLiteral("说    明"), QStringLiteral("Notes"));
    InOutNo = p.addText(2, 4, QStringLiteral("生产单号"), QStringLiteral("InOutNo"));
    MadeBaoCode = p.addText(2, 6, QStringLiteral("报价单号"), QStringLiteral("MadeBaoCode"));
    DesignCode = p.addText(2, 8, QStringLiteral("设计单号"), QStringLiteral("DesignCode"));
    OldInOutNo = p.addText(3, 0, QStringLiteral("计划单号"), QStringLiteral("OldInOutNo"));
    // These boxes also work by position: the blank entry gives 0, 生产单 1 and 委外单 2. Reordering the
    // entries would change what the query receives.
    InOutType = p.addItems(3, 2, QStringLiteral("单据类型"), QStringLiteral("InOutType"),
                           {QString(), QStringLiteral("生产单"), QStringLiteral("委外单")});
    cmbPrint = p.addItems(3, 4, QStringLiteral("打印状态"), QStringLiteral("cmbPrint"),
                          {QString(), QStringLiteral("未打印"), QStringLiteral("已打印")});
    COMcheck = p.addItems(3, 6, QStringLiteral("审核状态"), QStringLiteral("COMcheck"),
                          {QString(), QStringLiteral("未审核"), QStringLiteral("已审核")});
    p.grid()->addWidget(CBpenson, 3, 8, Qt::AlignRight);
    p.addBarePicked(3, 9, SellMan, pickers.person, QStringLiteral("人员"));
    p.addDateRows(4, {QStringLiteral("制单日期"), QStringLiteral("打印日期"), QStringLiteral("审核日期")}, QStringLiteral("制单日期"));
    CBDate2->setCurrentIndex(2);
    addQueryButton();
    addCloseButton();
    p.placeInStrip(5, 6, 4, {BtnChaxun, BtnCloseForm});

    addColumns({{"InOutDate", "单据日期"},     {"InOutNo", "单据号"},         {"SelfCode", "商品编号"},   {"GoodsName", "商品名称"},
                {"Model", "型号"},             {"Style", "规格"},             {"MadeNumber", "生产数量"}, {"SuccNumber", "已完成数"},
                {"BanCengNumber", "半成品数"}, {"MadePrice", "生产单价"},     {"DJMoneys", "单据金额"},   {"StoreName", "库房"},
                {"ClientName", "门店|委托单位"}, {"DepartName", "部门"},      {"UserName", "用户姓名"},   {"UserTele", "用户电话"},
                {"UserAddress", "用户地址"},   {"OldInOutNo", "计划单号"},    {"DesignCode", "设计单号"}, {"MadeBaoCode", "报价单号"},
                {"BeginDate", "开始日期"},     {"EndDate", "结束日期"},       {"SellManName", "总负责人"}, {"SafeManName", "总安全员"},
                {"MassManName", "总质检员"},   {"ZDManName", "制单人"},       {"CheckManName", "审核人"}, {"CheckDate", "审核日期"},
                {"Notes", "备注"}});
    SPNum->hide();
    SPMoneys->hide();
    // Without the data module the amounts fall back to two decimals.
    setDisplayDecimals(DM_data ? DM_data->MoneyDecimals : 2);
    resize(1200, 700);
}

// The base form fills the filter's shared part, and the boxes this form added itself are copied
// after it.
MadeOrderFilter TFrmMadeTaskChaoshi::filter() const
{
    MadeOrderFilter f;
    readSharedFilter(f);
    f.userAddress = UserAddress->text();
    f.quotationNo = MadeBaoCode->text();
    f.designNo = DesignCode->text();
    f.planNo = OldInOutNo->text();
    // currentIndex() is -1 when a combo has no selection; the query then gets 0, as for the first
    // entry.
    f.approval = std::max(0, COMcheck->currentIndex());
    f.print = std::max(0, cmbPrint->currentIndex());
    f.type = std::max(0, InOutType->currentIndex());
    f.personRole = std::max(0, CBpenson->currentIndex());
    return f;
}

// The reminder days are asked for each time the query is built and are not kept in the form, and
// the columns shown are passed along with the filter.
ListQuery TFrmMadeTaskChaoshi::listQuery()
{
    return madeDueQuery(OperatorScopes(), filter(), GetSysbaseValue(SysParam::ProductionDueReminderDays), shownFields());
}

// The base form's own showing comes first, then the folding, then the read.
void TFrmMadeTaskChaoshi::formShow()
{
    TDocumentQueryForm::formShow();
    // the list at once, the filters folded away
    if (RzPanelShow->isVisible()) togglePanel();
    // Without this the form would wait for the user to press the query button.
    refresh();
}

// Opens the current order for viewing and returns true only if a form was called. An empty list,
// an order not ready for viewing, a missing right or a missing launcher each end in false.
bool TFrmMadeTaskChaoshi::viewRow()
{
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty()) return false;
    // Applies the same View check as the production query's viewRow, so both lists open an order
    // under the same condition.
    if (!readyFor(hubRow(*ADOQuery1), HubStep::View)) return false;
    const int id = ADOQuery1->asInteger(QStringLiteral("ScRecNum"));
    if (ADOQuery1->asInteger(QStringLiteral("InOutType")) == int(MadeType::Production)) {
        // Each kind has its own right: a production order is opened by a direct call, an
        // outsourcing order through the launcher looked up by name.
        if (!HasRight(Right::ProductionOrderEdit)) return false;
        // The 0 goes with viewing; the edit command of the production query passes -1 in the same
        // place.
        ShowProductionOrder(id, 0, 1, this);
        return true;
    }
    // The launcher is tested before it is called, because a launcher can be absent from the
    // register.
    if (!HasRight(Right::OutsourcingOrderEdit) || !HasLauncher(QStringLiteral("ShowOutsourcingOrder"))) return false;
    CallLauncher(QStringLiteral("ShowOutsourcingOrder"), {id, 0, 1});
    return true;
}

void TFrmMadeTaskChaoshi::rowDoubleClicked(int row)
{
    // The row number is not needed: viewRow works on the dataset's current row.
    Q_UNUSED(row);
    viewRow();
}
