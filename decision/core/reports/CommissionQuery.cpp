/*
 * Builds the commission report as one SQL statement in two layers. An inner union lists each
 * counted sales line under its first salesman and, where there is one, again under the second; an
 * outer query sums these shares per key and joins the names. The filter conditions stand in both
 * halves of the union, while their values are bound once, by name, through withParams.
 */
#include "CommissionQuery.h"

#include <cmath>

namespace decisionreports {

QStringList commissionGroupings()
{
    return {QStringLiteral("汇总表"), QStringLiteral("商品汇总表"), QStringLiteral("明细表")};
}

// Rounds to one decimal before testing for a whole number, so 2.04 gives "2" and not "2.0", while
// 2.5 stays "2.5".
QString countText(double n)
{
    const double r = std::round(n * 10.0) / 10.0;
    return r == std::floor(r) ? QString::number(qint64(r)) : QString::number(r, 'f', 1);
}

ListQuery commissionQuery(const SalesLineFilter& f, const DataScopes& scopes, CommissionGrouping g)
{
    const ListQuery cond = salesLineConditions(f, scopes);
    const bool detail = g == CommissionGrouping::Detail;
    const bool goods = g != CommissionGrouping::Salesman;
    // Keys that a grouping does not use are typed nulls. GROUP BY puts nulls together, so one
    // GROUP BY list serves the three groupings.
    const QString keys = QStringLiteral("%1, %2")
                             .arg(detail ? QStringLiteral("a.InOutNo as kno, a.InOutDate as kdate")
                                         : QStringLiteral("null::varchar as kno, null::timestamp as kdate"),
                                  goods ? QStringLiteral("b.GoodsCode as kgoods") : QStringLiteral("null::int as kgoods"));
    const QString from = QStringLiteral(" from StoreGoodsInOut a join StoreGoodsInOutDetail b on a.InOutRecnum = b.InOutRecnum"
                                        " join GoodsInfoList c on b.GoodsCode = c.GoodsCode where 1 = 1");
    const QString first = QStringLiteral("select a.SellMan as ksell, %1,"
                                         " case when coalesce(a.SellMan2, '') <> '' then 0.5 else 1 end as sh,"
                                         " b.Amount * coalesce(b.TcMoney, 0) as tc, b.Amount as amt, b.Amount * b.SalePrice as mon")
                              .arg(keys)
        + from + cond.sql();
    // A union takes its column names from the first select, so only the order has to match here.
    // With Amount 4, TcMoney 3 and TcMoney2 2, the first salesman gets quantity 2 and commission
    // 12, the second quantity 2 and commission 8.
    const QString second = QStringLiteral("select a.SellMan2, %1, 0.5, b.Amount * coalesce(b.TcMoney2, 0), b.Amount,"
                                          " b.Amount * b.SalePrice")
                               .arg(keys)
        + from + QStringLiteral(" and coalesce(a.SellMan2, '') <> ''") + cond.sql();
    const QString sql = QStringLiteral(
        "select null::int as mc, p.C_name as SellManName, g.kno as InOutNo, g.kdate as InOutDate, gm.MuluName,"
        " gi.SelfCode as LSelfCode, gi.GoodsName as LGoodsName, gi.Model as LModel, gi.Style as LStyle, gi.Unit as LUnit,"
        " g.SumDan, g.SumAmount, case when g.SumAmount <> 0 then g.SumMoneyes * 1.0 / g.SumAmount end as AvePrice,"
        " g.SumMoneyes, g.TcMoney"
        " from (select ksell, kno, kdate, kgoods, sum(sh) as SumDan,"
        " sum(amt * sh) as SumAmount, sum(mon * sh) as SumMoneyes, sum(tc) as TcMoney"
        " from (%1 union all %2) l group by ksell, kno, kdate, kgoods) g"
        " left join GoodsInfoList gi on gi.GoodsCode = g.kgoods"
        " left join DepartPeson p on p.C_code = g.ksell left join GoodsMulu gm on gm.MuluID = gi.MuluID")
                            .arg(first, second);
    return withParams(sql, cond.params()).orderBy(QStringLiteral("g.TcMoney desc nulls last, g.ksell, g.kdate, g.kno, gi.SelfCode"));
}

} // namespace decisionreports
