/*
 * Supplies the conditions and SQL fragments that the report builders put together.
 * salesLineConditions turns a filter and the operator's scopes into condition text with bound
 * values; a builder places that text in a larger statement and calls withParams to carry the
 * values over. The fragments rely on fixed aliases: a for the document, b for its line and c for
 * the goods.
 */
#include "GrossProfitFilter.h"
#include "names/Documents.h"

namespace decisionreports {

// The parameter names in sql must be the ones in params, since values are matched by name. A
// condition text used twice in sql therefore needs its values only once.
ListQuery withParams(const QString& sql, const SqlParams& params)
{
    ListQuery q(sql);
    for (const auto& [n, v] : params.items()) q.bindValue(n, v);
    return q;
}

QString countedSalesCondition(const QString& alias)
{
    const QString flags = alias + QStringLiteral(".InOutFlags");
    // The parentheses around the two flag tests keep the "or" from escaping when further
    // conditions are appended with "and".
    return QStringLiteral("%1.InOutType in (%2) and (%3 or %4)")
        .arg(alias, stockTypes({StockDocType::SalesOutbound, StockDocType::SalesReturn}), flagsClear(flags, stockflag::SplitPart),
             flagsSet(flags, stockflag::SplitSuperseded | stockflag::SplitHidden));
}

ListQuery salesLineConditions(const SalesLineFilter& f, const DataScopes& scopes, bool scoped)
{
    using F = SalesLineFilter;
    // Built once and shared by later calls, so it holds member pointers and no values; apply reads
    // them from the given filter. The order inside the braces carries meaning: the date columns
    // follow the range kinds 0 to 2, the person columns the roles 0 to 3. check and print add up,
    // so check 2 with print 1 finds approved documents not yet printed.
    static const ListFilter<F> boxes =
        ListFilter<F>()
            .dateRanges({&F::range1, &F::range2}, {"a.InOutDate", "a.PrintDate", "a.CheckDate"})
            .id("a.StoreID", &F::storeId)
            .id("a.ClientID", &F::clientId)
            .id("a.DepartID", &F::departId)
            .contains("c.SelfCode", &F::selfCode)
            .contains("c.GoodsName", &F::goodsName)
            .contains("c.Model", &F::model)
            .equalsText("b.GoodsState", &F::goodsState)
            .goodsFolder(&F::folderId)
            .contains("a.UserName", &F::userName)
            .contains("a.UserTele", &F::userTele)
            .contains("a.UserAddress", &F::userAddress)
            .contains("a.OldInOutNo", &F::oldInOutNo)
            .contains("a.InOutNo", &F::inOutNo)
            .contains("a.Note", &F::note)
            .contains("b.Notes", &F::notes)
            .contains("a.Introducer", &F::introducer)
            .choice(&F::delivery, {{1, flagsSet("a.YewuFlag", yewuflag::NeedsDelivery)}, {2, flagsClear("a.YewuFlag", yewuflag::NeedsDelivery)}})
            .choice(&F::check, {{1, flagsClear("a.InOutFlags", stockflag::Approved)},
                                {2, flagsSet("a.InOutFlags", stockflag::Approved)},
                                {3, flagsClear("a.InOutFlags", stockflag::Printed)},
                                {4, flagsSet("a.InOutFlags", stockflag::Printed)}})
            .choice(&F::print, {{1, flagsClear("a.InOutFlags", stockflag::Printed)}, {2, flagsSet("a.InOutFlags", stockflag::Printed)}})
            .choice(&F::typeItem, {{1, QStringLiteral("a.InOutType = %1").arg(int(StockDocType::SalesOutbound))},
                                   {2, QStringLiteral("a.InOutType = %1").arg(int(StockDocType::SalesReturn))}})
            .person(&F::person, &F::personRole, {"(a.SellMan = %1 or a.SellMan2 = %1)", "a.CheckMan", "a.ZDMan", "a.PrintMan"},
                    "(a.SellMan = %1 or a.SellMan2 = %1)");
    ListQuery q;
    q.where(countedSalesCondition());
    boxes.apply(q, f);
    // With scoped false, scopes is not read at all and the result is not limited to what the
    // operator may see.
    if (scoped) {
        q.departScope(scopes, QStringLiteral("a")).storeScope(scopes, QStringLiteral("a")).clientScope(scopes.customers, QStringLiteral("a"));
        q.goodsFolderScope(scopes, QStringLiteral("c"));
        q.ownRecords(scopes, QStringLiteral("a.ZDMan"));
    }
    return q;
}

// idExpr goes into the SQL as text, so it must be a column expression and not a typed value. It
// must not use the alias x, which would refer to the inner table. An unknown or null id gives null
// and the row remains. The same holds for storeName and folderName.
QString departName(const QString& idExpr)
{
    return QStringLiteral("(select x.DepartName from Department x where x.DepartID = %1)").arg(idExpr);
}

QString storeName(const QString& idExpr)
{
    return QStringLiteral("(select x.TypeName from YansecimaKf x where x.StoreID = %1)").arg(idExpr);
}

QString folderName(const QString& idExpr)
{
    return QStringLiteral("(select x.MuluName from GoodsMulu x where x.MuluID = %1)").arg(idExpr);
}

// A null part makes its whole concatenation null, which coalesce turns into an empty text: 2024, 3
// and null give "2024年3月". Without a year the result is empty even if a month is given.
QString dayData(const QString& y, const QString& m, const QString& d)
{
    return QStringLiteral("(case when %1 is null then '' else %1::text || '年' || coalesce(%2::text || '月', '')"
                          " || coalesce(%3::text || '日', '') end)")
        .arg(y, m, d);
}

} // namespace decisionreports
