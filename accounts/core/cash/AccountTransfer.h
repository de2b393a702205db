// The account transfer (账务转移): an amount moved from one cash or bank account to another,
// stored as two FinSyInfo rows of source kind 200 that share one number of numbering kind 35:
// a payment ("账务转出") on the account the money leaves and a receipt ("账务转入") on the
// account it enters, each in the cash pair or the first bank pair by the account's kind.
//
// Both rows, their number and the log line are written in one transaction: a transfer is
// whole or not at all. It moves money between two different accounts and only by a positive
// amount (money going the other way is the transfer with the accounts swapped).
#pragma once

#include "MoneyDocument.h"

#include <optional>

namespace accounts {

// The transfer as its dialog holds it.
struct TransferInput {
    int DepartID = 0;                   // 0: none chosen
    QString SyMan;                      // the person who moved the money
    QString SyManText;                  // his name as the dialog showed it (a refusal names him)
    QDateTime SyDate;                   // invalid: no valid date and time
    std::optional<Currency> SumMoneys;  // nullopt: no valid amount
    int outAccount = 0;                 // chosen through the picker; 0 none
    int inAccount = 0;
    QString Notes;
    QString ComeNote;                   // the summary; blank: "账务转出" / "账务转入"
};

struct SavedTransfer {
    int outRecnum = 0;   // the outgoing row (print kind 16 marks both by it)
    int inRecnum = 0;
    QString DanJucode;
    Currency amount;
};

class AccountTransfer {
public:
    explicit AccountTransfer(Workstation env);
    const Workstation& env() const { return core_.env(); }

    // In the dialog's order: department "请选择服务门店！", date "请输入转移日期！", person
    // "请选择转移人员！", amount "请输入转移金额！", outgoing account "请选择转出科目！", incoming
    // account "请选择转入科目！" (each must still be a cash or bank account), then the same
    // account on both sides "转出科目和转入科目不能相同！" and an amount not above 0
    // "转移金额必须大于0！". Throws DbError.
    StepResult check(const TransferInput& in) const;

    // Writes both rows and numbers them, logs the number and amount under "账务转移", in one
    // transaction; with markPrinted the print counters of both rows are raised in the same
    // transaction (保存打印: the printer was chosen before, the pages follow the commit).
    // Runs the checks again on the accounts as they stand, which are held until the commit.
    // Refused without the right of 账务转移, the command that opens the dialog
    // (cashtext::NoRight). Throws DbError.
    Result<SavedTransfer> save(const TransferInput& in, bool markPrinted = false) const;

private:
    // The kind (2 cash, 3 bank) of a cash or bank account, held for the caller's transaction
    // when lock; 0 when there is no such account.
    int accountKind(int KemuID, bool lock) const;

    DocumentCore core_;
};

} // namespace accounts
