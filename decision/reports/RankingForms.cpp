/*
 * Builds the sales, purchase and production rankings on one shared form driven by a RankingKind,
 * which supplies the captions, starting choices, grouping keys and cost columns; the subclasses
 * add only a column list and an object name. The mode and rank chosen on the tool bar go to
 * runRanking() in load(). afterLoad() then formats ADOQuery1 and writes the totals, and
 * choiceChanged() shows the key columns the mode groups by. The cost permission is asked anew in
 * formShow(), afterLoad() and choiceChanged(), so pane, figure and columns follow the same rule.
 */
#include "RankingForms.h"

#include "DecisionReportKit.h"
#include "Workstation.h"
#include "core/Currency.h"
#include "db/DataSet.h"
#include "lists/DocumentFilterPanel.h"
#include "ui/DataGrid.h"

#include <QComboBox>
#include <QLabel>

using namespace decision;

namespace {

using decisionkit::Columns;
using decisionkit::goodsColumns;

// Leading columns of the three rankings. Only the title of ClientName varies (store, supplier, or
// store and client); the field is the same in each.
Columns head(const QString& partner)
{
    return {{QStringLiteral("mc"), QStringLiteral("名次")},
            {QStringLiteral("DayData"), QStringLiteral("日期")},
            {QStringLiteral("ClientName"), partner},
            {QStringLiteral("StoreName"), QStringLiteral("库房")},
            {QStringLiteral("DepartName"), QStringLiteral("部门")}};
}

// Totals one column over all rows of the result. Negative decimals ask for the count format:
// afterLoad() passes -1 for SumDan and 2 for quantities and money.
QString sumText(const DataSet& ds, const QString& field, int decimals)
{
    // A missing column gives an empty text, so the pane shows its label alone instead of a
    // misleading zero.
    if (!ds.hasField(field)) return QString();
    Currency sum;
    for (int row = 0; row < ds.recordCount(); ++row) sum += Currency::fromVariant(ds.value(row, field));
    if (decimals >= 0) return sum.toString(decimals);
    // a count keeps its halves
    return DataSet::formatValue(sum.toVariant(), FieldType::Money, QString());
}

} // namespace

// Turns the kind into tool bar choices, grid columns and status panes. Modes and ranks are known
// by index from here on: dimension() later serves as the key into modeKeys and modeDates.
TRankingReportForm::TRankingReportForm(const RankingKind& kind, const Columns& columns, QWidget* parent)
    : TDomainReportForm(kind.domain, parent), kind_(kind)
{
    setCaption(kind.caption);
    setExportPrefix(kind.caption + QStringLiteral("按"));
    Choices c;
    c.dimensions = kind.modeCaptions;
    c.measures = kind.rankCaptions;
    c.costMeasures = kind.costRanks;
    c.fallbackMeasure = kind.fallbackRank;
    c.costRefusal = kind.costRefusal;
    c.dimensionLabel = QStringLiteral("排名内容 → ");
    c.measureLabel = QStringLiteral("  排名方式 → ");
    c.dimension = kind.startMode;
    c.measure = kind.startRank;
    setChoices(c);
    // a ranking sorts by a column title clicked (the rank numbers stay with their rows)
    DBGrid1->setTitleClickSorts(true);
    // The rank number needs little room and gets 40; the other columns start at 80.
    for (const auto& [field, title] : columns) DBGrid1->addColumn(field, title, field == QLatin1String("mc") ? 40 : 80);
    SPDan = addStatusPane(QStringLiteral("SPDan"));
    SPAmount = addStatusPane(QStringLiteral("SPAmount"));
    SPMoneys = addStatusPane(QStringLiteral("SPMoneys"));
    // Made only for a kind with cost columns, so SPCost has to start out null and its users test
    // it. The same condition guarantees that costColumns.first() in afterLoad() has an element to
    // return.
    if (!kind.costColumns.isEmpty()) SPCost = addStatusPane(QStringLiteral("SPCost"));
    resize(1100, 700);
}

void TRankingReportForm::formShow()
{
    TDomainReportForm::formShow();
    // The permission is asked when the form is shown, not when it is built.
    if (SPCost) SPCost->setVisible(canViewCost());
}

void TRankingReportForm::load(DataSet& out)
{
    runRanking(Workstation::program(), kind_, dimension(), measure(), filter(), out);
}

void TRankingReportForm::afterLoad()
{
    // The kind says which measures are money; the others keep their format. AvePrice is set
    // separately, whatever the measures are.
    for (const reports::Measure& m : kind_.measures)
        if (m.money) ADOQuery1->setDisplayFormat(m.column, QStringLiteral("#0.00"));
    ADOQuery1->setDisplayFormat(QStringLiteral("AvePrice"), QStringLiteral("#0.00"));
    SPDan->setText(QStringLiteral("笔数：") + sumText(*ADOQuery1, QStringLiteral("SumDan"), -1));
    SPAmount->setText(QStringLiteral("数量：") + sumText(*ADOQuery1, QStringLiteral("SumAmount"), 2));
    SPMoneys->setText(QStringLiteral("金额：") + sumText(*ADOQuery1, QStringLiteral("SumMoneyes"), 2));
    if (SPCost) {
        const bool sales = kind_.domain == ReportDomain::Sales;
        // The figure is the first of the kind's cost columns, so the order of that list matters.
        // Sales labels it as gross profit, the other domains as cost; without the permission only
        // the label remains.
        SPCost->setText((sales ? QStringLiteral("毛利：") : QStringLiteral("成本："))
                        + (canViewCost() ? sumText(*ADOQuery1, kind_.costColumns.first(), 2) : QString()));
    }
}

// Works out which columns suit the chosen mode. Names are compared in lower case on both sides, so
// the kind and the grid may differ in case.
void TRankingReportForm::choiceChanged()
{
    const int mode = dimension();
    QSet<QString> shown;
    // First the columns this mode needs: each mode lists its keys, and a key may bring several
    // label columns.
    for (int key : kind_.modeKeys.value(mode))
        for (const reports::KeyLabel& l : kind_.keys.value(key).labels) shown << l.column.toLower();
    // Then the label columns of all keys. A grid column in this set but not in shown belongs to
    // another mode and is hidden; one in neither set, such as a total, is left visible.
    QSet<QString> keyColumns;
    for (const reports::GroupKey& k : kind_.keys)
        for (const reports::KeyLabel& l : k.labels) keyColumns << l.column.toLower();
    for (int pos = 0; pos < DBGrid1->gridColumnCount(); ++pos) {
        const QString field = DBGrid1->columns()[pos].field.toLower();
        bool visible = true;
        // The date column goes by modeDates instead of the keys; a mode without an entry there
        // yields the default value and hides it.
        if (field == QLatin1String("daydata")) visible = kind_.modeDates.value(mode) > 0;
        else if (keyColumns.contains(field)) visible = shown.contains(field);
        // Comes last so that the permission overrides what the mode decided for a cost column.
        for (const QString& cost : kind_.costColumns)
            if (field == cost.toLower()) visible = canViewCost();
        DBGrid1->setColumnVisibleAt(pos, visible);
    }
}

// ---------------------------------------------------------------------------- the three rankings
TFrmSellOrderList::TFrmSellOrderList(QWidget* parent)
    : TRankingReportForm(salesRanking(),
                         head(QStringLiteral("门店"))
                             + Columns{{QStringLiteral("SellManName"), QStringLiteral("销售员")},
                                       {QStringLiteral("ZDManName"), QStringLiteral("制单人")},
                                       {QStringLiteral("PrintManName"), QStringLiteral("打印人")},
                                       {QStringLiteral("CheckManName"), QStringLiteral("审核人")},
                                       {QStringLiteral("Introducer"), QStringLiteral("介绍人")}}
                             + goodsColumns()
                             + Columns{{QStringLiteral("SumDan"), QStringLiteral("笔数")},
                                       {QStringLiteral("SumAmount"), QStringLiteral("总数量")},
                                       {QStringLiteral("AvePrice"), QStringLiteral("均价")},
                                       {QStringLiteral("SumMoneyes"), QStringLiteral("总金额")},
                                       {QStringLiteral("Maoli"), QStringLiteral("毛利")}},
                         parent)
{
    setObjectName(QStringLiteral("FrmSellOrderList"));
}

// Differs from the sales list in having no introducer and no gross profit column; the partner is
// the supplier.
TFrmCaigouOrderList::TFrmCaigouOrderList(QWidget* parent)
    : TRankingReportForm(purchaseRanking(),
                         head(QStringLiteral("供应商"))
                             + Columns{{QStringLiteral("SellManName"), QStringLiteral("责任人")},
                                       {QStringLiteral("ZDManName"), QStringLiteral("制单人")},
                                       {QStringLiteral("PrintManName"), QStringLiteral("打印人")},
                                       {QStringLiteral("CheckManName"), QStringLiteral("审核人")}}
                             + goodsColumns()
                             + Columns{{QStringLiteral("SumDan"), QStringLiteral("笔数")},
                                       {QStringLiteral("SumAmount"), QStringLiteral("总数量")},
                                       {QStringLiteral("AvePrice"), QStringLiteral("均价")},
                                       {QStringLiteral("SumMoneyes"), QStringLiteral("总金额")}},
                         parent)
{
    setObjectName(QStringLiteral("FrmCaigouOrderList"));
}

// The maker of the document is read from InputManName here, where the other two rankings use
// ZDManName under the same title.
TFrmMadeOrderList::TFrmMadeOrderList(QWidget* parent)
    : TRankingReportForm(productionRanking(),
                         head(QStringLiteral("门店|委托单位"))
                             + Columns{{QStringLiteral("SellManName"), QStringLiteral("负责人")},
                                       {QStringLiteral("InputManName"), QStringLiteral("制单人")},
                                       {QStringLiteral("PrintManName"), QStringLiteral("打印人")},
                                       {QStringLiteral("CheckManName"), QStringLiteral("审核人")},
                                       {QStringLiteral("SafeManName"), QStringLiteral("安全员")},
                                       {QStringLiteral("MassManName"), QStringLiteral("质量员")},
                                       {QStringLiteral("SuccEndManName"), QStringLiteral("完工人员")},
                                       {QStringLiteral("CBHSManName"), QStringLiteral("成本核算员")},
                                       {QStringLiteral("DesignCode"), QStringLiteral("设计单号")},
                                       {QStringLiteral("MadeBaoCode"), QStringLiteral("报价单号")}}
                             + goodsColumns()
                             + Columns{{QStringLiteral("SumDan"), QStringLiteral("笔数")},
                                       {QStringLiteral("SumAmount"), QStringLiteral("总数量")},
                                       {QStringLiteral("SuccNumber"), QStringLiteral("已入数量")},
                                       {QStringLiteral("BanCengNumber"), QStringLiteral("半成品数")},
                                       {QStringLiteral("SHLV"), QStringLiteral("损坏数量")},
                                       {QStringLiteral("AvePrice"), QStringLiteral("均价")},
                                       {QStringLiteral("SumMoneyes"), QStringLiteral("总金额")},
                                       {QStringLiteral("CBMoneys"), QStringLiteral("总成本")}},
                         parent)
{
    setObjectName(QStringLiteral("FrmMadeOrderList"));
}
