// The sentences of the cash office: the other receipts and payments, the account transfer,
// the account balances and the receipt and payment queries with their reconciliation.
#pragma once

#include <QString>

namespace cashtext {

// ---- other receipts and payments
inline const QString Payment = QStringLiteral("付款");
inline const QString OtherPayment = QStringLiteral("其他付款");
inline const QString OtherReceipt = QStringLiteral("其他收款");
inline const QString NoPaymentDate = QStringLiteral("请输入付款日期！");
inline const QString NoPaymentPerson = QStringLiteral("请选择付款人员！");
inline const QString NoPaymentAmount = QStringLiteral("请输入付款金额！");
inline const QString LogEnterOtherPayment = QStringLiteral("进入其他付款");
inline const QString LogEnterPaymentOf = QStringLiteral("进入付款 单号：");
inline const QString LogLeaveOtherPayment = QStringLiteral("退出其他付款");
inline const QString LogLeavePaymentOf = QStringLiteral("退出付款单号：");
inline const QString LogEnterOtherReceipt = QStringLiteral("进入其他收款");
inline const QString LogEnterReceiptOf = QStringLiteral("其他收款单号：");
inline const QString LogLeaveOtherReceipt = QStringLiteral("退出其他收款");
inline const QString LogLeaveReceiptOf = QStringLiteral("退出其他收款单号：");
// free-standing money goes its command's way: money paid out is no receipt, nor money taken in
// a payment
inline const QString OtherReceiptNotPositive = QStringLiteral("收款金额必须大于零！付出的款项请用“其他付款”。");
inline const QString OtherPaymentNotPositive = QStringLiteral("付款金额必须大于零！收到的款项请用“其他收款”。");
// an income or expense document's money is saved once
inline const QString AlreadyPaid = QStringLiteral("该单已付款，不能重复付款！");
inline const QString AlreadyReceived = QStringLiteral("该单已收款，不能重复收款！");
// a red-reversed income or expense document takes no more money (only its reversal's)
inline const QString ReversedNoPayment = QStringLiteral("该单已红冲，不能付款！");
inline const QString ReversedNoReceipt = QStringLiteral("该单已红冲，不能收款！");
// the money of an income or expense document moves only with its approval or red reversal
inline const QString PaymentOnlyWithStep = QStringLiteral("该单的付款只能随审核或红冲保存！");
inline const QString ReceiptOnlyWithStep = QStringLiteral("该单的收款只能随审核或红冲保存！");
// the log line of a money step: the step, then the document's number and amount
inline const QString StepSave = QStringLiteral("保存");
inline const QString LogNumber = QStringLiteral(" 单号：");
inline const QString LogAmount = QStringLiteral(" 金额：");

// ---- account transfer
inline const QString Transfer = QStringLiteral("账务转移");
inline const QString TransferOut = QStringLiteral("账务转出");
inline const QString TransferIn = QStringLiteral("账务转入");
inline const QString NoTransferDepartment = QStringLiteral("请选择服务门店！");
inline const QString NoTransferDate = QStringLiteral("请输入转移日期！");
inline const QString NoTransferPerson = QStringLiteral("请选择转移人员！");
inline const QString NoTransferAmount = QStringLiteral("请输入转移金额！");
inline const QString NoAccountOut = QStringLiteral("请选择转出科目！");
inline const QString NoAccountIn = QStringLiteral("请选择转入科目！");
// A transfer moves money between two different accounts, and only forwards: money going
// the other way is a transfer with the accounts swapped.
inline const QString SameAccount = QStringLiteral("转出科目和转入科目不能相同！");
inline const QString TransferNotPositive = QStringLiteral("转移金额必须大于0！");
inline const QString TransferAmountName = QStringLiteral("转移金额");
inline const QString LogEnterTransfer = QStringLiteral("进入账务转移");
inline const QString LogLeaveTransfer = QStringLiteral("退出账务转移");

// ---- account balances
inline const QString Balances = QStringLiteral("账务余额");
inline const QString LogEnterBalances = QStringLiteral("进入账务余额");
inline const QString LogLeaveBalances = QStringLiteral("退出账务余额");

// ---- receipt and payment queries
inline const QString NoTicks = QStringLiteral("请选择单据后批量操作！");
inline const QString BatchDone = QStringLiteral("批量处理成功！");
inline const QString StepReconcile = QStringLiteral("批量过账");
inline const QString StepUnreconcile = QStringLiteral("批量反过账");
inline const QString StepPrint = QStringLiteral("批量打印");
inline const QString NoRight = QStringLiteral("您没有此项操作权限！");

} // namespace cashtext
