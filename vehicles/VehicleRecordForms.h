// The vehicle records: the seven lists as form classes of their commands, and the seven
// editors as launchers by name (ShowVehicleUseEditor … ShowVehicleAccidentEditor, each
// taking the record's Recnum, 0 for a new record).
#pragma once

void RegisterVehicleRecordForms();
