// The shape of the four editors of income and expense documents: one document of qtsk in
// labelled boxes, opened from its list to add (RecordID 0) or change a document, with
// "保存打印", "保存" and "关闭". An editor states only its kind; the labels, lookup lists,
// checks and rights come from the kind's profile.
//
// Saving checks the boxes in the kind's order, then writes the document and its number in
// one transaction (accounts/core/expenses/OtherDocuments.h); a refused or failed save keeps the editor
// open with everything typed. "保存打印" asks for the printer before anything is written, then
// saves and marks the document printed in one transaction and prints after the commit.
// A reimbursement's actual amount is the claim less the offset, worked out and read-only.
#pragma once

#include "expenses/OtherDocuments.h"
#include "bases/RecordEditorBase.h"

class DateEdit;
class IdComboBox;
class MoneyEdit;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TOtherDocEditBase : public TRecordEditorBase {
    Q_OBJECT
public:
    explicit TOtherDocEditBase(accounts::OtherDocKind kind, QWidget* parent = nullptr);
    const accounts::OtherDocProfile& profile() const { return profile_; }

    QLineEdit* Skcode;
    QComboBox* SKtite;
    QLineEdit* SkNote;
    MoneyEdit* SKMoneys;
    MoneyEdit* DikouMoneys = nullptr;    // reimbursements
    QLineEdit* SjbxMoneys = nullptr;     // reimbursements, read-only
    IdComboBox* Danjutype = nullptr;     // other income and expense
    QPlainTextEdit* Notes;
    DateEdit* InOutDate;
    IdComboBox *SellMan, *ZDMan, *SKtype, *CMBDepartID, *CMBClientID;
    QToolButton *SPSellMan, *SPZDMan, *SPDepartID;
    QPushButton *BtnPrint, *btnSave, *BtnClose;

    // The boxes as the steps take them.
    accounts::OtherDocInput input() const;
    // 保存打印
    bool SavePrintClick();

protected:
    void formShow() override;
    void newRecord() override;
    void recordLoaded() override;
    StepResult validate() override;
    StepResult beforeWrite() override;
    void writeRecord() override {}

private:
    void recomputeActual();
    StepResult checkInput();

    accounts::OtherDocKind kind_;
    const accounts::OtherDocProfile& profile_;
    bool markPrinted_ = false;
    accounts::SavedOtherDoc saved_;
};

