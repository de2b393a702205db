// The sentences of the sales steps, as the operator reads them. Steps return the refusals in
// their StepResult; forms show them (caption "系统提示"), and show the success and failure
// sentences after a step. The sales documents share sentences of the orders (OrderTexts.h,
// included here: the line menu's warehouse, the rights checked again, the display state) and
// of the stock documents (warehouse, lines, stock tests, printed and approved states:
// StockTexts.h).
#pragma once

#include "OrderTexts.h"

#include <QString>

namespace salestext {

// ---- checks before a save (sales outbound document and return), in this order
inline const QString NoSalesman = QStringLiteral("请选择销售人员！");
inline const QString NoSalesCustomer = QStringLiteral("请选择销售门店!");
// The box of the amount received on the spot, as its refusals name it ("实收金额超出范围（…）！").
inline const QString ReceivedCaption = QStringLiteral("实收金额");
// The member box of the sales documents, as a refusal names it when its member is gone.
inline const QString MemberCaption = QStringLiteral("客户编号");

// ---- the sales order a document takes its lines from (订单号)
inline const QString NoApprovedOrder = QStringLiteral("该单不存在或未审核！");
// Asked (caption "提示") before an order's lines join a list that holds lines already.
inline const QString ClearLinesQuestion = QStringLiteral("商品列表已录入数据是否清除，不清除将新增添加？");

// ---- customer and member locks
inline const QString CustomerLocked = QStringLiteral("已有商品列表，不能修改门店,否则容易造成价格差异！");
inline const QString MemberLocked = QStringLiteral("已有商品列表，不能修改客户信息,否则容易造成价格差异！");

// ---- the line dialog
inline const QString WrongDiscount = QStringLiteral("折扣输入错误！");
inline const QString WrongListPrice = QStringLiteral("原价输入错误！");

// ---- batch discount (InputText)
inline const QString BatchDiscountCaption = QStringLiteral("批量折扣");
inline const QString BatchDiscountPrompt = QStringLiteral("提示:请输入折扣(如9折输入0.9)...");

// ---- the approval form (出库审核)
inline const QString ApprovalMenu = QStringLiteral("出库审核");
inline const QString ApprovalLogLabel = QStringLiteral("出库审核号：");
inline const QString NotWaiting = QStringLiteral("该单号不存在或已经审核！");

// ---- the sales return: the sale it is taken from (按销售单号退货)
inline const QString NoReturnableSale = QStringLiteral("该单号不存在！");
// A return line above what the sale sold less what earlier returns of it took back; the
// goods number follows.
inline const QString ReturnAboveSold = QStringLiteral("退货数量超过销售单的可退数量：");
// A return whose customer is not its sale's (the sale changed customer since the form read
// it); %1 the sale's number, %2 its customer now.
inline const QString ReturnCustomerNotSales = QStringLiteral("退货单的门店须是销售单%1的门店（%2），请重新按销售单号退货！");

// ---- the sales query (销售查询) and its privileged delete
inline const QString QueryCaption = QStringLiteral("销售查询");
// The picker's 选中返回 without a listed row.
inline const QString PickNothing = QStringLiteral("请选择一张出库单！");
// The source or a part of a batch split: deleting it would leave a split without its other
// half (a document trips name is refused by stocktext::DispatchedNoDelete).
inline const QString SplitNoDelete = QStringLiteral("该单已经分批,不能删除!");
inline const QString DeleteFailed = QStringLiteral("删除失败！");
// The members' journal note of stored value given back by a deleted document's receipt.
inline const QString MemberBalanceBack = QStringLiteral("删单退回余额");

// ---- the partner-ledger text of sales and returns
inline const QString PostingText = QStringLiteral("销售货款");

// ---- the privileged edit (销售特权修改)
inline const QString PrivilegedEditMenu = QStringLiteral("销售特权修改");
inline const QString PrivilegedEditNoDocument = QStringLiteral("该单号不存在！");
inline const QString PrivilegedEditNoSalesman = QStringLiteral("请选择销售人员!");
inline const QString PrivilegedEditOk = QStringLiteral("特权修改成功!");
inline const QString PrivilegedEditFailed = QStringLiteral("特权修改出错！");
// The document changed since the edit loaded it (another workstation's edit or save).
inline const QString PrivilegedEditChanged = QStringLiteral("该单已被其他操作员修改，请重新查询后再修改！");
// a customer change that the rest of a split family cannot follow; %1 the number
inline const QString PrivilegedEditFamilyOutOfScope =
    QStringLiteral("同一分批的单据%1不在你的管辖范围内，分批单的门店须与原单及其他分批单一并更换，不能修改门店！");
// after "特权修改成功!": %1 the other documents of the split family
inline const QString PrivilegedEditFamilyChanged = QStringLiteral("同一分批的单据%1的门店一并更换。");
// a salesmen change that the rest of a split family cannot follow; %1 the number
inline const QString PrivilegedEditFamilySalesmenOutOfScope =
    QStringLiteral("同一分批的单据%1不在你的管辖范围内，分批单的销售人员须与原单及其他分批单一并更换，不能修改销售人员！");
// after "特权修改成功!": %1 the other documents of the split family whose salesmen changed
inline const QString PrivilegedEditFamilySalesmenChanged = QStringLiteral("同一分批的单据%1的销售人员一并更换。");
// a customer change that a return of the sale cannot follow; %1 the return's number
inline const QString PrivilegedEditReturnOutOfScope =
    QStringLiteral("该单的退货单%1不在你的管辖范围内，退货单的门店须随销售单一并更换，不能修改门店！");
// a return's customer changed away from its sale's; %1 the sale's number, %2 its customer
inline const QString PrivilegedEditReturnFollowsSale =
    QStringLiteral("该退货单随销售单%1的门店（%2），不能单独更换门店；请更换销售单%1的门店，其退货单一并更换！");
// after "特权修改成功!": %1 the returns that changed customer with the sale
inline const QString PrivilegedEditReturnsChanged = QStringLiteral("该单的退货单%1的门店一并更换。");
// The log entry of a change of customer: number, then the old and the new customer's names.
inline const QString LogCustomerChange = QStringLiteral("特权修改门店 销售单号：%1 原门店：%2 新门店：%3");
// The same for a return that changed customer with its sale.
inline const QString LogReturnCustomerChange = QStringLiteral("特权修改门店 销售退货单号：%1 原门店：%2 新门店：%3");

// ---- the batch split (分批单)
inline const QString SplitMenu = QStringLiteral("分批单");
inline const QString SplitNotFound = QStringLiteral("该单号不存在或已经分批！");
inline const QString SplitNoBatchStore = QStringLiteral("请选择本次库房！");
inline const QString SplitNoRestStore = QStringLiteral("请选择剩余库房！");
inline const QString SplitBatchZero = QStringLiteral("本次分批数量不能为0！");
// A batch quantity below zero or above the line's quantity; the goods number follows.
inline const QString SplitBatchOutOfRange = QStringLiteral("本次分批数量不能小于0，也不能大于原数量：");
// Every line goes whole into this batch: the remainder would be a document without goods.
inline const QString SplitNothingLeft = QStringLiteral("本次分批数量等于原单全部数量，剩余单没有商品，不需分批！");
inline const QString SplitApproved = QStringLiteral("该单已审核，不能再分批操作!");
// The sale or a line note changed since the split loaded it (a privileged edit).
inline const QString SplitChanged = QStringLiteral("该单已被其他操作员修改，请重新查询后再分批！");
inline const QString SplitNoRight = QStringLiteral("你没有权限分批！");
inline const QString SplitOk = QStringLiteral("分批成功!新单号：");
inline const QString SplitFailed = QStringLiteral("分批出错！");
inline const QString LogSplit = QStringLiteral("执行分批 销售单号：");

} // namespace salestext
