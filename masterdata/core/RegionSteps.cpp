/*
 * Serves the region window and the address boxes from the tree in Diqu. Deleting goes through
 * TreeStore with the texts of regionTable(), after the right is tested. The lookups read the table
 * directly and answer an unknown id with 0 or an empty text instead of an error.
 */
#include "RegionSteps.h"

#include "LoginState.h"
#include "db/DataSet.h"

namespace RegionSteps {

TreeTable regionTable()
{
    TreeTable t = TreeTable::regions();
    t.childrenText = QStringLiteral("有下属地址,请先删除下属地址,才能删除!");
    return t;
}

StepResult check(const QString& code, const QString& name)
{
    if (code.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("区域编码不能为空"), QStringLiteral("EditCode"));
    if (name.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("区域名称不能为空"), QStringLiteral("EditName"));
    return StepResult::done();
}

int parentForNew(int addId, Connection& db)
{
    if (addId <= 0) return 0;
    return db.scalar(QStringLiteral("SELECT AddID FROM Diqu WHERE AddID = :id"), {{QStringLiteral(":id"), addId}}).isValid() ? addId : 0;
}

StepResult remove(int addId, const Workstation& ws)
{
    if (!ws.right(Right::DeleteBaseData)) return StepResult::refuse(QStringLiteral("没有删除基础资料权限！"));
    return TreeStore(regionTable(), ws.connection()).remove(addId, TreeStore::Children::Refuse);
}

QString addressText(int addId, Connection& db)
{
    DataSet q(db);
    // The left join keeps a top region, which has no parent row, and coalesce keeps a missing name
    // from making the whole text NULL. "浙江省" above "杭州市" gives "浙江省杭州市".
    q.open(QStringLiteral("SELECT coalesce(trim(p.AddName), '') || coalesce(trim(r.AddName), '') AS address "
                          "FROM Diqu r LEFT JOIN Diqu p ON p.AddID = r.ParentID WHERE r.AddID = :id"),
           {{QStringLiteral(":id"), addId}});
    return q.isEmpty() ? QString() : q.asString(QStringLiteral("address"));
}

} // namespace RegionSteps
