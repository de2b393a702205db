#include "GrossProfitFilter.h"

namespace decisionreports {

ListQuery withParams(const QString& sql, const SqlParams& params)
{
    ListQuery q(sql);
    for (const auto& [n, v] : params.items()) q.bindValue(n, v);
    return q;
}

void addRange(ListQuery& q, const DateRange& r, const QStringList& columns)
{
    if (!r.on || r.kind < 0 || r.kind >= columns.size()) return;
    q.dateRange(columns.at(r.kind), r.from, r.to);
}

void addFolder(ListQuery& q, int folderId, const QString& alias)
{
    if (folderId <= 0) return;
    q.where(QStringLiteral("%1.MuluID in (select MuluID from GoodsMulu where Paths like :rf_path or MuluID = :rf_folder)")
                .arg(alias),
            {{QStringLiteral(":rf_path"), QStringLiteral("%,%1,%").arg(folderId)}, {QStringLiteral(":rf_folder"), folderId}});
}

QString countedSalesCondition(const QString& alias)
{
    return QStringLiteral("%1.InOutType in (16, 17) and (%1.InOutFlags & 32 = 0 or %1.InOutFlags & 24 = 24)").arg(alias);
}

ListQuery salesLineConditions(const SalesLineFilter& f, const DataScopes& scopes, bool scoped)
{
    static const QStringList dates{QStringLiteral("a.InOutDate"), QStringLiteral("a.PrintDate"), QStringLiteral("a.CheckDate")};
    ListQuery q;
    q.where(countedSalesCondition());
    addRange(q, f.range1, dates);
    addRange(q, f.range2, dates);
    q.equals(QStringLiteral("a.StoreID"), f.storeId, f.storeId > 0)
        .equals(QStringLiteral("a.ClientID"), f.clientId, f.clientId > 0)
        .equals(QStringLiteral("a.DepartID"), f.departId, f.departId > 0)
        .contains(QStringLiteral("c.SelfCode"), f.selfCode)
        .contains(QStringLiteral("c.GoodsName"), f.goodsName)
        .contains(QStringLiteral("c.Model"), f.model)
        .equals(QStringLiteral("b.GoodsState"), f.goodsState.trimmed(), !f.goodsState.trimmed().isEmpty());
    addFolder(q, f.folderId, QStringLiteral("c"));
    q.contains(QStringLiteral("a.UserName"), f.userName)
        .contains(QStringLiteral("a.UserTele"), f.userTele)
        .contains(QStringLiteral("a.UserAddress"), f.userAddress)
        .contains(QStringLiteral("a.OldInOutNo"), f.oldInOutNo)
        .contains(QStringLiteral("a.InOutNo"), f.inOutNo)
        .contains(QStringLiteral("a.Note"), f.note)
        .contains(QStringLiteral("b.Notes"), f.notes)
        .contains(QStringLiteral("a.Introducer"), f.introducer);
    if (f.delivery == 1) q.where(QStringLiteral("a.YewuFlag & 1 = 1"));
    if (f.delivery == 2) q.where(QStringLiteral("a.YewuFlag & 1 = 0"));
    switch (f.check) {
    case 1: q.where(QStringLiteral("a.InOutFlags & 4 = 0")); break;
    case 2: q.where(QStringLiteral("a.InOutFlags & 4 = 4")); break;
    case 3: q.where(QStringLiteral("a.InOutFlags & 2 = 0")); break;
    case 4: q.where(QStringLiteral("a.InOutFlags & 2 = 2")); break;
    default: break;
    }
    if (f.print == 1) q.where(QStringLiteral("a.InOutFlags & 2 = 0"));
    if (f.print == 2) q.where(QStringLiteral("a.InOutFlags & 2 = 2"));
    if (f.typeItem == 1) q.where(QStringLiteral("a.InOutType = 16"));
    if (f.typeItem == 2) q.where(QStringLiteral("a.InOutType = 17"));
    const QString person = f.person.trimmed();
    if (!person.isEmpty()) {
        static const char* const roles[] = {nullptr, "a.CheckMan", "a.ZDMan", "a.PrintMan"};
        if (f.personRole <= 0 || f.personRole > 3)
            q.where(QStringLiteral("(a.SellMan = :rf_person or a.SellMan2 = :rf_person)"), {{QStringLiteral(":rf_person"), person}});
        else
            q.equals(QLatin1String(roles[f.personRole]), person);
    }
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
