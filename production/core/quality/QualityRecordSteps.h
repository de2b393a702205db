// Quality check records (DanjuType 1, results in MadeMass_Detail) and safety inspection
// records (DanjuType 0, results in MadeSafe_Detail): one table, one numbering series (47),
// twin steps told apart by CheckKind.
//
// A record's save is one transaction: the header, its number at the first save, and its
// result rows, rewritten whole; a result row that cannot be written fails the save as a
// whole, so no judged item is lost silently. A record is printed (DanjuFlag bit 1), then
// approved once (bit 2); approval writes the record's dates into the production order it
// names, read from the record inside the approval's transaction.
//
// Each kind is described once (CheckRecordInfo::life) and lives the shared life cycle
// (docs/LifeCycle.h); what is its own is its result rows and the order's dates.
#pragma once

#include "CheckItemSteps.h"
#include "Workstation.h"
#include "core/Currency.h"
#include "docs/LifeCycle.h"
#include "names/PrintKinds.h"
#include "names/Rights.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

namespace production {

struct CheckRecordInfo {
    int danjuType;              // 1 quality, 0 safety
    QString caption;            // 质量检查记录, 安全巡检记录
    QString listCaption;        // 质量检验, 安全巡检 (the list, its log menu)
    QString detailTable;        // MadeMass_Detail, MadeSafe_Detail
    PrintKind print;            // 27, 26
    Right add, edit, del, printRight, approve;
    QString approvalLogText;    // "审核质量检验单号：", "审核安全巡检单号："
    lifecycle::DocKind life;    // the kind as the shared life cycle lives it
};
const CheckRecordInfo& checkRecord(CheckKind kind);

// What the editor checks, as its boxes hold it.
struct CheckRecordInput {
    QString orderText;          // 生产单号 as the box shows it
    bool orderFound = false;    // the box names an approved order it has found
    int inspectionType = -1;    // safety: 巡检类型, the ValueOrder chosen; -1 none
    QString inspector;          // 检查人员 / 巡检人员
    QString handlerText;        // 经办人, the box's text
    QString departText;         // 部门, the box's text
};
// Quality: "生产单号不能为空!" (focus InfoCode), "检查人员不能为空!" (DanLianxiName),
// "请选择经办人!" (JsMan), "请选择部门!" (DepartID). Safety: "巡检类型不能为空!"
// (RanyouType), "巡检人员不能为空!", "请选择经办人!", "请选择部门!"; no order is required.
// Either kind: an order number that names no approved order "该单号不存在或未审核！"
// (InfoCode): the record links only to an order it has found.
StepResult checkRecordInput(CheckKind kind, const CheckRecordInput& in);

// An approved production or outsourcing order by its number, among the orders the operator's
// lists show him (the production floor's look-up: his department, warehouse, partner and
// goods-folder scopes and own records).
struct ApprovedOrder {
    int scRecNum = 0;
    int goodsCode = 0;          // its product
    QString number;
};
std::optional<ApprovedOrder> findApprovedOrder(const QString& number, const Workstation& ws);

// The folder whose quality items apply to the goods (dbo.fn_GetMadeMassClassID); 0 none.
int qualityFolderOf(int goodsCode, Connection& db = Connection::main());

// The items of the kind with the record's results (record 0: none), ordered by CheckID:
// quality the items of folder, safety all items. The columns of the items and CheckValue,
// CkRecNum, FuRecNum, ResultFlag, ResultNote.
QString recordItemsSql(CheckKind kind);
SqlParams recordItemsParams(CheckKind kind, int fuRecNum, int folder);

// One judged item of a record.
struct CheckResult {
    int checkId = 0;
    int flag = 0;                       // 1 pass, 2 fail; 0 not judged (not stored)
    QString note;                       // the opinion
    std::optional<Currency> value;      // quality: the value measured
    QString itemName;                   // the item as the list showed it (class and subclass)
};

// Inside the editor's save transaction, on ws's connection: a new record (fuRecNum 0) needs
// the kind's add right ("没有新增权限！"), an existing one its edit right ("没有修改权限！")
// and is locked; a record that is gone or of the other kind ("该单已不存在，请刷新后再试！")
// or approved ("该单已审核，不能再做修改操作！") is not changed, nor one changed since the
// editor read it (seen: its version).
StepResult lockRecordForChange(CheckKind kind, int fuRecNum, const Workstation& ws, const lifecycle::SeenState& seen,
                               const HeaderValues& record);
// Inside the save's transaction after the header's first write: a record without a number
// gets the next of series 47, the record id as text when the series gives none; written and
// returned (the number it had, when it had one).
QString assignRecordNumber(CheckKind kind, int fuRecNum, Connection& db = Connection::main());
// Inside the save's transaction, before anything is written: the judged items kept until the
// save commits (a delete begun meanwhile waits). An item deleted before refuses the save by
// its name ("质量检验项目“…”已不存在，本次没有保存，请重新打开本单！", or 安全巡检项目; focus
// DBGridItems): no result is stored for an item that is gone. Throws DbError.
StepResult keepJudgedItems(CheckKind kind, const QVector<CheckResult>& results, Connection& db = Connection::main());
// Inside the save's transaction, after keepJudgedItems: the record's result rows replaced by
// the judged items. Throws DbError (the save fails whole).
void writeRecordResults(CheckKind kind, int fuRecNum, const QVector<CheckResult>& results, Connection& db = Connection::main());

// Approval in one transaction on the locked record, on ws's connection: refused without the
// kind's approve right ("你没有权限审核！"), when gone or of the other kind, when approved already
// ("该单已审核，不需再审核!", also when another workstation approved it meanwhile), when
// not printed ("该单未打印，不能审核！") and when changed since the list read it (seen,
// lifecycle::shown). Sets bit 2 with CheckMan and CheckDate and, when the
// record names an order, writes the order's dates: quality MassCheckDate = the check date;
// safety NexCkeckDate = the next date when set, SafeCkeckDate = the inspection date. Logs
// the approval text + number under the list's caption. Throws DbError ("审核出错！").
StepResult approveRecord(CheckKind kind, int fuRecNum, const Workstation& ws, const lifecycle::SeenState& seen);

// Deletes a record that is not approved, with its results, in one transaction
// ("该单已经审核不能删除!"); refused without the kind's delete right ("你没有权限删除！") and
// when gone or of the other kind. The number it had. Throws DbError.
Result<QString> removeRecord(CheckKind kind, int fuRecNum, const Workstation& ws);

} // namespace production
