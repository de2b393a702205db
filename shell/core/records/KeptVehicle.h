// A save that puts a vehicle on a row — a dispatch, a settlement or correction of a trip, an
// other delivery, a vehicle record — names the vehicle by its id (CarListInfo.Recnum), the one
// its form showed, and stores the plate the vehicle has at that moment: the plate is what
// trips and records refer to (schema 132), and a plate changed meanwhile on another
// workstation is the same vehicle under its new plate, never the old text found again.
//
// The vehicle is kept in key-share mode until the caller's transaction ends: a delete begun
// meanwhile waits and then finds the row the save wrote (the register's delete refuses a
// vehicle that is named); a plate change waits too and then carries the new row along.
//
//   Transaction t(db);
//   const Result<records::KeptVehicle> car = records::keepVehicle(db, in.vehicleId, in.plate, QStringLiteral("CarCPH"),
//                                                                 records::VehicleUse::InService);
//   if (!car) return car.refusal();   // "车辆“鲁A10001”已不存在，请重新选择车辆！"
//   … write car->plate …
#pragma once

#include "core/Step.h"

#include <QString>

class Connection;

namespace records {

// The vehicle as its row stands, kept.
struct KeptVehicle {
    int recnum = 0;
    QString plate;       // CarCPH as stored now
    QString driver;      // JsyMan: the vehicle's regular driver (staff code), empty when none
    bool disposed = false;
};

enum class VehicleUse {
    AnyState,    // a record of a disposed vehicle is still its record
    InService,   // a vehicle newly put on a trip is one in service
};

// Inside the caller's transaction: the vehicle of recnum kept until the transaction ends.
// Refused, naming the plate the operator was shown (field focused): when the vehicle is gone,
// "车辆“…”已不存在，请重新选择车辆！"; under InService when it was disposed,
// "车辆“…”已清理，请重新选择车辆！". Throws DbError.
Result<KeptVehicle> keepVehicle(Connection& db, int recnum, const QString& shownPlate, const QString& field, VehicleUse use);

// The same for a plate typed into a box (letter case ignored): the vehicle the operator names
// now. A plate that is no vehicle's: "车辆“…”不存在，请重新选择车辆！".
Result<KeptVehicle> keepVehicleByPlate(Connection& db, const QString& plate, const QString& field, VehicleUse use);

// The id of the vehicle whose plate is exactly plate (a plate a trip or record stores, which
// schema 132 keeps the vehicle's own); 0 when none. Throws DbError.
int vehicleOfPlate(Connection& db, const QString& plate);

} // namespace records
