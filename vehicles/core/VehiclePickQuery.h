// The vehicles the drop-down pickers offer: every vehicle of the register, or only those in
// service (CarFlag bit 1 clear), within the operator's departments (a vehicle without a
// department is offered to everyone), narrowed by a text that may occur anywhere in plate,
// name, colour and displacement written one after the other.
#pragma once

#include "lists/ListQuery.h"

enum class VehiclePick {
    All,      // disposed vehicles included; by plate, name, colour, displacement
    Active,   // in service only; by department, then as above
};

ListQuery vehiclePickQuery(const DataScopes& scopes, VehiclePick kind, const QString& filter);
