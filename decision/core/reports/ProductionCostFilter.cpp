#include "ProductionCostFilter.h"

namespace decisionreports {

QStringList productionDateKinds()
{
    return {QStringLiteral("制单日期"), QStringLiteral("打印日期"), QStringLiteral("审核日期"), QStringLiteral("完工日期"),
            QStringLiteral("成本核算日期")};
}

QStringList productionPersonRoles()
{
    return {QStringLiteral("总负责人"), QStringLiteral("总安全员"), QStringLiteral("总质检员"), QStringLiteral("制单员"),
            QStringLiteral("打印员"),   QStringLiteral("审核人"),   QStringLiteral("完工人员"), QStringLiteral("成本核算员")};
}

ListQuery productionConditions(const ProductionFilter& f, const DataScopes& scopes)
{
    static const QStringList dates{QStringLiteral("a.InOutDate"), QStringLiteral("a.PrintDate"), QStringLiteral("a.CheckDate"),
                                   QStringLiteral("a.SuccEndDate"), QStringLiteral("a.CBHSDate")};
    static const char* const roles[] = {"a.SellMan",  "a.SafeMan",  "a.MassMan",    "a.InputMan",
                                        "a.PrintMan", "a.CheckMan", "a.SuccEndMan", "a.CBHSMan"};
    ListQuery q;
    addRange(q, f.range1, dates);
    addRange(q, f.range2, dates);
    q.equals(QStringLiteral("a.StoreID"), f.storeId, f.storeId > 0)
        .equals(QStringLiteral("a.ClientID"), f.clientId, f.clientId > 0)
        .equals(QStringLiteral("a.DepartID"), f.departId, f.departId > 0)
        .contains(QStringLiteral("c.SelfCode"), f.selfCode)
        .contains(QStringLiteral("c.GoodsName"), f.goodsName)
        .contains(QStringLiteral("c.Model"), f.model);
    addFolder(q, f.folderId, QStringLiteral("c"));
    q.contains(QStringLiteral("a.UserName"), f.userName)
        .contains(QStringLiteral("a.UserTele"), f.userTele)
        .equals(QStringLiteral("a.UserAddress"), f.userAddress.trimmed(), !f.userAddress.trimmed().isEmpty())
        .contains(QStringLiteral("a.InOutNo"), f.inOutNo)
        .contains(QStringLiteral("a.MadeBaoCode"), f.madeBaoCode)
        .contains(QStringLiteral("a.DesignCode"), f.designCode)
        .contains(QStringLiteral("a.OldInOutNo"), f.oldInOutNo)
        .contains(QStringLiteral("a.Notes"), f.note)
        .contains(f.otherKind == 1 ? QStringLiteral("a.CBNote") : QStringLiteral("a.SuccEndNote"), f.otherNotes);
    if (!f.stuffNotes.trimmed().isEmpty())
        q.where(QStringLiteral("a.ScRecNum in (select ScRecNum from MadeInfo_Stuff where Notes ILIKE '%' || like_escape(:rf_stuff)"
                               " || '%' ESCAPE '\\')"),
                {{QStringLiteral(":rf_stuff"), f.stuffNotes.trimmed()}});
    switch (f.check) {
    case 1: q.where(QStringLiteral("a.InOutFlags & 4 = 0")); break;
    case 2: q.where(QStringLiteral("a.InOutFlags & 4 = 4")); break;
    case 3: q.where(QStringLiteral("a.InOutFlags & 4 = 4 and a.SuccEndDate is null")); break;
    case 4: q.where(QStringLiteral("a.SuccEndDate is not null")); break;
    default: break;
    }
    if (f.print == 1) q.where(QStringLiteral("a.InOutFlags & 2 = 0"));
    if (f.print == 2) q.where(QStringLiteral("a.InOutFlags & 2 = 2"));
    if (f.typeItem == 1) q.where(QStringLiteral("a.InOutType = 0"));
    if (f.typeItem == 2) q.where(QStringLiteral("a.InOutType = 1"));
    if (!f.person.trimmed().isEmpty() && f.personRole >= 0 && f.personRole < 8)
        q.equals(QLatin1String(roles[f.personRole]), f.person.trimmed());
    q.departScope(scopes, QStringLiteral("a")).storeScope(scopes, QStringLiteral("a")).clientScope(scopes.clients, QStringLiteral("a"));
    q.goodsFolderScope(scopes, QStringLiteral("c"));
    q.ownRecords(scopes, QStringLiteral("a.InputMan"));
    return q;
}

} // namespace decisionreports
