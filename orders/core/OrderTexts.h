// The sentences of the order steps, as the operator reads them, for every kind of order
// (sales orders, purchase plans, production plans). Steps return the refusals in their
// StepResult; forms show them (caption "系统提示"), and show the success and failure
// sentences after a step. The missing customer stays beside the other checks before a save:
// the sales order refuses with it (SalesOrderKind::noPartnerText), and so do the sales
// documents and their corrections.
#pragma once

#include <QString>

namespace ordertext {

// ---- checks before a save (sales order)
inline const QString NoWarehouse = QStringLiteral("请选择库房！");
inline const QString NoCustomer = QStringLiteral("请选择门店!");
inline const QString NoPerson = QStringLiteral("请选择责任人！");
inline const QString NoLines = QStringLiteral("商品列表不能为空！");
// The line menu of the order form, before it opens the line dialog.
inline const QString NoWarehouseForLine = QStringLiteral("请选择库房!");

// ---- the product of a kind that plans one (production plan)
// A product number that names no goods: the product stays as it was.
inline const QString NoSuchProduct = QStringLiteral("请重新输入，你输入的信息不存在..");
// A planned quantity typed that is no number: nothing is saved, so that nothing typed is lost.
inline const QString WrongPlanNumber = QStringLiteral("计划数量输入错误！");

// ---- state refusals
inline const QString ApprovedNoChange = QStringLiteral("该单已经审核,不能再做修改操作！");
inline const QString ApprovedOnlyPrivileged = QStringLiteral("该单已经审核,只能特权打印!");
inline const QString ApprovedNoMore = QStringLiteral("该单已审核，不需再操作!");
inline const QString ApprovedNoDelete = QStringLiteral("该单已经审核不能删除!");
// The approval form's lookup, and an approval or rejection of an order that is no longer
// printed (saved again meanwhile).
inline const QString NotWaiting = QStringLiteral("该单号不存在或已经审核！");
// Another workstation printed, rejected or saved the order after this one read it: a
// re-save, approval or rejection would overrule what the operator has not seen.
inline const QString ChangedElsewhere = QStringLiteral("该单已被其他操作员打印、拒审或修改，请重新打开后再操作！");
inline const QString NotPrinted = QStringLiteral("该单未打印!");
// The approval of a kind whose rejected orders must be changed, saved and printed again
// before they can be approved (purchase plans).
inline const QString RejectedNoApprove = QStringLiteral("该单已被拒审，请修改保存并重新打印后再审核！");
inline const QString NoOrder = QStringLiteral("该单号不存在！");
inline const QString NoReason = QStringLiteral("请输入拒审意见，才能拒审保存！");
// The order query as a picker, "选中返回" without a row.
inline const QString PickNothing = QStringLiteral("请选择一张单据！");
// The question a form asks before it deletes an order.
inline const QString DeleteQuestion = QStringLiteral("数据删除后不能恢复,是否确定删除?");

// ---- rights checked again by the steps
inline const QString NoRightEdit = QStringLiteral("你没有权限修改！");
inline const QString NoRightDelete = QStringLiteral("你没有权限删除！");
inline const QString NoRightPrint = QStringLiteral("你没有权限打印！");
inline const QString NoRightApprove = QStringLiteral("你没有权限审核！");

// ---- after a step (shown by the form)
inline const QString SaveOk = QStringLiteral("数据保存成功！");
inline const QString SaveFailed = QStringLiteral("数据保存出错！");
inline const QString PrintFailed = QStringLiteral("打印出错！");
inline const QString ApproveOk = QStringLiteral("审核成功!");
inline const QString ApproveFailed = QStringLiteral("审核出错！");
inline const QString RejectOk = QStringLiteral("拒核成功!");
inline const QString RejectFailed = QStringLiteral("拒核出错！");
inline const QString DeleteFailed = QStringLiteral("删除出错！");

// ---- display state
inline const QString StateApproved = QStringLiteral("单据已审核");
inline const QString StatePrinted = QStringLiteral("单据已打印未审核");
inline const QString StateOpen = QStringLiteral("单据未打印未审核");

// ---- log entries: prefix + the kind's number label + the number
inline const QString LogPrint = QStringLiteral("打印");
inline const QString LogApprove = QStringLiteral("审核");
inline const QString LogReject = QStringLiteral("拒审");
inline const QString LogDelete = QStringLiteral("删除");

} // namespace ordertext
