/*
 * Builds the gross profit report for a grouping number g, either as one row per sales line or as
 * sums per key. For sums, profitKeys chooses the key expressions, lineBranch writes a select of
 * single lines with those keys, and grossProfitQuery groups the lines and joins the names to the
 * groups. The numbering is shared by the functions here: 0 to 9 are the plain keys, 10 is goods
 * alone, 11 to 20 are the plain keys with goods, and 21 is the detail list.
 */
#include "GrossProfitQuery.h"
#include "names/Documents.h"

namespace decisionreports {

namespace {

// The position is the grouping number, so the order must agree with the switch in profitKeys and
// the fields table in profitKeyFields.
const char* const kGroupingNames[] = {"年", "年月", "日期", "门店", "库房", "部门", "销售员", "制单员", "打印员", "审核员"};

// The key expressions of a grouping over a line (a, b, c); NULL where the grouping does not
// use the key. salesman is the branch's salesman column.
struct ProfitKeys {
    QString y = QStringLiteral("null::int"), m = QStringLiteral("null::int"), d = QStringLiteral("null::int");
    QString client = QStringLiteral("null::int"), store = QStringLiteral("null::int"), depart = QStringLiteral("null::int");
    QString sell = QStringLiteral("null::varchar"), zd = QStringLiteral("null::varchar"), pr = QStringLiteral("null::varchar"),
            ck = QStringLiteral("null::varchar");
    bool goods = false;
};

// Subtracting 11 maps a grouping with goods onto its plain one: 13 gives base 2, the date, with
// goods set. The date cases fall through on purpose, because a day needs its month and year as
// well; without them the 5th of every month would form one group. For the date grouping all of d,
// m and y are filled, for the year only y.
ProfitKeys profitKeys(int g, const QString& salesman)
{
    ProfitKeys k;
    k.goods = g > 9;
    const int base = g > 10 ? g - 11 : g;
    if (g == 10) return k;
    switch (base) {
    case 2: k.d = QStringLiteral("extract(day from a.InOutDate)::int"); [[fallthrough]];
    case 1: k.m = QStringLiteral("extract(month from a.InOutDate)::int"); [[fallthrough]];
    case 0: k.y = QStringLiteral("extract(year from a.InOutDate)::int"); break;
    case 3: k.client = QStringLiteral("a.ClientID"); break;
    case 4: k.store = QStringLiteral("a.StoreID"); break;
    case 5: k.depart = QStringLiteral("a.DepartID"); break;
    case 6: k.sell = salesman; break;
    case 7: k.zd = QStringLiteral("a.ZDMan"); break;
    case 8: k.pr = QStringLiteral("a.PrintMan"); break;
    case 9: k.ck = QStringLiteral("a.CheckMan"); break;
    default: break;
    }
    return k;
}

// 17 is 6 + 11, the salesman grouping with goods.
bool isSalesmanGrouping(int g) { return g == 6 || g == 17; }

// Writes one select of single lines. share is an SQL expression that scales the count, quantity,
// money, cost and profit alike, so the halves of a shared line add up to the whole. salesman
// matters only in the salesman groupings. conditions is appended after the placeholders are
// filled, so a percent sign in it is left alone.
QString lineBranch(int g, const QString& salesman, const QString& share, const QString& conditions)
{
    const ProfitKeys k = profitKeys(g, salesman);
    // a goods is one key: its number is unique, so its texts and folder follow from it
    const QString goods = k.goods ? QStringLiteral("b.GoodsCode as kgoods") : QStringLiteral("null::int as kgoods");
    // Both branches of a union come from this text, which keeps their columns in the same order. A
    // missing cost counts as 0 in Maoli but stays null in sumCBMoneyes, where sum skips it; a
    // group without any cost has a null cost sum and a profit equal to its money.
    return QStringLiteral("select %1 as ky, %2 as km, %3 as kd, %4 as kclient, %5 as kstore, %6 as kdepart, %7 as ksell,"
                          " %8 as kzd, %9 as kpr, ")
               .arg(k.y, k.m, k.d, k.client, k.store, k.depart, k.sell, k.zd, k.pr)
        + QStringLiteral("%1 as kck, %2, %3 as SumDan, b.Amount * %3 as sumAmount, b.Amount * b.SalePrice * %3 as sumMoneyes,"
                         " b.Amount * b.CBPrice * %3 as sumCBMoneyes,"
                         " b.Amount * (b.SalePrice - coalesce(b.CBPrice, 0)) * %3 as Maoli"
                         " from StoreGoodsInOut a join StoreGoodsInOutDetail b on a.InOutRecnum = b.InOutRecnum"
                         " join GoodsInfoList c on b.GoodsCode = c.GoodsCode where 1 = 1")
              .arg(k.ck, goods, share)
        + conditions;
}

} // namespace

// The index of an entry is the g that the other functions take: ten plain names, goods at 10, ten
// names with goods from 11, and the detail list at 21. Inserting or moving an entry would change
// the meaning of a chosen number.
QStringList profitGroupings()
{
    QStringList l;
    for (const char* n : kGroupingNames) l << QString::fromUtf8(n) + QStringLiteral("汇总表");
    l << QStringLiteral("商品汇总表");
    for (const char* n : kGroupingNames) l << QString::fromUtf8(n) + QStringLiteral("和商品汇总表");
    l << QStringLiteral("明细表");
    return l;
}

// Names the result columns that identify a group, for example ClientName and then the six goods
// columns for g = 14. The detail list has no group key and gives an empty list. g must lie within
// 0 to 21, because it indexes the fields table directly.
QStringList profitKeyFields(int g)
{
    QStringList f;
    if (g == 21) return f;
    const int base = g > 10 ? g - 11 : g;
    static const char* const fields[] = {"DayData", "DayData", "DayData", "ClientName", "StoreName", "DepartName",
                                         "SellManName", "ZDManName", "PrintManName", "CheckManName"};
    if (g != 10) f << QLatin1String(fields[base]);
    if (g > 9)
        f << QStringLiteral("MuluName") << QStringLiteral("LSelfCode") << QStringLiteral("LGoodsName") << QStringLiteral("LModel")
          << QStringLiteral("LStyle") << QStringLiteral("LUnit");
    return f;
}

// Joins the parts without a separator, as in "需送货已打印未审核". The delivery part is left out when not
// needed; the printed and approved parts are present in either state.
QString documentStateSql(const QString& a)
{
    const QString flags = a + QStringLiteral(".InOutFlags");
    return QStringLiteral("(case when %1 then '需送货' else '' end"
                          " || case when %2 then '已打印' else '未打印' end"
                          " || case when %3 then '已审核' else '未审核' end)")
        .arg(flagsSet(a + QStringLiteral(".YewuFlag"), yewuflag::NeedsDelivery), flagsSet(flags, stockflag::Printed),
             flagsSet(flags, stockflag::Approved));
}

// Price and margin of a group are computed from its sums, not averaged over its lines. Money 100
// with cost 60 and money 300 with cost 240 give profit 100 on 400, a margin of 25, whereas the
// mean of the line margins 40 and 20 would be 30. A group whose divisor is 0 gets null.
ListQuery grossProfitQuery(const SalesLineFilter& f, const DataScopes& scopes, int g, bool withCost)
{
    const ListQuery cond = salesLineConditions(f, scopes);
    const QString cost = withCost ? QString() : QStringLiteral("null::numeric");
    // A number outside the known groupings also gives the detail list. Here a line with two
    // salesmen remains one row with SumDan 1, as both names have columns of their own.
    if (g == int(ProfitGrouping::Detail) || g < 0 || g > 21) {
        const QString cb = withCost ? QStringLiteral("b.CBPrice") : cost;
        const QString cbm = withCost ? QStringLiteral("b.Amount * coalesce(b.CBPrice, 0)") : cost;
        const QString ml = withCost ? QStringLiteral("b.Amount * (b.SalePrice - coalesce(b.CBPrice, 0))") : cost;
        const QString mlv = withCost ? QStringLiteral("case when b.SalePrice <> 0 then (b.SalePrice - coalesce(b.CBPrice, 0)) * 100.0"
                                                      " / b.SalePrice end")
                                     : cost;
        ListQuery q(QStringLiteral(
                        "select a.InOutRecnum, a.InOutDate, a.InOutNo, a.InOutType, a.CheckDate, a.PrintDate, a.OldInOutNo,"
                        " a.CustomCode, a.UserName, a.UserTele, a.UserAddress, a.SonghuoDate, a.Note, a.SellMan2,"
                        " b.GoodsState, b.Amount, b.SalePrice, %1 as CBPrice, b.Notes,"
                        " c.SelfCode, c.GoodsName, c.Model, c.Style, c.Unit, gm.MuluName, st.TypeName as StoreName,"
                        " 1 as SumDan, b.Amount as SumAmount, b.Amount * b.SalePrice as SumMoneyes, %2 as sumCBMoneyes,"
                        " %3 as Maoli, %4 as MaoliLv,"
                        " case a.InOutType when 16 then '销售单' when 17 then '退货单' end as InOutTypeName, %5 as InoutName,"
                        " p1.C_name as ZDManName, p2.C_name as SellManName, p3.C_name as SellManName2,"
                        " p4.C_name as CheckManName, p5.C_name as PrintManName, ci.ClientName, dp.DepartName"
                        " from StoreGoodsInOut a join StoreGoodsInOutDetail b on a.InOutRecnum = b.InOutRecnum"
                        " join GoodsInfoList c on b.GoodsCode = c.GoodsCode"
                        " left join GoodsMulu gm on gm.MuluID = c.MuluID left join YansecimaKf st on st.StoreID = a.StoreID"
                        " left join DepartPeson p1 on p1.C_code = a.ZDMan left join DepartPeson p2 on p2.C_code = a.SellMan"
                        " left join DepartPeson p3 on p3.C_code = a.SellMan2 left join DepartPeson p4 on p4.C_code = a.CheckMan"
                        " left join DepartPeson p5 on p5.C_code = a.PrintMan left join ClientInfo ci on ci.ClientID = a.ClientID"
                        " left join Department dp on dp.DepartID = a.DepartID where 1 = 1")
                        .arg(cb, cbm, ml, mlv, documentStateSql()));
        // The conditions are appended after arg has run and extend the final "where 1 = 1". The
        // names come through left joins, so a line stays listed when a person, client or
        // department is not found.
        return withParams(q.sql() + cond.sql(), cond.params())
            .orderBy(QStringLiteral("a.InOutDate desc, a.InOutRecnum desc, b.MXRecNum"));
    }
    // Only the salesman groupings split a line. With Amount 6 and two salesmen, each gets count
    // 0.5 and quantity 3, while a grouping by department counts the line once with 6; the totals
    // agree.
    const bool split = isSalesmanGrouping(g);
    const QString share = split ? QStringLiteral("(case when coalesce(a.SellMan2, '') <> '' then 0.5 else 1 end)")
                                : QStringLiteral("1");
    QString lines = lineBranch(g, QStringLiteral("a.SellMan"), share, cond.sql());
    // Without the test for a second salesman, every document with one salesman would add another
    // half line under an empty name. The condition text is the same as in the first branch, so it
    // shares the bound values.
    if (split)
        lines += QStringLiteral(" union all ")
            + lineBranch(g, QStringLiteral("a.SellMan2"), QStringLiteral("0.5"), cond.sql() + QStringLiteral(" and coalesce(a.SellMan2, '') <> ''"));
    // the names are joined to the groups, once per group
    const QString sql = QStringLiteral(
        "select %1 as DayData, ci.ClientName, st.TypeName as StoreName, dp.DepartName, p1.C_name as SellManName,"
        " p2.C_name as ZDManName, p3.C_name as PrintManName, p4.C_name as CheckManName, gm.MuluName,"
        " gi.SelfCode as LSelfCode, gi.GoodsName as LGoodsName, gi.Model as LModel, gi.Style as LStyle, gi.Unit as LUnit,"
        " g.SumDan, g.SumAmount, case when g.SumAmount <> 0 then g.SumMoneyes * 1.0 / g.SumAmount end as AvePrice,"
        " g.SumMoneyes, %2 as sumCBMoneyes, %3 as Maoli, %4 as MaoliLv"
        " from (select ky, km, kd, kclient, kstore, kdepart, ksell, kzd, kpr, kck, kgoods,"
        " sum(SumDan) as SumDan, sum(sumAmount) as SumAmount, sum(sumMoneyes) as SumMoneyes,"
        " sum(sumCBMoneyes) as sumCBMoneyes, sum(Maoli) as Maoli"
        " from (%5) l group by ky, km, kd, kclient, kstore, kdepart, ksell, kzd, kpr, kck, kgoods) g"
        " left join GoodsInfoList gi on gi.GoodsCode = g.kgoods"
        " left join ClientInfo ci on ci.ClientID = g.kclient left join YansecimaKf st on st.StoreID = g.kstore"
        " left join Department dp on dp.DepartID = g.kdepart left join DepartPeson p1 on p1.C_code = g.ksell"
        " left join DepartPeson p2 on p2.C_code = g.kzd left join DepartPeson p3 on p3.C_code = g.kpr"
        " left join DepartPeson p4 on p4.C_code = g.kck left join GoodsMulu gm on gm.MuluID = gi.MuluID")
                            .arg(dayData(QStringLiteral("g.ky"), QStringLiteral("g.km"), QStringLiteral("g.kd")),
                                 withCost ? QStringLiteral("g.sumCBMoneyes") : cost, withCost ? QStringLiteral("g.Maoli") : cost,
                                 withCost ? QStringLiteral("case when g.SumMoneyes <> 0 then g.Maoli * 100.0 / g.SumMoneyes end")
                                          : cost,
                                 lines);
    // Without the cost right the rows are sorted by money, since sorting by profit would show its
    // ranking although the column is empty. PostgreSQL puts nulls first in a descending sort,
    // hence "nulls last".
    return withParams(sql, cond.params()).orderBy(withCost ? QStringLiteral("g.Maoli desc nulls last") : QStringLiteral("g.SumMoneyes desc nulls last"));
}

} // namespace decisionreports
