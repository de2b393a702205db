// The sales daily, weekly and monthly reports: the lines of sales and sales returns.
#include "reports/PeriodReport.h"

namespace decision {

// Describes the sales report as data over document lines, with a the document and b the line.
// Titles vary by unit; captions and keys pair by position.
PeriodReportKind salesPeriodReport(reports::PeriodUnit unit)
{
    using namespace reports;
    PeriodReportKind k;
    k.domain = ReportDomain::Sales;
    k.unit = unit;
    k.caption = unit == PeriodUnit::Day ? QStringLiteral("销售日报")
        : unit == PeriodUnit::Week      ? QStringLiteral("销售周报")
                                        : QStringLiteral("销售月报");
    k.dimensionCaptions = QStringList{periodDimensionCaption(unit)}
        + QString::fromUtf8("门店,库房,部门,销售员,制单员,打印员,审核员").split(QLatin1Char(','));
    // The leading empty entry is the period dimension. Index 4 is a shared key over both salesman
    // columns, so a line of 100 with two different salesmen counts 50 for each.
    k.dimensions = {std::nullopt,
                    partnerKey(QStringLiteral("a.ClientID")),
                    storeKey(QStringLiteral("a.StoreID")),
                    departKey(QStringLiteral("a.DepartID")),
                    sharedPersonKey(QStringLiteral("a.SellMan"), QStringLiteral("a.SellMan2"), QStringLiteral("SellMan")),
                    personKey(QStringLiteral("a.ZDMan"), QStringLiteral("ZDMan")),
                    personKey(QStringLiteral("a.PrintMan"), QStringLiteral("PrintMan")),
                    personKey(QStringLiteral("a.CheckMan"), QStringLiteral("CheckMan"))};
    // 笔数 adds 1 per line. A missing cost price counts as 0 in 毛利: 2 pieces at 50 with cost 30 give
    // 40, without a cost 100. It carries the cost flag because cost can be worked out from it.
    k.measures = {{QStringLiteral("笔数"), QStringLiteral("1")},
                  {QStringLiteral("数量"), QStringLiteral("b.Amount")},
                  {QStringLiteral("金额"), QStringLiteral("b.Amount * b.SalePrice"), true},
                  {QStringLiteral("毛利"), QStringLiteral("b.Amount * (b.SalePrice - coalesce(b.CBPrice, 0))"), true, true}};
    return k;
}

} // namespace decision
