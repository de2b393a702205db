/*
 * Builds the SQL of two grouped statistics over production orders, one on hours and one on
 * materials. An inner select filters the orders, joins their detail rows and groups them under
 * short k-names; the outer select then joins display names to the finished groups. Both queries
 * share the key texts, the name joins and the sort list, so a key changed in one of these has to
 * change in the others too.
 */
#include "ProductionHoursQuery.h"

namespace decisionreports {

namespace {

// The order and product keys of a row over MadeInfoMaster a and the product c.
QString orderKeys(bool perOrder)
{
    // Without orders the keys become typed nulls: the columns stay the same, one group by list
    // serves both forms, and rows fall together per product. The trailing comma lets the product
    // keys follow.
    return perOrder ? QStringLiteral("to_char(a.InOutDate, 'YYYY-MM-DD') as kdate, to_char(a.SuccEndDate, 'YYYY-MM-DD') as kend,"
                                     " a.InOutNo as kno, a.ClientID as kclient, a.DepartID as kdepart, a.SellMan as ksell,"
                                     " a.MadeNumber as kamount, a.DJMoneys as kmoney,")
                    : QStringLiteral("null::text as kdate, null::text as kend, null::varchar as kno, null::int as kclient,"
                                     " null::int as kdepart, null::varchar as ksell, null::numeric as kamount,"
                                     " null::numeric as kmoney,");
}

// Groups by the shown values, not by GoodsCode. Both queries cut the last comma with chopped(1).
const QString kProduct = QStringLiteral(" c.MuluID as kmulu, c.SelfCode as kself, c.GoodsName as kname, c.Model as kmodel,"
                                        " c.Style as kstyle, c.Unit as kunit,");
// Has to repeat the aliases of orderKeys and kProduct. The k prefix keeps them distinct from table
// columns, which PostgreSQL prefers over an output alias in group by.
const QString kKeyList = QStringLiteral("kdate, kend, kno, kclient, kdepart, ksell, kamount, kmoney, kmulu, kself, kname, kmodel,"
                                        " kstyle, kunit");

QString orderColumns()
{
    return QStringLiteral("g.kdate as InOutDate, g.kno as InOutNo, g.kend as SuccEndDate, ci.ClientName, dp.DepartName,"
                          " pm.C_name as SellManName, g.kamount as SumAmount, g.kmoney as SumMoneyes, gm.MuluName,"
                          " g.kself as LSelfCode, g.kname as LGoodsName, g.kmodel as LModel, g.kstyle as LStyle, g.kunit as LUnit");
}

// The names of a group's keys, joined once per group.
const QString kNameJoins = QStringLiteral(
    " left join ClientInfo ci on ci.ClientID = g.kclient left join Department dp on dp.DepartID = g.kdepart"
    " left join DepartPeson pm on pm.C_code = g.ksell left join GoodsMulu gm on gm.MuluID = g.kmulu");

// Covers each key of kKeyList, so together with the extra keys a query appends, no two groups tie
// and the row order is stable.
const QString kOrder = QStringLiteral("g.kdate, g.kend, g.kno, g.kclient, g.kdepart, g.ksell, g.kmulu, g.kself, g.kname, g.kmodel,"
                                      " g.kstyle, g.kunit, g.kamount, g.kmoney");

} // namespace

QStringList hoursGroupings() { return {QStringLiteral("汇总表"), QStringLiteral("明细表"), QStringLiteral("派单明细表")}; }

QStringList materialGroupings() { return {QStringLiteral("商品汇总表"), QStringLiteral("商品明细表")}; }

// These are aliases from orderColumns. Grouped by product they are still in the result, but null.
QStringList productionOrderFields()
{
    return {QStringLiteral("InOutDate"),  QStringLiteral("InOutNo"),     QStringLiteral("SuccEndDate"), QStringLiteral("ClientName"),
            QStringLiteral("DepartName"), QStringLiteral("SellManName"), QStringLiteral("SumAmount"),   QStringLiteral("SumMoneyes")};
}

ListQuery productionHoursQuery(const ProductionFilter& f, const DataScopes& scopes, HoursGrouping g)
{
    const ListQuery cond = productionConditions(f, scopes);
    const bool perOrder = g != HoursGrouping::Product;
    // Quantity and amount are group keys because the join repeats the order for each hour row: an
    // order of 100 pieces with rows of 2, 3 and 4 hours gives SumDan 3, WorkMoneys 9 and still
    // 100, not 300. A null worker key finds no name, so GsSellManName is null per product.
    const QString sql = QStringLiteral(
        "select %1, pw.C_name as GsSellManName, g.kgsdate as GsDate, g.SumDan, g.WorkMoneys"
        " from (select %3, %4 as kgsman, %5 as kgsdate, count(*) as SumDan, sum(x.WorkMoneys) as WorkMoneys"
        " from MadeInfoMaster a join GoodsInfoList c on a.MadeGoodscode = c.GoodsCode"
        " join MadeManListGs x on x.ScRecNum = a.ScRecNum and x.TypeFlag = 0 where 1 = 1%6"
        " group by %7, kgsman, kgsdate) g left join DepartPeson pw on pw.C_code = g.kgsman%2")
                            .arg(orderColumns(), kNameJoins, orderKeys(perOrder) + kProduct.chopped(1),
                                 perOrder ? QStringLiteral("x.SellMan") : QStringLiteral("null::varchar"),
                                 g == HoursGrouping::Dispatch ? QStringLiteral("to_char(x.BeginDate, 'YYYY-MM-DD')") : QStringLiteral("null::text"),
                                 cond.sql(), kKeyList);
    return withParams(sql, cond.params()).orderBy(kOrder + QStringLiteral(", g.kgsdate, g.kgsman"));
}

ListQuery productionMaterialsQuery(const ProductionFilter& f, const DataScopes& scopes, bool perOrder)
{
    const ListQuery cond = productionConditions(f, scopes);
    // One pass splits the movements by ChangeFlag: rows of 10 (flag 0), 8 (flag 1) and 2 (flag 3)
    // give BLAmount 10, LLAmount 8, YLAmount 0, TLAmount 2 and SumDan 3. A filter without rows
    // sums to null, hence the outer coalesce; the name parts need theirs because null || text is
    // null.
    const QString sql = QStringLiteral(
        "select %1, coalesce(m.GoodsName, '') || coalesce(m.Model, '') || coalesce(m.Style, '') as LLGoodsName,"
        " m.Unit as LLUnit, g.SumDan, g.BLAmount, g.LLAmount, g.YLAmount, g.TLAmount"
        " from (select %2, x.GoodsCode as kstuff, count(*) as SumDan,"
        " coalesce(sum(x.Amount) filter (where x.ChangeFlag = 0), 0) as BLAmount,"
        " coalesce(sum(x.Amount) filter (where x.ChangeFlag = 1), 0) as LLAmount,"
        " coalesce(sum(x.Amount) filter (where x.ChangeFlag = 2), 0) as YLAmount,"
        " coalesce(sum(x.Amount) filter (where x.ChangeFlag = 3), 0) as TLAmount"
        " from MadeInfoMaster a join GoodsInfoList c on a.MadeGoodscode = c.GoodsCode"
        " join MadeChangeStuff x on x.ScRecNum = a.ScRecNum where 1 = 1%3"
        " group by %4, kstuff) g left join GoodsInfoList m on m.GoodsCode = g.kstuff%5")
                            .arg(orderColumns(), orderKeys(perOrder) + kProduct.chopped(1), cond.sql(), kKeyList, kNameJoins);
    return withParams(sql, cond.params()).orderBy(kOrder + QStringLiteral(", g.kstuff"));
}

} // namespace decisionreports
