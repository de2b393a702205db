// The shape of the four lists of income and expense documents (其他收入, 其他费用, 费用申请,
// 费用报销): a filter panel over the kind's documents, 新增, 修改, 删除, 打印, 审核 and 红冲 by
// the kind's rights, reversed rows in red, and the amounts in the status bar. A list states
// only its kind; the profile (accounts/core/expenses/OtherDocuments.h) holds what the kinds differ in.
//
// 打印 asks for the printer first, then marks the document in a short transaction and puts the
// pages out after the commit. Where the kind's parameter asks for the money with 审核 or 红冲,
// the payment or receipt form opens first, fixed at the money the step moves (the document's
// amount; for a reversal minus what was paid or received with the approval, and no form when
// that was nothing), and its save approves or reverses in one transaction with the money;
// closing it unsaved leaves the document as it was, with the kind's cancel message.
#pragma once

#include "expenses/OtherDocuments.h"
#include "lists/ListFormBase.h"

class BaseForm;
class DateEdit;
class IdComboBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;

// The printed sheet of a document: the header row of texts its template reads.
struct OtherDocSheet {
    QString SKtite, DanjutypeName, SKtypeName, Skcode, SKMoneys, DikouMoneys, SjbxMoneys, SkNote, Note, InOutDate, SellMan,
        ClientName, DepartName, ZDName;
};
// Whether the kind's template can be printed (asked before the print dialog opens).
bool OtherDocPrintCanStart(BaseForm* form, const accounts::OtherDocProfile& profile);
// The sheet on the printer chosen before; a failure reading the company shows
// "打印出现错误，请检查原因！". True when it was put out.
bool PrintOtherDocSheet(BaseForm* form, const accounts::OtherDocProfile& profile, const OtherDocSheet& sheet, QPrinter& printer);
// The kind's money form for an approval or red reversal that asks for it (step as the step's
// preview gave it), whose save runs the step: true when it was saved; closed unsaved, the
// kind's cancel message and false.
bool TakeOtherDocMoney(BaseForm* form, const accounts::OtherDocProfile& profile, const accounts::OtherDocMoneyStep& step,
                       accounts::DocumentStep what);

class TOtherDocListBase : public TListFormBase {
    Q_OBJECT
public:
    explicit TOtherDocListBase(accounts::OtherDocKind kind, QWidget* parent = nullptr);
    const accounts::OtherDocProfile& profile() const { return profile_; }

    QComboBox* SKtite;          // name
    QLineEdit *SkNote, *Skcode, *Note;
    IdComboBox *CMBClientID, *CMBDepartID, *SKtype, *SellMan, *ZDMan, *CheckMan;
    IdComboBox* Danjutype = nullptr;
    QComboBox *CMBhong, *COMcheck, *cmbPrint;
    QCheckBox* CBZhidan;
    QComboBox* CBDate;
    DateEdit *InOutDate1, *InOutDate2;
    QPushButton* BtnChaxun;

    QAction *BtnAdd, *BtnEdit, *BtnDelete, *BtnPrint, *BtnCheck, *BtnHong;
    QLabel *SPMoneys, *SPDikou = nullptr, *SPSjbx = nullptr;

    accounts::OtherDocFilter filter() const;
    void updateButtons();

    void AddClick();
    void EditClick();
    void DeleteClick();
    bool PrintClick();
    bool CheckClick();
    bool HongClick();

protected:
    ListQuery listQuery() override;
    void afterRefresh() override;
    void formShow() override;
    void rowDoubleClicked(int row) override;

private:
    // 审核 or 红冲, with the money the kind asks for entered first.
    bool moneyStep(accounts::DocumentStep what);
    accounts::OtherDocuments steps() const;
    int currentId() const;
    bool rightNow(Right r);
    void requery();

    accounts::OtherDocKind kind_;
    const accounts::OtherDocProfile& profile_;
    bool canAdd_ = false, canEdit_ = false, canDelete_ = false, canPrint_ = false, canApprove_ = false, canReverse_ = false;
};

// The modal editor of the kind (add: 0), the list requeried by the caller.
bool EditOtherDocument(accounts::OtherDocKind kind, int RecordID, QWidget* parent = nullptr);
