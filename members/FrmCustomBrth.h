// "客户生日": the active members whose birthday falls today or within the next days of
// system parameter 12, so that staff can greet them.
#pragma once

#include "lists/ListFormBase.h"

class QAction;

class TFrmCustomBrth : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrmCustomBrth(QWidget* parent = nullptr);

    QAction* BtnRefresh;   // 刷新
    QAction* BtnSms;       // 短信

    void SmsClick();

protected:
    ListQuery listQuery() override;
    void afterRefresh() override;
    void formShow() override;
};
