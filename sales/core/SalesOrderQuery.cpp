/*
 * Hands the sales order kind to the order engine's line query and reprint, adding no condition or
 * check of its own.
 */
#include "SalesOrderQuery.h"

#include "SalesOrderKind.h"

namespace sales {

ListQuery salesOrderQuery(const DataScopes& scopes, const orders::OrderFilter& f)
{
    return orders::orderLineQuery(SalesOrderKind::instance(), scopes, f);
}

StepResult reprintSalesOrder(int OrderRecnum, const Workstation& env)
{
    return orders::reprintOrder(SalesOrderKind::instance(), OrderRecnum, env);
}

} // namespace sales
