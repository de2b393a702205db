// "配送超时": the open trips whose document's agreed delivery date has passed (home-page
// reminder 12).
#pragma once

#include "DeliveryDueList.h"

class TFrmDeliveryChaoTime : public TDeliveryDueList {
    Q_OBJECT
public:
    explicit TFrmDeliveryChaoTime(QWidget* parent = nullptr);
};
