// The drop-down of the vehicles in service (the disposal editor's plate picker), with seats,
// engine and frame numbers; a click on a title sorts the list.
#pragma once

#include "VehicleDropDown.h"

class TFixPmxhSelect : public TVehicleDropDown {
    Q_OBJECT
public:
    explicit TFixPmxhSelect(QWidget* parent = nullptr);
};
