// "事故统计": the accident records summed per vehicle.
#pragma once

#include "VehicleRecordStats.h"

class TFrmSumShigu : public TVehicleRecordStats {
    Q_OBJECT
public:
    explicit TFrmSumShigu(QWidget* parent = nullptr);
};
