// "车辆分析": the vehicle records of every kind per vehicle and per month.
#pragma once

#include "VehicleAnalysis.h"

class TFrmCarSearch : public TVehicleAnalysis {
    Q_OBJECT
public:
    explicit TFrmCarSearch(QWidget* parent = nullptr);
};
