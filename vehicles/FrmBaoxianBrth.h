// "车辆保险到期": the vehicles whose date falls due within the reminder window (home-page reminder 15).
#pragma once

#include "VehicleExpiryList.h"

class TFrmBaoxianBrth : public TVehicleExpiryList {
    Q_OBJECT
public:
    explicit TFrmBaoxianBrth(QWidget* parent = nullptr);
};
