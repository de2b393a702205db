// "生产工时统计" and "生产材料统计" over the filtered production and outsourcing orders.
//
// Hours: the dispatched hours (MadeManListGs, TypeFlag 0; piece-work never counts) per
// product (汇总表), per order and worker (明细表) or per order, worker and dispatch date
// (派单明细表): SumDan (hour rows) and WorkMoneys (hours). Orders without hours are absent.
// The order's quantity and amount are keys, not sums.
//
// Materials: the material movements (MadeChangeStuff) per product and material (商品汇总表)
// or per order and material (商品明细表): SumDan (movement rows), BLAmount, LLAmount,
// YLAmount, TLAmount (prepared, issued, used, returned), the material's name (name + model
// + style) and unit.
//
// Order columns: InOutDate, SuccEndDate ("yyyy-mm-dd" texts), InOutNo, ClientName,
// DepartName, SellManName, SumAmount (MadeNumber), SumMoneyes (DJMoneys); product columns
// MuluName, LSelfCode, LGoodsName, LModel, LStyle, LUnit.
#pragma once

#include "reports/ProductionCostFilter.h"

#include <QStringList>

namespace decisionreports {

enum class HoursGrouping { Product = 0, OrderWorker = 1, Dispatch = 2 };
QStringList hoursGroupings();       // 汇总表, 明细表, 派单明细表
QStringList materialGroupings();    // 商品汇总表, 商品明细表

ListQuery productionHoursQuery(const ProductionFilter& f, const DataScopes& scopes, HoursGrouping g);
ListQuery productionMaterialsQuery(const ProductionFilter& f, const DataScopes& scopes, bool perOrder);

// The order columns (field names) both statistics show only per order.
QStringList productionOrderFields();

} // namespace decisionreports
