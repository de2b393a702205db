// The sentences of the purchase documents, as the operator reads them. Those the stock
// documents share (header and line checks, state refusals, step outcomes) are stocktext's.
#pragma once

#include <QString>

namespace purchasetext {

// ---- document captions and log menus
inline const QString Receipt = QStringLiteral("采购入库单");
inline const QString Return = QStringLiteral("采购退货单");
inline const QString Approval = QStringLiteral("采购审核");
inline const QString ApprovalCaption = QStringLiteral("入库审核");
inline const QString Payment = QStringLiteral("采购付款");
inline const QString Query = QStringLiteral("采购查询");
// The number label of the purchase query's delete log ("删除采购单号：").
inline const QString QueryNumberLabel = QStringLiteral("采购单号：");
// The picker's 选中返回 without a list.
inline const QString PickNothing = QStringLiteral("请选择一张出库单！");

// ---- checks
inline const QString NoSupplier = QStringLiteral("请选择供应商!");
inline const QString NoStoreForLine = QStringLiteral("请选择库房!");
// A document that money was paid against keeps its lines and amount.
inline const QString PaidNoChange = QStringLiteral("该单已付款,不能再做修改操作！");

// ---- imports
inline const QString PlanMissing = QStringLiteral("该单不存在或未审核！");
inline const QString ReceiptMissing = QStringLiteral("该单号不存在！");
inline const QString ClearLinesQuestion = QStringLiteral("商品列表已录入数据是否清除，不清除将新增添加？");

// ---- the approval form
inline const QString NotFoundOrApproved = QStringLiteral("该单号不存在或已经审核！");
inline const QString ApprovalNumberLabel = QStringLiteral("采购审核号：");

// ---- the purchase payment
inline const QString NoPaymentSupplier = QStringLiteral("请选择供应商！");
inline const QString NoPaymentDepartment = QStringLiteral("请选择部门！");
inline const QString NoPaymentDate = QStringLiteral("请输入付款日期！");
inline const QString NoPaymentPerson = QStringLiteral("请选择付款人员！");
inline const QString NoPaymentTotal = QStringLiteral("请输入付款金额！");
inline const QString PaymentSumDiffers = QStringLiteral("付款明细金额和付款金额不等，请检查后才保存！");
// Money is paid only against a printed purchase document.
inline const QString PaymentNotPrinted = QStringLiteral("该单未打印,不能付款！");
inline const QString OpenPayableLabel = QStringLiteral("应付余款：");
inline const QString LogEnterPayment = QStringLiteral("进入采购付款");
inline const QString LogEnterPaymentOf = QStringLiteral("进入采购付款 单号：");
inline const QString LogLeavePayment = QStringLiteral("退出采购付款");
inline const QString LogLeavePaymentOf = QStringLiteral("退出付款单号：");

// ---- the price change (采购调价)
inline const QString PriceChange = QStringLiteral("采购调价");
inline const QString PriceChangeDocument = QStringLiteral("采购调价单");
inline const QString PriceChangePosting = QStringLiteral("采购调价货款");
inline const QString PriceChangePostingLabel = QStringLiteral("挂账采购调价单号：");
inline const QString NotFoundOrRepriced = QStringLiteral("该单号不存在或已经调过价！");
inline const QString RepricedMeanwhile = QStringLiteral("该单已经被其他人调价!");
// %1: the source's number
inline const QString PriceChangeSourceChanged = QStringLiteral("单据%1已被其他操作员修改，请重新查询后再调价！");
inline const QString NoPriceChanged = QStringLiteral("请更改价格后才能保存！");
inline const QString PriceChangeOk = QStringLiteral("调价成功!");
inline const QString PriceChangeFailed = QStringLiteral("调价出错！");

// ---- the privileged edit (采购特权修改)
inline const QString PrivilegedEdit = QStringLiteral("采购特权修改");
inline const QString PrivilegedEditOk = QStringLiteral("特权修改成功!");
inline const QString PrivilegedEditFailed = QStringLiteral("特权修改出错！");
// The log entry of a saved privileged edit, followed by what changed (old → new).
inline const QString PrivilegedEditLabel = QStringLiteral("特权修改采购单号：");
// The document changed since the edit loaded it (another workstation's edit or save).
inline const QString PrivilegedEditChanged = QStringLiteral("该单已被其他操作员修改，请重新查询后再修改！");
// A return of the receipt lies outside the workstation's scopes; %1 its number.
inline const QString PrivilegedEditReturnOutOfScope =
    QStringLiteral("该单的退货单%1不在你的管辖范围内，不能随该单更换供应商！");
// A return taken from a receipt changes supplier only with its receipt; %1 the receipt's
// number, %2 its supplier.
inline const QString PrivilegedEditReturnFollowsReceipt =
    QStringLiteral("该退货单随采购单%1的供应商（%2），请修改采购单的供应商！");

// ---- the purchase return: the receipt it is taken from (按采购单号退货)
// A return whose supplier is not its receipt's (the receipt changed supplier since the form
// read it); %1 the receipt's number, %2 its supplier now.
inline const QString ReturnSupplierNotReceipt = QStringLiteral("退货单的供应商须是采购单%1的供应商（%2），请重新按采购单号退货！");

} // namespace purchasetext
