// The sentences of the production plan's own checks, as the operator reads them; the steps
// the plan shares with the other orders speak with ordertext (OrderTexts.h).
#pragma once

#include <QString>

namespace plantext {

// ---- checks before a save, after the warehouse and the person responsible
inline const QString NoProduct = QStringLiteral("请选择商品信息!");
inline const QString NoPlanNumber = QStringLiteral("计划数量不能为空!");

// ---- approval: a rejected plan is approved once it has been changed and saved again
inline const QString RejectedNoApprove = QStringLiteral("该单已被拒审，请修改保存后再审核！");

} // namespace plantext
