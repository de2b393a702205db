// The sales order query ("销售订单查询") and the sales order picker over the order query of
// the orders area, with the sales order kind: its lines within the operator's customer scope,
// and the reprint of a printed sales order (特权打印) under the order's print right.
#pragma once

#include "OrderQuery.h"

namespace sales {

ListQuery salesOrderQuery(const DataScopes& scopes, const orders::OrderFilter& filter);
StepResult reprintSalesOrder(int OrderRecnum, const Workstation& env);

} // namespace sales
