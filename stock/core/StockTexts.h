// The sentences of the stock-document steps, as the operator reads them. Steps return the
// refusals in their StepResult; forms show them, and show the success and failure
// sentences after a step (caption "系统提示").
#pragma once

#include "core/Currency.h"

#include <QString>

namespace stocktext {

// ---- header checks
inline const QString NoWarehouse = QStringLiteral("请选择库房！");
inline const QString NoPerson = QStringLiteral("请选择责任人！");
inline const QString NoLines = QStringLiteral("商品列表不能为空！");
inline const QString NoSourceWarehouse = QStringLiteral("请选择出库库房！");
inline const QString NoTargetWarehouse = QStringLiteral("请选择入库库房！");
// Shown with the caption "系统列表".
inline const QString SameWarehouses = QStringLiteral("出库和入库库房不能相同！");

// ---- line checks (line dialogs, spreadsheet import, and again at save)
inline const QString NoGoods = QStringLiteral("请选择商品！");
inline const QString WrongGoods = QStringLiteral("输入的商品编号错误!");
inline const QString NoGoodsState = QStringLiteral("请选择商品状态！");
inline const QString WrongQuantity = QStringLiteral("商品数量输入错误！");
inline const QString ZeroQuantity = QStringLiteral("商品数量不能为零！");
inline const QString NegativeQuantity = QStringLiteral("商品数量不能为负数！");
inline const QString WrongPrice = QStringLiteral("商品单价输入错误！");
// a line's money (quantity × price) beyond the bound of every amount
inline const QString MoneyOutOfRange = Currency::beyondLimitText(QStringLiteral("商品金额"));
// The question a line dialog asks before it takes a price of 0.
inline const QString ZeroPriceQuestion = QStringLiteral("商品单价为零,是否继续?");
// The paired line dialogs: out and in prices (transfer), the new price (price adjustment).
inline const QString NoOutState = QStringLiteral("请选择商品出库状态！");
inline const QString NoInState = QStringLiteral("请选择商品入库状态！");
inline const QString WrongOutPrice = QStringLiteral("出库单价输入错误！");
inline const QString ZeroOutPriceQuestion = QStringLiteral("出库单价为零,是否继续?");
inline const QString WrongInPrice = QStringLiteral("入库单价输入错误！");
inline const QString ZeroInPriceQuestion = QStringLiteral("入库单价为零,是否继续?");
inline const QString PricesDifferQuestion = QStringLiteral("出库单价和入库单价不一致,是否继续?");
inline const QString WrongNewPrice = QStringLiteral("新单价输入错误！");
inline const QString ZeroNewPriceQuestion = QStringLiteral("新单价为零,是否继续?");
// A goods the adjusted warehouse holds no stock of in that state has no old price.
inline const QString NoOldPrice = QStringLiteral("该商品在此库房没有库存,不能调价！");

// ---- stock tests: "商品编号/名称:" + SelfCode + "/" + GoodsName + one of these
inline const QString GoodsPrefix = QStringLiteral("商品编号/名称:");
inline const QString NegativeAtSave = QStringLiteral("是负库不允许保存！");
inline const QString NegativeAtApproval = QStringLiteral("是负库不允许审核！");
// The price adjustment's test: the current stock must cover the line.
inline const QString ShortAtSave = QStringLiteral("库存不足不允许保存！");
// A line whose goods another workstation deleted after the line was entered.
inline const QString GoodsGone = QStringLiteral("已被删除，数据没有保存，请删除这一行后重新选择商品！");

// ---- state refusals
inline const QString PrintedNoChange = QStringLiteral("该单已经打印,不能再做修改操作！");
inline const QString PrintedOnlyPrivileged = QStringLiteral("该单已经打印,只能特权打印!");
inline const QString NotPrinted = QStringLiteral("该单未打印!");
inline const QString AlreadyApproved = QStringLiteral("该单已审核，不需再审核!");
inline const QString ApprovedNoDelete = QStringLiteral("该单已经审核不能删除!");
inline const QString Superseded = QStringLiteral("该单号不存在或已经分批！");
inline const QString NoDocument = QStringLiteral("该单号不存在！");
// A document a delivery or pick-up trip names, or that is dispatched (DispatchedDocuments.h).
inline const QString DispatchedNoDelete = QStringLiteral("该单已派车，不能删除！");
inline const QString DispatchedNoSplit = QStringLiteral("该单已派车，不能分批！");
inline const QString DispatchedKeepsDelivery = QStringLiteral("该单已派车，不能取消需送货！");
inline const QString DispatchedKeepsPickup = QStringLiteral("该单已派车，不能取消需拉货！");
inline const QString DispatchedNoLineChange = QStringLiteral("该单已派车，不能修改商品明细！");
inline const QString DispatchedNoStoreChange = QStringLiteral("该单已派车，不能修改库房！");
// The question a form asks before it deletes a document.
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

// ---- display state of a document
inline const QString StateApproved = QStringLiteral("单据已审核");
inline const QString StatePrinted = QStringLiteral("单据已打印未审核");
inline const QString StateOpen = QStringLiteral("单据未打印未审核");

// ---- log entries: prefix + the kind's number label + the number
inline const QString LogApprove = QStringLiteral("审核");
inline const QString LogPost = QStringLiteral("挂账");
inline const QString LogPrint = QStringLiteral("打印");
inline const QString LogDelete = QStringLiteral("删除");

} // namespace stocktext
