// The purchase daily, weekly and monthly reports: the lines of purchase receipts, returns
// and price changes.
#include "reports/PeriodReport.h"

namespace decision {

// Describes the purchase report as data over document lines: a is the document, b its line.
// Captions and keys pair by position, so both lists have to change together.
PeriodReportKind purchasePeriodReport(reports::PeriodUnit unit)
{
    using namespace reports;
    PeriodReportKind k;
    k.domain = ReportDomain::Purchase;
    k.unit = unit;
    k.caption = unit == PeriodUnit::Day ? QStringLiteral("采购日报")
        : unit == PeriodUnit::Week      ? QStringLiteral("采购周报")
                                        : QStringLiteral("采购月报");
    k.dimensionCaptions = QStringList{periodDimensionCaption(unit)}
        + QString::fromUtf8("供应商,库房,部门,负责人,制单员,打印员,审核员").split(QLatin1Char(','));
    // The empty entry is the period dimension, which needs no key. The seven keys after it follow
    // the seven captions, 供应商 at 1 to 审核员 at 7.
    k.dimensions = {std::nullopt,
                    partnerKey(QStringLiteral("a.ClientID")),
                    storeKey(QStringLiteral("a.StoreID")),
                    departKey(QStringLiteral("a.DepartID")),
                    personKey(QStringLiteral("a.SellMan"), QStringLiteral("SellMan")),
                    personKey(QStringLiteral("a.ZDMan"), QStringLiteral("ZDMan")),
                    personKey(QStringLiteral("a.PrintMan"), QStringLiteral("PrintMan")),
                    personKey(QStringLiteral("a.CheckMan"), QStringLiteral("CheckMan"))};
    // Counts lines, not documents: a receipt with three lines adds 3 to 笔数. No measure here
    // carries the cost flag.
    k.measures = {{QStringLiteral("笔数"), QStringLiteral("1")},
                  {QStringLiteral("数量"), QStringLiteral("b.Amount")},
                  {QStringLiteral("金额"), QStringLiteral("b.Amount * b.SalePrice"), true}};
    return k;
}

} // namespace decision
