// "科目选择": the cash and bank account picker of SelectCashBankAccount, captioned by kind
// ("现金选择", "银行选择", "现金银行选择").
#pragma once

#include "bases/PickerBase.h"

class AccountBox;
class QComboBox;

class TFrmCashBankXuan : public TPickerBase {
    Q_OBJECT
public:
    // Kind 2 cash, 3 bank, 23 both (with the category filter).
    explicit TFrmCashBankXuan(int Kind, QWidget* parent = nullptr);

    int kind() const { return kind_; }
    QLineEdit* NoteValue;   // 搜索条件
    QComboBox* KemuFlag;    // 类别过滤: 全部, 现金, 银行 (kind 23 only)

protected:
    ListQuery listQuery() override;

private:
    int kind_;
};

// Lets the operator pick an account of Kind (2 cash, 3 bank, 23 both) and puts it into Box;
// leaving the picker without a choice keeps what the box held.
void SelectCashBankAccount(int Kind, AccountBox* Box);
