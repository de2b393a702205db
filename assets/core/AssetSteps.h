// The steps of the asset register: the class tree (资产目录), the asset card's checks, moving
// assets to another class, deleting and importing assets, the disposal and its restore, and
// the asset change. Each step runs on the workstation's connection, in one transaction where
// it writes more than one row, and returns a refusal with the form's sentence instead of
// showing it.
#pragma once

#include "TreeStore.h"
#include "Workstation.h"
#include "core/Step.h"
#include "db/Connection.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <utility>

namespace AssetSteps {

// The depreciation methods in the order the combos list them (after an empty item).
QStringList depreciationMethods();
inline const QString WorkloadMethod = QStringLiteral("工作量法");
// A step's refusal for a command whose form offers it only with its right and names none.
inline const QString NoRightText = QStringLiteral("你没有权限进行此操作！");

// FixedClass: FixClassID, FixClassName, ParentID, Paths.
TreeTable classTable();

// A new class under parentId (0 or less: at the top), its ParentID and Paths written in the
// transaction of its insert with the id the server gave it, on ws's connection. Refuses a
// blank name, and an operator without the right of the asset window (资产增加) whose tree
// offers it ("你没有权限添加！").
Result<int> addClass(int parentId, const QString& name, const Workstation& ws);
// Renames a class, on ws's connection, under the right of the asset window (资产增加) whose
// tree offers it ("你没有权限修改！"); the same name checks as a new class.
StepResult renameClass(int classId, const QString& name, const Workstation& ws);
// Deletes a class that has no sub-classes, no assets and no inspection items; needs right
// 104050 (删除基础资料).
StepResult removeClass(int classId, const Workstation& ws);

// The card's boxes as typed, for its checks.
struct CardInput {
    QString code, name, department;
    QString sumMoneys, yiZheMoneys, sumMonth, yiMonth, canzhiLv;
};
// Whether another asset than fixId (0: a new asset) already has the code (letter case
// ignored, as the register's unique index does).
bool codeTaken(const QString& code, int fixId, Connection& db = Connection::main());
// The card's checks in their order, each refusal naming the box to focus; the figures are
// read as every typed figure is (ReadTypedAmount: 资产金额, 已折金额, 残值率(%) as typed, none
// below zero, within the bound; the months whole numbers), before they are compared.
StepResult checkCard(const CardInput& in, int fixId, Connection& db = Connection::main());

// Moves the assets into the class in one transaction on ws's connection: all or none
// ("资产目录移动失败!" when the class or one of the assets is gone). Under the right of the
// asset window that offers the move ("你没有权限修改！").
StepResult moveAssets(const QList<int>& fixIds, int classId, const Workstation& ws);

// Deletes an asset without records: none in the equipment records, no month booked, no
// workload entered; its empty month rows go with it. Needs right 104050 and the asset
// within the operator's departments.
StepResult deleteAsset(int fixId, const Workstation& ws);

// Adds the asset rows of an import into the class (className as the tree shows it), kept
// until the import commits: a class deleted meanwhile refuses the import whole ("资产类别“…”
// 已不存在，请重新选择资产类别！", nothing imported). Each row under the card's rules (a code
// that exists or repeats, or a row without code, name or department, is left out and
// named). A figure or a date is taken only as it stands: an amount that is no amount, is
// negative or has more than four decimals, a month count that is no whole number or is
// negative, a date that is no date or lies outside what the date boxes hold leaves the row
// out, naming the column and the cell. Fields: FixCode, FixName, FixModel, FixUnit, Canshu,
// DepartName, Biaohao, Cangjia, Baocundifang, BuyDate, SumMoneys, SumMonth, Note. On ws's
// connection, under the right of the asset window that offers the import ("你没有权限添加！").
Result<std::pair<int, QStringList>> importAssets(int classId, const QString& className,
                                                 const QVector<std::pair<int, QMap<QString, QString>>>& rows,
                                                 const Workstation& ws);

// The columns by which the asset register, its picker and every look-up of a typed asset code
// keep to the operator's scopes: the asset's department.
const ScopeColumns& assetScopes();

// ---- disposal and restore
// The FixID of the asset in service with this code (trimmed, letter case ignored) within the
// operator's departments.
std::optional<int> findInService(const QString& code, const Workstation& ws);
struct Disposal {
    QString code;          // the code box
    int method = -1;       // 减少方式 (ValueOrder of list 19), -1 none
    int department = -1;   // 处理部门, -1 none
    QString departmentText;
    QString person;        // 处理人员's staff code
    QString personText;
    QString receiver;      // 单位个人
    QDate date;            // 减少日期 (invalid: the server's date)
    QString amount;        // 处理金额 as typed
    QString note;          // 减少说明
    bool wasDisposed = false;   // the asset was disposed when loaded (查看): the save rewrites its data
};
// The disposal's checks; 处理金额 is read as every typed figure is (ReadTypedAmount).
StepResult checkDisposal(const Disposal& d);
// Marks the asset disposed with its data, stamps HFMan/HFDate, logs "资产减少信息 资产编号：".
// A disposal needs right 910201, rewriting one 910202; the asset, within the operator's
// departments, must still be in the state the dialog loaded (checked under its row lock, so
// that of two workstations disposing of one asset the second is refused).
StepResult saveDisposal(int fixId, const Disposal& d, const Workstation& ws);
// Back in service: bit 1 cleared, the disposal data but person and date cleared; logs
// "恢复资产减少 编号号：" under "资产减少". Needs right 910203 and the asset within the
// operator's departments; refused when the asset is not disposed.
StepResult restoreAsset(int fixId, const Workstation& ws);

// ---- asset change
struct Change {
    QString code;
    int department = -1;
    QString departmentText;
    QString location, use, method, note;
    QString sumMoneys, yiZheMoneys, syuMoneys, sumMonth, yiMonth, zheLv, workValue, yiWorkValue, workMonthValue,
        canzhiMoney, canzhiLv, monthMoneys;
    QString version;   // the asset's version (xmin) as the dialog loaded it
};
inline const QString ChangedMeanwhile =
    QStringLiteral("该资产在打开后已被其他操作修改（如折旧、反折旧或变更），本次没有保存，请重新查询后再变更！");
// The change's checks, each refusal naming the box to focus: every figure written is read as
// every typed figure is (ReadTypedAmount, none below zero; the months whole numbers), then
// compared (已折金额 within 资产金额, 已折月份 within 总折月份, 残值率 at most 100).
StepResult checkChange(const Change& c);
// Writes the changeable columns of an asset in service, stamps ChangeMan/ChangeDate, sets
// FixFlag bit 2 and logs "资产变更 资产编号：". Needs right 910300, the asset and its new
// department within the operator's departments; refused when the asset was disposed meanwhile
// or is no longer the version the dialog loaded (ChangedMeanwhile: a depreciation run, its
// undo or another change). The net value is the new 资产金额 less the depreciation the asset
// holds under the lock, never a figure of the dialog: an asset is never worth more than its
// cost less its depreciation. A text longer than its column is refused by its box.
StepResult saveChange(int fixId, const Change& c, const Workstation& ws);

// A typed amount as a bound value: the amount, or NULL for an empty box (the checks refuse
// a text that is no amount, by its box, before anything is written).
QVariant amountValue(const QString& text);
// A typed whole number, or NULL.
QVariant wholeValue(const QString& text);

} // namespace AssetSteps
