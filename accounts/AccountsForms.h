// The accounts' forms and launchers, registered with the main window's commands and the
// launcher registry at start-up.
#pragma once

// Tab forms: TFrmCanshuInit (现金银行); the ledger's settlements, openings, statistics and
// open balances (TFrmSellShoukuan … TFrmCaigouYuYue). Launchers for the commands and the earlier areas:
//   ShowSalesReceipt(SourceRecordID, SourceKind, Note, FixedAmount) → true when saved; the
//     sales documents open it inside their print and approval transactions;
//   ShowMemberReceipt(JournalRecordID, SourceKind, Note, HideClose, FixedAmount) →
//     QVariantList{saved, total};
//   EditCashBankAccount(Kind, TypeID, KemuID) → true when saved.
void RegisterAccountsForms();

// The cash office: TFrmZhangwuYuE (账务余额), TFrmShouFuChaXun (明细对账), TFrmShouyinChaXun
// (收款查询), TFrmCaigouFkChaXun (付款查询); the launchers ShowOtherReceipt, ShowOtherPayment
// (SourceRecordID, SourceKind, Note, FixedAmount) → true when saved; ReceiveOnApproval,
// PayOnApproval (SourceRecordID, SourceKind, Note, HideClose, FixedAmount, Step: 0 the money
// alone, 1 with the document's approval, 2 with its red reversal) →
// QVariantList{saved, total}; ShowAccountTransfer(). Called by RegisterAccountsForms.
void RegisterCashOfficeForms();
// Invoices and wages: TFrmFinInvoiceInOut (发票管理), TFrmGongziIn (计件工资录入),
// TFrmPersonCale (工资提成核算), TFrmPersonGsMingxi (提成明细), TFrmPersonjiangcun (奖惩查询);
// the launcher EditInvoice(Recnum). Called by RegisterAccountsForms.
void RegisterWageAndInvoiceForms();
