// "内用统计": the internal-use records summed per vehicle and per department and driver (the tab "部门人员").
#pragma once

#include "VehicleRecordStats.h"

class TFrmSelfCarSum : public TVehicleRecordStats {
    Q_OBJECT
public:
    explicit TFrmSelfCarSum(QWidget* parent = nullptr);
};
