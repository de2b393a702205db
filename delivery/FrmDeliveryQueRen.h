// "收货确认": the arrived sales outbound documents not yet confirmed; "收货确认" stamps the
// ticked ones as received by the customer.
#pragma once

#include "DeliveryFlowList.h"

class TFrmDeliveryQueRen : public delivery::TDeliveryFlowList {
    Q_OBJECT
public:
    explicit TFrmDeliveryQueRen(QWidget* parent = nullptr);

    QAction* BtnQueren;   // 收货确认

    void QuerenClick();

protected:
    ListQuery baseQuery() override;
};
