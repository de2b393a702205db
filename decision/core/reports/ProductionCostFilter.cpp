/*
 * Translates a ProductionFilter into one bound condition over MadeInfoMaster a and GoodsInfoList
 * c, for queries that supply those two aliases themselves. The filter boxes are applied first,
 * then the operator's scopes and the own-records rule narrow the result further. The caption lists
 * run parallel to the column lists inside productionConditions.
 */
#include "ProductionCostFilter.h"
#include "names/Documents.h"
#include "orders/MadeOrderKind.h"

namespace decisionreports {

namespace madeflag = production::madeflag;
using production::MadeType;

QStringList productionDateKinds()
{
    // Same order as the columns given to dateRanges below: item 3, 完工日期, reads a.SuccEndDate.
    return {QStringLiteral("制单日期"), QStringLiteral("打印日期"), QStringLiteral("审核日期"), QStringLiteral("完工日期"),
            QStringLiteral("成本核算日期")};
}

QStringList productionPersonRoles()
{
    // Same order as the person() columns below: item 5, 审核人, reads a.CheckMan. Reorder both
    // together.
    return {QStringLiteral("总负责人"), QStringLiteral("总安全员"), QStringLiteral("总质检员"), QStringLiteral("制单员"),
            QStringLiteral("打印员"),   QStringLiteral("审核人"),   QStringLiteral("完工人员"), QStringLiteral("成本核算员")};
}

ListQuery productionConditions(const ProductionFilter& f, const DataScopes& scopes)
{
    using F = ProductionFilter;
    // Built once and reused, since it stores member pointers and no filter values. The material
    // remark is tested with a subquery, not a join, so an order with three matching material lines
    // still appears once and its sums are not tripled. Check state 4 asks only for a completion
    // date, approved or not, while 3 needs approval and no completion date.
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
            .choice(&F::check, {{1, flagsClear("a.InOutFlags", madeflag::Approved)},
                                {2, flagsSet("a.InOutFlags", madeflag::Approved)},
                                {3, flagsSet("a.InOutFlags", madeflag::Approved) + QStringLiteral(" and a.SuccEndDate is null")},
                                {4, QStringLiteral("a.SuccEndDate is not null")}})
            .choice(&F::print, {{1, flagsClear("a.InOutFlags", madeflag::Printed)}, {2, flagsSet("a.InOutFlags", madeflag::Printed)}})
            .choice(&F::typeItem, {{1, QStringLiteral("a.InOutType = %1").arg(int(MadeType::Production))},
                                   {2, QStringLiteral("a.InOutType = %1").arg(int(MadeType::Outsourcing))}})
            .person(&F::person, &F::personRole,
                    {"a.SellMan", "a.SafeMan", "a.MassMan", "a.InputMan", "a.PrintMan", "a.CheckMan", "a.SuccEndMan", "a.CBHSMan"});
    ListQuery q;
    boxes.apply(q, f);
    q.departScope(scopes, QStringLiteral("a")).storeScope(scopes, QStringLiteral("a")).clientScope(scopes.clients, QStringLiteral("a"));
    // Unlike reportCondition for the period reports, orders are also limited by the folder of
    // their product, which is why the query must join the product as c.
    q.goodsFolderScope(scopes, QStringLiteral("c"));
    q.ownRecords(scopes, QStringLiteral("a.InputMan"));
    return q;
}

} // namespace decisionreports
