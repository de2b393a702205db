// "加油统计": the fuel records summed per vehicle and fuel type, and per petrol station and fuel type.
#pragma once

#include "VehicleRecordStats.h"

class TFrmAddYouSum : public TVehicleRecordStats {
    Q_OBJECT
public:
    explicit TFrmAddYouSum(QWidget* parent = nullptr);
};
