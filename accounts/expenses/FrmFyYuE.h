// "费用余额": per member of staff, what was applied for and offset before and within a period,
// the open balance, and the reimbursements claimed and actually paid (read only).
#pragma once

#include "expenses/OtherDocuments.h"
#include "lists/ListFormBase.h"

class DateEdit;
class IdComboBox;
class QComboBox;
class QLabel;
class QPushButton;

class TFrmFyYuE : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrmFyYuE(QWidget* parent = nullptr);

    IdComboBox *CMBDepartID, *SellMan;
    QComboBox* CBDate;       // 发生日期, 打印日期, 审核日期
    DateEdit *InOutDate1, *InOutDate2;
    QPushButton* BtnChaxun;
    QVector<QLabel*> SumPanes;   // 上期期初 … 累计实报

    accounts::ExpenseBalanceFilter filter() const;

protected:
    ListQuery listQuery() override;
    void afterRefresh() override;
    void formShow() override;
};
