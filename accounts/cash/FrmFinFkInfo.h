// "付款": a payment that belongs to no purchase document: free-standing ("其他付款", the
// business number and payee typed) or the payment of approving or red-reversing an other
// expense, an expense application or a reimbursement.
#pragma once

#include "OtherMoneyDialog.h"

class TFrmFinFkInfo : public TOtherMoneyDialog {
    Q_OBJECT
public:
    explicit TFrmFinFkInfo(QWidget* parent = nullptr);

    QLineEdit* ComeNotes;   // 摘    要
};

// The free payment of the accounts menu: (-1, 100, no note, 0). True when a payment was saved.
bool ShowOtherPayment(int SourceRecordID, int SourceKind, const QString& Note, Currency FixedAmount);
// The payment of an other expense, expense application or reimbursement (SourceKind 2, 3 or
// 4, the document's record id, the amount to pay as FixedAmount), saved with the document's
// Step (its approval, its red reversal, or nothing else): true and the saved total in Amount
// when a payment was saved; false when the dialog was closed unsaved, and then nothing was
// written. The approval compares the document with Shown, the state the approver was shown
// (without one, the state the dialog read when it opened).
bool PayOnApproval(int SourceRecordID, int SourceKind, Currency& Amount, const QString& Note, bool HideClose,
                   Currency FixedAmount, accounts::DocumentStep Step = accounts::DocumentStep::None,
                   const lifecycle::SeenState& Shown = {});
