// The filter of the decision reports over production and outsourcing orders (工时统计,
// 材料统计, 生产成本分析, 生产效率分析): two date ranges, warehouse, partner, department, the
// product, the order texts, the state boxes and a person in a role, within the operator's
// department, warehouse, partner and goods-folder scopes and "own records only" (InputMan),
// over MadeInfoMaster a and the product GoodsInfoList c.
#pragma once

#include "reports/GrossProfitFilter.h"

namespace decisionreports {

struct ProductionFilter {
    // kinds: 0 a.InOutDate (制单日期), 1 a.PrintDate, 2 a.CheckDate, 3 a.SuccEndDate (完工日期),
    // 4 a.CBHSDate (成本核算日期)
    DateRange range1, range2;
    int storeId = 0, clientId = 0, departId = 0;
    QString selfCode, goodsName, model;
    int folderId = 0;
    QString userName, userTele, inOutNo, madeBaoCode, designCode, oldInOutNo, note;
    QString userAddress;          // equal, as typed (trimmed)
    QString otherNotes;           // 完工说明 or 成本说明 by otherKind (0, 1)
    int otherKind = 0;
    QString stuffNotes;           // 辅料说明: orders with a material line whose remark holds it
    int check = 0;                // 0 any, 1 未审核, 2 已审核, 3 未完工已审核, 4 已完工
    int print = 0;                // 0 any, 1 未打印, 2 已打印
    int typeItem = 0;             // 0 any, 1 生产单 (0), 2 委外单 (1)
    // A person in a role: 0 总负责人 SellMan, 1 总安全员 SafeMan, 2 总质检员 MassMan, 3 制单员
    // InputMan, 4 打印员, 5 审核人, 6 完工人员, 7 成本核算员.
    QString person;
    int personRole = 0;
};

ListQuery productionConditions(const ProductionFilter& f, const DataScopes& scopes);

QStringList productionDateKinds();     // 制单日期, 打印日期, 审核日期, 完工日期, 成本核算日期
QStringList productionPersonRoles();   // 总负责人 … 成本核算员

} // namespace decisionreports
