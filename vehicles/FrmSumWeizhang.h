// "违章统计": the violation records summed per vehicle, with the latest violation's responsible person and place.
#pragma once

#include "VehicleRecordStats.h"

class TFrmSumWeizhang : public TVehicleRecordStats {
    Q_OBJECT
public:
    explicit TFrmSumWeizhang(QWidget* parent = nullptr);
};
