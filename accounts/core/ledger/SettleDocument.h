// Settling a document with money: the sales receipt, the purchase payment and the
// outsourcing payment each write one money row (MoneyBook) for one document of their own
// kind, show what is still due on it, and raise its paid sum in the same transaction. What
// they share is stated here once; each keeps its own document, its checks' sentences and
// what follows the settlement (the partner ledger, the member's stored value, the order's
// log).
#pragma once

#include "cash/MoneyDocument.h"

#include <QDateTime>
#include <QString>

class SqlResult;

namespace accounts {

// The document a money row settles, as its dialog shows it.
struct SettleSource {
    int recordId = 0;   // the document's record (InOutRecnum, ScRecNum)
    QString number;     // its number (InOutNo)
    int ClientID = 0, DepartID = 0;
    Currency open;      // DJMoneys − SYmoneys: what is still due
};

// Reads the settle columns from the first five of the current row: record, number, partner,
// department, what is due.
void ReadSettleColumns(const SqlResult& r, SettleSource& s);

// What a settling dialog saves: the row and the agreed date of the next settlement.
struct SettleInput {
    MoneyRow row;           // FixNum the document's record (-1 free-standing)
    QDateTime NextSkDate;   // invalid: none
};

// The steps a dialog in the settle mode calls: the checks of its row and the save.
class SettleSteps {
public:
    virtual ~SettleSteps() = default;
    // The header checks and the split in the dialog's order. Throws DbError.
    virtual StepResult check(const MoneyRow& row) const = 0;
    // Saves the checked row with its follow-ups: the row as saved. Throws DbError.
    virtual Result<SavedMoney> save(const SettleInput& input) const = 0;
};

// The settlement of a stock document by a money row (the sales receipt, the purchase
// payment), set on the save's steps: what the document's hold settles (its paid sum, paid date
// and agreed date: HoldStockDocument with the settlement returned) and, when system parameter
// param is 1, the amount in the partner ledger as ledger kind — the row's business number,
// partner and document, the saved number, amount and person (the operator when none was
// chosen) — written by the statement that writes the money row (steps.withRow), with the
// document's SKMoneys raised by the same update that settles it.
DocumentSettlement SettleWithLedger(const Workstation& env, const MoneyRow& row, const QDateTime& nextDate, int param,
                                    const QString& kind, MoneySaveSteps& steps);

} // namespace accounts
