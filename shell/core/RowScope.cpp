#include "RowScope.h"

#include "db/Connection.h"
#include "db/SqlResult.h"

StepResult checkRowScope(const Workstation& ws, const ScopedRow& row)
{
    const bool departs = !row.departColumn.isEmpty() && ws.scopes.departs.isLimited();
    const bool own = !row.ownerColumn.isEmpty() && ws.scopes.ownRecordsOnly;
    if (!departs && !own) return StepResult::done();
    // table and column names are the callers' constants; the scope is built from integer ids
    QString sql = QStringLiteral("SELECT (true");
    SqlParams p{{QStringLiteral(":k"), row.key}};
    if (departs) sql += ws.scopes.departs.condition(QStringLiteral("a"), row.departColumn);
    if (own) {
        sql += QStringLiteral(" and coalesce(a.%1, '') = :op").arg(row.ownerColumn);
        p.add(QStringLiteral(":op"), ws.operatorId);
    }
    sql += QStringLiteral(") FROM %1 a WHERE a.%2 = :k").arg(row.table, row.keyColumn);
    SqlResult r = ws.connection().run(sql, p);
    if (!r.next() || r.value(0).toBool()) return StepResult::done();
    return StepResult::refuse(OutsideScopeText);
}
