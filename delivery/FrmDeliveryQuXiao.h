// "配送取消": every open trip of a document that needs delivery or pick-up; "执行取消"
// withdraws the ticked trips (with parameter 40 = 1 every open trip of their documents) and
// sends the document back to approval and dispatch once none of its trips is on the road.
#pragma once

#include "DeliveryFlowList.h"

class TFrmDeliveryQuXiao : public delivery::TDeliveryFlowList {
    Q_OBJECT
public:
    explicit TFrmDeliveryQuXiao(QWidget* parent = nullptr);

    QAction* BtnUpdate;   // 执行取消

    void UpdateClick();

protected:
    ListQuery baseQuery() override;
};
