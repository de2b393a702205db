#include "GrossProfitFilter.h"

namespace decisionreports {

ListQuery withParams(const QString& sql, const SqlParams& params)
{
    ListQuery q(sql);
    for (const auto& [n, v] : params.items()) q.bindValue(n, v);
    return q;
}

QString countedSalesCondition(const QString& alias)
{
    return QStringLiteral("%1.InOutType in (16, 17) and (%1.InOutFlags & 32 = 0 or %1.InOutFlags & 24 = 24)").arg(alias);
}

ListQuery salesLineConditions(const SalesLineFilter& f, const DataScopes& scopes, bool scoped)
{
    using F = SalesLineFilter;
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
            .choice(&F::delivery, {{1, "a.YewuFlag & 1 = 1"}, {2, "a.YewuFlag & 1 = 0"}})
            .choice(&F::check, {{1, "a.InOutFlags & 4 = 0"},
                                {2, "a.InOutFlags & 4 = 4"},
                                {3, "a.InOutFlags & 2 = 0"},
                                {4, "a.InOutFlags & 2 = 2"}})
            .choice(&F::print, {{1, "a.InOutFlags & 2 = 0"}, {2, "a.InOutFlags & 2 = 2"}})
            .choice(&F::typeItem, {{1, "a.InOutType = 16"}, {2, "a.InOutType = 17"}})
            .person(&F::person, &F::personRole, {"(a.SellMan = %1 or a.SellMan2 = %1)", "a.CheckMan", "a.ZDMan", "a.PrintMan"},
                    "(a.SellMan = %1 or a.SellMan2 = %1)");
    ListQuery q;
    q.where(countedSalesCondition());
    boxes.apply(q, f);
    if (scoped) {
        q.departScope(scopes, QStringLiteral("a")).storeScope(scopes, QStringLiteral("a")).clientScope(scopes.customers, QStringLiteral("a"));
        q.goodsFolderScope(scopes, QStringLiteral("c"));
        q.ownRecords(scopes, QStringLiteral("a.ZDMan"));
    }
    return q;
}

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

QString dayData(const QString& y, const QString& m, const QString& d)
{
    return QStringLiteral("(case when %1 is null then '' else %1::text || '年' || coalesce(%2::text || '月', '')"
                          " || coalesce(%3::text || '日', '') end)")
        .arg(y, m, d);
}

} // namespace decisionreports
