// The production daily, weekly and monthly reports: production and outsourcing orders.
#include "reports/PeriodReport.h"

namespace decision {

// Describes the report as data: captions, group keys and measures, with the unit changing only the
// title and the first dimension. The expressions read the order alias a alone, so each order
// counts once, with its own totals.
PeriodReportKind productionPeriodReport(reports::PeriodUnit unit)
{
    using namespace reports;
    PeriodReportKind k;
    k.domain = ReportDomain::Production;
    k.unit = unit;
    k.caption = unit == PeriodUnit::Day ? QStringLiteral("生产日报")
        : unit == PeriodUnit::Week      ? QStringLiteral("生产周报")
                                        : QStringLiteral("生产月报");
    // Pairs with k.dimensions by position: caption 2, 库房, belongs to storeKey at index 2. The
    // split is on commas only, so 门店|委托单位 stays one caption.
    k.dimensionCaptions = QStringList{periodDimensionCaption(unit)}
        + QString::fromUtf8("门店|委托单位,库房,部门,负责人,制单员,打印员,审核员,安全员,质量员,完工人员,成本核算员,设计单号,报价单号")
              .split(QLatin1Char(','));
    // The empty first entry stands for the period itself, which has no group key; it keeps the
    // thirteen keys level with their captions.
    k.dimensions = {std::nullopt,
                    partnerKey(QStringLiteral("a.ClientID")),
                    storeKey(QStringLiteral("a.StoreID")),
                    departKey(QStringLiteral("a.DepartID")),
                    personKey(QStringLiteral("a.SellMan"), QStringLiteral("SellMan")),
                    personKey(QStringLiteral("a.InputMan"), QStringLiteral("InputMan")),
                    personKey(QStringLiteral("a.PrintMan"), QStringLiteral("PrintMan")),
                    personKey(QStringLiteral("a.CheckMan"), QStringLiteral("CheckMan")),
                    personKey(QStringLiteral("a.SafeMan"), QStringLiteral("SafeMan")),
                    personKey(QStringLiteral("a.MassMan"), QStringLiteral("MassMan")),
                    personKey(QStringLiteral("a.SuccEndMan"), QStringLiteral("SuccEndMan")),
                    personKey(QStringLiteral("a.CBHSMan"), QStringLiteral("CBHSMan")),
                    plainKey(QStringLiteral("a.DesignCode"), QStringLiteral("DesignCode")),
                    plainKey(QStringLiteral("a.MadeBaoCode"), QStringLiteral("MadeBaoCode"))};
    // The constant 1 adds one per order and so counts them. The flags after the expression are
    // money, then cost.
    k.measures = {{QStringLiteral("笔数"), QStringLiteral("1")},
                  {QStringLiteral("数量"), QStringLiteral("a.MadeNumber")},
                  {QStringLiteral("入库数量"), QStringLiteral("a.SuccNumber")},
                  {QStringLiteral("半成品数量"), QStringLiteral("a.BanCengNumber")},
                  {QStringLiteral("损坏数量"), QStringLiteral("a.SHLV")},
                  {QStringLiteral("金额"), QStringLiteral("a.DJMoneys"), true},
                  {QStringLiteral("成本"), QStringLiteral("a.CBMoneys"), true, true}};
    // Position of 金额, the money measure without the cost flag; a measure inserted before it shifts
    // this number.
    k.fallbackMeasure = 5;
    return k;
}

} // namespace decision
