// The two catalogues of check items: quality-check items per goods folder (MadeMassClass)
// and safety-inspection items for the whole company (MadeSafeClass). They are twins: one
// kind tells them apart.
//
// Within one folder (for safety: within the whole list) no two items share class and
// subclass, compared exactly as stored (an empty subclass is a subclass of its own, not a
// wildcard). The editor's save tests this inside its transaction under a lock of the folder,
// so two workstations cannot both add the same item; an edited item is compared with every
// other item, so renaming one into another's class and subclass is refused as well. Pasting
// a folder's items into another skips those the target already holds; moving items to
// another folder is all or nothing. Every save, paste and import of quality items keeps the
// folder it writes into until it commits, and refuses by the folder's name when another
// workstation deleted it meanwhile: no item is left under a folder that is gone.
#pragma once

#include "Workstation.h"
#include "core/Step.h"
#include "db/Connection.h"

#include <QList>
#include <QString>

namespace production {

enum class CheckKind { Quality, Safety };

struct CheckKindInfo {
    QString table;             // MadeMassClass, MadeSafeClass
    QString emptyClassText;    // "质量大类不能为空!"
    QString duplicateText;     // "质量类目重复!"
    bool folders = false;      // items kept per goods folder
};
const CheckKindInfo& checkKind(CheckKind kind);

// An item as the editor holds it.
struct CheckItemInput {
    int checkId = 0;           // 0: a new item
    int folderId = 0;          // quality: the goods folder
    QString typeName, minTypeName, successName, errorName;
    QString folderName;        // the folder as the operator was shown it
};

// The editor's checks in their order: class empty, class and subclass already present,
// pass title empty, fail title empty. Focus: TypeName, TypeName, SuccessName, ErrorName.
// Throws DbError.
StepResult checkItem(CheckKind kind, const CheckItemInput& in, Connection& db = Connection::main());

// Inside a transaction: keeps other saves of the folder's items (the safety list as a whole)
// waiting until it ends.
void lockFolder(CheckKind kind, int folderId, Connection& db = Connection::main());

// Inside a transaction, before items are written: the quality folder's row kept until the
// transaction ends (refused by folderName, "商品目录“…”已不存在，请重新选择商品目录！", when it
// is gone), then lockFolder.
StepResult keepFolder(CheckKind kind, int folderId, const QString& folderName, Connection& db = Connection::main());

// Inside the save's transaction, before the item is written: keeps the folder and locks its
// items (the safety list as a whole) against other saves (keepFolder), refuses an edited item that is gone
// ("该项目已不存在，请刷新后再试！"), then checks the item (checkItem) on what is stored now.
StepResult lockItemSave(CheckKind kind, const CheckItemInput& in, Connection& db = Connection::main());

// Copies the quality items of folder source into folder target, in one transaction, leaving
// out those whose class and subclass the target holds already; nothing when both are the
// same folder. The number of items copied; refused by targetName when the target is gone
// (keepFolder). Throws DbError.
Result<int> pasteQualityItems(int source, int target, const QString& targetName, Connection& db = Connection::main());

// Moves the quality items to folder target in one transaction: all of them or none. An item
// that is gone or a target folder that is gone refuses the whole move
// ("类目目录移动失败!"). Throws DbError.
StepResult moveQualityItems(const QList<int>& checkIds, int target, Connection& db = Connection::main());

// Deletes every quality item of the folder, on ws's connection; results already recorded
// stay. Items are base data, as removeItems deletes them: refused without right 104050
// ("没有删除基础资料权限！"). The number deleted. Throws DbError.
Result<int> removeFolderItems(int folderId, const Workstation& ws);

// Deletes the items, in one transaction on ws's connection; results already recorded stay
// with their records. Items are base data: refused without right 104050 ("没有删除基础资料
// 权限！"). The number deleted. Throws DbError.
Result<int> removeItems(CheckKind kind, const QList<int>& checkIds, const Workstation& ws);

} // namespace production
