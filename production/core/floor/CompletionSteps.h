// Completion and cost of an approved production or outsourcing order (完工及成本): the
// completion date, worker, damaged quantity and note and, when a cost accountant is named,
// the costing (six cost parts, the total, date, accountant, note). An order is completed
// once: the update itself requires it approved and not completed, so a second completion
// (another workstation, a form opened earlier) is refused and changes nothing. Later
// corrections are the privileged edit's.
#pragma once

#include "Workstation.h"

#include "core/Currency.h"
#include "core/Step.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

namespace production {

struct CompletionInput {
    int ScRecNum = 0;
    QDateTime endDate;      // 完工日期
    QString worker;         // 完工人员's staff code
    QString damaged;        // 损坏数量 as typed (kept when it is no amount)
    QString note;           // 完工说明
    QString accountant;     // 成本核算员's staff code; empty: no costing
    QDateTime costDate;     // 核算日期
    // 总成本额, 材料成本, 人工成本, 运输成本, 损耗成本, 其他成本, 其他成本2 as typed (each
    // kept when it is no amount)
    QString CBMoneys, CLCB, GSCB, YSCB, OTCB, OTCB2, OTCB3;
    QString costNote;       // 成本说明
};

// The total the form proposes: the sum of the six cost boxes that hold amounts a cost can
// have (not negative, within the bound of every amount).
Currency proposedCostTotal(const QStringList& sixCosts);

// The total and the six cost parts: the column (also the box's name), its caption and its
// text in the input, in the form's order.
struct CompletionBox {
    const char* column;
    const char* caption;
    QString CompletionInput::*text;
};
const QVector<CompletionBox>& completionCostBoxes();

// The completion. Refused with "你没有完工及成本的权限！" without right 完工及成本, with
// "请选择完工人员！" without a worker, for a box whose text is no amount, negative or beyond
// the bound of every amount (ReadTypedAmount: "材料成本输入错误！", "损坏数量不能为负数！",
// "总成本额超出范围（…）！", focusing the box; the cost boxes only with a cost accountant,
// without whom they are not written) and with "该单号不存在或未审核或已完工！" when the order
// is not approved or already completed; nothing is written then. An empty box leaves its
// column as it is. A database failure throws DbError after the rollback.
StepResult completeOrder(const Workstation& ws, const CompletionInput& in);

} // namespace production
