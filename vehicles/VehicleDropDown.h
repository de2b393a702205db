// The drop-down vehicle pickers beside the plate boxes: a borderless list of vehicles that
// opens right under the box, a filter box ("过滤") that narrows it as one types, and the
// count "合计：n条". Choosing a row (a click on it, or Enter) writes its plate into the box;
// Escape, or the focus going elsewhere, closes it without a choice. The drop-down does not
// block: it frees itself when it closes.
//
//   ShowVehicleDropDown(EditCarCPH, 395);          // all vehicles, disposed ones included
//   ShowActiveVehicleDropDown(EditCarCPH, 540);    // vehicles in service only
#pragma once

#include "VehiclePickQuery.h"
#include "bases/EditDropDownBase.h"

class TVehicleDropDown : public TEditDropDownBase {
    Q_OBJECT
public:
    ~TVehicleDropDown() override;

    VehiclePick kind() const { return kind_; }

protected:
    TVehicleDropDown(VehiclePick kind, int designWidth, QWidget* parent);
    ListQuery listQuery() override;

private:
    VehiclePick kind_;
};

class TFixCarAddSelect;
class TFixPmxhSelect;

// All vehicles of the register ("where 1 = 1"), by plate.
TFixCarAddSelect* ShowVehicleDropDown(QLineEdit* ButtonEdit, int Width);
// Vehicles in service, by department and plate; its titles sort the list.
TFixPmxhSelect* ShowActiveVehicleDropDown(QLineEdit* ButtonEdit, int Width);
