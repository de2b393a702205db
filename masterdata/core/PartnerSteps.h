// The business partners (ClientInfo) and their category tree (TYClient): the kinds of
// partner, the category steps of the partner window, the partner editor's checks, moving
// partners to another category and deleting a partner. The category tree changes only
// through TreeStore, so Paths stays right and the partner scopes (a category with every
// category below it) keep answering correctly.
#pragma once

#include "TreeStore.h"
#include "Workstation.h"
#include "core/Step.h"
#include "db/Connection.h"
#include "lists/ListQuery.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace PartnerSteps {

// The partner kinds of LeixingFlag, in the editor's order: 0 "供应商" … 6 "其他".
const QStringList& kindNames();
// The kind's name; any value outside 0..6 (NULL, -1) is "其他".
QString kindName(int flag);

// The category tree with this window's refusals.
TreeTable categoryTable();

// A new category named name under parentId (0 or less: a top category): its id. On ws's
// connection, under the right of the partner window (往来单位) that offers it ("你没有权限添加！").
// Throws DbError.
Result<int> addCategory(int parentId, const QString& name, const Workstation& ws);
// Renames a category, on ws's connection, under the right of the partner window (往来单位)
// that offers it ("你没有权限修改！"); a blank name is refused without a message. Throws
// DbError.
StepResult renameCategory(int id, const QString& name, const Workstation& ws);
// Deletes a category without subcategories and partners that no operator's scope names:
// "有下属目录,请先删除下属目录,才能删除!", "本目录下面有客户数据，不能删除！",
// "该目录在人员的管辖客户范围中,不能删除!"; needs right 104050, as every delete of base data
// ("没有删除基础资料权限！"). Throws DbError.
StepResult deleteCategory(int id, const Workstation& ws);

// The partners of one category, not those of its subcategories, with the kind's name in
// LeixingFlagName, by code. No data scope applies to this list.
ListQuery categoryListQuery(int categoryId);

// The editor's checks in their order: "单位编号不能为空!", "单位编号重复!",
// "单位名称不能为空!", "单位名称重复!". Codes and names are compared trimmed and without
// regard to letter case; clientId is the partner being changed (0 for a new one), whose
// own code and name do not count. The refusal names the box to focus ("ClientCode",
// "ClientName"). Throws DbError.
StepResult checkPartner(const QString& code, const QString& name, int clientId, Connection& db = Connection::main());

// Moves the partners into the category, all or none: "类别更换失败!" when a partner or the
// category no longer exists. On ws's connection, under the right of the partner window that
// offers the move ("你没有权限修改！"). Throws DbError.
StepResult movePartners(const QList<int>& clientIds, int categoryId, const Workstation& ws);

// Deletes a partner, under right 104050 ("没有删除基础资料权限！"), refused while a
// document, the ledger, a price list or an invoice names it. Throws DbError.
StepResult deletePartner(int clientId, const Workstation& ws);

} // namespace PartnerSteps
