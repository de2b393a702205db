/*
 * Shows four statistics over production orders (hours, materials, cost and efficiency), each from
 * one statement into one grid. The constructors set up the report types, the full column set and
 * the status panes; load() turns the filter panel into a query and runs it, afterLoad() formats
 * the result, and choiceChanged() decides which columns are seen. The report type is an index that
 * load() and choiceChanged() read separately, so both must give it the same meaning. The cost and
 * efficiency forms hand canViewCost() to their query and ask it again when showing columns.
 */
#include "ProductionStatsForms.h"

#include "DecisionReportKit.h"
#include "Workstation.h"
#include "db/DataSet.h"
#include "reports/ProductionCostQuery.h"
#include "reports/CommissionQuery.h"
#include "reports/ProductionHoursQuery.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>

using namespace decisionkit;
using namespace decisionreports;

namespace {

// Leading columns shared by the hours and materials reports, as pairs of field and title. Their
// choiceChanged() looks these fields up in productionOrderFields(), so a field renamed here needs
// the same name there.
Columns orderColumns()
{
    return {{QStringLiteral("InOutDate"), QStringLiteral("生产日期")},      {QStringLiteral("InOutNo"), QStringLiteral("单号")},
            {QStringLiteral("SuccEndDate"), QStringLiteral("完成日期")},    {QStringLiteral("ClientName"), QStringLiteral("门店|委托单位")},
            {QStringLiteral("DepartName"), QStringLiteral("部门")},         {QStringLiteral("SellManName"), QStringLiteral("负责人")},
            {QStringLiteral("SumAmount"), QStringLiteral("生产数量")},      {QStringLiteral("SumMoneyes"), QStringLiteral("单据金额")}};
}

// Goods columns of the hours, materials and cost reports. The efficiency report lists its own,
// because its fields carry no leading L (SelfCode, GoodsName).
Columns productColumns()
{
    return {{QStringLiteral("MuluName"), QStringLiteral("商品类别")}, {QStringLiteral("LSelfCode"), QStringLiteral("商品编号")},
            {QStringLiteral("LGoodsName"), QStringLiteral("商品名称")}, {QStringLiteral("LModel"), QStringLiteral("型号")},
            {QStringLiteral("LStyle"), QStringLiteral("规格")},         {QStringLiteral("LUnit"), QStringLiteral("单位")}};
}

// Ignores case, unlike the == comparisons used beside it in choiceChanged(), where a field must be
// spelled exactly as in the column list.
bool isOneOf(const QString& f, const QStringList& list) { return list.contains(f, Qt::CaseInsensitive); }

// Sets two decimals, so 12.5 reads 12.50. A field the result does not have is skipped, which lets
// one list serve results with differing columns.
void moneyFormats(DataSet& ds, std::initializer_list<const char*> fields)
{
    for (const char* f : fields)
        if (ds.hasField(QLatin1String(f))) ds.setDisplayFormat(QLatin1String(f), QStringLiteral("#0.00"));
}

} // namespace

TProductionStatsForm::TProductionStatsForm(QWidget* parent) : TDomainReportForm(decision::ReportDomain::Production, parent)
{
    BtnPrint->setVisible(false);   // these reports print nothing
    resize(1100, 700);
}

// The caption stands until afterLoad() replaces the whole text, so afterLoad() has to repeat the
// label in front of its figure.
QLabel* TProductionStatsForm::pane(const QString& name, const QString& caption)
{
    QLabel* l = addStatusPane(name);
    l->setText(caption);
    return l;
}

// The namespace has to be written out: inside the class the plain name finds this member, which
// takes no argument and hides the function of the kit.
ProductionFilter TProductionStatsForm::productionFilter() const { return decisionkit::productionFilter(filter()); }

// Runs the one statement of a report; each load() in these forms ends here. The formats set by
// reportFormats() come first, and moneyFormats() in afterLoad() then has the last word on the
// fields it names.
void TProductionStatsForm::runInto(DataSet& out, const ListQuery& q)
{
    // The previous result is dropped before the next statement is opened on the same data set.
    out.close();
    out.open(q.sql(), q.params());
    reportFormats(out);
}

// ---------------------------------------------------------------------------- 生产工时统计
TFrmMadeManGsSum::TFrmMadeManGsSum(QWidget* parent) : TProductionStatsForm(parent)
{
    setObjectName(QStringLiteral("FrmMadeManGsSum"));
    setCaption(QStringLiteral("生产工时统计"));
    Choices c;
    c.dimensions = hoursGroupings();
    c.dimensionLabel = QStringLiteral("报表类型 → ");
    // Index 1 is the starting type, so the form opens with the order and worker columns but
    // without GsDate, as choiceChanged() has it.
    c.dimension = 1;
    setChoices(c);
    // The columns of all report types are added once, here; changing the type afterwards only
    // shows or hides them and never rebuilds the grid.
    addColumns(DBGrid1, orderColumns() + productColumns()
                            + Columns{{QStringLiteral("GsSellManName"), QStringLiteral("生产人员")},
                                      {QStringLiteral("GsDate"), QStringLiteral("派单日期")},
                                      {QStringLiteral("SumDan"), QStringLiteral("笔数")},
                                      {QStringLiteral("WorkMoneys"), QStringLiteral("工时")}});
    SPDan = pane(QStringLiteral("SPDan"), QStringLiteral("笔数："));
    SPHours = pane(QStringLiteral("SPHours"), QStringLiteral("工时："));
}

// Reads the type from the combo box at the time of the call, so the title follows the current
// choice.
QString TFrmMadeManGsSum::resultTitle() const { return QStringLiteral("生产工时统计") + CBBoxType->currentText(); }

void TFrmMadeManGsSum::load(DataSet& out)
{
    // The index is cast straight to HoursGrouping, so the entries of hoursGroupings() must stand
    // in the order of the enum's values. Reordering them would also upset the tests for 1 and 2 in
    // choiceChanged().
    runInto(out, productionHoursQuery(productionFilter(), Workstation::program().scopes, HoursGrouping(dimension())));
}

void TFrmMadeManGsSum::afterLoad()
{
    moneyFormats(*ADOQuery1, {"SumMoneyes", "WorkMoneys"});
    // Adds up SumDan over the rows instead of counting the rows: three rows holding 2, 1 and 4
    // give 7.
    SPDan->setText(QStringLiteral("笔数：") + countText(sumOf(*ADOQuery1, QStringLiteral("SumDan"))));
    SPHours->setText(QStringLiteral("工时：") + sumText(*ADOQuery1, QStringLiteral("WorkMoneys")));
}

// Type 0 hides the order fields and the worker, type 1 shows them, and type 2 shows GsDate as
// well. Goods, count and hours fall through to the last return and stay visible in each type.
void TFrmMadeManGsSum::choiceChanged()
{
    const int mode = dimension();
    const QStringList order = productionOrderFields();
    showColumns(DBGrid1, [&](const QString& f) {
        if (isOneOf(f, order) || f == QLatin1String("GsSellManName")) return mode >= 1;
        if (f == QLatin1String("GsDate")) return mode == 2;
        return true;
    });
}

// ---------------------------------------------------------------------------- 生产材料统计
TFrmMadeStuffSum::TFrmMadeStuffSum(QWidget* parent) : TProductionStatsForm(parent)
{
    setObjectName(QStringLiteral("FrmMadeStuffSum"));
    setCaption(QStringLiteral("生产材料统计"));
    Choices c;
    c.dimensions = materialGroupings();
    c.dimensionLabel = QStringLiteral("报表类型 → ");
    // Starts on the type that load() and choiceChanged() treat as one row set per order.
    c.dimension = 1;
    setChoices(c);
    addColumns(DBGrid1, orderColumns() + productColumns()
                            + Columns{{QStringLiteral("SumDan"), QStringLiteral("笔数")},
                                      {QStringLiteral("LLGoodsName"), QStringLiteral("辅料名称")},
                                      {QStringLiteral("BLAmount"), QStringLiteral("备料数量")},
                                      {QStringLiteral("LLAmount"), QStringLiteral("领料数量")},
                                      {QStringLiteral("YLAmount"), QStringLiteral("用料数量")},
                                      {QStringLiteral("TLAmount"), QStringLiteral("退料数量")},
                                      {QStringLiteral("LLUnit"), QStringLiteral("辅料单位")}});
    SPDan = pane(QStringLiteral("SPDan"), QStringLiteral("笔数："));
    SPBL = pane(QStringLiteral("SPBL"), QStringLiteral("备料："));
    SPLL = pane(QStringLiteral("SPLL"), QStringLiteral("领料："));
    SPYL = pane(QStringLiteral("SPYL"), QStringLiteral("用料："));
    SPTL = pane(QStringLiteral("SPTL"), QStringLiteral("退料："));
}

QString TFrmMadeStuffSum::resultTitle() const { return QStringLiteral("生产材料统计") + CBBoxType->currentText(); }

void TFrmMadeStuffSum::load(DataSet& out)
{
    // The query takes a flag, not the index: type 1 gives true and any other type false.
    // choiceChanged() makes the same test, so the order columns are shown just when the query was
    // asked for the per-order form.
    runInto(out, productionMaterialsQuery(productionFilter(), Workstation::program().scopes, dimension() == 1));
}

void TFrmMadeStuffSum::afterLoad()
{
    // Only the order amount gets the money format; the four material quantities keep what
    // reportFormats() gave them.
    moneyFormats(*ADOQuery1, {"SumMoneyes"});
    SPDan->setText(QStringLiteral("笔数：") + countText(sumOf(*ADOQuery1, QStringLiteral("SumDan"))));
    SPBL->setText(QStringLiteral("备料：") + sumText(*ADOQuery1, QStringLiteral("BLAmount")));
    SPLL->setText(QStringLiteral("领料：") + sumText(*ADOQuery1, QStringLiteral("LLAmount")));
    SPYL->setText(QStringLiteral("用料：") + sumText(*ADOQuery1, QStringLiteral("YLAmount")));
    SPTL->setText(QStringLiteral("退料：") + sumText(*ADOQuery1, QStringLiteral("TLAmount")));
}

// In type 1 the first half of the condition is true and no column is hidden. In any other type the
// fields of productionOrderFields() go, while goods, materials and quantities remain.
void TFrmMadeStuffSum::choiceChanged()
{
    const bool perOrder = dimension() == 1;
    const QStringList order = productionOrderFields();
    showColumns(DBGrid1, [&](const QString& f) { return perOrder || !isOneOf(f, order); });
}

// ---------------------------------------------------------------------------- 生产成本分析
namespace {

// Fields that need the cost permission. choiceChanged() tests this list before the order fields,
// so the permission decides about them whatever the report type.
const QStringList kCostFields{QStringLiteral("CBMoneys"), QStringLiteral("CLCB"),  QStringLiteral("GSCB"),
                              QStringLiteral("YSCB"),     QStringLiteral("OTCB"),  QStringLiteral("OTCB2"),
                              QStringLiteral("OTCB3"),    QStringLiteral("CLCB2"), QStringLiteral("LRLV")};

} // namespace

TFrmMadeCBMoneys::TFrmMadeCBMoneys(QWidget* parent) : TProductionStatsForm(parent)
{
    setObjectName(QStringLiteral("FrmMadeCBMoneys"));
    setCaption(QStringLiteral("生产成本分析"));
    Choices c;
    c.dimensions = costGroupings();
    c.dimensionLabel = QStringLiteral("报表类型 → ");
    // Unlike the hours and materials reports this one starts on index 0, so it opens with the
    // order columns hidden.
    c.dimension = 0;
    setChoices(c);
    DBGrid1->setTitleClickSorts(true);
    addColumns(DBGrid1,
               Columns{{QStringLiteral("InOutDate"), QStringLiteral("生产日期")},       {QStringLiteral("InOutNo"), QStringLiteral("单号")},
                       {QStringLiteral("SuccEndDate"), QStringLiteral("完成日期")},     {QStringLiteral("CBHSDate"), QStringLiteral("成本核算日期")},
                       {QStringLiteral("ClientName"), QStringLiteral("门店|委托单位")}, {QStringLiteral("StoreName"), QStringLiteral("库房")},
                       {QStringLiteral("DepartName"), QStringLiteral("部门")},          {QStringLiteral("SellManName"), QStringLiteral("负责人")},
                       {QStringLiteral("ZDManName"), QStringLiteral("制单人")},         {QStringLiteral("CheckManName"), QStringLiteral("审核人")},
                       {QStringLiteral("SafeManName"), QStringLiteral("安全员")},       {QStringLiteral("MassManName"), QStringLiteral("质量员")},
                       {QStringLiteral("SuccEndManName"), QStringLiteral("完工人员")},  {QStringLiteral("CBHSManName"), QStringLiteral("成本核算员")},
                       {QStringLiteral("LDesignCode"), QStringLiteral("设计单号")},     {QStringLiteral("LMadeBaoCode"), QStringLiteral("报价单号")}}
                   + productColumns()
                   + Columns{{QStringLiteral("SumDan"), QStringLiteral("笔数")},          {QStringLiteral("SumAmount"), QStringLiteral("总数量")},
                             {QStringLiteral("SuccNumber"), QStringLiteral("已入数量")},  {QStringLiteral("BanCengNumber"), QStringLiteral("半成品数")},
                             {QStringLiteral("SHLV"), QStringLiteral("损坏数量")},        {QStringLiteral("SumMoneyes"), QStringLiteral("总金额")},
                             {QStringLiteral("CBMoneys"), QStringLiteral("总成本")},      {QStringLiteral("CLCB"), QStringLiteral("材料成本")},
                             {QStringLiteral("GSCB"), QStringLiteral("人工成本")},        {QStringLiteral("YSCB"), QStringLiteral("运输成本")},
                             {QStringLiteral("OTCB"), QStringLiteral("损耗成本")},        {QStringLiteral("OTCB2"), QStringLiteral("其他成本")},
                             {QStringLiteral("OTCB3"), QStringLiteral("其他成本2")},      {QStringLiteral("CLCB2"), QStringLiteral("账面材料")},
                             {QStringLiteral("GSCB2"), QStringLiteral("账面工时")}});
    SPAmount = pane(QStringLiteral("SPAmount"), QStringLiteral("数量："));
    SPDan = pane(QStringLiteral("SPDan"), QStringLiteral("笔数："));
    SPMoneys = pane(QStringLiteral("SPMoneys"), QStringLiteral("金额："));
    SPCost = pane(QStringLiteral("SPCost"), QStringLiteral("成本："));
}

QString TFrmMadeCBMoneys::resultTitle() const { return QStringLiteral("生产成本分析") + CBBoxType->currentText(); }

void TFrmMadeCBMoneys::load(DataSet& out)
{
    // The permission is asked at each load and passed into the query, so it bears on the statement
    // itself and not just on the columns shown by choiceChanged().
    runInto(out, productionCostQuery(productionFilter(), Workstation::program().scopes, dimension() == 1, canViewCost()));
}

void TFrmMadeCBMoneys::afterLoad()
{
    // The cost fields can be named here unconditionally, since moneyFormats() passes over those
    // missing from the result.
    moneyFormats(*ADOQuery1, {"SumMoneyes", "CBMoneys", "CLCB", "GSCB", "YSCB", "OTCB", "OTCB2", "OTCB3", "CLCB2"});
    SPDan->setText(QStringLiteral("笔数：") + countText(sumOf(*ADOQuery1, QStringLiteral("SumDan"))));
    SPAmount->setText(QStringLiteral("数量：") + sumText(*ADOQuery1, QStringLiteral("SumAmount")));
    SPMoneys->setText(QStringLiteral("金额：") + sumText(*ADOQuery1, QStringLiteral("SumMoneyes")));
    // Without the permission no sum is taken and the text is the bare label; choiceChanged() hides
    // the pane as well.
    SPCost->setText(QStringLiteral("成本：") + (canViewCost() ? sumText(*ADOQuery1, QStringLiteral("CBMoneys")) : QString()));
}

// Two rules meet here: the permission governs the cost fields, the report type governs the order
// fields. For instance, without the permission CBMoneys is hidden in type 0 and in type 1, while a
// field of costOrderFields() appears in type 1 alone.
void TFrmMadeCBMoneys::choiceChanged()
{
    const bool perOrder = dimension() == 1;
    const bool cost = canViewCost();
    const QStringList order = costOrderFields();
    showColumns(DBGrid1, [&](const QString& f) {
        if (isOneOf(f, kCostFields)) return cost;
        return perOrder || !isOneOf(f, order);
    });
    // The pane is no grid column, so showColumns() does not reach it and it has to follow the
    // permission separately.
    SPCost->setVisible(cost);
}

// ---------------------------------------------------------------------------- 生产效率分析
TFrmMadeWorkpiece::TFrmMadeWorkpiece(QWidget* parent) : TProductionStatsForm(parent)
{
    setObjectName(QStringLiteral("FrmMadeWorkpiece"));
    setCaption(QStringLiteral("生产效率分析"));
    // Left empty, because this report has a single layout: load(), resultTitle() and
    // choiceChanged() use no report type.
    Choices c;
    setChoices(c);
    BtnColumnsMenu->setVisible(true);
    setGridKey(QStringLiteral("DBGrid1_MadeWorkpiece"));
    DBGrid1->setTitleClickSorts(true);
    addColumns(DBGrid1,
               Columns{{QStringLiteral("InOutDate"), QStringLiteral("生产日期")},   {QStringLiteral("InOutNo"), QStringLiteral("单号")},
                       {QStringLiteral("ClientName"), QStringLiteral("门店|委托单位")}, {QStringLiteral("DepartName"), QStringLiteral("部门")},
                       {QStringLiteral("StoreName"), QStringLiteral("库房")},       {QStringLiteral("SelfCode"), QStringLiteral("商品编号")},
                       {QStringLiteral("GoodsName"), QStringLiteral("商品名称")},   {QStringLiteral("Model"), QStringLiteral("型号")},
                       {QStringLiteral("Style"), QStringLiteral("规格")},           {QStringLiteral("MadeNumber"), QStringLiteral("生产数量")},
                       {QStringLiteral("BeginDate"), QStringLiteral("开始日期")},   {QStringLiteral("EndDate"), QStringLiteral("结束日期")},
                       {QStringLiteral("SuccEndDate"), QStringLiteral("完成日期")}, {QStringLiteral("QXDay"), QStringLiteral("期限天数")},
                       {QStringLiteral("SCDay"), QStringLiteral("生产天数")},       {QStringLiteral("Chaoshi"), QStringLiteral("超时天数")},
                       {QStringLiteral("ChaoshiLV"), QStringLiteral("超时率(%)")},  {QStringLiteral("SuccNumber"), QStringLiteral("入库数量")},
                       {QStringLiteral("SHLV"), QStringLiteral("损坏数量")},        {QStringLiteral("SHL"), QStringLiteral("损坏率(%)")},
                       {QStringLiteral("CPL"), QStringLiteral("成品率(%)")},        {QStringLiteral("CLSum"), QStringLiteral("材料总量")},
                       {QStringLiteral("CLLV"), QStringLiteral("材料生产率(%)")},   {QStringLiteral("ManSum"), QStringLiteral("总劳动量")},
                       {QStringLiteral("GsLV"), QStringLiteral("劳动生产率(%)")},   {QStringLiteral("InMoney"), QStringLiteral("入库金额")},
                       {QStringLiteral("CBMoneys"), QStringLiteral("成本金额")},    {QStringLiteral("LRLV"), QStringLiteral("预计利润率(%)")}});
}

// The base runs first, so that the date kinds chosen here are not overwritten by what it sets up.
void TFrmMadeWorkpiece::formShow()
{
    TProductionStatsForm::formShow();
    // Both boxes are set by position, so adding or moving an entry in their lists changes which
    // date is picked.
    CBDate->setCurrentIndex(3);    // 完工日期
    CBDate2->setCurrentIndex(0);   // 制单日期
}

QString TFrmMadeWorkpiece::resultTitle() const { return QStringLiteral("生产效率分析"); }

void TFrmMadeWorkpiece::load(DataSet& out)
{
    runInto(out, productionEfficiencyQuery(productionFilter(), Workstation::program().scopes, canViewCost()));
}

void TFrmMadeWorkpiece::afterLoad()
{
    // Amounts and rates share the format. The percent sign is in the column title, so a rate of
    // 12.5 shows as plain 12.50.
    moneyFormats(*ADOQuery1, {"InMoney", "CBMoneys", "ChaoshiLV", "SHL", "CPL", "CLLV", "GsLV", "LRLV"});
}

// With no report type to go by, the present visibility of each column is read from the grid and
// handed back, which keeps the operator's layout. The permission can only take away: a cost column
// the operator has hidden stays hidden even when cost may be seen.
void TFrmMadeWorkpiece::choiceChanged()
{
    const bool cost = canViewCost();
    showColumns(DBGrid1, [&](const QString& f) {
        // The position is used as an index at once, so f has to be a field of DBGrid1.
        const int pos = DBGrid1->positionOfField(f);
        if (f == QLatin1String("CBMoneys") || f == QLatin1String("LRLV")) return cost && DBGrid1->columns()[pos].visible;
        return DBGrid1->columns()[pos].visible;   // as the operator's layout has it
    });
}
