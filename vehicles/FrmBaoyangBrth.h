// "车辆需保养": the vehicles whose date falls due within the reminder window (home-page reminder 19).
#pragma once

#include "VehicleExpiryList.h"

class TFrmBaoyangBrth : public TVehicleExpiryList {
    Q_OBJECT
public:
    explicit TFrmBaoyangBrth(QWidget* parent = nullptr);
};
