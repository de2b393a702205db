// "账务余额": for every cash and bank account its opening balance, the movement before the
// period, the receipts and payments within it and the closing balance, from the money
// documents; filtered by the date that places a document, one cash or bank account and the
// two account kinds. It only reads; the list stays empty until 查询.
#pragma once

#include "cash/AccountBalances.h"
#include "lists/ListFormBase.h"

class AccountBox;
class DateEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class TFrmZhangwuYuE : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrmZhangwuYuE(QWidget* parent = nullptr);

    QComboBox* CBDate;          // 账务日期, 制单日期, 打印日期, 对账日期
    DateEdit *DateBegin, *DateEnd;
    AccountBox* CashID;         // 现金科目
    AccountBox* BankID;         // 银行科目
    QCheckBox *CBCash, *CBBank; // 现金, 银行
    QPushButton* BtnChaxun;     // 查询
    QLabel *SPOld, *SPSk, *SPFk, *SPYue;

    accounts::AccountBalanceFilter filter() const;

protected:
    ListQuery listQuery() override;
    void afterRefresh() override;
    void formShow() override;
};
