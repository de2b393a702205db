// The process steps (工序) of the goods folders: the list of a folder's steps, the editor's
// checks and the folder operations of "工序设置" (paste a folder's steps into another, move
// steps to another folder, delete steps).
//
// Within one folder no two steps share a code, compared trimmed and without regard to case.
// The editor's save tests this inside its transaction under a lock of the folder, so two
// workstations cannot both add the same code; pasting leaves out the steps whose code the
// target holds already, so pasting twice adds nothing the second time. Moving is all or
// nothing. A step that orders have progress rows for is not deleted, so their progress
// keeps its step.
//
// Every save, paste and import keeps the folder it writes into until it commits, and refuses
// by the folder's name when another workstation deleted it meanwhile ("商品目录“…”已不存在，
// 请重新选择商品目录！"): no step is left under a folder that is gone, and a delete of the
// folder begun meanwhile waits, then finds the steps and refuses.
#pragma once

#include "Workstation.h"
#include "core/Step.h"
#include "db/Connection.h"
#include "lists/ListQuery.h"

#include <QList>
#include <QString>

namespace production {

namespace steptext {
inline const QString NoCode = QStringLiteral("工序编号不能为空!");
inline const QString NoName = QStringLiteral("工序名称不能为空!");
inline const QString Duplicate = QStringLiteral("工序重复!");
inline const QString Gone = QStringLiteral("该工序已不存在，请刷新后再试！");
inline const QString MoveFailed = QStringLiteral("类目目录移动失败!");
inline const QString InUse = QStringLiteral("工序已有生产单的进度记录，不能删除！");
inline const QString NoDeleteRight = QStringLiteral("没有删除基础资料权限！");
} // namespace steptext

// A step as the editor holds it.
struct ProcessStepInput {
    int setId = 0;      // 0: a new step
    int folderId = 0;   // the goods folder
    QString code, name;
    QString folderName;   // the folder as the operator was shown it
};

// The steps of one folder (not of its sub-folders) with the names the list shows
// (DepartName, SellManName), by SetID.
ListQuery processStepsQuery(int folderId);

// The editor's checks in their order: code empty, name empty, code already in the folder.
// Focus: MadeTypeCode, MadeTypeName, MadeTypeCode. Throws DbError.
StepResult checkProcessStep(const ProcessStepInput& in, Connection& db = Connection::main());

// Inside a transaction: keeps other saves and pastes into the folder waiting until it ends.
void lockStepFolder(int folderId, Connection& db = Connection::main());

// Inside a transaction, before steps are written into the folder: the folder's row kept until
// the transaction ends (refused by folderName when it is gone), then lockStepFolder.
StepResult keepStepFolder(int folderId, const QString& folderName, Connection& db = Connection::main());

// Inside the save's transaction, before the step is written: keeps the folder and locks it
// against other saves (keepStepFolder), refuses an edited step that is gone, then checks the
// step on what is stored now.
StepResult lockProcessStepSave(const ProcessStepInput& in, Connection& db = Connection::main());

// Copies the steps of folder source into folder target in one transaction, leaving out
// those whose code the target holds already (and a second step of one code in the source);
// nothing when both are the same folder. The number of steps copied; refused by targetName
// when the target is gone (keepStepFolder). Throws DbError.
Result<int> pasteProcessSteps(int source, int target, const QString& targetName, Connection& db = Connection::main());

// Moves the steps to folder target in one transaction: all of them or none (a step or the
// folder gone refuses the whole move with "类目目录移动失败!"). Throws DbError.
StepResult moveProcessSteps(const QList<int>& setIds, int target, Connection& db = Connection::main());

// Deletes the steps in one transaction on ws's connection; refused as a whole when an order
// has progress rows for one of them, and without right 104050 (steps are base data:
// "没有删除基础资料权限！"). Throws DbError.
StepResult removeProcessSteps(const QList<int>& setIds, const Workstation& ws);
// Deletes the steps of a folder, with the same refusals.
StepResult removeFolderSteps(int folderId, const Workstation& ws);

} // namespace production
