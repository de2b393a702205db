/*
 * Lists production orders by their safety inspection date and opens the order behind a row. The
 * constructor lays out the filter boxes and the columns; filter() copies the boxes into a
 * SafetyDueFilter, and listQuery() turns that into the query together with the operator's scopes
 * and the reminder days. formShow() runs the first query without a date range. A double click goes
 * through showOrder(), which checks the row, the operator's right and the launcher before it calls
 * the viewer.
 */
#include "FrmMadeSafeXunjian.h"

#include "DataModule.h"
#include "Launchers.h"
#include "LoginState.h"
#include "StockFilterBoxes.h"
#include "db/DataSet.h"
#include "orders/MadeOrderKind.h"
#include "names/SysParams.h"
#include "ui/DataGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

const QString TFrmMadeSafeXunjian::OrderViewer = QStringLiteral("ShowProductionOrder");

TFrmMadeSafeXunjian::TFrmMadeSafeXunjian(QWidget* parent) : TDocumentQueryForm(stockui::documentQueryParts(), parent)
{
    setObjectName(QStringLiteral("FrmMadeSafeXunjian"));
    setCaption(QStringLiteral("生产安全巡检"));
    setGridKey(QStringLiteral("DBGrid1_MadeSafeXunjian"));
    setExportTitle(QStringLiteral("生产安全巡检表"));
    setDisplayDecimals(2);
    addPanelToggle();

    DocumentFilterPanel& p = panel();
    addGoodsRow(DocumentFilterPanel::GoodsRow::FolderOnly);
    p.addPartyRow(1,
                  p.addParties({QStringLiteral("选择门店委托"), production::safetyDuePersonRoles(), ComboKind::SuppliersAndCustomers,
                                QString(), 10, QString()}),
                  QStringLiteral("门店委托"));
    UserName = p.addText(2, 0, QStringLiteral("用户姓名"), QStringLiteral("UserName"));
    UserTele = p.addText(2, 2, QStringLiteral("联系电话"), QStringLiteral("UserTele"));
    UserAddress = p.addText(2, 4, QStringLiteral("联系地址"), QStringLiteral("UserAddress"));
    InOutNo = p.addText(2, 6, QStringLiteral("生产单号"), QStringLiteral("InOutNo"));
    MadeBaoCode = p.addText(2, 8, QStringLiteral("报价单号"), QStringLiteral("MadeBaoCode"));
    DesignCode = p.addText(3, 0, QStringLiteral("设计单号"), QStringLiteral("DesignCode"));
    OldInOutNo = p.addText(3, 2, QStringLiteral("计划单号"), QStringLiteral("OldInOutNo"));
    Notes = p.addText(3, 4, QStringLiteral("备    注"), QStringLiteral("Notes"));
    // The combo offers safetyDueDateColumns() in their own order, and filter() passes on just the
    // chosen index. The preselected index 3 below depends on that order too: a column inserted
    // ahead of the fourth entry would preselect a different date.
    const DateRangeBoxes range = p.addDateRange(3, 6, 4, false, production::safetyDueDateColumns(),
                                                DocumentFilterPanel::DateLook::Document, QStringLiteral("制单日期"));
    CBZhidan = range.check;
    CBDate = range.column;
    InOutDate1 = range.from;
    InOutDate2 = range.to;
    CBDate->setCurrentIndex(3);   // 巡检日期
    addQueryButton();
    p.placeInStrip(4, 6, 4, {BtnChaxun, addCloseButton()});

    addColumns({{"InOutDate", "制单日期"},      {"InOutNo", "生产单号"},       {"SelfCode", "商品编号"},
                {"GoodsName", "商品名称"},      {"Model", "型号"},             {"Style", "规格"},
                {"MadeNumber", "生产数量"},     {"SuccNumber", "已完成数"},    {"BanCengNumber", "半成品数"},
                {"MadePrice", "生产单价"},      {"DJMoneys", "单据金额"},      {"StoreName", "库房"},
                {"ClientName", "门店|委托单位"}, {"DepartName", "部门"},        {"UserName", "用户姓名"},
                {"UserTele", "联系电话"},       {"UserAddress", "联系地址"},   {"BeginDate", "开始日期"},
                {"EndDate", "结束日期"},        {"NexCkeckDate", "计划巡检日期"}, {"SellManName", "总负责人"},
                {"SafeManName", "总安全员"},    {"MassManName", "总质检员"},   {"ZDManName", "制单人"},
                {"CheckManName", "审核人"},     {"CheckDate", "审核日期"},     {"Notes", "备注"}});
    // the list opens folded
    setPanelCollapsed(true);
    resize(1100, 700);
}

// The check box is cleared after the base has run and before query(), so filter() reads dateOn as
// false and the first list is not narrowed by the date boxes, whatever they show.
void TFrmMadeSafeXunjian::formShow()
{
    TDocumentQueryForm::formShow();
    CBZhidan->setChecked(false);
    query();
}

// Reads the boxes as they stand at the moment of the call and changes nothing. The three object
// ids are raised to at least 0, so a combo that gives -1 passes 0 on, while an id such as 12 stays
// 12. The text is handed over untrimmed.
production::SafetyDueFilter TFrmMadeSafeXunjian::filter() const
{
    production::SafetyDueFilter f;
    f.dateOn = CBZhidan->isChecked();
    f.dateColumn = CBDate->currentIndex();
    f.from = InOutDate1->date();
    f.to = InOutDate2->date();
    f.storeId = std::max(0, GetComboObjectId(CMBStore));
    f.clientId = std::max(0, GetComboObjectId(CMBClientID));
    f.departId = std::max(0, GetComboObjectId(CMBDepartID));
    f.selfCode = SelfCode->text();
    f.goodsName = GoodsName->text();
    f.model = Model->text();
    f.folderId = ComboTag(CBMGoodsType);
    f.userName = UserName->text();
    f.userTele = UserTele->text();
    f.userAddress = UserAddress->text();
    f.orderNumber = InOutNo->text();
    f.quotationNumber = MadeBaoCode->text();
    f.designNumber = DesignCode->text();
    f.planNumber = OldInOutNo->text();
    f.notes = Notes->text();
    f.personRole = CBpenson->currentIndex();
    f.person = GetComboCode(SellMan);
    return f;
}

// The reminder days are read from the system parameter each time the query is built, so a changed
// setting counts from the next query on without reopening the form.
ListQuery TFrmMadeSafeXunjian::listQuery()
{
    return production::safetyDueQuery(filter(), OperatorScopes(), GetSysbaseValue(SysParam::InspectionReminderDays));
}

// Returns false without a message when there is no current row, the order is not approved, the
// right is missing or the launcher is not registered. True means the launcher was called; its own
// result is not looked at.
bool TFrmMadeSafeXunjian::showOrder()
{
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty() || ADOQuery1->currentRow() < 0) return false;
    // only an approved order opens, and only for an operator who may open orders
    if (!currentRowState(production::ProductionOrderKind::instance().life()).approved) return false;
    if (!HasRight(Right::ProductionOrderEdit) || !HasLauncher(OrderViewer)) return false;
    CallLauncher(OrderViewer, {ADOQuery1->asInteger(QStringLiteral("ScRecNum")), 0, 1});
    return true;
}

// The row number is ignored: showOrder() works on the dataset's current row.
void TFrmMadeSafeXunjian::rowDoubleClicked(int) { showOrder(); }
