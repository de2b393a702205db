/*
 * Builds one list form for three kinds of order and passes the chosen order to its approval
 * dialog. The constructor lays out the filter boxes and both grids from the setup record of its
 * list; filter() reads the boxes back and listQuery() turns them into the list's statement. A row
 * change sets the button and loads that order's lines into the second grid. formShow has to read
 * the approval right before rowChanged runs, because the button depends on it.
 */
#include "OrderNoCheckForm.h"

#include "core/Utf8.h"

#include "DataModule.h"
#include "Guarded.h"
#include "Launchers.h"
#include "LoginState.h"
#include "StockFilterBoxes.h"
#include "db/DataSet.h"
#include "OrderKind.h"
#include "docs/LifeCycle.h"
#include "lists/FormStyle.h"
#include "lists/GridExport.h"
#include "lists/GridLayout.h"
#include "ui/DataGrid.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QSplitter>
#include <QToolButton>

using namespace decision;

// setup_ refers to a static record inside orderListSetup, so it outlives the form. Boxes that a
// list does not use stay null, and filter() relies on that.
TOrderNoCheckForm::TOrderNoCheckForm(OrderList list, QWidget* parent)
    : TDocumentQueryForm(stockui::documentQueryParts(), parent), list_(list), setup_(orderListSetup(list))
{
    setObjectName(setup_.formName);
    setCaption(setup_.caption);
    setGridKey(setup_.gridKey);
    setExportTitle(setup_.exportTitle);

    BtnCheck = addCommand(QStringLiteral("BtnCheck"), u("进入审核"), [this] { checkRow(); });
    addQueryBar();
    SPNum->hide();
    SPMoneys->hide();

    // ---- the filter panel
    const bool plans = list == OrderList::ProductionPlan;
    DocumentFilterPanel& p = panel();
    addGoodsRow(plans ? DocumentFilterPanel::GoodsRow::FolderOnly : DocumentFilterPanel::GoodsRow::FolderThenState);
    if (plans) UserAddress = p.addText(0, 8, u("联系地址"), QStringLiteral("UserAddress"));
    // The partner label is padded for layout, so the picker title squeezes it: "供 应 商" becomes
    // "供应商", giving "选择供应商".
    const PartyPickers pickers =
        p.addParties({u("选择") + setup_.partnerLabel.simplified().remove(QLatin1Char(' ')),
                      {u("责任人"), u("拒审人"), u("制单员"), u("打印员")}, setup_.partnerFill, setup_.partnerCondition,
                      setup_.partnerPickKind, QString()});
    addSearchPickField(1, 0, u("库房名称"), CMBStore, pickers.store);
    addSearchPickField(1, 2, setup_.partnerLabel, CMBClientID, pickers.partner);
    addSearchPickField(1, 4, u("部    门"), CMBDepartID, pickers.depart);
    UserTele = p.addText(1, 6, u("联系电话"), QStringLiteral("UserTele"));
    UserName = p.addText(1, 8, setup_.contactLabel, QStringLiteral("UserName"));
    InOutNo = p.addText(2, 0, setup_.numberLabel, QStringLiteral("InOutNo"));
    Note = p.addText(2, 2, u("备    注"), QStringLiteral("Note"));
    Notes = p.addText(2, 4, u("说    明"), QStringLiteral("Notes"));
    cmbPrint = p.addItems(2, 6, u("打印状态"), QStringLiteral("cmbPrint"), {QString(), u("未打印"), u("已打印")}, 2);
    COMcheck = p.addItems(2, 8, u("拒审审核"), QStringLiteral("COMcheck"),
                          {QString(), u("未审核"), u("已审核"), u("未拒核"), u("已拒核")}, 1);
    p.grid()->addWidget(CBpenson, 3, 0, Qt::AlignRight);
    p.addBarePicked(3, 1, SellMan, pickers.person, u("责 任 人"));
    // The order of these four labels is the index order that dateKinds in orderListQuery
    // translates; moving one here means moving it there too.
    p.addDateRows(4, {u("制单日期"), setup_.dateLabel, u("打印日期"), u("拒审日期")}, u("制单日期"));
    // Index 3 starts the second date row on 拒审日期, the last of the labels above.
    CBDate2->setCurrentIndex(3);
    addQueryButton();
    addCloseButton();
    p.placeInStrip(3, 6, 4, {BtnChaxun, BtnCloseForm});

    // ---- the list and the lines
    switch (list) {
    case OrderList::PurchasePlan:
    case OrderList::SalesOrder: {
        const bool purchase = list == OrderList::PurchasePlan;
        // The columns whose captions differ between purchase plans and sales orders are added one
        // by one; the shared ones follow as a table.
        DBGrid1->addColumn(QStringLiteral("InOutDate"), u("制单日期"), 80);
        DBGrid1->addColumn(QStringLiteral("InOutNo"), purchase ? u("计划单号") : u("订单号"), 80);
        DBGrid1->addColumn(QStringLiteral("StoreName"), u("库房"), 80);
        DBGrid1->addColumn(QStringLiteral("ClientName"), purchase ? u("供 应 商") : u("门店"), 80);
        addColumns({{"DepartName", "部门"}, {"ZDManName", "制单人"}, {"SellManName", "责任人"}, {"PrintManName", "打印人"},
                    {"PrintDate", "打印日期"}, {"UserName", "联系人"}, {"UserTele", "联系电话"}, {"Note", "备注"},
                    {"ReslutManName", "拒审人"}, {"ReslutNote", "拒审说明"}, {"ReslutDate", "拒审日期"}});
        DBGrid1->addColumn(QStringLiteral("DaohuoDate"), purchase ? u("预计到货日期") : u("预计销售日期"), 80);
        break;
    }
    case OrderList::ProductionPlan:
        addColumns({{"InOutDate", "制单日期"}, {"InOutNo", "计划单号"}, {"SelfCode", "商品编号"}, {"GoodsName", "商品名称"},
                    {"Model", "型号"}, {"Style", "规格"}, {"PlanNumber", "计划数量"}, {"StoreName", "库房"},
                    {"ClientName", "门店"}, {"DepartName", "部门"}, {"ZDManName", "制单人"}, {"SellManName", "责任人"},
                    {"PrintManName", "打印人"}, {"PrintDate", "打印日期"}, {"UserName", "用户姓名"}, {"UserTele", "联系电话"},
                    {"ReslutManName", "拒审人"}, {"ReslutNote", "拒审说明"}, {"ReslutDate", "拒审日期"},
                    {"DaohuoDate", "计划完成日期"}, {"Note", "备注"}});
        break;
    }

    // Until this line ADOQuery2 is null. readLines checks for that, listQuery does not, so the
    // list must not be queried before this point.
    ADOQuery2 = new DataSet(this);
    ADOQuery2->setObjectName(QStringLiteral("ADOQuery2"));
    DBGrid2 = new DataGrid(this);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setDataSet(ADOQuery2);
    DBGrid2->setAccessibleName(u("单据明细"));
    const bool materials = plans;
    const std::pair<const char*, const char*> lineColumns[] = {
        {"SelfCode", materials ? "辅料编号" : "商品编号"}, {"ChucangCode", "出厂编码"}, {"GoodsName", materials ? "辅料名称" : "商品名称"},
        {"Model", "型号"}, {"Style", "规格"}, {"Unit", "单位"}, {"GoodsState", "状态"}, {"Amount", "数量"},
        {"SalePrice", "价格"}, {"Moneys", "金额"}, {"Notes", "说明"}};
    for (const auto& [f, t] : lineColumns) {
        // Production plans list materials, and their lines go without the factory code column.
        if (materials && QLatin1String(f) == QLatin1String("ChucangCode")) continue;
        DBGrid2->addColumn(QLatin1String(f), QString::fromUtf8(t), 80);
    }
    AddDetailGridMenu(DBGrid2, [this] { ExportGrid(DBGrid2, caption() + u("明细表"), false, this); });
    auto* split = new QSplitter(Qt::Vertical);
    split->setObjectName(QStringLiteral("LinesSplitter"));
    setGridContainer(split);
    // addWidget makes the splitter the parent of each grid. The order puts the list above its
    // lines, and the stretch factors favour the list 3 to 1 when the form grows.
    split->addWidget(DBGrid1);
    split->addWidget(DBGrid2);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    // Stays off until formShow has read the right and rowChanged has looked at the current row.
    BtnCheck->setEnabled(false);
    resize(1200, 700);
}

OrderListFilter TOrderNoCheckForm::filter() const
{
    OrderListFilter f;
    readSharedFilter(f);
    if (CBGoodsState) f.goodsState = CBGoodsState->currentText();
    if (UserAddress) f.userAddress = UserAddress->text();
    // A combo box with no selection reports index -1; the max turns that into 0, the blank first
    // item. For the person role 0 is the first role instead.
    f.print = std::max(0, cmbPrint->currentIndex());
    f.approval = std::max(0, COMcheck->currentIndex());
    f.personRole = std::max(0, CBpenson->currentIndex());
    return f;
}

// Closes the old lines first, so that they do not stand below a list they no longer belong to;
// readLines opens them again for the new current row.
ListQuery TOrderNoCheckForm::listQuery()
{
    ADOQuery2->close();
    return orderListQuery(list_, OperatorScopes(), filter());
}

// mayApprove_ is set before the query and before rowChanged, since rowCheckable reads it. The
// closing rowChanged call is needed when queryWhenShown is false: no refresh runs then, and the
// button and lines must still match the empty list.
void TOrderNoCheckForm::formShow()
{
    TDocumentQueryForm::formShow();
    mayApprove_ = HasRight(setup_.approveRight);
    if (setup_.queryWhenShown) refresh();
    rowChanged();
}

bool TOrderNoCheckForm::rowCheckable() const
{
    // an order not approved yet goes to its approval dialog, which tells whether it waits
    const lifecycle::RowState row = currentRowState(orderKind(list_).life());
    // All four must hold: the right, a current row, a row not yet approved, and a registered
    // launcher for this kind of approval dialog.
    return mayApprove_ && row.exists && !row.approved && HasLauncher(setup_.checkLauncher);
}

void TOrderNoCheckForm::rowChanged()
{
    BtnCheck->setEnabled(rowCheckable());
    readLines();
}

// Loads the lines of the current order. A closed or empty list gives id 0, which closes the lines
// instead of querying for them.
void TOrderNoCheckForm::readLines()
{
    if (!ADOQuery2) return;
    const int id = ADOQuery1->isActive() && !ADOQuery1->isEmpty() ? ADOQuery1->asInteger(QStringLiteral("OrderRecnum")) : 0;
    if (id <= 0) {
        ADOQuery2->close();
        return;
    }
    const ListQuery q = orderLinesQuery(id);
    // If opening fails, the second lambda closes the data set, so the lines of the previous order
    // are not left under the new one.
    guarded(
        this, QStringLiteral("ADOQuery1AfterScroll"),
        [&] {
            ADOQuery2->open(q.sql(), q.params());
            // Falls back to 2 decimals while there is no data module to ask.
            SetFieldDisplayFormats(*ADOQuery2, DM_data ? DM_data->MoneyDecimals : 2);
        },
        [&] { ADOQuery2->close(); });
}

// Returns true once the dialog has been called, whatever was decided in it; callers cannot read an
// approval from the result.
bool TOrderNoCheckForm::checkRow()
{
    // the right as read at show enables the button; the handler asks again (a right taken
    // away since then hands nothing over)
    if (!rowCheckable() || !HasRight(setup_.approveRight)) return false;
    CallLauncher(setup_.checkLauncher, {ADOQuery1->asInteger(QStringLiteral("OrderRecnum")), 0, 1});
    // whatever was done in the dialog, the list as it stands now
    if (ADOQuery1->isActive()) refresh();
    return true;
}
