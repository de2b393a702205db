// The vehicles' forms and launchers, registered at start-up.
#pragma once

// Forms opened by the main window's commands: the register (TFrmCarList), the disposal list
// (TFrmCarCarClear), the expiry lists behind the home-page reminders 13, 15 and 19
// (TFrmYearCheckBrth, TFrmBaoxianBrth, TFrmBaoyangBrth), the record statistics and the two
// analyses.
// Launchers:
//   ShowVehicleDropDown(QObject* lineEdit, int width), ShowActiveVehicleDropDown(…): open
//   the drop-down under the box; the choice arrives as the box's text.
//   ShowVehicleEditor(int departId, int recnum, QObject* listDataSet): the vehicle editor;
//   true when anything was saved.
//   ShowVehicleDisposalEditor(int recnum): the disposal editor; true when saved.
void RegisterVehicleForms();
