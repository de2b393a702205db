// The steps of the rights editor ("操作员权限设置"): reading an operator's rights into the
// two trees, searching the catalogue, and the four commands that write: save the trees,
// paste another operator's rights, remove all rights, delete the operator.
//
// "保存" writes only what the person changed in the trees, the rights moved to the granted side
// and those moved away, so a right another workstation granted or took meanwhile stays as
// that workstation left it; two saves at once each apply their own changes, one after the
// other under the account's lock.
//
// Every writing step checks the rights assignment right (101030, or the administrator
// account) again, refuses to touch the rights or the account of the operator who is logged
// in (nobody grants himself rights or locks himself out), never deletes the administrator
// account, runs in one transaction that locks the operator's account row, and writes an
// operation-log entry under "权限设置" that names the operator, never a password.
#pragma once

#include "Workstation.h"
#include "admin/RightsTrees.h"
#include "core/Step.h"

#include <QList>
#include <QString>
#include <QVector>

namespace RightsSteps {

struct OperatorEntry {
    QString code;
    QString name;
    // the line of the operator list: code + "__" + name
    QString text() const { return code + QStringLiteral("__") + name; }
};

// Every operator account, by code. Throws DbError.
QVector<OperatorEntry> Operators();

// The catalogue rights the operator does not hold (every right except his granted rights
// that have no child), and those he holds; parents before children. Throw DbError.
QVector<RightRow> DeniedRows(const QString& user);
QVector<RightRow> GrantedRows(const QString& user);
// Both trees of the operator, as the editor shows them on choosing him.
void LoadTrees(RightsEditor& editor, const QString& user);

// The rights the search finds (PowerFlag 0) whose name contains the text, the typed text
// taken literally; top rights first. Throws DbError.
QList<int> Search(const QString& text);

// Whether the workstation's operator may assign rights (right 101030 or the administrator).
bool MayAssignRights(const Workstation& ws);

// "保存": the rights in `shown` but not in `read` are granted, those in `read` but not in
// `shown` are taken away; every other right of the operator stays as it is now (numbers that
// are not in the catalogue are passed over). A granted right brings its parents along, and a
// right taken away stays while a right the operator holds afterwards lies below it: a right
// always has its parents, whatever another workstation changed meanwhile, or its menu would
// not show.
StepResult Save(const QString& user, const QList<int>& read, const QList<int>& shown, const Workstation& ws);
// "粘贴权限": the operator `to` holds exactly the rights of the operator `from` afterwards.
StepResult Paste(const QString& from, const QString& to, const Workstation& ws);
// "删除所有权限".
StepResult RemoveAll(const QString& user, const Workstation& ws);
// "删除操作员": the account and its rights go, the staff record stays with its operator flag
// cleared (its data scopes stay, as when the staff editor removes the account).
StepResult DeleteOperator(const QString& user, const Workstation& ws);

// The refusals.
inline const QString kNoRight = QStringLiteral("您没有权限分配的权限！");
inline const QString kNoOperator = QStringLiteral("请先选择操作员！");
inline const QString kOwnRights = QStringLiteral("不能修改自己的权限！");
inline const QString kOwnAccount = QStringLiteral("不能删除自己的操作员账号！");
inline const QString kAdminAccount = QStringLiteral("不能删除管理员账号！");
inline const QString kGone = QStringLiteral("该操作员已不存在！");
inline const QString kSourceGone = QStringLiteral("被复制权限的操作员已不存在！");

} // namespace RightsSteps
