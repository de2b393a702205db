/*
 * Builds two goods reports as SQL text with bound values. Each keeps two sets of conditions: cond
 * for the main rows, and stock for the subquery that sums StoreGoodsShu. The subquery is attached
 * with a left join and carries its own limits inside, so a goods without matching stock keeps its
 * row. Because both texts end up in one statement, the values of both sets must be bound on it
 * before it is returned.
 */
#include "GoodsShortageQuery.h"
#include "names/Documents.h"

namespace decisionreports {

namespace {

// The counts, quantities and money of the goods moved in and out, per kind of source: the in
// rows (production intake, purchase, material intake, others) and the out rows (material
// issue, sales, others).
QString movedColumns()
{
    using T = StockDocType;
    // The Outbound flag alone decides the direction; the type only picks the bucket within it. The
    // lists %6 and %9 must name the types of the buckets on their side, so that RKNum = SCNum +
    // CGNum + CLNum + OnNum and CKNum = CLOutNum + XSOutNum + OnOutNum. A type given a bucket but
    // left out of the list would count twice. A sales return without the flag lands in OnNum, an
    // outbound purchase return in OnOutNum.
    return QStringLiteral(
        " count(*) filter (where %1) as RKNum,"
        " count(*) filter (where %1 and a.InOutType = %3) as SCNum,"
        " count(*) filter (where %1 and a.InOutType in (%4)) as CGNum,"
        " count(*) filter (where %1 and a.InOutType = %5) as CLNum,"
        " count(*) filter (where %1 and a.InOutType not in (%6)) as OnNum,"
        " coalesce(sum(b.Amount) filter (where %1), 0) as RKAmount,"
        " coalesce(sum(b.Amount) filter (where %1 and a.InOutType = %3), 0) as SCAmount,"
        " coalesce(sum(b.Amount) filter (where %1 and a.InOutType in (%4)), 0) as CGAmount,"
        " coalesce(sum(b.Amount) filter (where %1 and a.InOutType = %5), 0) as CLAmount,"
        " coalesce(sum(b.Amount) filter (where %1 and a.InOutType not in (%6)), 0) as OnAmount,"
        " coalesce(sum(b.Amount * b.SalePrice) filter (where %1), 0) as RKMoneyes,"
        " count(*) filter (where %2) as CKNum,"
        " count(*) filter (where %2 and a.InOutType = %7) as CLOutNum,"
        " count(*) filter (where %2 and a.InOutType in (%8)) as XSOutNum,"
        " count(*) filter (where %2 and a.InOutType not in (%9)) as OnOutNum,"
        " coalesce(sum(b.Amount) filter (where %2), 0) as CKAmount,"
        " coalesce(sum(b.Amount) filter (where %2 and a.InOutType = %7), 0) as CLOutAmount,"
        " coalesce(sum(b.Amount) filter (where %2 and a.InOutType in (%8)), 0) as XSOutAmount,"
        " coalesce(sum(b.Amount) filter (where %2 and a.InOutType not in (%9)), 0) as OnOutAmount,"
        " coalesce(sum(b.Amount * b.SalePrice) filter (where %2), 0) as CKMoneyes,"
        " coalesce(sum(b.Amount * coalesce(b.CBPrice, 0)) filter (where %2), 0) as ckcb")
        .arg(flagsClear("a.InOutFlags", stockflag::Outbound), flagsSet("a.InOutFlags", stockflag::Outbound),
             stockTypes({T::ProductionIntake}), stockTypes({T::PurchaseReceipt, T::PurchaseReturn}), stockTypes({T::MaterialIn}),
             stockTypes({T::PurchaseReceipt, T::PurchaseReturn, T::MaterialIn, T::ProductionIntake}), stockTypes({T::MaterialOut}),
             stockTypes({T::SalesOutbound, T::SalesReturn}), stockTypes({T::SalesOutbound, T::SalesReturn, T::MaterialOut}));
}

} // namespace

// The movements drive the rows: a goods with stock but no matching document is absent, and one
// with movements but no stock row has a null DQNumber.
ListQuery goodsStatsQuery(const GoodsStatsFilter& f, const DataScopes& scopes, bool perStore, bool withCost)
{
    ListQuery cond;
    // CheckDate is tested for null on its own, so a document without an approval date stays out
    // whatever the range adds. Ids of 0 and a blank goods state add no condition.
    cond.where(QStringLiteral("a.InOutType <> %1 and a.InOutType <> %2")
                   .arg(int(StockDocType::PriceAdjustment))
                   .arg(int(StockDocType::PurchasePriceChange)))
        .dateRange(QStringLiteral("a.CheckDate"), f.from, f.to)
        .where(QStringLiteral("a.CheckDate is not null"))
        .equals(QStringLiteral("a.StoreID"), f.storeId, f.storeId > 0)
        .equals(QStringLiteral("a.ClientID"), f.clientId, f.clientId > 0)
        .equals(QStringLiteral("a.DepartID"), f.departId, f.departId > 0)
        .contains(QStringLiteral("c.SelfCode"), f.selfCode)
        .contains(QStringLiteral("c.GoodsName"), f.goodsName)
        .contains(QStringLiteral("c.Model"), f.model)
        .equals(QStringLiteral("b.GoodsState"), f.goodsState.trimmed(), !f.goodsState.trimmed().isEmpty());
    cond.inGoodsFolder(f.folderId, QStringLiteral("c"));
    cond.departScope(scopes, QStringLiteral("a")).storeScope(scopes, QStringLiteral("a")).clientScope(scopes.anyClients, QStringLiteral("a"));
    cond.goodsFolderScope(scopes, QStringLiteral("c"));
    cond.ownRecords(scopes, QStringLiteral("a.ZDMan"));

    // the stock rows: of the state when one is chosen; in the goods summary over the
    // warehouses of the operator's scope
    ListQuery stock;
    // This value is later bound beside those of cond, so the name :rf_state must not be one that
    // cond uses too.
    if (!f.goodsState.trimmed().isEmpty())
        stock.where(QStringLiteral("x.GoodsState = :rf_state"), {{QStringLiteral(":rf_state"), f.goodsState.trimmed()}});
    if (!perStore) stock.scope(scopes.stores, QStringLiteral("x"));
    const QString stockKeys = perStore ? QStringLiteral("x.GoodsCode, x.StoreID") : QStringLiteral("x.GoodsCode");
    const QString na = QStringLiteral("null::numeric");
    // The placeholders are filled in two passes: the first arg call takes %1 to %8, the second
    // takes %9 to %13 in ascending order, so adding one shifts the values after it. GROUP BY 1, 2
    // needs GoodsCode and kstore to stay the first two columns. Ten pieces going out at 20 with a
    // cost of 12 give CKMoneyes 200 and ckcb 120, hence profit 80 and margin 40; a CKMoneyes of 0
    // gives a null margin.
    const QString sql = QStringLiteral(
        "select %1 as StoreName, %2 as MuluName, c.SelfCode, c.GoodsName, c.Model, c.Style, c.Unit, g.*,"
        " %3 as CKCBMoneyes, %4 as Maoli, %5 as MaoliLv, s.DQNumber, %6 as DQAvePrice, %7 as DQMoney"
        " from (select b.GoodsCode, %8 as kstore,"
        "%13"
        " from StoreGoodsInOut a join StoreGoodsInOutDetail b on a.InOutRecnum = b.InOutRecnum"
        " join GoodsInfoList c on b.GoodsCode = c.GoodsCode where 1 = 1%9 group by 1, 2) g"
        " join GoodsInfoList c on c.GoodsCode = g.GoodsCode"
        " left join (select %10, sum(x.CurrNumber) as DQNumber, avg(x.AvePrice) as DQAvePrice, sum(x.SPMoney) as DQMoney"
        " from StoreGoodsShu x where 1 = 1%11 group by %10) s on s.GoodsCode = g.GoodsCode%12")
                            .arg(perStore ? storeName(QStringLiteral("g.kstore")) : QStringLiteral("null::varchar"),
                                 folderName(QStringLiteral("c.MuluID")), withCost ? QStringLiteral("g.ckcb") : na,
                                 withCost ? QStringLiteral("g.CKMoneyes - g.ckcb") : na,
                                 withCost ? QStringLiteral("case when g.CKMoneyes <> 0 then (g.CKMoneyes - g.ckcb) * 100.0 / g.CKMoneyes end")
                                          : na,
                                 withCost ? QStringLiteral("s.DQAvePrice") : na, withCost ? QStringLiteral("s.DQMoney") : na,
                                 perStore ? QStringLiteral("a.StoreID") : QStringLiteral("null::int"))
                            .arg(cond.sql(), stockKeys, stock.sql(), perStore ? QStringLiteral(" and s.StoreID = g.kstore") : QString(), movedColumns());
    ListQuery q = withParams(sql, cond.params());
    for (const auto& [n, v] : stock.params().items()) q.bindValue(n, v);
    // GoodsCode and kstore together identify a row, so ending on them keeps the order fixed when
    // goods share all their texts.
    return q.orderBy(QStringLiteral("c.SelfCode, c.GoodsName, c.Model, c.Style, c.Unit, c.MuluID, g.kstore, g.GoodsCode"));
}

ListQuery shortageQuery(const ShortageFilter& f, const DataScopes& scopes)
{
    // A chosen warehouse forces the per-warehouse branch, so the condition on b.StoreID is added
    // only when b is in the FROM clause.
    const bool perStore = f.perStore || f.storeId > 0;
    const QString state = f.goodsState.trimmed();
    ListQuery cond;
    cond.equals(QStringLiteral("b.StoreID"), f.storeId, perStore && f.storeId > 0);
    cond.goodsFolderScope(scopes, QStringLiteral("a"));
    cond.contains(QStringLiteral("a.SelfCode"), f.selfCode)
        .contains(QStringLiteral("a.GoodsName"), f.goodsName)
        .contains(QStringLiteral("a.Model"), f.model);
    cond.inGoodsFolder(f.folderId, QStringLiteral("a"));
    ListQuery stock;
    // The state belongs inside the stock subquery: as a condition on the outer rows it would drop
    // the goods that have no stock in that state, which are the ones most short.
    if (!state.isEmpty()) stock.where(QStringLiteral("x.GoodsState = :rf_state"), {{QStringLiteral(":rf_state"), state}});
    QString inner;
    if (perStore) {
        cond.scope(scopes.stores, QStringLiteral("b"));
        // The cross join pairs goods and warehouses before any stock is looked up, so a warehouse
        // without a stock row for the goods still gives a row. With a minimum of 10, stock 4 in
        // one warehouse and none in another, the shortages are 6 and 10.
        inner = QStringLiteral("select a.GoodsCode, a.MuluID, a.SelfCode, a.ChucangCode, a.GoodsName, a.Model, a.Style, a.Unit,"
                               " b.StoreID, b.TypeName, s.WHNumber, a.MinNumber"
                               " from GoodsInfoList a cross join YansecimaKf b"
                               " left join (select x.GoodsCode, x.StoreID, sum(x.CurrNumber) as WHNumber from StoreGoodsShu x"
                               " where 1 = 1%1 group by x.GoodsCode, x.StoreID) s on s.GoodsCode = a.GoodsCode and s.StoreID = b.StoreID"
                               " where b.ZTFlags = 0 and coalesce(a.MinNumber, 0) <> 0%2")
                    .arg(stock.sql(), cond.sql());
    } else {
        // No warehouse table is joined in this branch, so the scope has to limit the stock rows
        // themselves. In the example above the summed stock is 4 and the single shortage 6. The
        // select must give the same column names as the other branch, because the outer query and
        // its sort read them.
        stock.scope(scopes.stores, QStringLiteral("x"));
        inner = QStringLiteral("select a.GoodsCode, a.MuluID, a.SelfCode, a.ChucangCode, a.GoodsName, a.Model, a.Style, a.Unit,"
                               " null::int as StoreID, '所有库房'::varchar as TypeName, s.WHNumber, a.MinNumber"
                               " from GoodsInfoList a"
                               " left join (select x.GoodsCode, sum(x.CurrNumber) as WHNumber from StoreGoodsShu x"
                               " where 1 = 1%1 group by x.GoodsCode) s on s.GoodsCode = a.GoodsCode"
                               " where coalesce(a.MinNumber, 0) <> 0%2")
                    .arg(stock.sql(), cond.sql());
    }
    // Missing stock counts as 0. Stock above the minimum gives a negative value, 25 against 20
    // giving -5, and the row stays in the result.
    const QString sql = QStringLiteral("select %1 as MuluName, aa.*, coalesce(aa.MinNumber, 0) - coalesce(aa.WHNumber, 0) as MinChayi"
                                       " from (%2) aa")
                            .arg(folderName(QStringLiteral("aa.MuluID")), inner);
    ListQuery q = withParams(sql, cond.params());
    for (const auto& [n, v] : stock.params().items()) q.bindValue(n, v);
    return q.orderBy(QStringLiteral("aa.SelfCode asc, aa.TypeName"));
}

} // namespace decisionreports
