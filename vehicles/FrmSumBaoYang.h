// "维保统计": the maintenance records summed per vehicle and per garage and maintenance type.
#pragma once

#include "VehicleRecordStats.h"

class TFrmSumBaoYang : public TVehicleRecordStats {
    Q_OBJECT
public:
    explicit TFrmSumBaoYang(QWidget* parent = nullptr);
};
