// The shape of every money dialog (sales receipt, purchase payment, recharge receipt, other
// receipts and payments): a modal dialog with a group for the payer or payee, a group for
// the split of the total over a cash account, up to three bank accounts, the member's
// stored value and vouchers (receipts from members only) and one "other" item, the person
// and date of the money movement, and the buttons "保存", "关闭", "保存打印".
//
// - Preparation (first show): departments and the finance staff fill their combos; the date
//   takes the server's time, the person the operator, the department the operator's; then
//   the dialog's own prepare().
// - "保存": the dialog's validate(), then saveRow() (the money engine, in a transaction of its
//   own or a savepoint of the caller's); "保存成功！" unless the launcher is quiet, then the
//   dialog closes. A refusal is shown and the dialog stays; a database failure shows
//   "保存出错, 请检查原因！" (error icon), is written to the error log and leaves the dialog
//   open with nothing of the failed save written. "保存打印" prints the saved row with the
//   dialog's print kind instead of the message. A dialog saves at most once.
// - "关闭": the dialog's exit line in the operation log (none when the dialog has none), then it
//   closes unsaved. Closing by the frame (or Escape) writes no log line.
// - A fixed amount from the launcher fills the total and makes it read-only (pale yellow);
//   with setHideClose the dialog can then only be left by saving.
// - The dialogs that settle one document (sales receipt, purchase and outsourcing payment)
//   use the base in its settle mode, TSettleDialogBase.
#pragma once

#include "cash/MoneyDocument.h"
#include "ui/BaseForm.h"

class AccountBox;
class DateTimeEdit;
class IdComboBox;
class MoneyEdit;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TMoneyDialogBase : public BaseForm {
    Q_OBJECT
public:
    // The dialog's words for its labels and groups.
    struct Wording {
        QString amount;   // "收款金额"
        QString person;   // "收款人员"
        QString date;     // "收款日期"
        QString notes;    // "收款说明"
        QString party;    // "客户信息>>"
        QString split;    // "收款明细>>"
    };

    TMoneyDialogBase(const accounts::MoneyProfile& profile, const Wording& wording, QWidget* parent = nullptr);
    ~TMoneyDialogBase() override;

    // ---- the launcher's state, set before the dialog shows
    // The source record (-1 free-standing), the source kind, the caller's note (the summary's
    // wording) and the fixed amount (0: the total is typed).
    void setSource(int recordId, int sourceKind, const QString& note, Currency fixedAmount);
    // No "保存成功！" after "保存" (the launchers with result).
    void setQuiet(bool on) { quiet_ = on; }
    // With a fixed amount: "关闭" is hidden and the dialog is left only by saving.
    void setHideClose(bool on) { hideClose_ = on; }
    int sourceId() const { return sourceId_; }
    int sourceKind() const { return sourceKind_; }
    const QString& note() const { return note_; }
    bool hasFixedAmount() const { return !fixed_.isZero(); }

    // ---- after a save
    bool saved() const { return saved_; }
    const accounts::SavedMoney& savedRow() const { return savedRow_; }

    // ---- parts
    QGroupBox* GroupParty;
    QGroupBox* GroupSplit;
    IdComboBox* DepartID;
    QToolButton* SPDepartID;
    MoneyEdit* SumMoneys;
    AccountBox *CashID, *BankID, *BankID2, *BankID3;
    MoneyEdit *CashMoney, *BankMoney, *BankMoney2, *BankMoney3;
    MoneyEdit* OldHYMoney;   // the member's stored value, read-only
    MoneyEdit* HYMoney;
    QLineEdit* DJQCodeList;
    MoneyEdit* DJQMoney;
    QLineEdit* OnthName;
    MoneyEdit* OnthMoney;
    IdComboBox* InputMan;
    QToolButton* SPSellMan;
    DateTimeEdit* SyDate;
    QLineEdit* Notes;
    QPushButton* BtnSave;
    QPushButton* BtnClose;
    QPushButton* BtnSavePrint;

    // ---- what the buttons run
    bool saveClick(bool print);
    void closeClick();

    // The row as the boxes hold it.
    accounts::MoneyRow row() const;

protected:
    const accounts::MoneyProfile& profile() const { return profile_; }
    QGridLayout* partyLayout() const { return party_; }
    QGridLayout* splitLayout() const { return split_; }
    // The first free row of the split group's grid (for the dialog's own rows).
    int nextSplitRow() const;
    // A labelled field followed by a picker button in one grid cell pair.
    QLabel* addWithButton(QGridLayout* grid, int row, int col, const QString& caption, QWidget* field, QToolButton* button);
    QLabel* addField(QGridLayout* grid, int row, int col, const QString& caption, QWidget* field, int span = 1);
    // Shows or hides the stored-value and voucher rows.
    void setMemberRowsVisible(bool on);
    bool memberRowsVisible() const { return memberRows_; }
    // The source record named in the dialog itself (a free receipt that loaded a document).
    void setSourceId(int recordId) { sourceId_ = recordId; }
    // The department combo takes the item of id (none when the combo lacks it).
    void selectDepartment(int id);

    // ---- what a dialog adds
    // After the common preparation, when the dialog is first shown.
    virtual void prepare() {}
    // The dialog's own columns of the row (text boxes, partner, summary, member part).
    virtual void fillRow(accounts::MoneyRow& row) const = 0;
    virtual StepResult validate(const accounts::MoneyRow& row) const = 0;
    // Saves the checked row with the dialog's follow-ups: the row as saved. Throws DbError.
    virtual Result<accounts::SavedMoney> saveRow(const accounts::MoneyRow& row) = 0;
    // The remark "关闭" writes ("退出收银单号：" + number); empty: none.
    virtual QString closeLogText() const = 0;
    // "保存打印" after the save: the saved row printed with the dialog's print kind.
    virtual void printSaved();

    void formShow() override;
    bool canClose() override;

private:
    void pickAccount(AccountBox* box, int kind);

    accounts::MoneyProfile profile_;
    QGridLayout* party_;
    QGridLayout* split_;
    QList<QWidget*> memberWidgets_;
    int sourceId_ = -1;
    int sourceKind_ = 0;
    QString note_;
    Currency fixed_;
    bool quiet_ = false;
    bool hideClose_ = false;
    bool memberRows_ = true;
    bool saved_ = false;
    accounts::SavedMoney savedRow_;
};
