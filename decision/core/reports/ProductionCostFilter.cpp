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
    using F = ProductionFilter;
    static const ListFilter<F> boxes =
        ListFilter<F>()
            .dateRanges({&F::range1, &F::range2}, {"a.InOutDate", "a.PrintDate", "a.CheckDate", "a.SuccEndDate", "a.CBHSDate"})
            .id("a.StoreID", &F::storeId)
            .id("a.ClientID", &F::clientId)
            .id("a.DepartID", &F::departId)
            .contains("c.SelfCode", &F::selfCode)
            .contains("c.GoodsName", &F::goodsName)
            .contains("c.Model", &F::model)
            .goodsFolder(&F::folderId)
            .contains("a.UserName", &F::userName)
            .contains("a.UserTele", &F::userTele)
            .equalsText("a.UserAddress", &F::userAddress)
            .contains("a.InOutNo", &F::inOutNo)
            .contains("a.MadeBaoCode", &F::madeBaoCode)
            .contains("a.DesignCode", &F::designCode)
            .contains("a.OldInOutNo", &F::oldInOutNo)
            .contains("a.Notes", &F::note)
            .containsIn(&F::otherKind, {"a.SuccEndNote", "a.CBNote"}, &F::otherNotes)
            .textCondition(&F::stuffNotes, "a.ScRecNum in (select ScRecNum from MadeInfo_Stuff where Notes ILIKE '%' || like_escape(%1)"
                                           " || '%' ESCAPE '\\')")
            .choice(&F::check, {{1, "a.InOutFlags & 4 = 0"},
                                {2, "a.InOutFlags & 4 = 4"},
                                {3, "a.InOutFlags & 4 = 4 and a.SuccEndDate is null"},
                                {4, "a.SuccEndDate is not null"}})
            .choice(&F::print, {{1, "a.InOutFlags & 2 = 0"}, {2, "a.InOutFlags & 2 = 2"}})
            .choice(&F::typeItem, {{1, "a.InOutType = 0"}, {2, "a.InOutType = 1"}})
            .person(&F::person, &F::personRole,
                    {"a.SellMan", "a.SafeMan", "a.MassMan", "a.InputMan", "a.PrintMan", "a.CheckMan", "a.SuccEndMan", "a.CBHSMan"});
    ListQuery q;
    boxes.apply(q, f);
    q.departScope(scopes, QStringLiteral("a")).storeScope(scopes, QStringLiteral("a")).clientScope(scopes.clients, QStringLiteral("a"));
    q.goodsFolderScope(scopes, QStringLiteral("c"));
    q.ownRecords(scopes, QStringLiteral("a.InputMan"));
    return q;
}

} // namespace decisionreports
