// The inspection check items of the asset classes (FixedCheckClass): what an inspection looks
// at (main and sub category), the range a measured value should lie in, and the words for
// pass and fail.
//
// Within one class no two items share main and sub category, and an item without a sub
// category stands for its whole main category: a new item A is refused while the class holds
// any item A, and an item A/B while it holds A/B. The editor's save tests this inside its
// transaction under a lock of the class, so two workstations cannot both add the same item.
// Pasting a class's items into another leaves out those the target would refuse by the same
// rule (a second paste adds nothing); moving items to another class is all or nothing. Every
// save, paste and import keeps the class it writes into until it commits, and refuses by the
// class's name when another workstation deleted it meanwhile ("资产类别“…”已不存在，请重新选择
// 资产类别！"): no item is left under a class that is gone.
#pragma once

#include "TreeStore.h"
#include "Workstation.h"
#include "lists/CheckItemRows.h"
#include "core/Step.h"
#include "db/Connection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

namespace equipment {

// The asset class tree (FixedClass) the items are kept under.
TreeTable assetClassTree();

// An item as the editor holds it.
struct CheckItemInput {
    int checkId = 0;     // 0: a new item
    int classId = 0;     // its asset class
    QString typeName, minTypeName, successName, errorName;
    QString className;   // the class as the operator was shown it
};

// The editor's checks in their order: "巡检大类不能为空!" (TypeName), "巡检类目重复!"
// (TypeName), "通过标题不能为空!" (SuccessName), "未通过标题不能为空!" (ErrorName).
// Throws DbError.
StepResult checkItem(const CheckItemInput& in, Connection& db = Connection::main());

// Inside the save's transaction, before the item is written: keeps the class and locks its
// items against other saves, refuses an edited item that is gone ("该项目已不存在，请刷新后再试！"), then
// checks the item on what is stored now.
StepResult lockItemSave(const CheckItemInput& in, Connection& db = Connection::main());

// The items of a class, as the list shows them (by CheckID).
QString classItemsSql();

// The copy, the move and the import run on ws's connection under the right of the inspection
// items' window (巡检参数) that offers them ("你没有权限添加！", "你没有权限修改！").
//
// Copies the items of class source into class target in one transaction, leaving out what
// the editor would refuse there; nothing when both are the same. The number copied; refused by
// targetName when the target is gone. Throws DbError.
Result<int> pasteItems(int source, int target, const QString& targetName, const Workstation& ws);

// Moves the items to class target in one transaction: all of them or none
// ("类目目录移动失败!" when an item or the class is gone). Throws DbError.
StepResult moveItems(const QList<int>& checkIds, int target, const Workstation& ws);

// Deletes the items (one transaction) or every item of a class, on ws's connection; the
// results recorded with them stay with their inspection records. Under the right of the
// inspection items' window (巡检参数), which offers them ("你没有权限删除！"). The number
// deleted. Throws DbError.
Result<int> removeItems(const QList<int>& checkIds, const Workstation& ws);
Result<int> removeClassItems(int classId, const Workstation& ws);

// One worksheet row of an import, texts trimmed; what the import added and left out.
using ::CheckItemImportResult;
using ::CheckItemImportRow;
// Adds the rows as items of the class in one transaction under the editor's lock, the class
// kept until it commits (refused by className, nothing added, when it is gone); a row the
// editor would refuse (or a bound that is no number, a text too long) is left out and named.
Result<CheckItemImportResult> importItems(int classId, const QString& className, const QVector<CheckItemImportRow>& rows,
                                          const Workstation& ws);

} // namespace equipment
