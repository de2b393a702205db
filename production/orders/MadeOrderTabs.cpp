/*
 * Shows what is recorded for one order on a row of tabs, each list in a grid with its own data
 * set. showOrder() decides from the approval and hasProcess_ which tabs are visible and reads
 * their lists at once, except the material movements, which wait until their tab is opened. Tabs,
 * queries and export entries are tied together by the tab's name and its place in kTabs.
 * readList() notes each list read in loaded_, and clearOrder() empties that note, so lists are
 * read afresh only after another showOrder().
 */
#include "MadeOrderTabs.h"

#include "DataModule.h"
#include "Guarded.h"
#include "LoginState.h"
#include "orders/MadeOrderQuery.h"
#include "db/DataSet.h"
#include "lists/FormStyle.h"
#include "lists/GridExport.h"
#include "lists/GridLayout.h"
#include "ui/DataGrid.h"

#include <QMenu>
#include <QStackedWidget>

namespace {

// The order here is the order of the tabs: loops pair names[i] with the tab at i, so the
// constructor must add its tabs in the same order. Index 0, the material tab, is treated apart.
const char* const kTabs[] = {"辅料明细", "工序明细", "派工工时", "备料明细", "领料明细", "用料明细",
                             "退料明细", "质量检验", "安全情况", "出入库记录", "生产日志"};
// the tabs every order shows
bool alwaysShown(const QString& name) { return name == QStringLiteral("辅料明细") || name == QStringLiteral("工序明细") || name == QStringLiteral("生产日志"); }
// Gives 0 to 3 for the four movement tabs and -1 for the others. The number marks a list read on
// demand and is also the kind passed to madeMovementsQuery(), so reordering m changes which
// records a tab shows.
int movementFlag(const QString& name)
{
    static const QStringList m{QStringLiteral("备料明细"), QStringLiteral("领料明细"), QStringLiteral("用料明细"), QStringLiteral("退料明细")};
    return int(m.indexOf(name));
}
int moneyDecimals() { return DM_data ? DM_data->MoneyDecimals : 2; }

const std::initializer_list<std::pair<const char*, const char*>> kMovementColumns = {
    {"InputDate", "日期"}, {"SelfCode", "辅料编号"}, {"GoodsName", "辅料名称"}, {"Model", "型号"}, {"Style", "规格"},
    {"Unit", "单位"}, {"GoodsState", "状态"}, {"Amount", "数量"}, {"SalePrice", "价格"}, {"Moneys", "金额"},
    {"InputManName", "录入人"}, {"Notes", "说明"}};
const std::initializer_list<std::pair<const char*, const char*>> kCheckColumns = {
    {"Danhao", "单号"}, {"DanDate", "单据日期"}, {"BeginDate", "检查日期"}, {"NextDate", "下次日期"},
    {"DanLianxiName", "检查人"}, {"ChuliMan", "负责人"}, {"ChuliResult", "结果"}, {"DepartName", "部门"},
    {"JsManName", "经手人"}, {"Notes", "备注"}};

} // namespace

MadeOrderTabs::MadeOrderTabs(bool hasProcess, QWidget* parent) : QTabWidget(parent), hasProcess_(hasProcess)
{
    setObjectName(QStringLiteral("RzPageControl1"));
    stuff_ = new QStackedWidget;
    stuff_->setObjectName(QStringLiteral("TabStuff"));
    addTab(stuff_, QStringLiteral("辅料明细"));
    stuffGrid_ = new DataGrid;
    stuffGrid_->setObjectName(QStringLiteral("DBGrid2"));
    stuffGrid_->setLayoutKey(QStringLiteral("DBGrid2_MadeTaskCX"));
    auto* stuffList = new DataSet(stuffGrid_);
    stuffList->setObjectName(QStringLiteral("ADOQuery2"));
    stuffGrid_->setDataSet(stuffList);
    for (const auto& [f, t] :
         {std::pair{"SelfCode", "辅料编号"}, {"GoodsName", "辅料名称"}, {"Model", "型号"}, {"Style", "规格"}, {"Unit", "单位"},
          {"GoodsState", "状态"}, {"Amount", "数量"}, {"SalePrice", "价格"}, {"Moneys", "金额"}, {"ZBAmount", "备件数量"},
          {"LYAmount", "领用数量"}, {"SYAmount", "用料数量"}, {"TJAmount", "退料数量"}, {"YuAmount", "剩余数量"}, {"Notes", "说明"}})
        stuffGrid_->addColumn(QString::fromUtf8(f), QString::fromUtf8(t), 80);
    stuff_->addWidget(stuffGrid_);

    addGridTab(QStringLiteral("工序明细"), QStringLiteral("DBGridGX"),
               {{"MadeTypeCode", "工序编号"}, {"MadeTypeName", "工序名称"}, {"SetMixOf", "工序占比"}, {"SetIDMixOf", "完成比例"},
                {"WcMixOf", "完成占比"}, {"SellManName", "负责人"}, {"DepartName", "部门"}, {"BeginDate", "开始日期"},
                {"EndDate", "结束日期"}, {"UpdateManName", "更新人"}, {"UpdateDate", "更新日期"}, {"TypeNote", "跟进说明"}});
    addGridTab(QStringLiteral("派工工时"), QStringLiteral("DBGridGS"),
               {{"BeginDate", "派工日期"}, {"WorkTimeName", "班次"}, {"SellManName", "员工"}, {"DepartName", "部门"},
                {"WorkMoneys", "工时"}, {"WorkNotes", "工作内容"}, {"Notes", "备注"}});
    for (const char* name : {"备料明细", "领料明细", "用料明细", "退料明细"})
        addGridTab(QString::fromUtf8(name), QStringLiteral("DBGridMove%1").arg(movementFlag(QString::fromUtf8(name))), kMovementColumns);
    addGridTab(QStringLiteral("质量检验"), QStringLiteral("DBGridMass"), kCheckColumns);
    addGridTab(QStringLiteral("安全情况"), QStringLiteral("DBGridSafe"), kCheckColumns);
    addGridTab(QStringLiteral("出入库记录"), QStringLiteral("DBGridInout"),
               {{"InOutDate", "日期"}, {"InOutNo", "单号"}, {"TypeName", "单据类型"}, {"StoreName", "库房"}, {"SelfCode", "商品编号"},
                {"GoodsName", "商品名称"}, {"Model", "型号"}, {"Style", "规格"}, {"Unit", "单位"}, {"GoodsState", "状态"},
                {"Amount", "数量"}, {"SalePrice", "价格"}, {"Moneys", "金额"}, {"CBPrice", "成本价"}, {"CBMoneys", "成本金额"},
                {"Notes", "说明"}});
    addGridTab(QStringLiteral("生产日志"), QStringLiteral("DBGridLog"),
               {{"InputDate", "日期"}, {"ZdManName", "操作员"}, {"PcName", "操作电脑"}, {"LogNote", "具体内容"}});

    exportMenu_ = new QMenu(this);
    exportMenu_->setObjectName(QStringLiteral("PopupExport"));
    for (const char* name : kTabs) {
        const QString n = QString::fromUtf8(name);
        QAction* a = exportMenu_->addAction(n + QStringLiteral("表"));
        // The entry is already in the menu when it is counted, so the names run from Export1 to
        // Export11.
        a->setObjectName(QStringLiteral("Export") + QString::number(int(exportMenu_->actions().size())));
        connect(a, &QAction::triggered, this, [this, n] { exportTab(n); });
    }
    connect(this, &QTabWidget::currentChanged, this, &MadeOrderTabs::readTab);
    clearOrder();
}

DataGrid* MadeOrderTabs::addGridTab(const QString& name, const QString& objectName,
                                    std::initializer_list<std::pair<const char*, const char*>> columns)
{
    auto* g = new DataGrid;
    g->setObjectName(objectName);
    auto* ds = new DataSet(g);
    g->setDataSet(ds);
    for (const auto& [f, t] : columns) g->addColumn(QString::fromUtf8(f), QString::fromUtf8(t), 80);
    addTab(g, name);
    return g;
}

QStringList MadeOrderTabs::tabNames()
{
    QStringList n;
    for (const char* t : kTabs) n << QString::fromUtf8(t);
    return n;
}

// The form's own grid goes in front as page 0 and pushes stuffGrid_ to page 1. Page 0 then serves
// an order not approved, while stuffGrid_ is reached by its pointer.
void MadeOrderTabs::setLineGrid(DataGrid* grid)
{
    stuff_->insertWidget(0, grid);
    stuff_->setCurrentIndex(0);
}

// Tab 0 is a stack and not a grid, so approved_ decides which of its pages is meant. An unknown
// name gives null, which list() passes on.
DataGrid* MadeOrderTabs::grid(const QString& name) const
{
    const int i = tabNames().indexOf(name);
    if (i < 0) return nullptr;
    if (i == 0) return approved_ ? stuffGrid_ : qobject_cast<DataGrid*>(stuff_->widget(0));
    return qobject_cast<DataGrid*>(widget(i));
}

DataSet* MadeOrderTabs::list(const QString& name) const
{
    DataGrid* g = grid(name);
    return g ? g->dataSet() : nullptr;
}

void MadeOrderTabs::clearOrder()
{
    // Set to 0 before tabs are hidden: hiding the current tab makes QTabWidget choose another and
    // emit currentChanged, and readTab() then finds no order and reads nothing.
    recnum_ = product_ = 0;
    number_.clear();
    approved_ = false;
    loaded_.clear();
    const QStringList names = tabNames();
    for (int i = 1; i < count(); ++i) {
        if (DataSet* ds = list(names[i])) ds->close();
        setTabVisible(i, alwaysShown(names[i]) && (hasProcess_ || names[i] != QStringLiteral("工序明细")));
    }
    // Closed by its own pointer because the loop starts at 1: with approved_ already false, list()
    // would give the form's line grid for tab 0, whose lines belong to the form.
    stuffGrid_->dataSet()->close();
    stuff_->setCurrentIndex(0);
}

void MadeOrderTabs::showOrder(int ScRecNum, const QString& number, int product, bool approved)
{
    clearOrder();
    recnum_ = ScRecNum;
    number_ = number;
    product_ = product;
    approved_ = approved;
    const QStringList names = tabNames();
    // An approved order shows all tabs, another one those of alwaysShown(). Without processes,
    // 工序明细, 派工工时 and 安全情况 stay hidden in both cases.
    for (int i = 1; i < count(); ++i) {
        bool shown = approved || alwaysShown(names[i]);
        if (!hasProcess_ && (names[i] == QStringLiteral("工序明细") || names[i] == QStringLiteral("派工工时")
                             || names[i] == QStringLiteral("安全情况")))
            shown = false;
        setTabVisible(i, shown);
    }
    stuff_->setCurrentWidget(approved ? static_cast<QWidget*>(stuffGrid_) : stuff_->widget(0));
    for (QAction* a : exportMenu_->actions()) {
        // Takes off the 表 added by the constructor, so 领料明细表 leads back to the tab 领料明细 and the
        // entry follows that tab's visibility.
        const QString n = a->text().chopped(1);
        const int i = names.indexOf(n);
        a->setVisible(i >= 0 && isTabVisible(i));
    }
    // Without a record id the tabs are arranged, but there is nothing to read.
    if (ScRecNum <= 0) return;
    // the tabs of every order, and the lists of the approved view that are not read on demand
    for (const QString& n : names)
        if (isTabVisible(names.indexOf(n)) && movementFlag(n) < 0 && (n != names[0] || approved)) readList(n);
    readTab(currentIndex());
}

void MadeOrderTabs::readTab(int index)
{
    const QStringList names = tabNames();
    if (index < 0 || index >= names.size() || recnum_ <= 0) return;
    if (movementFlag(names[index]) >= 0) readList(names[index]);
}

// Reads a list once per order. Its name enters loaded_ only after opening and formatting have
// succeeded, so a failed list is closed and tried again at the next call. Some queries go by the
// record id, others by the order's number.
void MadeOrderTabs::readList(const QString& name)
{
    if (recnum_ <= 0 || loaded_.contains(name)) return;
    DataSet* ds = list(name);
    if (!ds) return;
    ListQuery q;
    // Stays true for the lists with amounts, which get moneyDecimals() places; the assignment
    // after the comma below switches it off for the others.
    bool money = true;
    const int flag = movementFlag(name);
    if (name == QStringLiteral("辅料明细")) q = production::madeLinesQuery(recnum_, GetSysbaseValue(SysParam::MaterialUsageCountsIssued) == 1);
    else if (name == QStringLiteral("工序明细")) q = production::madeStepsQuery(recnum_, product_), money = false;
    else if (name == QStringLiteral("派工工时")) q = production::madeHoursQuery(recnum_), money = false;
    else if (flag >= 0) q = production::madeMovementsQuery(recnum_, flag);
    else if (name == QStringLiteral("质量检验")) q = production::madeCheckRecordsQuery(number_, 1), money = false;
    else if (name == QStringLiteral("安全情况")) q = production::madeCheckRecordsQuery(number_, 0), money = false;
    else if (name == QStringLiteral("出入库记录")) q = production::madeStockQuery(number_);
    else if (name == QStringLiteral("生产日志")) q = production::madeLogQuery(recnum_), money = false;
    guarded(
        QStringLiteral("UntMadeTaskDan"), QStringLiteral("OpenTab"), QStringLiteral("数据库操作错误"),
        [&] {
            ds->open(q.sql(), q.params());
            if (money) SetFieldDisplayFormats(*ds, moneyDecimals());
            loaded_ << name;
        },
        [&] { ds->close(); });
    if (name == QStringLiteral("出入库记录")) {
        // Without the data module, or without the right to see costs, both cost columns are
        // hidden.
        const bool cost = DM_data && DM_data->CanViewCost;
        DataGrid* g = grid(name);
        for (const char* f : {"CBPrice", "CBMoneys"})
            if (const int pos = g->positionOfField(QLatin1String(f)); pos >= 0) g->setColumnVisibleAt(pos, cost);
    }
}

bool MadeOrderTabs::exportTab(const QString& name)
{
    const int i = tabNames().indexOf(name);
    if (i < 0 || !isTabVisible(i)) return false;
    // For a movement list, opening the tab already reads it through readTab(); the readList()
    // after it then returns at once, or tries again if that reading failed.
    setCurrentIndex(i);
    readList(name);
    return ExportGrid(grid(name), name + QStringLiteral("表(单号:") + number_ + QStringLiteral(")"), false, this);
}
