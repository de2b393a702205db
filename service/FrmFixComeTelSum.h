// "来电统计": the calls counted per month or per person who answered, one column per day of
// the month, the total row last.
#pragma once

#include "CallRecords.h"
#include "lists/DocumentFilterPanel.h"
#include "lists/ListFormBase.h"

class QLineEdit;
class QPushButton;

class TFrmFixComeTelSum : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrmFixComeTelSum(QWidget* parent = nullptr);

    QComboBox* CBType;           // 统计方式 →
    DateRangeBoxes dates;        // 来电日期
    QLineEdit* TelCode;          // 电话号码
    PickedCombo ZdMan;           // 接听人员
    QPushButton *BtnChaxun, *BtnClear;

    service::CallFilter filter() const;
    void ClearClick();

protected:
    ListQuery listQuery() override;
    void formShow() override;
};
