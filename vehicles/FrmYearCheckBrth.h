// "车辆年检到期": the vehicles whose date falls due within the reminder window (home-page reminder 13).
#pragma once

#include "VehicleExpiryList.h"

class TFrmYearCheckBrth : public TVehicleExpiryList {
    Q_OBJECT
public:
    explicit TFrmYearCheckBrth(QWidget* parent = nullptr);
};
