// "查询条件设置": the conditions of the operation-log viewer: operator, operation text and a
// range of date and time.
#pragma once

#include "admin/SysLogSteps.h"
#include "ui/BaseForm.h"

class DateEdit;
class QLineEdit;
class QPushButton;

class TFrm_syslog_query : public BaseForm {
    Q_OBJECT
public:
    explicit TFrm_syslog_query(QWidget* parent = nullptr);

    QLineEdit* EdtOperator;      // 操作员 (name or code)
    QPushButton* BtnPick;        // its pick list
    QLineEdit* EdtCode;          // the operator's code, hidden
    QLineEdit* EdtRemark;        // 操作内容
    DateEdit* DtpFrom;      // 操作日期
    DateEdit* DtpTo;        // 至
    QPushButton* RzBitBtn1;      // 确定(&O)
    QPushButton* RzBitBtn2;      // 返回(&C)

    void PickClick();
    // "确定": the code of the operator the box names (empty when none), then OK.
    void OKClick();
    // The conditions as the dialog holds them.
    SysLogSteps::Filter filter() const;
};

// Shows the dialog; true with the conditions after OK, false after "返回".
bool AskSysLogFilter(SysLogSteps::Filter* filter, QWidget* parent = nullptr);
