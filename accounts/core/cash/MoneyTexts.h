// The sentences of the money documents, the cash and bank accounts and their steps, as the
// operator reads them. Steps return the refusals in their StepResult; forms show them with
// the caption "系统提示" (the account editor with "提示").
#pragma once

#include <QString>

namespace moneytext {

// ---- the split of a money document over its accounts
inline const QString NoCashAccount = QStringLiteral("请选择现金科目！");
inline const QString NoCashAmount = QStringLiteral("请输入现金金额！");
inline const QString NoBankAccount = QStringLiteral("请选择银行科目！");
inline const QString NoBankAmount = QStringLiteral("请输入银行金额！");
inline const QString NoBankAccount2 = QStringLiteral("请选择银行科目2！");
inline const QString NoBankAmount2 = QStringLiteral("请输入银行金额2！");
inline const QString NoBankAccount3 = QStringLiteral("请选择银行科目3！");
inline const QString NoBankAmount3 = QStringLiteral("请输入银行金额3！");
// Also the refusal of a receipt whose member has less stored value than it uses by the
// time it is saved (another workstation used it meanwhile).
inline const QString MemberBalanceShort = QStringLiteral("客户余额不足！");
// A receipt whose document names another member now than the dialog showed (the document
// was changed on another workstation since): the stored value shown is not that member's.
inline const QString MemberChanged = QStringLiteral("该单的会员已更换，与本次收款的客户不同，本次没有保存，请重新打开该单后再收款！");
// Stored value pays part of a receipt; it is never credited through one.
inline const QString MemberBalanceNegative = QStringLiteral("冲抵余额不能为负数！");
inline const QString NoCouponCodes = QStringLiteral("请输入代金券号，多个代金券用逗号隔开！");
inline const QString NoOtherName = QStringLiteral("请输入其他项目名称！");
inline const QString ReceiptSumDiffers = QStringLiteral("收银明细金额和收银金额不等，请检查后才保存！");
inline const QString PaymentSumDiffers = QStringLiteral("付款明细金额和付款金额不等，请检查后才保存！");

// ---- the names of the amounts, for the refusal of one beyond the limit
inline const QString ReceiptTotalName = QStringLiteral("收银金额");
inline const QString PaymentTotalName = QStringLiteral("付款金额");
inline const QString CashAmountName = QStringLiteral("现金金额");
inline const QString BankAmountName = QStringLiteral("银行金额");
inline const QString MemberBalanceName = QStringLiteral("冲抵余额");
inline const QString CouponAmountName = QStringLiteral("代金券额");
inline const QString OtherAmountName = QStringLiteral("其他金额");
inline const QString OpeningBalanceName = QStringLiteral("期初余额");
// the way money goes, in the refusal of money against its document
inline const QString ReceiptWord = QStringLiteral("收款");
inline const QString PaymentWord = QStringLiteral("付款");
// the recharge or withdrawal a receipt is for is no longer there
inline const QString RechargeGone = QStringLiteral("该充值提现记录不存在，不能收款！");

// ---- the header checks of the receipts
inline const QString NoDepartment = QStringLiteral("请选择部门！");
inline const QString NoStoreDepartment = QStringLiteral("请选择门店部门！");
inline const QString NoCustomer = QStringLiteral("请选择门店！");
inline const QString NoReceiptDate = QStringLiteral("请输入收银日期！");
inline const QString NoReceiptPerson = QStringLiteral("请选择收银人员！");
inline const QString NoReceiptAmount = QStringLiteral("请输入收银金额！");

// ---- after a save
inline const QString Saved = QStringLiteral("保存成功！");
inline const QString SaveFailed = QStringLiteral("保存出错, 请检查原因！");
inline const QString PrintFailed = QStringLiteral("打印出错！");

// ---- summaries and ledger postings
inline const QString SalesReceipt = QStringLiteral("销售收款");   // caption, summary and ledger kind
inline const QString MemberReceipt = QStringLiteral("收款");
inline const QString MemberBalanceUse = QStringLiteral("抵扣余额");   // journal note of a stored-value use

// ---- log texts of the receipts
inline const QString LogEnterSalesReceipt = QStringLiteral("进入销售收款");
inline const QString LogEnterSalesReceiptOf = QStringLiteral("进入销售收款 单号：");
inline const QString LogEnterReceiptOf = QStringLiteral("进入收银 单号：");
inline const QString LogLeaveReceiptOf = QStringLiteral("退出收银单号：");
inline const QString OpenAmountLabel = QStringLiteral("应收余款：");

// ---- cash and bank accounts
inline const QString CashWord = QStringLiteral("现金");
inline const QString BankWord = QStringLiteral("银行");
inline const QString NoAccountCode = QStringLiteral("编号不能为空!");
inline const QString AccountCodeTaken = QStringLiteral("编号重复!");
inline const QString NoAccountName = QStringLiteral("单位名称不能为空!");
inline const QString AccountNameTaken = QStringLiteral("名称重复!");
inline const QString AccountSaved = QStringLiteral("保存成功!");
inline const QString AccountSaveFailed = QStringLiteral("保存失败,请重新操作!");
inline const QString CategoryRenameFailed = QStringLiteral("保存失败！");
inline const QString AccountInUse = QStringLiteral("该科目已有收付款记录，不能删除！");
inline const QString AccountDeleteQuestion = QStringLiteral("数据删除后不能恢复,是否确定删除?");
inline const QString AccountDeleteFailed = QStringLiteral("删除失败！");
inline const QString NoDeleteRight = QStringLiteral("没有删除基础资料权限！");
inline const QString NoEditRight = QStringLiteral("你没有权限修改！");

} // namespace moneytext
