// The sales receipt (销售收款): money received for a sales outbound document or a sales
// return, as one receipt row of FinSyInfo (source kind 12, numbered with kind 26). Its save
// settles the document (SYmoneys, SYDate, NextSkDate), takes the member's stored value it
// uses (with a journal row), marks its vouchers used and, with system parameter 33 = 1,
// posts "销售收款" to the partner ledger and the document's SKMoneys — all in the one
// transaction of the save, so a receipt is written whole or not at all.
#pragma once

#include "SettleDocument.h"

#include <optional>

namespace accounts {

// The sales document a receipt is for; what is due is the amount still to receive.
struct ReceiptSource : SettleSource {
    int InOutType = 0;
    int CustomID = 0;               // the member of the sale, by record (0: none)
    QString CustomCode;             // the member's code as the sale stored it
    QString UserName;               // the sale's contact person
    QString ClientCode, ClientName; // the sale's partner
};

// Whom the receipt names in its 客户编号 and 客户名称: the sale's member, found by its record
// and not stopped (with the code it has now, whatever code the sale stored, and its stored
// value), else the sale's partner — never the contact person, who only takes the goods. A
// code the sale stored names nobody by itself: it may belong to another member by now.
struct ReceiptCustomer {
    QString code, name;
    std::optional<MemberStanding> member;
};

// SyType 12, FixNum the document's record (-1 free-standing); NextSkDate the agreed date of
// the next collection.
using SalesReceiptInput = SettleInput;

class SalesReceipt : public SettleSteps {
public:
    explicit SalesReceipt(Workstation env);
    const Workstation& env() const { return book_.env(); }

    // A sales outbound document or sales return by record id or by number, within the
    // operator's scopes (its department, warehouse, customer and, under "own records only",
    // its maker, as the sales lists show them); nullopt when there is none. Throw DbError.
    std::optional<ReceiptSource> source(int InOutRecnum) const;
    std::optional<ReceiptSource> sourceByNumber(const QString& InOutNo) const;
    // The customer of a document, however the receipt was opened. Throws DbError.
    ReceiptCustomer customer(const ReceiptSource& s) const;

    // The checks in the dialog's order: department "请选择部门！", customer "请选择门店！",
    // date "请输入收银日期！", person "请选择收银人员！", total "请输入收银金额！", then the
    // split with the stored value and vouchers. Throws DbError.
    StepResult check(const MoneyRow& row) const override;
    // Saves the receipt with its follow-ups, its checks run again inside: the row as saved.
    // Refused with "该单号不存在！" when its document is gone (removed on another workstation
    // since the dialog opened), with OutsideScopeText when it lies outside the operator's
    // scopes, with MoneyOpenChanged when it is no longer open by what the dialog showed
    // (another receipt came first), when the money does not go the document's way
    // (MoneyAmountAgainstDocument), when the locked document is booked to another customer
    // (MoneyPartnerChanged) or names another member (MemberChanged) than the row — the sale
    // was moved by a privileged edit since the dialog read it —, with "客户余额不足！" when the member's stored value no
    // longer covers its part, or with the voucher's state when a voucher was used meanwhile;
    // nothing is then written. Throws DbError.
    Result<SavedMoney> save(const SalesReceiptInput& input) const override;

private:
    MoneyBook book_;
};

} // namespace accounts
