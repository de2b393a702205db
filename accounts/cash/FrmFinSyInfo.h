// "收款": the receipt of a member's recharge or withdrawal, opened by the recharge inside its
// own transaction. The member's number, code and name come from the journal row and are not
// typed; for the recharge (a source kind above 0) the stored-value and voucher rows are
// hidden and the dialog is a plain split of the recharged amount.
#pragma once

#include "cash/MemberReceipt.h"
#include "MoneyDialogBase.h"

class TFrmFinSyInfo : public TMoneyDialogBase {
    Q_OBJECT
public:
    explicit TFrmFinSyInfo(QWidget* parent = nullptr);

    QLineEdit* CarCode;      // 业务单号
    QLineEdit* CustomCode;   // 客户编号
    QLineEdit* UserName;     // 客户名称

protected:
    void prepare() override;
    void fillRow(accounts::MoneyRow& row) const override;
    StepResult validate(const accounts::MoneyRow& row) const override;
    Result<accounts::SavedMoney> saveRow(const accounts::MoneyRow& row) override;
    QString closeLogText() const override;

private:
    accounts::MemberReceipt steps_;
    QString number_;
    int memberId_ = 0;   // the journal row's member
};

// Opens the receipt of the journal row JournalRecordID modally (SourceKind 1 for a recharge
// or withdrawal, Note the summary's wording, FixedAmount the amount recharged, negative for
// a withdrawal, HideClose: leave only by saving). True when a receipt was saved, with its
// total in Amount; false when the dialog was closed unsaved, and the caller, which opened
// its own transaction, rolls it back.
bool ShowMemberReceipt(int JournalRecordID, int SourceKind, Currency& Amount, const QString& Note, bool HideClose,
                       Currency FixedAmount);
