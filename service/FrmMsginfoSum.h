// "短信统计": the queued messages counted per month, per sender or per kind, one column per day
// of the month, the total row last. Counted by queue time, sent or not.
#pragma once

#include "SmsQueue.h"
#include "lists/DocumentFilterPanel.h"
#include "lists/ListFormBase.h"

class QPushButton;

class TFrmMsginfoSum : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrmMsginfoSum(QWidget* parent = nullptr);

    QComboBox *CBType, *CBKind;  // 统计方式, 短信类型
    DateRangeBoxes dates;        // 发送日期
    PickedCombo Edtczy;          // 发送人员
    QPushButton *BtnChaxun, *BtnClear;

    service::SmsCountFilter filter() const;
    void ClearClick();

protected:
    ListQuery listQuery() override;
    void formShow() override;
};
