// Account balances (账务余额): for every cash and bank account its opening balance as entered,
// the net movement before a period, the receipts and payments within it and the closing
// balance, all from the money documents. A document moves an account through each slot that
// names it (the cash pair and the three bank pairs): a receipt adds the slot's amount, a
// payment subtracts it; the member, voucher and "other" parts touch no account.
//
// The statement reads every money document once: the slots are unfolded into (account,
// amount) pairs and summed per account, then joined to the accounts.
#pragma once

#include "lists/ListQuery.h"

#include <QDate>

namespace accounts {

// Which date of a money document places it in time.
enum class MoneyDateColumn : int {
    SyDate = 0,         // 账务日期
    InputDate = 1,      // 制单日期
    PrintDate = 2,      // 打印日期
    DuizhangDate = 3,   // 对账日期
};
// "a.SyDate" and its kin for a table alias.
QString MoneyDateColumnName(MoneyDateColumn c, const QString& alias);

struct AccountBalanceFilter {
    MoneyDateColumn dateColumn = MoneyDateColumn::SyDate;
    QDate from, to;        // the period, both days included
    int cashAccount = 0;   // a cash account picked (0: none)
    int bankAccount = 0;   // a bank account picked (0: none)
    bool cash = true;      // cash accounts listed
    bool bank = true;      // bank accounts listed
};

// One row per account with something to show (an opening balance or a movement), by code:
// KemuID, KemuCode, KemuName, KemuFlag, InitMoney (as stored, may be NULL), SQInitMoney
// (before the period), OldInitMoney (the balance at its start), SkMoney, FkMoney (within it)
// and Yue (the closing balance). A document whose date column is empty counts nowhere.
ListQuery AccountBalanceQuery(const AccountBalanceFilter& f);

} // namespace accounts
