// "生产成本分析" and "生产效率分析" over the filtered production and outsourcing orders.
//
// Cost analysis: per product (汇总表) or per order (明细表) the quantities, the amount, the
// cost parts entered at costing and the book values the order's records imply: CLCB2, the
// material used (MadeChangeStuff ChangeFlag 2) at its price, and GSCB2, the dispatched
// hours (MadeManListGs TypeFlag 0). Both are empty for an order without such rows.
//
// Efficiency analysis: per completed order the agreed and taken days and the overrun, loss
// rate, yield, material and labour productivity, intake value and expected profit rate;
// by order date.
//
// Without the cost right the cost figures (CBMoneys, the cost parts, CLCB2, the expected
// profit rate) are empty.
#pragma once

#include "reports/ProductionCostFilter.h"

#include <QStringList>

namespace decisionreports {

QStringList costGroupings();   // 汇总表, 明细表
// The sixteen order columns of the cost analysis' 明细表.
QStringList costOrderFields();

ListQuery productionCostQuery(const ProductionFilter& f, const DataScopes& scopes, bool perOrder, bool withCost);
ListQuery productionEfficiencyQuery(const ProductionFilter& f, const DataScopes& scopes, bool withCost);

} // namespace decisionreports
