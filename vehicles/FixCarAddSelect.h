// The drop-down of every vehicle of the register, disposed vehicles included: the plate
// pickers of the vehicle records and of the other deliveries.
#pragma once

#include "VehicleDropDown.h"

class TFixCarAddSelect : public TVehicleDropDown {
    Q_OBJECT
public:
    explicit TFixCarAddSelect(QWidget* parent = nullptr);
};
