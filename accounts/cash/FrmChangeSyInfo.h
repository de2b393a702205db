// "账务转移": moves an amount from one cash or bank account to another (cash paid into the
// bank), as the two rows of an account transfer. "保存打印" asks for the printer first, then
// saves and marks both rows in one transaction, and prints after the commit.
#pragma once

#include "cash/AccountTransfer.h"
#include "ui/BaseForm.h"

class AccountBox;
class DateTimeEdit;
class IdComboBox;
class MoneyEdit;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFrmChangeSyInfo : public BaseForm {
    Q_OBJECT
public:
    explicit TFrmChangeSyInfo(QWidget* parent = nullptr);

    IdComboBox* DepartID;      // 门店部门
    QToolButton* SPDepartID;
    IdComboBox* InputMan;      // 转移人员
    QToolButton* SPSellMan;
    DateTimeEdit* SyDate;      // 转移日期
    MoneyEdit* SumMoneys;      // 转移金额
    AccountBox* KemuOut;       // 转出科目
    AccountBox* KemuIn;        // 转入科目
    QLineEdit* Notes;          // 转移说明
    QLineEdit* ComeNote;       // 摘    要
    QPushButton* BtnSave;
    QPushButton* BtnClose;
    QPushButton* BtnSavePrint;

    accounts::TransferInput input() const;
    // "保存" and "保存打印": true when the transfer was saved (the dialog then closes).
    bool saveClick(bool print);
    void closeClick();
    bool saved() const { return saved_; }
    const accounts::SavedTransfer& savedTransfer() const { return savedTransfer_; }

protected:
    void formShow() override;

private:
    accounts::AccountTransfer steps_;
    bool saved_ = false;
    accounts::SavedTransfer savedTransfer_;
};

// Opens the account transfer modally.
void ShowAccountTransfer();
