// The twin dialogs of other receipts and payments ("其他收款" TFrmOntherSyInfo, "付款"
// TFrmFinFkInfo): the money dialog without partner, member or voucher rows, whose payer or
// payee is typed (free-standing) or taken from the other income or expense document being
// approved. A Look says everything in which the two differ.
//
// Opened for the approval or red reversal of a document, the dialog is filled in before
// anything is written, and its "保存" runs the step: one short transaction approves (or
// reverses) the document and saves the money. Closed unsaved, it leaves the document as it
// was. For a reversal the money is for the copy the reversal makes (its number shown with
// "-HC").
#pragma once

#include "MoneyDialogBase.h"
#include "expenses/OtherDocuments.h"
#include "cash/OtherMoney.h"

class TOtherMoneyDialog : public TMoneyDialogBase {
    Q_OBJECT
public:
    struct Look {
        accounts::OtherMoney::Side side;
        Wording wording;
        QString caption;          // for a document
        QString freeCaption;      // free-standing
        QString summaryName;      // the summary box's name
        QString summaryFallback;  // the summary of a row without a note ("付款", "其他收款")
        bool summaryHoldsNote;    // the box shows the caller's note and is saved as it stands
        QString logEnterFree, logEnterOf, logLeaveFree, logLeaveOf;
    };
    TOtherMoneyDialog(const Look& look, QWidget* parent = nullptr);

    QLineEdit* CarCode;    // 业务单号
    QLineEdit* UserName;   // 客户名称
    QLineEdit* Summary;    // 摘    要 (ComeNotes of the payment, ComeNote of the receipt)

    bool freeStanding() const { return sourceId() < 0; }
    // What saving the money of a document also does (set before the dialog shows), and the
    // document as its approver was shown it, which the approval compares; without one, the
    // document as the dialog reads it when it opens.
    void setDocumentStep(accounts::DocumentStep step, const lifecycle::SeenState& shown = {})
    {
        step_ = step;
        shown_ = shown;
    }

protected:
    void prepare() override;
    void fillRow(accounts::MoneyRow& row) const override;
    StepResult validate(const accounts::MoneyRow& row) const override;
    Result<accounts::SavedMoney> saveRow(const accounts::MoneyRow& row) override;
    QString closeLogText() const override;

private:
    Look look_;
    accounts::OtherMoney steps_;
    QString number_;   // the document's number for the log
    accounts::DocumentStep step_ = accounts::DocumentStep::None;
    lifecycle::SeenState shown_;
};

// What the launchers share: the dialog prepared with the source, shown modally and freed.
// Plain launchers (quiet off) fix the total and leave only by saving when an amount is given;
// the launchers with result are quiet and hide "关闭" only when told, and save the money with
// the document's step. True when a row was saved, its total then in amount.
bool ShowOtherMoneyDialog(TOtherMoneyDialog* dialog, int SourceRecordID, int SourceKind, const QString& Note,
                          Currency FixedAmount, bool withResult, bool HideClose, Currency* amount,
                          accounts::DocumentStep step = accounts::DocumentStep::None, const lifecycle::SeenState& shown = {});
