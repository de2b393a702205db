/*
 * Sets each sales target beside the sales credited to its salesman, in one statement. The filter
 * picks the targets (t), their overall span limits the documents read (d), and the shares are
 * summed per target (m). Targets without sales stay in the result through the last left join.
 */
#include "SalesTargetQuery.h"

namespace decisionreports {

ListQuery salesTargetQuery(const SalesTargetFilter& f, const DataScopes& scopes)
{
    ListQuery cond;
    if (f.byDate) cond.dateRange(QStringLiteral("a.BeginDate"), f.from, f.to);
    cond.equals(QStringLiteral("b.DepartID"), f.departId, f.departId > 0)
        .equals(QStringLiteral("b.C_code"), f.person.trimmed(), !f.person.trimmed().isEmpty())
        .departScope(scopes, QStringLiteral("b"));
    // The sales of the targets' salesmen over the span of all listed targets, one row per
    // document and salesman (a salesman named twice once), with the document's share.
    const QString sql = QStringLiteral(
        "with t as (select a.SetID, a.SellMan, a.BeginDate, a.EndDate, a.SetNumber, a.SetValue, a.Notes, b.C_code, b.C_name,"
        " b.DepartID from SellTypeSet a join DepartPeson b on a.SellMan = b.C_code where a.SetClassID = 3%1),"
        " span as (select min(BeginDate)::date as lo, max(EndDate)::date + 1 as hi from t),"
        " d as (select x.InOutRecnum, x.InOutDate, x.DJMoneys, v.sm,"
        " case when coalesce(x.SellMan, '') <> '' and coalesce(x.SellMan2, '') <> '' and x.SellMan <> x.SellMan2"
        " then 2.0 else 1.0 end as dv"
        " from span, StoreGoodsInOut x cross join lateral (values (x.SellMan), (nullif(x.SellMan2, x.SellMan))) v(sm)"
        " where %2 and x.InOutDate >= span.lo and x.InOutDate < span.hi and v.sm in (select SellMan from t)),"
        " m as (select t.SetID, sum(q.amt / d.dv) as SellNumber, sum(d.DJMoneys / d.dv) as SellMoney"
        " from t join d on d.sm = t.SellMan and d.InOutDate >= t.BeginDate::date and d.InOutDate < t.EndDate::date + 1"
        " left join (select y.InOutRecnum, sum(y.Amount) as amt from StoreGoodsInOutDetail y"
        " where y.InOutRecnum in (select InOutRecnum from d) group by y.InOutRecnum) q on q.InOutRecnum = d.InOutRecnum"
        " group by t.SetID)"
        " select t.SetID, %3 as DepartName, t.C_code, t.C_name, to_char(t.BeginDate, 'YYYY-MM-DD') as BeginDate,"
        " to_char(t.EndDate, 'YYYY-MM-DD') as EndDate, t.SetNumber, m.SellNumber,"
        " case when coalesce(t.SetNumber, 0) <> 0 then coalesce(m.SellNumber, 0) * 100.0 / t.SetNumber end as NumberLv,"
        " t.SetValue, m.SellMoney,"
        " case when coalesce(t.SetValue, 0) <> 0 then coalesce(m.SellMoney, 0) * 100.0 / t.SetValue end as MoneysLv, t.Notes"
        " from t left join m on m.SetID = t.SetID")
                            .arg(cond.sql(), countedSalesCondition(QStringLiteral("x")), departName(QStringLiteral("t.DepartID")));
    // The 2 is the position of DepartName in the select list, so moving that column changes the
    // sort. SetID settles ties.
    return withParams(sql, cond.params()).orderBy(QStringLiteral("2, t.C_code, t.C_name, t.SetID"));
}

} // namespace decisionreports
