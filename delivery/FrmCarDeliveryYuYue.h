// "预约配送": printed documents that need delivery or pick-up, not dispatched yet, due
// within system parameter 41 days, those past due included (home-page reminder 11).
#pragma once

#include "DeliveryDueList.h"

class TFrmCarDeliveryYuYue : public TDeliveryDueList {
    Q_OBJECT
public:
    explicit TFrmCarDeliveryYuYue(QWidget* parent = nullptr);
};
