// The seven kinds of vehicle records (CarFuzhuInfo by DanjuType), with what each states for
// the shared record steps (records/AuxRecords.h): its numbering kind (17 to 23), print kind
// (3 to 9), rights block, caption, approval log text and the dates its approval copies onto
// the vehicle (CarListInfo, every row with the record's plate).
#pragma once

#include "records/AuxRecords.h"

namespace vehicles {

enum class RecordType : int {
    InternalUse = 0,   // 内部用车
    AnnualCheck = 1,   // 车辆年检
    Insurance = 2,     // 车辆保险
    Maintenance = 3,   // 维修保养
    Fuel = 4,          // 加油记录
    Violation = 5,     // 违章登记
    Accident = 6,      // 事故记录
};

const records::RecordKind& recordKind(RecordType type);

// Lookup lists of RanyouType: insurance types, maintenance types, fuel types.
constexpr int kInsuranceTypes = 15;
constexpr int kMaintenanceTypes = 14;
constexpr int kFuelTypes = 6;

// Partner kinds (ClientInfo.LeixingFlag) the record editors and lists offer.
constexpr int kInsurers = 2;
constexpr int kGarages = 3;
constexpr int kPetrolStations = 4;
constexpr int kVehicleOffices = 5;

// The columns by which the vehicle register, its drop-down and every look-up of a typed plate
// keep to the operator's scopes: the vehicle's department.
const ScopeColumns& vehicleScopes();

// The register's vehicle (in service or not) that a typed plate names, among the vehicles the
// operator's register and drop-down show him: its id and its plate as the register spells it
// (plates are told apart regardless of case); id 0 when none in reach.
struct RegisteredVehicle {
    int recnum = 0;
    QString plate;
};
RegisteredVehicle registeredVehicle(const QString& plate, const Workstation& ws);

} // namespace vehicles
