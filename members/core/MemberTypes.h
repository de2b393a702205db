// Member types (CustomInfo_Type, TypeFlag 0) and gifts (TypeFlag 1): the checks and the
// writes of "客户类型" and "赠品管理".
//
// A member type left without a discount gets 1 and without points per yuan 0; a gift needs
// its points, its value stays NULL when empty. Names are unique within a kind. A member type
// that members name is not deleted; deleting a gift leaves the names stored in the journal.
#pragma once

#include "Workstation.h"
#include "core/Currency.h"
#include "core/Step.h"
#include "db/Connection.h"

#include <QString>
#include <optional>

namespace members {

namespace typetext {
inline const QString Duplicate = QStringLiteral("信息重复，不能保存!");
inline const QString Saved = QStringLiteral("信息保存成功!");
inline const QString InUse = QStringLiteral("该客户类型已有客户使用，不能删除！");
inline const QString Gone = QStringLiteral("该信息已不存在，请刷新后再试！");
inline const QString ChangedMeanwhile = QStringLiteral("该信息在显示后已被其他工作站修改，本次没有保存，请刷新后再试！");
inline const QString NoRight = QStringLiteral("您没有此项操作的权限!");
} // namespace typetext

struct MemberTypeInput {
    int kind = 0;       // 0 member type, 1 gift
    int id = 0;         // CustomType; 0 a new row
    QString name;
    std::optional<Currency> discount;   // 默认折扣 / 价值(元)
    std::optional<Currency> points;     // 积分/消费1元 / 需要积分
    QString note;
    QString version;    // the row's version (xmin) as the dialog read it; a change of a row compares it
};

// The name label's caption of the kind (类型名称, 赠品名称).
QString typeNameCaption(int kind);

// Checks and writes the row in one transaction on the workstation's connection; the row's
// CustomType. Refusals: without the dialog's right (as removeMemberType) typetext::NoRight,
// the name caption + "不能为空!" (focus TypeName), for gifts "需要积分不能为空!"
// (TypeJifen), the duplicate name (TypeName). A changed row is written only over the version
// the dialog showed: one changed meanwhile is refused (typetext::ChangedMeanwhile) and keeps
// what the other workstation wrote, its discount and points rate among it. Throws DbError.
Result<int> saveMemberType(const Workstation& ws, const MemberTypeInput& in);

// Deletes a row for the workstation's operator: without the dialog's right (300200 for
// member types, 301000 for gifts) refused (typetext::NoRight, the sentence the dialog shows);
// a member type in use refuses. Throws DbError.
StepResult removeMemberType(const Workstation& ws, int kind, int id);

} // namespace members
