/*
 * Builds three sales reports on the sales filter panel: profit by grouping or line by line, sales
 * by introducer, and commission by salesman. Each constructor sets up the choices, the grid
 * columns and the status panes. load turns the panel and the choices into a query and runs it into
 * the given data set, afterLoad reads the totals from ADOQuery1, and choiceChanged picks the
 * columns that fit the chosen grouping. The profit and introducer reports also carry the cost
 * right into the query, the columns and the panes, so a new cost figure has to be handled in each
 * of these places.
 */
#include "SalesProfitForms.h"

#include "DecisionReportKit.h"
#include "Workstation.h"
#include "db/DataSet.h"
#include "reports/CommissionQuery.h"
#include "reports/GrossProfitQuery.h"
#include "reports/IntroducerQuery.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace decisionkit;
using namespace decisionreports;

namespace {

// Keeps the order of the pairs, which becomes the order in the grid. The rank field "mc" gets 40
// and any other field 80.
QVector<GridColumn> gridColumns(const Columns& c)
{
    QVector<GridColumn> v;
    for (const auto& [field, title] : c) v.push_back({field, title, field == QLatin1String("mc") ? 40 : 80, true});
    return v;
}

// Possible group keys come first, then the goods fields, then the figures. The keys are listed
// whatever the grouping, and choiceChanged hides those the grouping does not use. A key added here
// must also go into keyFields there; otherwise it is treated as a figure and shows in every
// grouping.
Columns profitSummaryColumns()
{
    return Columns{{QStringLiteral("DayData"), QStringLiteral("日期")},         {QStringLiteral("ClientName"), QStringLiteral("门店")},
                   {QStringLiteral("StoreName"), QStringLiteral("库房")},       {QStringLiteral("DepartName"), QStringLiteral("部门")},
                   {QStringLiteral("SellManName"), QStringLiteral("销售员")},   {QStringLiteral("ZDManName"), QStringLiteral("制单人")},
                   {QStringLiteral("PrintManName"), QStringLiteral("打印人")},  {QStringLiteral("CheckManName"), QStringLiteral("审核人")}}
        + goodsColumns()
        + Columns{{QStringLiteral("SumDan"), QStringLiteral("笔数")},           {QStringLiteral("SumAmount"), QStringLiteral("总数量")},
                  {QStringLiteral("AvePrice"), QStringLiteral("均价")},         {QStringLiteral("SumMoneyes"), QStringLiteral("总金额")},
                  {QStringLiteral("sumCBMoneyes"), QStringLiteral("成本")},     {QStringLiteral("Maoli"), QStringLiteral("毛利")},
                  {QStringLiteral("MaoliLv"), QStringLiteral("毛利率(%)")}};
}

// Some fields are shared with the summary under another title: SumMoneyes is 金额 here and 总金额
// there. A change of mode therefore hands the whole list to the grid again instead of just hiding
// columns.
Columns profitDetailColumns()
{
    return Columns{
        {QStringLiteral("InOutDate"), QStringLiteral("销售日期")},   {QStringLiteral("InOutNo"), QStringLiteral("销售单号")},
        {QStringLiteral("StoreName"), QStringLiteral("库房")},       {QStringLiteral("ClientName"), QStringLiteral("门店")},
        {QStringLiteral("DepartName"), QStringLiteral("部门")},      {QStringLiteral("MuluName"), QStringLiteral("商品类别")},
        {QStringLiteral("SelfCode"), QStringLiteral("商品编号")},    {QStringLiteral("GoodsName"), QStringLiteral("商品名称")},
        {QStringLiteral("Model"), QStringLiteral("型号")},           {QStringLiteral("Style"), QStringLiteral("规格")},
        {QStringLiteral("Unit"), QStringLiteral("单位")},            {QStringLiteral("GoodsState"), QStringLiteral("商品状态")},
        {QStringLiteral("Amount"), QStringLiteral("数量")},          {QStringLiteral("SalePrice"), QStringLiteral("单价")},
        {QStringLiteral("SumMoneyes"), QStringLiteral("金额")},      {QStringLiteral("Notes"), QStringLiteral("说明")},
        {QStringLiteral("CBPrice"), QStringLiteral("成本价")},       {QStringLiteral("sumCBMoneyes"), QStringLiteral("成本金额")},
        {QStringLiteral("Maoli"), QStringLiteral("毛利")},           {QStringLiteral("MaoliLv"), QStringLiteral("毛利率(%)")},
        {QStringLiteral("InoutName"), QStringLiteral("单据状态")},   {QStringLiteral("ZDManName"), QStringLiteral("制单人")},
        {QStringLiteral("SellManName"), QStringLiteral("销售员")},   {QStringLiteral("SellManName2"), QStringLiteral("销售员二")},
        {QStringLiteral("CheckManName"), QStringLiteral("审核人")},  {QStringLiteral("CheckDate"), QStringLiteral("审核日期")},
        {QStringLiteral("PrintManName"), QStringLiteral("打印人")},  {QStringLiteral("PrintDate"), QStringLiteral("打印日期")},
        {QStringLiteral("OldInOutNo"), QStringLiteral("订单号")},    {QStringLiteral("CustomCode"), QStringLiteral("客户编号")},
        {QStringLiteral("UserName"), QStringLiteral("用户姓名")},    {QStringLiteral("UserTele"), QStringLiteral("联系电话")},
        {QStringLiteral("UserAddress"), QStringLiteral("用户地址")}, {QStringLiteral("SonghuoDate"), QStringLiteral("送货日期")},
        {QStringLiteral("Note"), QStringLiteral("备注")}};
}

// The field is lowered before the lookup, so "sumCBMoneyes" and "CBPrice" both match. A new entry
// must be written in lower case, or it never matches and its column shows without the cost right.
bool isCostField(const QString& f)
{
    static const QStringList cost{QStringLiteral("sumcbmoneyes"), QStringLiteral("maoli"), QStringLiteral("maolilv"),
                                  QStringLiteral("cbprice")};
    return cost.contains(f.toLower());
}

// The introducer and commission reports: one state box "打印审核" in place of the two.
QLineEdit* addIntroducerBox(TDomainReportForm* form, DocumentFilterPanel& panel)
{
    // The print box is hidden but still exists, so combinedStateFilter resets the print state
    // itself.
    hideWithLabel(form->cmbPrint);
    form->COMcheck->clear();
    // The leading comma gives an empty entry at index 0, meaning no state is asked for. The four
    // states follow at 1 to 4, and their order matters because the index itself goes into the
    // filter.
    form->COMcheck->addItems(items(",未审核,已审核,未打印,已打印"));
    if (QWidget* parent = form->COMcheck->parentWidget())
        for (QLabel* l : parent->findChildren<QLabel*>())
            if (l->buddy() == form->COMcheck) l->setText(QStringLiteral("打印审核"));
    // The caller keeps this box, as combinedStateFilter reads its text at each load.
    return panel.addText(5, 2, QStringLiteral("介 绍 人"), QStringLiteral("Introducer"));
}

// Starts from the ordinary sales filter and replaces what the changed boxes mean. With 已审核 chosen,
// check becomes 2 and print 0; the introducer is passed as typed, without trimming.
SalesLineFilter combinedStateFilter(TDomainReportForm* form, QLineEdit* introducer)
{
    SalesLineFilter f = salesFilter(form->filter());
    // currentIndex is -1 when nothing is selected; the max turns that into 0, the empty entry.
    f.check = std::max(0, form->COMcheck->currentIndex());   // 1 未审核 … 4 已打印
    f.print = 0;
    f.introducer = introducer->text();
    return f;
}

} // namespace

// ---------------------------------------------------------------------------- 销售毛利
TFrmSellMaoliList::TFrmSellMaoliList(QWidget* parent) : TDomainReportForm(decision::ReportDomain::Sales, parent)
{
    BtnPrint->setVisible(false);   // these reports print nothing
    setObjectName(QStringLiteral("FrmSellMaoliList"));
    setCaption(QStringLiteral("销售毛利"));
    setLogName(QStringLiteral("销售毛利"));
    Choices c;
    c.dimensions = profitGroupings();
    c.dimensionLabel = QStringLiteral("分析内容 → ");
    // The window opens on the line list. 21 is the value detailShown tests, so the two must change
    // together.
    c.dimension = 21;
    setChoices(c);
    BtnColumnsMenu->setVisible(true);
    setGridKey(QStringLiteral("DBGrid2_SellMaoliCX"));
    // both grids' columns, shown by the mode
    Columns all = profitDetailColumns();
    // A field found in both lists is added once, with its detail title. StoreName is therefore
    // skipped here, while DayData, which the line list lacks, is appended.
    for (const auto& c : profitSummaryColumns()) {
        bool known = false;
        for (const auto& d : all) known = known || d.first == c.first;
        if (!known) all << c;
    }
    addColumns(DBGrid1, all);
    SPDan = addStatusPane(QStringLiteral("SPDan"));
    SPAmount = addStatusPane(QStringLiteral("SPAmount"));
    SPMoneys = addStatusPane(QStringLiteral("SPMoneys"));
    SPMaoli = addStatusPane(QStringLiteral("SPMaoli"));
    SPCost = addStatusPane(QStringLiteral("SPCost"));
    SPMaoliLv = addStatusPane(QStringLiteral("SPMaoliLv"));
    // The panes start with bare captions; afterLoad replaces the whole text, so a changed caption
    // must be changed there too.
    SPDan->setText(QStringLiteral("笔数："));
    SPAmount->setText(QStringLiteral("数量："));
    SPMoneys->setText(QStringLiteral("金额："));
    SPMaoli->setText(QStringLiteral("毛利："));
    SPCost->setText(QStringLiteral("成本："));
    SPMaoliLv->setText(QStringLiteral("毛利率："));
    resize(1100, 700);
}

QString TFrmSellMaoliList::resultTitle() const
{
    return detailShown() ? QStringLiteral("销售毛利明细表") : QStringLiteral("销售毛利按") + CBBoxType->currentText();
}

// Workstation scopes, filter and grouping are read afresh on each call, so a changed choice takes
// effect at the next load. The cost right goes into the query as well as into the columns.
void TFrmSellMaoliList::load(DataSet& out)
{
    const Workstation ws = Workstation::program();
    const ListQuery q = grossProfitQuery(salesFilter(filter()), ws.scopes, dimension(), canViewCost());
    out.close();
    out.open(q.sql(), q.params());
    reportFormats(out);
}

void TFrmSellMaoliList::afterLoad()
{
    // The two modes have different columns, AvePrice in the summary and SalePrice in the line list
    // for instance, so a field is looked up before its format is set.
    for (const char* f : {"SumMoneyes", "sumCBMoneyes", "Maoli", "MaoliLv", "AvePrice", "SalePrice", "CBPrice"})
        if (ADOQuery1->hasField(QLatin1String(f))) ADOQuery1->setDisplayFormat(QLatin1String(f), QStringLiteral("#0.00"));
    const bool cost = canViewCost();
    SPDan->setText(QStringLiteral("笔数：") + countText(sumOf(*ADOQuery1, QStringLiteral("SumDan"))));
    SPAmount->setText(QStringLiteral("数量：") + sumText(*ADOQuery1, QStringLiteral("SumAmount")));
    // Sales and profit are kept as numbers because the margin is worked out from the totals, not
    // averaged over the rows. Sales of 1000 with a profit of 200 give 20.00%.
    const double sales = sumOf(*ADOQuery1, QStringLiteral("SumMoneyes"));
    const double profit = sumOf(*ADOQuery1, QStringLiteral("Maoli"));
    SPMoneys->setText(QStringLiteral("金额：") + QString::number(sales, 'f', 2));
    SPMaoli->setText(QStringLiteral("毛利：") + (cost ? QString::number(profit, 'f', 2) : QString()));
    SPCost->setText(QStringLiteral("成本：") + (cost ? sumText(*ADOQuery1, QStringLiteral("sumCBMoneyes")) : QString()));
    // Without the cost right, or with sales of zero, the caption stands alone; the test also
    // avoids dividing by zero.
    SPMaoliLv->setText(QStringLiteral("毛利率：")
                       + (cost && sales != 0 ? QString::number(profit * 100 / sales, 'f', 2) + QStringLiteral("%") : QString()));
}

// Refits the grid to the mode in two steps: the mode's column list goes in first, then each field
// is shown or hidden by mode, grouping and cost right.
void TFrmSellMaoliList::choiceChanged()
{
    const int mode = dimension();
    const bool detail = detailShown();
    const Columns shown = detail ? profitDetailColumns() : profitSummaryColumns();
    QStringList shownFields;
    for (const auto& c : shown) shownFields << c.first;
    DBGrid1->setColumns(gridColumns(shown));   // their order and titles
    // The column choice is open in the line list alone; in the summary the grouping decides what
    // shows.
    BtnColumns->setEnabled(detail);
    setGridKey(detail ? QStringLiteral("DBGrid2_SellMaoliCX") : QStringLiteral("DBGrid1_SellMaoliCX"));
    const QStringList keys = profitKeyFields(mode);
    // Holds the fields that can serve as group keys. It separates a key the grouping does not use,
    // which is hidden, from a figure, which stays.
    static const QStringList keyFields{QStringLiteral("DayData"),      QStringLiteral("ClientName"),   QStringLiteral("StoreName"),
                                       QStringLiteral("DepartName"),   QStringLiteral("SellManName"),  QStringLiteral("ZDManName"),
                                       QStringLiteral("PrintManName"), QStringLiteral("CheckManName"), QStringLiteral("MuluName"),
                                       QStringLiteral("LSelfCode"),    QStringLiteral("LGoodsName"),   QStringLiteral("LModel"),
                                       QStringLiteral("LStyle"),       QStringLiteral("LUnit")};
    const bool cost = canViewCost();
    // The order of the tests matters. Fields foreign to the mode go first, then cost fields follow
    // the cost right, so neither the line list nor a grouping can bring them back.
    showColumns(DBGrid1, [&](const QString& f) {
        if (!shownFields.contains(f)) return false;
        if (isCostField(f)) return cost;
        if (detail) return true;
        // If the grouping has StoreName as its key, StoreName shows, ClientName is hidden, and
        // SumDan shows because it is no key at all.
        return !keyFields.contains(f) || keys.contains(f);
    });
    SPMaoli->setVisible(cost);
    SPCost->setVisible(cost);
    SPMaoliLv->setVisible(cost);
}

// Runs the cost test again over the columns picked by the user. With the cost right the pick
// stands as it is.
void TFrmSellMaoliList::columnsChosen()
{
    // the cost columns stay hidden without the cost right
    if (canViewCost()) return;
    showColumns(DBGrid1, [this](const QString& f) {
        // The position is tested before it is used as an index. Reading the present visible flag
        // keeps columns the user switched off from coming back.
        const int pos = DBGrid1->positionOfField(f);
        return !isCostField(f) && pos >= 0 && DBGrid1->columns()[pos].visible;
    });
}

// ---------------------------------------------------------------------------- 介绍分析
TFrmIntroducerList::TFrmIntroducerList(QWidget* parent) : TDomainReportForm(decision::ReportDomain::Sales, parent)
{
    BtnPrint->setVisible(false);   // these reports print nothing
    setObjectName(QStringLiteral("FrmIntroducerList"));
    setCaption(QStringLiteral("介绍分析"));
    setLogName(QStringLiteral("介绍人分析"));
    Introducer = addIntroducerBox(this, panel());
    Choices c;
    c.dimensions = items("汇总表,明细表");
    c.measures = items("笔数,数量,金额,毛利");
    // Indexes count from 0 in the measures above: 3 is 毛利, which needs the cost right, and the
    // fallback 2 is 金额. Reordering the measures means changing these numbers, the start value and
    // the IntroducerMeasure values.
    c.costMeasures = {3};
    c.fallbackMeasure = 2;
    c.costRefusal = QStringLiteral("没有成本查看权限，不能看毛利排名！");
    c.dimensionLabel = QStringLiteral("报表类型 → ");
    // 1 is 明细表, the choice that adds the goods columns.
    c.dimension = 1;
    c.measure = 1;
    setChoices(c);
    addColumns(DBGrid1, Columns{{QStringLiteral("mc"), QStringLiteral("名次")}, {QStringLiteral("Introducer"), QStringLiteral("介绍人")}}
                            + goodsColumns()
                            + Columns{{QStringLiteral("SumDan"), QStringLiteral("笔数")},
                                      {QStringLiteral("SumAmount"), QStringLiteral("总数量")},
                                      {QStringLiteral("AvePrice"), QStringLiteral("均价")},
                                      {QStringLiteral("SumMoneyes"), QStringLiteral("总金额")},
                                      {QStringLiteral("Maoli"), QStringLiteral("毛利")}});
    SPDan = addStatusPane(QStringLiteral("SPDan"));
    SPAmount = addStatusPane(QStringLiteral("SPAmount"));
    SPMoneys = addStatusPane(QStringLiteral("SPMoneys"));
    SPMaoli = addStatusPane(QStringLiteral("SPMaoli"));
    SPDan->setText(QStringLiteral("笔数："));
    SPAmount->setText(QStringLiteral("数量："));
    SPMoneys->setText(QStringLiteral("金额："));
    SPMaoli->setText(QStringLiteral("毛利："));
    resize(1100, 700);
}

// The cost right is applied to the profit pane when the window is shown; choiceChanged deals with
// the profit column.
void TFrmIntroducerList::formShow()
{
    TDomainReportForm::formShow();
    SPMaoli->setVisible(canViewCost());
}

QString TFrmIntroducerList::resultTitle() const { return QStringLiteral("介绍人分析按") + CBBoxType->currentText(); }

// The measure index is cast straight to IntroducerMeasure, so the texts in the constructor must
// stay in the order of that enum.
void TFrmIntroducerList::load(DataSet& out)
{
    const Workstation ws = Workstation::program();
    const ListQuery q = introducerQuery(combinedStateFilter(this, Introducer), ws.scopes, dimension() == 1,
                                        IntroducerMeasure(measure()), canViewCost());
    out.close();
    out.open(q.sql(), q.params());
    reportFormats(out);
    out.disableControls();
    // The rank is the row's position in the query result: row 0 gets 1. Equal values still get
    // different ranks, and an empty result skips the loop.
    for (int row = 0; row < out.recordCount(); ++row) out.setValue(row, QStringLiteral("mc"), row + 1);
    out.enableControls();
    // Sets the data set back to its first row after the numbering.
    out.first();
}

void TFrmIntroducerList::afterLoad()
{
    for (const char* f : {"SumMoneyes", "Maoli", "AvePrice"}) ADOQuery1->setDisplayFormat(QLatin1String(f), QStringLiteral("#0.00"));
    SPDan->setText(QStringLiteral("笔数：") + countText(sumOf(*ADOQuery1, QStringLiteral("SumDan"))));
    SPAmount->setText(QStringLiteral("数量：") + sumText(*ADOQuery1, QStringLiteral("SumAmount")));
    SPMoneys->setText(QStringLiteral("金额：") + sumText(*ADOQuery1, QStringLiteral("SumMoneyes")));
    SPMaoli->setText(QStringLiteral("毛利：") + (canViewCost() ? sumText(*ADOQuery1, QStringLiteral("Maoli")) : QString()));
}

// The goods fields show for 明细表 alone. Profit is tested first and follows the cost right in both
// report types.
void TFrmIntroducerList::choiceChanged()
{
    const bool goods = dimension() == 1;
    const bool cost = canViewCost();
    static const QStringList g{QStringLiteral("MuluName"), QStringLiteral("LSelfCode"), QStringLiteral("LGoodsName"),
                               QStringLiteral("LModel"), QStringLiteral("LStyle"), QStringLiteral("LUnit")};
    showColumns(DBGrid1, [&](const QString& f) {
        if (f == QLatin1String("Maoli")) return cost;
        return !g.contains(f) || goods;
    });
}

// ---------------------------------------------------------------------------- 销售提成统计
TFrmSellmanSumList::TFrmSellmanSumList(QWidget* parent) : TDomainReportForm(decision::ReportDomain::Sales, parent)
{
    BtnPrint->setVisible(false);   // these reports print nothing
    setObjectName(QStringLiteral("FrmSellmanSumList"));
    setCaption(QStringLiteral("销售提成统计"));
    setLogName(QStringLiteral("销售提成统计"));
    Introducer = addIntroducerBox(this, panel());
    Choices c;
    c.dimensions = commissionGroupings();
    c.dimensionLabel = QStringLiteral("报表类型 → ");
    // Opens on grouping 2, the one that shows document number and date.
    c.dimension = 2;
    setChoices(c);
    addColumns(DBGrid1, Columns{{QStringLiteral("mc"), QStringLiteral("名次")},
                                {QStringLiteral("SellManName"), QStringLiteral("销售人员")},
                                {QStringLiteral("InOutNo"), QStringLiteral("销售单号")},
                                {QStringLiteral("InOutDate"), QStringLiteral("销售日期")}}
                            + goodsColumns()
                            + Columns{{QStringLiteral("SumDan"), QStringLiteral("笔数")},
                                      {QStringLiteral("SumAmount"), QStringLiteral("总数量")},
                                      {QStringLiteral("AvePrice"), QStringLiteral("均价")},
                                      {QStringLiteral("SumMoneyes"), QStringLiteral("总金额")},
                                      {QStringLiteral("TcMoney"), QStringLiteral("提成金额")}});
    DBGrid1->setTitleClickSorts(true);
    SPDan = addStatusPane(QStringLiteral("SPDan"));
    SPAmount = addStatusPane(QStringLiteral("SPAmount"));
    SPMoneys = addStatusPane(QStringLiteral("SPMoneys"));
    SPTc = addStatusPane(QStringLiteral("SPTc"));
    SPDan->setText(QStringLiteral("笔数："));
    SPAmount->setText(QStringLiteral("数量："));
    SPMoneys->setText(QStringLiteral("金额："));
    SPTc->setText(QStringLiteral("提成："));
    resize(1100, 700);
}

QString TFrmSellmanSumList::resultTitle() const { return QStringLiteral("销售提成统计") + CBBoxType->currentText(); }

// The grouping index is cast to CommissionGrouping, so commissionGroupings must list its texts in
// the order of that enum. No cost right is passed here, unlike in the other two reports.
void TFrmSellmanSumList::load(DataSet& out)
{
    const Workstation ws = Workstation::program();
    const ListQuery q = commissionQuery(combinedStateFilter(this, Introducer), ws.scopes, CommissionGrouping(dimension()));
    out.close();
    out.open(q.sql(), q.params());
    reportFormats(out);
    out.disableControls();
    // Ranks are written once per load, from the order the query returned.
    for (int row = 0; row < out.recordCount(); ++row) out.setValue(row, QStringLiteral("mc"), row + 1);
    out.enableControls();
    out.first();
}

void TFrmSellmanSumList::afterLoad()
{
    for (const char* f : {"SumMoneyes", "TcMoney", "AvePrice"}) ADOQuery1->setDisplayFormat(QLatin1String(f), QStringLiteral("#0.00"));
    // half lines of a shared document keep their half in the count
    SPDan->setText(QStringLiteral("笔数：") + countText(sumOf(*ADOQuery1, QStringLiteral("SumDan"))));
    SPAmount->setText(QStringLiteral("数量：") + sumText(*ADOQuery1, QStringLiteral("SumAmount")));
    SPMoneys->setText(QStringLiteral("金额：") + sumText(*ADOQuery1, QStringLiteral("SumMoneyes")));
    SPTc->setText(QStringLiteral("提成：") + sumText(*ADOQuery1, QStringLiteral("TcMoney")));
}

// The detail grows with the index: 0 shows neither goods nor document fields, 1 adds the goods,
// and 2 adds document number and date as well.
void TFrmSellmanSumList::choiceChanged()
{
    const int mode = dimension();
    static const QStringList g{QStringLiteral("MuluName"), QStringLiteral("LSelfCode"), QStringLiteral("LGoodsName"),
                               QStringLiteral("LModel"), QStringLiteral("LStyle"), QStringLiteral("LUnit")};
    showColumns(DBGrid1, [&](const QString& f) {
        if (f == QLatin1String("InOutNo") || f == QLatin1String("InOutDate")) return mode == 2;
        if (g.contains(f)) return mode >= 1;
        return true;
    });
}
