#include "PlanBooking.h"

#include "db/Connection.h"
#include "names/Documents.h"

namespace production {

int bookPlanQuantity(Connection& db, const QString& planNumber, int product, const Currency& quantity)
{
    const QString number = planNumber.trimmed();
    if (number.isEmpty() || product <= 0) return 0;
    return db.execute(QStringLiteral("UPDATE OrderInOut SET SuccNumber = coalesce(SuccNumber, 0) + :q::numeric(19,4)"
                                     " WHERE InOutType = :t AND InOutNo = :no AND PlanGoodscode = :g"),
                      {{QStringLiteral(":q"), quantity.toVariant()}, {QStringLiteral(":t"), int(OrderType::ProductionPlan)},
                       {QStringLiteral(":no"), number}, {QStringLiteral(":g"), product}});
}

} // namespace production
