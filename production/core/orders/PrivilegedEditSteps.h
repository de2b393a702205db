// The privileged edit of a printed production or outsourcing order (生产特权修改): its
// header, completion and costing changed in place, without touching its state, and the
// changes carried into the order's stock documents.
//
// - A partner or department that the operator's combos cannot show (outside the scopes) is
//   kept as stored unless the operator chose another one (the input then leaves it unset).
// - The amount is quantity × unit price to four decimals. When an outsourcing order's amount
//   changes, its paid date follows the new balance by the shared paid-date rule: fully paid
//   (paid so far covers the new amount) keeps or sets the date, otherwise it is cleared.
// - Every stock document of the order takes its customer texts and department; a changed
//   unit price reprices the finished lines of the order's goods in its intake and
//   conversion documents (type 20), at full precision, and their amounts.
// - An approved order has booked its quantity into its production plan and its quantity and
//   price into its quotation: a changed quantity books the difference into both, a changed
//   price (or quantity) writes the new price with the order's note and the time into the
//   quotation, as the approval wrote them.
// - What has been paid on an outsourcing order stays covered: an amount below the paid sum
//   is refused (BelowPaid). Its payments (FinSyInfo, kind 13, by the order's record) belong
//   to its contractor: another contractor takes them along; none is refused while there are
//   payments (PaidNeedsContractor).
// - All of it in one transaction on the locked order row, the order still printed and the
//   right (202400) tested again; with the log entries "特权修改" and "生产特权修改 单号：".
#pragma once

#include "core/Step.h"

#include <QDate>
#include <QString>
#include <optional>

struct Workstation;

namespace production {

namespace editortext {
inline const QString Saved = QStringLiteral("生产特权修改成功！");
inline const QString Failed = QStringLiteral("生产特权修改出错！");
inline const QString NoCompletionMan = QStringLiteral("请选择完工人员！");
inline const QString NoCostMan = QStringLiteral("请选择成本核算员！");
inline const QString Changed = QStringLiteral("该单已被其他操作员修改，本次没有保存，请重新查询后再修改！");
inline const QString DamagedWithoutDate = QStringLiteral("损坏数量随完工保存，请输入完工日期！");
inline const QString CostWithoutDate = QStringLiteral("成本随核算保存，请输入核算日期！");
// %1 what has been paid on the order, %2 the amount the edit would give it
inline const QString BelowPaid = QStringLiteral("该单已付款%1，修改后的金额%2不能低于已付金额！");
inline const QString PaidNeedsContractor = QStringLiteral("该单已有付款，委托单位不能为空！");
} // namespace editortext

struct PrivilegedEditInput {
    // nullopt: keep what is stored (the combo could not show it and nothing else was
    // chosen); 0: none
    std::optional<int> clientId, departId;
    QString sellMan, massMan, safeMan;   // staff codes; empty: none
    QString userName, userTele, userAddress;
    QString quantity, price;             // as typed
    QDate beginDate, endDate;            // invalid: none
    QString designCode, notes;
    // completion: an invalid date reopens the order (all four columns NULL)
    QDate succEndDate;
    QString succEndMan, shlv, succEndNote;
    // costing: an invalid date removes it (all ten columns NULL)
    QDate cbhsDate;
    QString cbhsMan, cbMoneys, clcb, gscb, yscb, otcb, otcb2, otcb3, cbNote;
    // the version of the order the form showed (its RowVersion when loaded)
    QString version;
};

// The checks in their order: quantity blank, no overall manager, a completion date without
// its worker, a costing date without its accountant (focus: MadeNumber, SellMan, SuccEndMan,
// CBHSMan); then the figures, each read as every typed figure is (ReadTypedAmount) and named
// by its box: a quantity that is no amount, not above zero or beyond what an order holds
// ("生产数量输入错误！", "生产数量必须大于0！"), a unit price that is no amount, negative or
// beyond it ("生产单价不能为负数！"), their product beyond the bound of every amount
// ("商品金额超出范围（…）！"), and a damaged quantity (with a completion) or a cost (with a
// costing) that is no amount, negative or beyond the bound, each focusing its box.
StepResult checkPrivilegedEdit(const PrivilegedEditInput& in);

// 保存修改 (after checkPrivilegedEdit): see above. Refused when the right is missing, the
// order is no longer printed, or it has changed since the form read it (Changed: another
// workstation's completion, costing, payment or edit is never written over with the form's
// copy), with BelowPaid (focus MadeNumber) for an amount below what was paid, and with
// PaidNeedsContractor (focus CMBClientID) for an outsourcing order with payments left
// without a contractor.
// A damaged quantity typed without 完工日期, or a cost without 核算日期, would not be kept:
// refused naming that date (DamagedWithoutDate, CostWithoutDate, focus SuccEndDate or
// CBHSDate), unless the box holds the figure the order has, which clearing the date clears.
// Throws DbError.
StepResult savePrivilegedEdit(const Workstation& ws, int ScRecNum, const PrivilegedEditInput& in);

} // namespace production
