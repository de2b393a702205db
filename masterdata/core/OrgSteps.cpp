/*
 * Guards the department tree from incomplete entries and from deletes that would leave rows
 * pointing nowhere. check() stops a save at the first blank field and names the control to focus.
 * remove() tests the operator's right, then gives TreeStore the children text and the list built
 * by uses(), both on the workstation's connection, so the search for references and the delete see
 * the same database.
 */
#include "OrgSteps.h"

#include "db/DataSet.h"

namespace DepartmentSteps {

StepResult check(const QString& code, const QString& name, const QString& attributeText)
{
    if (code.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("部门编码不能为空"), QStringLiteral("BMid"));
    if (name.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("部门名称不能为空"), QStringLiteral("BMname"));
    if (attributeText.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("请选择部门属性"), QStringLiteral("BMsx"));
    return StepResult::done();
}

QVector<TreeUse> uses(Connection& db)
{
    QVector<TreeUse> out{
        {QStringLiteral("DepartPeson"), QStringLiteral("DepartID"), QStringLiteral("该部门下还有人员，不能删除！")},
        // scope rows of other kinds keep warehouse, category and folder ids in the same column
        {QStringLiteral("(SELECT DepartID FROM DataGuanxia WHERE Typeflag = 0) scope_rows"), QStringLiteral("DepartID"),
         QStringLiteral("该部门已设为操作员的管辖部门，不能删除！")},
    };
    // every other table of the program with a department column (DepartID, SyDepartID,
    // ChuliDepartID, …): the names come from the catalogue, quoted by the server
    DataSet q(db);
    // Matching the end of the lowercased name takes SyDepartID as well as DepartID, and the type
    // filter leaves text columns out. Department is excluded because its own key would count as a
    // use of itself; the other two excluded tables already stand above with their own sentences.
    q.open(QStringLiteral("SELECT quote_ident(c.table_name) AS t, quote_ident(c.column_name) AS c "
                          "FROM information_schema.columns c "
                          "JOIN information_schema.tables t ON t.table_schema = c.table_schema AND t.table_name = c.table_name "
                          "WHERE t.table_type = 'BASE TABLE' AND c.table_schema = ANY (current_schemas(false)) "
                          "AND lower(c.column_name) LIKE '%departid' AND c.data_type IN ('integer', 'bigint', 'smallint') "
                          "AND lower(c.table_name) NOT IN ('department', 'departpeson', 'dataguanxia') "
                          "ORDER BY c.table_name, c.column_name"));
    // A table with two department columns gives two entries, so a department named in just one of
    // them is still found.
    for (int r = 0; r < q.recordCount(); ++r)
        out.push_back({q.value(r, QStringLiteral("t")).toString(), q.value(r, QStringLiteral("c")).toString(),
                       QStringLiteral("该部门已有业务数据，不能删除！")});
    return out;
}

StepResult remove(int departId, const Workstation& ws)
{
    if (!ws.right(Right::DeleteBaseData)) return StepResult::refuse(QStringLiteral("没有删除基础资料权限！"));
    Connection& db = ws.connection();
    TreeTable t = TreeTable::departments();
    t.childrenText = QStringLiteral("该部门下还有下级部门，不能删除！");
    return TreeStore(t, db).remove(departId, TreeStore::Children::Refuse, uses(db));
}

} // namespace DepartmentSteps
