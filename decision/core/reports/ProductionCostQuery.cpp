/*
 * Builds the statements of the cost and efficiency analyses, both on productionConditions and on
 * the same per-order totals of material and dispatches. The cost analysis groups orders by
 * product, or by order and product, sums them, and only then looks up partner, warehouse,
 * department and staff names. The efficiency analysis keeps one row per completed order and
 * derives its rates in an outer select. In both, the condition's text goes into the statement and
 * its bound values are attached at the end, so the two must come from the same ListQuery.
 */
#include "ProductionCostQuery.h"

namespace decisionreports {

QStringList costGroupings() { return {QStringLiteral("汇总表"), QStringLiteral("明细表")}; }

QStringList costOrderFields()
{
    // The names must equal the column aliases in productionCostQuery's select list. In the summary
    // form those columns are still present, but empty.
    return {QStringLiteral("InOutDate"),     QStringLiteral("InOutNo"),       QStringLiteral("SuccEndDate"),
            QStringLiteral("CBHSDate"),      QStringLiteral("ClientName"),    QStringLiteral("StoreName"),
            QStringLiteral("DepartName"),    QStringLiteral("SellManName"),   QStringLiteral("ZDManName"),
            QStringLiteral("CheckManName"),  QStringLiteral("SafeManName"),   QStringLiteral("MassManName"),
            QStringLiteral("SuccEndManName"), QStringLiteral("CBHSManName"),  QStringLiteral("LDesignCode"),
            QStringLiteral("LMadeBaoCode")};
}

namespace {

// Per order: the material used at its price and the number and hours of the dispatches.
const QString kOrderBooks = QStringLiteral(
    " left join (select x.ScRecNum, sum(coalesce(x.Amount, 0) * coalesce(x.SalePrice, 0)) as clcb2, sum(x.Amount) as clsum"
    " from MadeChangeStuff x where x.ChangeFlag = 2 group by x.ScRecNum) u on u.ScRecNum = a.ScRecNum"
    " left join (select x.ScRecNum, sum(x.WorkMoneys) as gscb2, count(*) as mans"
    " from MadeManListGs x where x.TypeFlag = 0 group by x.ScRecNum) h on h.ScRecNum = a.ScRecNum");

} // namespace

// The book totals in kOrderBooks are summed per ScRecNum before they are joined, so each order
// meets at most one row of each. Joined raw, an order with 3 material rows and 2 dispatches would
// become 6 rows, and SumDan and every quantity would count it six times. The left joins keep
// orders that have no such rows.
ListQuery productionCostQuery(const ProductionFilter& f, const DataScopes& scopes, bool perOrder, bool withCost)
{
    const ListQuery cond = productionConditions(f, scopes);
    // Both variants must give seventeen values, in the order and with the types that the alias
    // list k(kdate … kbao) expects. The typed nulls make the keys equal for all orders, leaving
    // only the product columns to separate the groups. Dates become YYYY-MM-DD text, which drops
    // the time of day and still sorts by date.
    const QString keys = perOrder
        ? QStringLiteral("to_char(a.InOutDate, 'YYYY-MM-DD'), a.InOutNo, to_char(a.SuccEndDate, 'YYYY-MM-DD'),"
                         " to_char(a.CBHSDate, 'YYYY-MM-DD'), a.ClientID, a.StoreID, a.DepartID, a.SellMan, a.InputMan,"
                         " a.PrintMan, a.CheckMan, a.SafeMan, a.MassMan, a.SuccEndMan, a.CBHSMan, a.DesignCode, a.MadeBaoCode")
        : QStringLiteral("null::text, null::varchar, null::text, null::text, null::int, null::int, null::int, null::varchar,"
                         " null::varchar, null::varchar, null::varchar, null::varchar, null::varchar, null::varchar,"
                         " null::varchar, null::varchar, null::varchar");
    const QString na = QStringLiteral("null::numeric");
    // Keeps the column in the result whether or not the operator may see cost; without the right
    // its value is a typed null, so the grid's fields stay the same.
    auto c = [&](const char* col) { return withCost ? QStringLiteral("g.") + QLatin1String(col) : na; };
    // The two halves are filled separately, which lets each number its placeholders from %1.
    // Within a half all values go in with a single arg call; chained calls would search the
    // inserted condition text again, and that text can contain percent signs from its ILIKE
    // patterns.
    const QString sql =
        QStringLiteral(
            "select g.kdate as InOutDate, g.kno as InOutNo, g.kend as SuccEndDate, g.kcbhs as CBHSDate, ci.ClientName,"
            " st.TypeName as StoreName, dp.DepartName, p1.C_name as SellManName, p2.C_name as ZDManName,"
            " p3.C_name as CheckManName, p4.C_name as SafeManName, p5.C_name as MassManName, p6.C_name as SuccEndManName,"
            " p7.C_name as CBHSManName, g.kdesign as LDesignCode, g.kbao as LMadeBaoCode, gm.MuluName, g.kself as LSelfCode,"
            " g.kname as LGoodsName, g.kmodel as LModel, g.kstyle as LStyle, g.kunit as LUnit, g.SumDan, g.SumAmount,"
            " g.SuccNumber, g.BanCengNumber, g.SHLV, g.SumMoneyes, %1 as CBMoneys, %2 as CLCB, %3 as GSCB, %4 as YSCB,"
            " %5 as OTCB, %6 as OTCB2, %7 as OTCB3, %8 as CLCB2, g.GSCB2")
            .arg(c("CBMoneys"), c("CLCB"), c("GSCB"), c("YSCB"), c("OTCB"), c("OTCB2"), c("OTCB3"), c("CLCB2"))
        + QStringLiteral(
              " from (select k.*, c.MuluID as kmulu, c.SelfCode as kself, c.GoodsName as kname, c.Model as kmodel,"
              " c.Style as kstyle, c.Unit as kunit, count(*) as SumDan, sum(a.MadeNumber) as SumAmount,"
              " sum(a.SuccNumber) as SuccNumber, sum(a.BanCengNumber) as BanCengNumber, sum(a.SHLV) as SHLV,"
              " sum(a.DJMoneys) as SumMoneyes, sum(a.CBMoneys) as CBMoneys, sum(a.CLCB) as CLCB, sum(a.GSCB) as GSCB,"
              " sum(a.YSCB) as YSCB, sum(a.OTCB) as OTCB, sum(a.OTCB2) as OTCB2, sum(a.OTCB3) as OTCB3,"
              " sum(u.clcb2) as CLCB2, sum(h.gscb2) as GSCB2"
              " from MadeInfoMaster a join GoodsInfoList c on a.MadeGoodscode = c.GoodsCode%1"
              " cross join lateral (select %2) k(kdate, kno, kend, kcbhs, kclient, kstore, kdepart, ksell, kinput, kprint,"
              " kcheck, ksafe, kmass, kend_man, kcbhs_man, kdesign, kbao)"
              " where 1 = 1%3"
              " group by kdate, kno, kend, kcbhs, kclient, kstore, kdepart, ksell, kinput, kprint, kcheck, ksafe, kmass,"
              " kend_man, kcbhs_man, kdesign, kbao, kmulu, kself, kname, kmodel, kstyle, kunit) g"
              " left join ClientInfo ci on ci.ClientID = g.kclient left join YansecimaKf st on st.StoreID = g.kstore"
              " left join Department dp on dp.DepartID = g.kdepart left join DepartPeson p1 on p1.C_code = g.ksell"
              " left join DepartPeson p2 on p2.C_code = g.kinput left join DepartPeson p3 on p3.C_code = g.kcheck"
              " left join DepartPeson p4 on p4.C_code = g.ksafe left join DepartPeson p5 on p5.C_code = g.kmass"
              " left join DepartPeson p6 on p6.C_code = g.kend_man left join DepartPeson p7 on p7.C_code = g.kcbhs_man"
              " left join GoodsMulu gm on gm.MuluID = g.kmulu")
              .arg(kOrderBooks, keys, cond.sql());
    // All grouping keys are listed, so no two rows tie and the order is repeatable. In the summary
    // the first seventeen are null, so the rows effectively come by goods folder, then product
    // code and name.
    return withParams(sql, cond.params())
        .orderBy(QStringLiteral("g.kdate, g.kend, g.kcbhs, g.kno, g.kclient, g.kstore, g.kdepart, g.ksell, g.kinput, g.kprint,"
                                " g.kcheck, g.ksafe, g.kmass, g.kend_man, g.kcbhs_man, g.kdesign, g.kbao, g.kmulu, g.kself,"
                                " g.kname, g.kmodel, g.kstyle, g.kunit"));
}

// The inner query i yields an order's own figures, and the outer one divides them, since SQL
// cannot use a select alias beside its definition. Every divisor is tested for zero or null first,
// so a rate that cannot be formed is empty instead of failing the whole report.
ListQuery productionEfficiencyQuery(const ProductionFilter& f, const DataScopes& scopes, bool withCost)
{
    const ListQuery cond = productionConditions(f, scopes);
    const QString na = QStringLiteral("null::numeric");
    // For an order of 100 with 95 finished and 5 lost, CPL is 95 and SHL is 5 * 100 / (95 + 5) =
    // 5. Begun on the 1st, due on the 11th and completed on the 13th, it has QXDay 10, SCDay 12,
    // Chaoshi 2 and ChaoshiLV 20; early completion gives negative values. Without an EndDate the
    // completion date stands in, so the overrun is 0. At a MadePrice of 2 and a cost of 152,
    // InMoney is 190 and LRLV is 38 * 100 / 152 = 25. CBMoneys is already nulled inside i, because
    // i.* passes it to the result.
    const QString sql = QStringLiteral(
        "select i.*, case when coalesce(i.CLSum, 0) <> 0 then coalesce(i.SuccNumber, 0) * 100.00 / i.CLSum end as CLLV,"
        " coalesce(i.SCDay, 0) - coalesce(i.QXDay, 0) as Chaoshi,"
        " case when coalesce(i.QXDay, 0) <> 0 then (coalesce(i.SCDay, 0) - coalesce(i.QXDay, 0)) * 100.00 / i.QXDay end as ChaoshiLV,"
        " case when coalesce(i.ManSum, 0) <> 0 then coalesce(i.SuccNumber, 0) * 100.00 / i.ManSum end as GsLV,"
        " %1 as LRLV"
        " from (select a.ScRecNum, a.InOutDate, a.InOutNo, a.MadeNumber, a.SuccNumber, a.BanCengNumber, a.BeginDate, a.EndDate,"
        " a.SuccEndDate, a.SHLV, %2 as CBMoneys, c.SelfCode, c.GoodsName, c.Model, c.Style,"
        " st.TypeName as StoreName, ci.ClientName, dp.DepartName,"
        " case when coalesce(a.SuccNumber, 0) + coalesce(a.SHLV, 0) <> 0"
        " then coalesce(a.SHLV, 0) * 100.0 / (coalesce(a.SuccNumber, 0) + coalesce(a.SHLV, 0)) end as SHL,"
        " case when coalesce(a.MadeNumber, 0) <> 0 then coalesce(a.SuccNumber, 0) * 100.0 / a.MadeNumber end as CPL,"
        " u.clsum as CLSum, coalesce(a.EndDate, a.SuccEndDate)::date - a.BeginDate::date as QXDay, a.SuccEndDate::date - a.BeginDate::date as SCDay,"
        " h.mans as ManSum, coalesce(a.SuccNumber, 0) * coalesce(a.MadePrice, 0) as InMoney"
        " from MadeInfoMaster a join GoodsInfoList c on a.MadeGoodscode = c.GoodsCode%3"
        " left join YansecimaKf st on st.StoreID = a.StoreID left join ClientInfo ci on ci.ClientID = a.ClientID"
        " left join Department dp on dp.DepartID = a.DepartID"
        " where a.SuccEndDate is not null%4) i")
                            .arg(withCost ? QStringLiteral("case when coalesce(i.CBMoneys, 0) <> 0 then (coalesce(i.InMoney, 0) -"
                                                           " coalesce(i.CBMoneys, 0)) * 100.00 / i.CBMoneys end")
                                          : na,
                                 withCost ? QStringLiteral("a.CBMoneys") : na, kOrderBooks, cond.sql());
    // ScRecNum settles the order of documents that share a date.
    return withParams(sql, cond.params()).orderBy(QStringLiteral("i.InOutDate, i.ScRecNum"));
}

} // namespace decisionreports
