// The steps of the goods catalogue: the goods editor's checks, moving goods to another
// folder, deleting goods and folders. Goods are named by GoodsCode, which document lines
// store; the goods number SelfCode is unique without regard to letter case (the database's
// unique index backs the check against two workstations saving the same number at once).
#pragma once

#include "TreeStore.h"
#include "Workstation.h"
#include "core/Step.h"
#include "db/Connection.h"

#include <QList>
#include <QString>

namespace GoodsSteps {

// The goods folders with the refusals of the catalogue's folder commands.
TreeTable folderTable();

// The goods editor's checks, in its order: the number ("商品编号不能为空!", "商品编号重复!",
// focus SelfCode), then the name ("商品名称不能为空!", focus GoodsName). goodsCode is the
// record's own key (0 for a new record), which may keep its number.
StepResult checkGoods(const QString& selfCode, const QString& goodsName, int goodsCode,
                      Connection& db = Connection::main());
// Another record than exceptGoodsCode holds the number (letter case ignored).
bool selfCodeTaken(const QString& selfCode, int exceptGoodsCode, Connection& db = Connection::main());

// Puts the goods into folder muluId in one transaction on ws's connection: every goods or none
// ("商品目录移动失败!" when a goods or the folder is gone). A move changes the goods records:
// it needs right 104040 ("没有修改基础资料权限！").
StepResult moveGoods(const QList<int>& goodsCodes, int muluId, const Workstation& ws);

// Why a goods cannot be deleted: documents, stock, orders, price settings or production
// records name it; empty when nothing does.
QString goodsInUse(int goodsCode, Connection& db = Connection::main());
// Deletes the goods in one transaction on ws's connection, or none of them when one is still
// in use (its message names its number) or gone; needs right 104050 ("没有删除基础资料权限！").
StepResult deleteGoods(const QList<int>& goodsCodes, const Workstation& ws);

// Deletes a folder that has no subfolders, no goods and is named by no scope, price setting
// or production setting, on ws's connection; needs right 104050 ("没有删除基础资料权限！").
StepResult deleteFolder(int muluId, const Workstation& ws);

} // namespace GoodsSteps
