// "保险统计": the insurance records summed per vehicle and per insurer and insurance type.
#pragma once

#include "VehicleRecordStats.h"

class TFrmSumBaoxian : public TVehicleRecordStats {
    Q_OBJECT
public:
    explicit TFrmSumBaoxian(QWidget* parent = nullptr);
};
