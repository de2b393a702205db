// The department tree's steps: the editor's checks and the delete of a department.
// Adding and placing a department go through TreeStore (the editor's save places a new
// department under its parent in the same transaction), so ParentID and Paths stay right.
#pragma once

#include "TreeStore.h"
#include "Workstation.h"
#include "core/Step.h"
#include "db/Connection.h"

#include <QString>
#include <QVector>

namespace DepartmentSteps {

// The editor's checks, in order: "部门编码不能为空", "部门名称不能为空", "请选择部门属性"
// (the controls BMid, BMname, BMsx are focused).
StepResult check(const QString& code, const QString& name, const QString& attributeText);

// What keeps a department from being deleted: its staff, the data scopes that grant it,
// and every record of the program that names it (each table with a department column).
QVector<TreeUse> uses(Connection& db = Connection::main());

// Deletes a department that has no sub-departments and that nothing names, in one
// transaction; refused with "该部门下还有下级部门，不能删除！", "该部门下还有人员，不能删除！",
// "该部门已设为操作员的管辖部门，不能删除！" or "该部门已有业务数据，不能删除！", on ws's
// connection; needs right 104050 ("没有删除基础资料权限！"). The question is the form's.
// Throws DbError.
StepResult remove(int departId, const Workstation& ws);

} // namespace DepartmentSteps
