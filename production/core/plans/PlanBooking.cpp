/*
 * Adds an order's quantity to the approved production plan it names, after finding that plan
 * within the operator's scopes.
 */
#include "PlanBooking.h"

#include "OrderDocument.h"
#include "ProductionPlanKind.h"
#include "RowScope.h"
#include "db/Connection.h"
#include "names/Documents.h"

namespace production {

Result<int> bookPlanQuantity(const Workstation& ws, const QString& planNumber, int product, const Currency& quantity)
{
    const QString number = planNumber.trimmed();
    if (number.isEmpty() || product <= 0) return 0;
    const Result<QVariant> plan =
        findReached(ws, orders::OrderDocument::approvedLookup(ProductionPlanKind::instance()), number, QStringLiteral("生产计划单"));
    // A refusal goes back to the caller, whereas a number that finds no plan is a plain 0.
    if (!plan) return plan.refusal();
    if (!plan->isValid()) return 0;
    // A null SuccNumber starts from zero, so booking 12.5 gives 12.5. If the plan found is for
    // another product, no row matches and 0 returns.
    return ws.connection().execute(QStringLiteral("UPDATE OrderInOut SET SuccNumber = coalesce(SuccNumber, 0) + :q::numeric(19,4)"
                                                  " WHERE OrderRecnum = :id AND InOutType = :t AND PlanGoodscode = :g"),
                                   {{QStringLiteral(":q"), quantity.toVariant()}, {QStringLiteral(":t"), int(OrderType::ProductionPlan)},
                                    {QStringLiteral(":id"), *plan}, {QStringLiteral(":g"), product}});
}

} // namespace production
