/*
 * Builds one query form that serves two payment lists: due_, fixed at construction, selects the
 * names, the captions and whether a day limit goes into the query. The filter boxes flow through
 * filter() into listQuery(), which also drops the materials of the previous list. Moving to a row
 * makes rowChanged() load that order's materials into the lower grid and set the buttons again.
 * Showing and paying both start from currentOrder(), where 0 stands for no order, and test the row
 * with readyFor() before a dialog opens.
 */
#include "FrmMadeEntrustYukuan.h"

#include "DataModule.h"
#include "FrmEntrustFkInfo.h"
#include "FrmMadeEntrustDan.h"
#include "Guarded.h"
#include "LoginState.h"
#include "orders/MadeOrderKind.h"
#include "orders/MadeOrderQuery.h"
#include "outsourcing/OutsourcingPayment.h"
#include "StockFilterBoxes.h"
#include "db/DataSet.h"
#include "lists/FormStyle.h"
#include "ui/DataGrid.h"

#include <QAction>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>

using namespace production;

TFrmMadeEntrustYukuan::TFrmMadeEntrustYukuan(QWidget* parent) : TFrmMadeEntrustYukuan(false, parent) {}

TFrmMadeEntrustYukuan::TFrmMadeEntrustYukuan(bool dueList, QWidget* parent)
    : TDocumentQueryForm(stockui::documentQueryParts(), parent), due_(dueList)
{
    // The twins share this class, so each needs its own object name here and its own grid key
    // below to be told apart.
    setObjectName(due_ ? QStringLiteral("FrmMadeEntrustYuyue") : QStringLiteral("FrmMadeEntrustYukuan"));
    setCaption(due_ ? QStringLiteral("委托预约付款") : QStringLiteral("委托付余款"));
    // the due list's log and export speak of 约定付款
    if (due_) setLogName(QStringLiteral("委托约定付款"));
    setGridKey(due_ ? QStringLiteral("DBGrid1_MadeEntrustYuyue") : QStringLiteral("DBGrid1_MadeEntrustYukuan"));
    setExportTitle(due_ ? QStringLiteral("委托约定付款表") : QStringLiteral("委托付余款表"));
    BtnDetail = addDetailCommand(Right::OutsourcingOrderEdit, [this] { showOrder(); });
    BtnPay = addCommand(QStringLiteral("BtnPay"), QStringLiteral("立即付款"), [this] { payOrder(); });
    addQueryBar();

    DocumentFilterPanel& p = panel();
    addGoodsRow(DocumentFilterPanel::GoodsRow::FolderOnly);
    UserAddress = p.addText(0, 8, QStringLiteral("联系地址"), QStringLiteral("UserAddress"));
    const QStringList roles{QStringLiteral("总负责人"), QStringLiteral("总质检员"), QStringLiteral("制单员"), QStringLiteral("打印员"),
                            QStringLiteral("审核人")};
    const PartyPickers pickers =
        p.addParties({QStringLiteral("选择委托单位"), roles, ComboKind::Partners, QStringLiteral(" and LeixingFlag = 0"), 0, QString()});
    addSearchPickField(1, 0, QStringLiteral("库房名称"), CMBStore, pickers.store);
    addSearchPickField(1, 2, QStringLiteral("委托单位"), CMBClientID, pickers.partner);
    addSearchPickField(1, 4, QStringLiteral("部    门"), CMBDepartID, pickers.depart);
    UserTele = p.addText(1, 6, QStringLiteral("联系电话"), QStringLiteral("UserTele"));
    UserName = p.addText(1, 8, QStringLiteral("用户姓名"), QStringLiteral("UserName"));
    Note = p.addText(2, 0, QStringLiteral("备    注"), QStringLiteral("Note"));
    Notes = p.addText(2, 2, QStringLiteral("说    明"), QStringLiteral("Notes"));
    InOutNo = p.addText(2, 4, QStringLiteral("委托单号"), QStringLiteral("InOutNo"));
    MadeBaoCode = p.addText(2, 6, QStringLiteral("报价单号"), QStringLiteral("MadeBaoCode"));
    DesignCode = p.addText(2, 8, QStringLiteral("设计单号"), QStringLiteral("DesignCode"));
    OldInOutNo = p.addText(3, 0, QStringLiteral("计划单号"), QStringLiteral("OldInOutNo"));
    // filter() hands on the position in the box, not the text, so the order of the entries
    // matters: 0 is the blank entry, 1 unapproved, 2 approved. The print and payment boxes below
    // work the same way.
    COMcheck = p.addItems(3, 2, QStringLiteral("审核状态"), QStringLiteral("COMcheck"),
                          {QString(), QStringLiteral("未审核"), QStringLiteral("已审核")}, 2);
    cmbPrint = p.addItems(3, 4, QStringLiteral("打印状态"), QStringLiteral("cmbPrint"),
                          {QString(), QStringLiteral("未打印"), QStringLiteral("已打印")});
    // There is no entry for fully paid orders, since the list holds only orders with an open
    // balance.
    cmbPay = p.addItems(3, 6, QStringLiteral("付款状态"), QStringLiteral("cmbPay"),
                        {QString(), QStringLiteral("未付款"), QStringLiteral("已付部分")});
    p.grid()->addWidget(CBpenson, 3, 8, Qt::AlignRight);
    p.addBarePicked(3, 9, SellMan, pickers.person, QStringLiteral("责 任 人"));
    const QStringList kinds{QStringLiteral("制单日期"), QStringLiteral("打印日期"), QStringLiteral("审核日期"), QStringLiteral("完工日期")};
    // The shift operator appends to a copy, as kinds is const. The agreed date lands behind the
    // four kinds, at index 4, which the two calls on CBDate2 below rely on; a kind added to the
    // list would move it.
    p.addDateRows(4, QStringList(kinds) << QStringLiteral("下次付款日期"), QStringLiteral("制单日期"));
    // the second range names the agreed date "下次付款" and starts on it
    CBDate2->setItemText(4, QStringLiteral("下次付款"));
    CBDate2->setCurrentIndex(4);
    addQueryButton();
    addCloseButton();
    p.placeInStrip(5, 6, 4, {BtnChaxun, BtnCloseForm});

    addColumns({{"InOutDate", "单据日期"},   {"InOutNo", "委托单号"},     {"SelfCode", "商品编号"},     {"GoodsName", "商品名称"},
                {"Model", "型号"},           {"Style", "规格"},           {"MadeNumber", "生产数量"},   {"SuccNumber", "已完成数"},
                {"MadePrice", "生产单价"},   {"DJMoneys", "单据金额"},    {"SYmoneys", "已付金额"},     {"WKmoneys", "未付金额"},
                {"NextSkDate", "下次付款日期"}, {"StoreName", "库房"},    {"ClientName", "委托单位"},   {"DepartName", "部门"},
                {"UserName", "用户姓名"},    {"UserTele", "用户电话"},    {"UserAddress", "用户地址"},  {"BeginDate", "开工日期"},
                {"EndDate", "完成日期"},     {"SuccEndDate", "完工日期"}, {"SellManName", "总负责人"},  {"MassManName", "总质检员"},
                {"ZDManName", "制单人"},     {"CheckManName", "审核人"},  {"CheckDate", "审核日期"},    {"Notes", "备注"}});
    SPNum->hide();
    SPMoneys->hide();
    // Without a data module the amounts fall back to two decimals, here and for the materials in
    // rowChanged().
    setDisplayDecimals(DM_data ? DM_data->MoneyDecimals : 2);

    // listQuery() and rowChanged() use ADOQuery2 without a null test, so it has to exist before
    // the first query runs.
    ADOQuery2 = new DataSet(this);
    ADOQuery2->setObjectName(QStringLiteral("ADOQuery2"));
    DBGrid2 = new DataGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setDataSet(ADOQuery2);
    // The first pair is spelled out because it gives the braced list its element type; the bare
    // pairs after it convert to that type.
    for (const auto& [f, t] :
         {std::pair{"SelfCode", "辅料编号"}, {"GoodsName", "辅料名称"}, {"Model", "型号"}, {"Style", "规格"}, {"Unit", "单位"},
          {"GoodsState", "状态"}, {"Amount", "数量"}, {"SalePrice", "价格"}, {"Moneys", "金额"}, {"ZBAmount", "备件数量"},
          {"LYAmount", "领用数量"}, {"SYAmount", "用料数量"}, {"TJAmount", "退料数量"}, {"YuAmount", "剩余数量"}, {"Notes", "说明"}})
        DBGrid2->addColumn(QString::fromUtf8(f), QString::fromUtf8(t), 80);
    // The splitter takes over both grids as its children, including DBGrid2, which was created
    // with the form as its parent. With stretch factors 3 and 1 the order list gets the larger
    // share when the window grows.
    auto* split = new QSplitter(Qt::Vertical);
    split->setObjectName(QStringLiteral("LinesSplitter"));
    setGridContainer(split);
    split->addWidget(DBGrid1);
    split->addWidget(DBGrid2);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    resize(1200, 720);
}

OutsourcingBalanceFilter TFrmMadeEntrustYukuan::filter() const
{
    OutsourcingBalanceFilter f;
    // The shared part is read first, so the values taken from this form's own boxes below are the
    // ones that stand.
    readSharedFilter(f);
    f.userAddress = UserAddress->text();
    f.quotationNo = MadeBaoCode->text();
    f.designNo = DesignCode->text();
    f.planNo = OldInOutNo->text();
    // A box without a selection reports -1; max turns that into 0, the blank entry, so it means
    // the same as choosing nothing. For CBpenson below, 0 is simply the first position.
    f.approval = std::max(0, COMcheck->currentIndex());
    f.print = std::max(0, cmbPrint->currentIndex());
    f.payment = std::max(0, cmbPay->currentIndex());
    f.personRole = std::max(0, CBpenson->currentIndex());
    return f;
}

ListQuery TFrmMadeEntrustYukuan::listQuery()
{
    // Closed before the list is read again, so the materials of an order from the old list do not
    // stay on screen when the new list comes back empty.
    ADOQuery2->close();
    // The day limit is an optional, so a parameter value of 0 days still differs from the plain
    // balance list, which passes no limit at all.
    return outsourcingBalancesQuery(OperatorScopes(), filter(),
                                    due_ ? std::optional<int>(GetSysbaseValue(SysParam::AgreedPaymentReminderDays)) : std::nullopt);
}

// Gives the ScRecNum of the list's current row, or 0 when the list is closed or empty. Callers
// treat 0 and below as no order, so they need no test of the data set themselves.
int TFrmMadeEntrustYukuan::currentOrder() const
{
    return ADOQuery1->isActive() && !ADOQuery1->isEmpty() ? ADOQuery1->asInteger(QStringLiteral("ScRecNum")) : 0;
}

void TFrmMadeEntrustYukuan::updateButtons()
{
    const bool rows = currentOrder() > 0;
    // Only the detail button depends on the edit right here; the payment button needs just a
    // current order, and approval is tested when it is pressed.
    BtnDetail->setEnabled(rows && HasRight(Right::OutsourcingOrderEdit));
    BtnPay->setEnabled(rows);
}

void TFrmMadeEntrustYukuan::afterRefresh()
{
    // The base class finishes first, so the buttons are set from the row that is current after the
    // refresh, or switched off when no row came back.
    TDocumentQueryForm::afterRefresh();
    updateButtons();
}

void TFrmMadeEntrustYukuan::rowChanged()
{
    updateButtons();
    const int id = currentOrder();
    if (id <= 0) {
        ADOQuery2->close();
        return;
    }
    // Only the value 1 turns the second argument on; any other setting of the parameter counts as
    // off.
    const ListQuery lines = madeLinesQuery(id, GetSysbaseValue(SysParam::MaterialUsageCountsIssued) == 1);
    guarded(
        this, QStringLiteral("ADOQuery1AfterScroll"),
        [&] {
            ADOQuery2->open(lines.sql(), lines.params());
            // An order without materials leaves the set closed instead of open and empty, and
            // display formats are applied only when there are rows to show.
            if (ADOQuery2->isEmpty()) ADOQuery2->close();
            else SetFieldDisplayFormats(*ADOQuery2, DM_data ? DM_data->MoneyDecimals : 2);
        },
        [&] { ADOQuery2->close(); });
}

bool TFrmMadeEntrustYukuan::showOrder()
{
    const int id = currentOrder();
    // The right is tested again although the button is disabled without it, because a double click
    // gets here without passing the button.
    if (id <= 0 || !HasRight(Right::OutsourcingOrderEdit)) return false;
    if (!readyFor(hubRow(*ADOQuery1), HubStep::View)) return false;
    // The 0 and 1 are the edit flag and the modal flag: the order is shown without asking for
    // editing, in a dialog over this form.
    ShowOutsourcingOrder(id, 0, 1, this);
    return true;
}

void TFrmMadeEntrustYukuan::rowDoubleClicked(int row)
{
    // The row number is not needed, as showOrder() works on the data set's current row.
    Q_UNUSED(row);
    showOrder();
}

bool TFrmMadeEntrustYukuan::payOrder()
{
    const int id = currentOrder();
    if (id <= 0) return false;
    // an order is paid only once it is approved, as its own form pays it; the payment's
    // save tests it again on the locked row
    if (!readyFor(hubRow(*ADOQuery1), HubStep::Payment)) {
        showHint(outsourcingtext::NotApproved);
        return false;
    }
    // The empty Currency means that no fixed amount is given, the same value the
    // ShowOutsourcingPayment launcher passes when its fourth argument is absent.
    ShowOutsourcingPayment(id, 13, QString(), Currency(), this);
    // The result of the payment dialog is not looked at: the list is read again even after a
    // cancelled payment, and true means only that the dialog was opened. The balance may have
    // changed or the order may have left the list, so the buttons are set afresh afterwards.
    refresh();
    updateButtons();
    return true;
}
