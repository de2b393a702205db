// "其他收款": a receipt that belongs to no sales document: free-standing (the business number
// and payer typed) or the receipt of approving or red-reversing an other income document.
#pragma once

#include "OtherMoneyDialog.h"

class TFrmOntherSyInfo : public TOtherMoneyDialog {
    Q_OBJECT
public:
    explicit TFrmOntherSyInfo(QWidget* parent = nullptr);

    QLineEdit* ComeNote;   // 摘    要
};

// The free receipt of the accounts menu: (-1, 100, no note, 0). True when a receipt was saved.
bool ShowOtherReceipt(int SourceRecordID, int SourceKind, const QString& Note, Currency FixedAmount);
// The receipt of an other income document (SourceKind 2, the document's record id, the
// amount to receive as FixedAmount), saved with the document's Step as PayOnApproval saves
// its payment: true and the saved total in Amount when a receipt was saved.
bool ReceiveOnApproval(int SourceRecordID, int SourceKind, Currency& Amount, const QString& Note, bool HideClose,
                       Currency FixedAmount, accounts::DocumentStep Step = accounts::DocumentStep::None,
                       const lifecycle::SeenState& Shown = {});
