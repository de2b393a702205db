/*
 * Assembles one grouped SELECT over document lines that carry an introducer. salesLineConditions
 * supplies the filter and scope text with its bound values, an inner query groups and sums, and
 * the outer query adds the folder name and average price. The bound values are attached last,
 * together with the ranking.
 */
#include "IntroducerQuery.h"

namespace decisionreports {

ListQuery introducerQuery(const SalesLineFilter& f, const DataScopes& scopes, bool withGoods, IntroducerMeasure m, bool withCost)
{
    ListQuery cond = salesLineConditions(f, scopes);
    cond.where(QStringLiteral("btrim(a.Introducer) <> ''"));
    // Typed nulls keep seven group columns in both forms, so "group by 1 … 7" and the alias list
    // of g fit either way. With all six null, an introducer's lines fall into one group.
    const QString goods = withGoods ? QStringLiteral("c.MuluID, c.SelfCode, c.GoodsName, c.Model, c.Style, c.Unit")
                                    : QStringLiteral("null::int, null::varchar, null::varchar, null::varchar, null::varchar,"
                                                     " null::varchar");
    const QString sql = QStringLiteral(
        "select null::int as mc, g.Introducer, gm.MuluName, g.kself as LSelfCode, g.kname as LGoodsName,"
        " g.kmodel as LModel, g.kstyle as LStyle, g.kunit as LUnit, g.SumDan, g.SumAmount,"
        " case when g.SumAmount <> 0 then g.SumMoneyes * 1.0 / g.SumAmount end as AvePrice, g.SumMoneyes, %1 as Maoli"
        " from (select a.Introducer, %2, count(*) as SumDan, sum(b.Amount) as SumAmount,"
        " sum(b.Amount * b.SalePrice) as SumMoneyes, sum(b.Amount * (b.SalePrice - coalesce(b.CBPrice, 0))) as Maoli"
        " from StoreGoodsInOut a join StoreGoodsInOutDetail b on a.InOutRecnum = b.InOutRecnum"
        " join GoodsInfoList c on b.GoodsCode = c.GoodsCode where 1 = 1%3"
        " group by 1, 2, 3, 4, 5, 6, 7) g(Introducer, kmulu, kself, kname, kmodel, kstyle, kunit, SumDan, SumAmount, SumMoneyes, Maoli)"
        " left join GoodsMulu gm on gm.MuluID = g.kmulu")
                            .arg(withCost ? QStringLiteral("g.Maoli") : QStringLiteral("null::numeric"), goods, cond.sql());
    static const char* const order[] = {"g.SumDan", "g.SumAmount", "g.SumMoneyes", "g.Maoli"};
    int mi = int(m);
    if (mi < 0 || mi > 3) mi = 1;
    // The inner g.Maoli is computed even when the output column is null, so sorting by it would
    // reveal the profit order.
    if (mi == 3 && !withCost) mi = 2;
    return withParams(sql, cond.params()).orderBy(QLatin1String(order[mi]) + QStringLiteral(" desc nulls last"));
}

} // namespace decisionreports
