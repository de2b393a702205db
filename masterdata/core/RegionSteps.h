// The regions of the address drop-downs (Diqu), a tree kept by TreeStore.
#pragma once

#include "TreeStore.h"
#include "Workstation.h"
#include "core/Step.h"
#include "db/Connection.h"

#include <QString>

namespace RegionSteps {

// The region tree with the refusals of the region window.
TreeTable regionTable();

// The region dialog's checks: "区域编码不能为空", "区域名称不能为空" (focus "EditCode",
// "EditName").
StepResult check(const QString& code, const QString& name);

// The parent of a region added under addId: addId while that region exists, else 0 (a top
// region). Throws DbError.
int parentForNew(int addId, Connection& db = Connection::main());

// Deletes a region without subregions, under right 104050: "没有删除基础资料权限！",
// "有下属地址,请先删除下属地址,才能删除!". Throws DbError.
StepResult remove(int addId, const Workstation& ws);

// The text an address box takes for a region: its parent's name followed directly by its
// own (its own alone for a top region). Throws DbError.
QString addressText(int addId, Connection& db = Connection::main());

} // namespace RegionSteps
