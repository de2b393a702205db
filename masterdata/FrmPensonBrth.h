// "员工生日": the staff on duty of the operator's departments whose birthday comes within the
// days of system parameter 12.
#pragma once

#include "lists/ListFormBase.h"

class TFrmPensonBrth : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrmPensonBrth(QWidget* parent = nullptr);

    QAction* BtnRefresh;   // 刷新
    QAction* BtnSms;       // 短信

protected:
    ListQuery listQuery() override;
    void formShow() override;
};
