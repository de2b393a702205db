// The steps of the coded-entry window over YansecimaKf, whose rows of kind 2 are the
// warehouses: the list, the checks and the save of one entry, and the delete of a warehouse
// that nothing names any more. Code and name together are unique within a kind, letter
// case ignored (the database's unique index backs the check against two workstations).
#pragma once

#include "Workstation.h"
#include "core/Step.h"
#include "db/Connection.h"

#include <QString>

// The kind of the warehouses among the coded entries.
constexpr int kWarehouseKind = 2;

struct CodedEntry {
    int storeId = 0;      // 0 for a new entry; the new id after its save
    QString code, name;   // TypeCode, TypeName
    int status = 0;       // ZTFlags: 0 in use ("启用"), 1 stopped ("停用")
    QString version;      // an existing entry's version (xmin) as the list showed it (RowVersion)
};

namespace WarehouseSteps {

inline const QString ChangedMeanwhile = QStringLiteral("该记录已被其他工作站修改，请刷新后再修改！");

// The list of a kind: every column, with ZTFlagsName ("正常" or "停用"), the group names of
// lookup lists 12 and 13 (ZuflagName, ZuflagName2) and the row's version (RowVersion).
QString listSql();   // :kind bound to the kind

// "编号不能为空!" (focus NumberCode), "名称不能为空!" (focus ClientName), then
// "信息重复，不能保存!" when another entry of the kind has the same code and name.
StepResult check(int kind, const CodedEntry& entry, Connection& db = Connection::main());
// Checks and writes the entry (trimmed code and name, status, kind) in one transaction; a
// new entry receives its id. An existing entry is written only over the version the list
// showed: one gone meanwhile ("该记录已不存在，请刷新后再试！") or changed meanwhile (a warehouse
// stopped on another workstation, ChangedMeanwhile) is refused. On ws's connection; a warehouse
// is saved under the right of 库房设置, the command that offers the window ("你没有权限添加！",
// "你没有权限修改！"), the other kinds under none.
StepResult save(int kind, CodedEntry& entry, const Workstation& ws);

// Why a warehouse cannot be deleted (documents, orders, stock, stocktakes, production
// orders or an operator's scope name it); empty when nothing does.
QString warehouseInUse(int storeId, Connection& db = Connection::main());
// Deletes an entry, on ws's connection; a warehouse only while nothing names it. Needs right
// 104050 ("没有删除基础资料权限！").
StepResult remove(int storeId, const Workstation& ws);

} // namespace WarehouseSteps
