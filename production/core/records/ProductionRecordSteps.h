// The simple numbered records of production: quotations (MadeBaoPrice, "生产报价") and
// product designs (MadeDesignInfo, "设计记录"). Both are numbered at their first save, inside
// the save's transaction, and changed or deleted through steps that lock the record's row
// and decide on what they read there. A quotation is also printed (DanjuFlag bit 1) and
// approved once after printing (bit 2); it is changed and deleted only while not approved.
// A design has no state: it is saved and deleted, never printed or approved.
//
// Each kind is described once (RecordKindInfo::life) and lives the shared life cycle
// (docs/LifeCycle.h); what is its own is the design's drawings, deleted with it.
//
// A production or outsourcing order that names a quotation books its deal into it when the
// order is approved (QuotationBooking.h), inside that approval's transaction.
#pragma once

#include "Workstation.h"
#include "core/Currency.h"
#include "core/Step.h"
#include "db/Connection.h"
#include "docs/LifeCycle.h"
#include "names/NumberingKinds.h"

#include <QString>
#include <optional>

namespace production {

enum class RecordKind { Quotation, Design };

struct RecordKindInfo {
    QString table;          // MadeBaoPrice, MadeDesignInfo
    QString keyColumn;      // PriceID, DesignID
    QString numberColumn;   // MadeBaoCode, DesignCode
    NumberingKind numbering;
    Right add, edit, remove, approve;   // 新增, 修改, 删除, 审核 (designs are not approved)
    lifecycle::DocKind life;            // the kind as the shared life cycle lives it
};
const RecordKindInfo& recordKind(RecordKind kind);

// The refusals of an operator without the step's right.
inline const QString RecordNoRightAdd = QStringLiteral("没有新增权限！");
inline const QString RecordNoRightEdit = QStringLiteral("你没有权限修改！");
inline const QString RecordNoRightDelete = QStringLiteral("你没有权限删除！");
inline const QString RecordNoRightApprove = QStringLiteral("你没有权限审核！");

// What the quotation editor checks, as its boxes hold it.
struct QuotationCheck {
    int goodsCode = 0;                // the product the code box names; 0 none
    std::optional<Currency> price;    // 报    价; none when blank or no number
    std::optional<Currency> quantity; // 报价数量
    QString personText;               // 报价人员, the box's text
    QString departText;               // 部    门, the box's text
};
// "请选择商品信息!", "报价不能为空!", "报价数量不能为空!", "请选择报价人员!", "请选择部门!";
// focus: GoodsCode, BaoPrice, BaoNumber, SellMan, DepartID.
StepResult checkQuotation(const QuotationCheck& in);

// What the design editor checks.
struct DesignCheck {
    int goodsCode = 0;
    QString description;              // 设计描述
    QString personText;               // 设计人员
    QString departText;               // 部    门
};
// "请选择商品信息!", "设计描述不能为空!", "请选择设计人员!", "请选择部门!"; focus: GoodsCode,
// DesignNote, SellMan, DepartID.
StepResult checkDesign(const DesignCheck& in);

// The product of a code as the operator types it (case-insensitive), with its description:
// GoodsCode, SelfCode, GoodsName, Model; :code bound to the code.
QString productLookupSql();

// Inside the editor's save transaction, on ws's connection: a new record (id 0) needs the
// kind's add right; an existing one its edit right, and its row is locked. A record another
// workstation deleted is gone ("该单已不存在，请刷新后再试！"); an approved quotation is not
// changed ("该单已审核，不能再做修改操作！"), nor a record changed since the editor read it
// (seen: its version).
StepResult lockForChange(RecordKind kind, int id, const Workstation& ws, const lifecycle::SeenState& seen, const HeaderValues& record);

// Inside the save's transaction, after the record's first write: its number from the kind's
// series, or its key when the database has no series for the kind. Writes and returns it.
QString assignNumber(RecordKind kind, int id, Connection& db = Connection::main());

// Deletes a record in one transaction on ws's connection, under the kind's delete right: a
// quotation only while not approved ("该单已经审核不能删除!"); a design with its drawings
// (pictures of owner kind 4). The number it had. Throws DbError.
Result<QString> remove(RecordKind kind, int id, const Workstation& ws);

// Approval of a quotation in one transaction on ws's connection, under right 200105:
// refused when gone, when approved already ("该单已审核，不需再审核!", also when another
// workstation approved it meanwhile), not printed yet ("该单未打印，不能审核！") or changed
// since the list read it (seen, lifecycle::shown); sets bit 2 with CheckMan and CheckDate and
// logs "审核报价单号：" + number under "生产报价". Throws DbError (the form says "审核出错！").
StepResult approveQuotation(int priceId, const Workstation& ws, const lifecycle::SeenState& seen);

} // namespace production
