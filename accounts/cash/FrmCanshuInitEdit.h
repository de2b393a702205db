// The editor of one cash or bank account ("现金添加", "银行修改", …), opened by
// EditCashBankAccount from the account window.
#pragma once

#include "bases/RecordEditorBase.h"

class MoneyEdit;
class QLineEdit;
class QPlainTextEdit;

class TFrmCanshuInitEdit : public TRecordEditorBase {
    Q_OBJECT
public:
    // Kind 2 cash or 3 bank; TypeID the category a new account goes into.
    TFrmCanshuInitEdit(int Kind, int TypeID, QWidget* parent = nullptr);

    int kind() const { return kind_; }
    QLineEdit* KemuCode;      // 编号
    QLineEdit* KemuName;      // 名称
    QPlainTextEdit* Notes;    // 说明
    MoneyEdit* InitMoney;     // 期初余额
    QPushButton* BtnSaveClose;   // 保存|关闭
    QPushButton* BtnSaveNew;     // 保存|新增
    QPushButton* BtnClose;       // 关闭

protected:
    void formShow() override;
    void newRecord() override;
    StepResult validate() override;
    void writeRecord() override;
    StepResult failureAsRefusal(const DbError& error) const override;

private:
    int kind_;
    int typeId_;
    QString word_;
};

// Adds (KemuID 0) an account of Kind (2 cash, 3 bank) to the category TypeID, or changes
// the account KemuID; with NavigationDataSet (the caller's account list, on the account)
// "上一条" and "下一条" step through that list. True when anything was saved.
bool EditCashBankAccount(int Kind, int TypeID, int KemuID, DataSet* NavigationDataSet = nullptr, QWidget* parent = nullptr);
