// The receipt of a member's recharge or withdrawal (收款): the money taken in (or paid out)
// when stored value changes, as one receipt row of FinSyInfo (source kind 1, numbered with
// kind 26) whose source is the member's journal row. It runs inside the recharge's own
// transaction, which rolls back when no receipt was saved.
#pragma once

#include "MoneyDocument.h"

#include <optional>

namespace accounts {

// The journal row a receipt is for.
struct JournalSource {
    QString CarCode;      // the journal row's number (XFCode)
    int CustomID = 0;     // its member, by record
    QString CustomCode;   // the member's code now
    QString UserName;
    int DepartID = 0;
};

class MemberReceipt {
public:
    explicit MemberReceipt(Workstation env);
    const Workstation& env() const { return book_.env(); }

    // The journal row by its record id; nullopt when there is none. Throws DbError.
    std::optional<JournalSource> source(int XFRecnum) const;
    // The checks in the dialog's order: department "请选择门店部门！", date, person, total,
    // then the split (with the member part only when the row has one). Throws DbError.
    StepResult check(const MoneyRow& row) const;
    // Saves the checked receipt (and its member part, when it has one): the row as saved.
    // Throws DbError.
    Result<SavedMoney> save(const MoneyRow& row) const;

private:
    MoneyBook book_;
};

} // namespace accounts
