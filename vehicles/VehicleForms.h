// The vehicles' forms and launchers, registered at start-up.
#pragma once

// Launchers for the earlier areas (the other-delivery editor picks its vehicle here):
//   ShowVehicleDropDown(QObject* lineEdit, int width), ShowActiveVehicleDropDown(…): open
//   the drop-down under the box; the choice arrives as the box's text.
void RegisterVehicleForms();
