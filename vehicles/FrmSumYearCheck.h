// "年检统计": the annual-check records summed per vehicle.
#pragma once

#include "VehicleRecordStats.h"

class TFrmSumYearCheck : public TVehicleRecordStats {
    Q_OBJECT
public:
    explicit TFrmSumYearCheck(QWidget* parent = nullptr);
};
