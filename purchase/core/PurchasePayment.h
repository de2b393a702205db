// The purchase payment (采购付款): money paid for a purchase receipt, return or price change,
// as one payment row of FinSyInfo (source kind 11, numbered with kind 27). Its save settles
// the document (SYmoneys, SYDate, NextSkDate) and, with system parameter 21 = 1, posts
// "采购付款" to the partner ledger and the document's SKMoneys — all in the one transaction
// of the save (a savepoint of the print or approval step that opened it).
//
// Money is paid only against a printed document: an unprinted one may still be saved again,
// and its amount would then no longer be what was paid for.
#pragma once

#include "ledger/SettleDocument.h"

#include <optional>

namespace purchase {

// The purchase document a payment is for; what is due is the amount still to pay.
struct PaymentSource : accounts::SettleSource {
    int InOutType = 0;
    bool printed = false;
};

// SyType 11, FixNum the document's record (-1 free-standing); NextSkDate the agreed date of
// the next payment.
using PurchasePaymentInput = accounts::SettleInput;

class PurchasePayment : public accounts::SettleSteps {
public:
    explicit PurchasePayment(Workstation env);
    const Workstation& env() const { return book_.env(); }

    // "采购付款": payment, kind 27, print kind 24; supplier "请选择供应商！", department
    // "请选择部门！", date "请输入付款日期！", person "请选择付款人员！", total "请输入付款金额！".
    static const accounts::MoneyProfile& profile();

    // A purchase receipt, return or price change by record id or by number, within the
    // operator's scopes (its department, warehouse, supplier and, under "own records only",
    // its maker, as the purchase lists show them); nullopt when there is none. Throw DbError.
    std::optional<PaymentSource> source(int InOutRecnum) const;
    std::optional<PaymentSource> sourceByNumber(const QString& InOutNo) const;

    // The header checks and the split (no stored value, no vouchers). Throws DbError.
    StepResult check(const accounts::MoneyRow& row) const override;
    // Saves the checked payment with its follow-ups: the row as saved. Refused with
    // "该单未打印,不能付款！" when the document it names is not printed (read from the locked
    // row), and as MoneyBook::save refuses (outside the scopes, another supplier, another
    // open amount than the dialog showed). Throws DbError.
    Result<accounts::SavedMoney> save(const PurchasePaymentInput& input) const override;

private:
    accounts::MoneyBook book_;
};

} // namespace purchase
