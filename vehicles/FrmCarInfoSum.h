// "车辆统计": the delivery trips and the vehicle records of every kind per vehicle and per month.
#pragma once

#include "VehicleAnalysis.h"

class TFrmCarInfoSum : public TVehicleAnalysis {
    Q_OBJECT
public:
    explicit TFrmCarInfoSum(QWidget* parent = nullptr);
};
