/*
 * Reads one CarListInfo row under a key-share lock and returns it as a KeptVehicle or as a refusal
 * tied to a form field. The two keep functions differ in how they find the row and word its
 * absence; both pass a found row through kept(), which applies the in-service rule. They need an
 * open transaction, since the lock ends with it; vehicleOfPlate takes no lock.
 */
#include "KeptVehicle.h"

#include "KeptRows.h"
#include "db/Connection.h"
#include "db/SqlResult.h"

namespace records {

namespace {

const QString kVehicle = QStringLiteral("车辆");

// Reads by position, so q must already stand on a row selected with kColumns, in that order.
Result<KeptVehicle> kept(SqlResult& q, const QString& shownPlate, const QString& field, VehicleUse use)
{
    KeptVehicle v;
    v.recnum = q.value(0).toInt();
    v.plate = q.value(1).toString();
    v.driver = q.value(2).toString().trimmed();
    // Only the lowest bit counts: CarFlag 3 is disposed, 2 is not, and null arrives as 0.
    v.disposed = (q.value(3).toInt() & 1) == 1;
    if (use == VehicleUse::InService && v.disposed) {
        const QString name = shownPlate.trimmed().isEmpty() ? v.plate.trimmed() : shownPlate.trimmed();
        return Result<KeptVehicle>::refuse(kVehicle + QStringLiteral("“%1”已清理，请重新选择车辆！").arg(name), field);
    }
    return v;
}

// Key share: the vehicle can be disposed or edited beside the save, but not deleted, and its
// plate changes after the save commits, carrying the saved row along.
const char* const kColumns = "SELECT Recnum, CarCPH, JsyMan, coalesce(CarFlag, 0) FROM CarListInfo";

} // namespace

Result<KeptVehicle> keepVehicle(Connection& db, int recnum, const QString& shownPlate, const QString& field, VehicleUse use)
{
    // An id of 0 or below skips the query and is refused like a missing row.
    if (recnum > 0) {
        SqlResult q = db.run(QString::fromLatin1(kColumns) + QStringLiteral(" WHERE Recnum = :r FOR KEY SHARE"),
                             {{QStringLiteral(":r"), recnum}});
        if (q.next()) return kept(q, shownPlate, field, use);
    }
    return Result<KeptVehicle>::refuse(goneChoiceText(kVehicle, shownPlate.trimmed(), recnum), field);
}

Result<KeptVehicle> keepVehicleByPlate(Connection& db, const QString& plate, const QString& field, VehicleUse use)
{
    const QString typed = plate.trimmed();
    if (!typed.isEmpty()) {
        // Only the typed side is trimmed; spaces stored around a plate would prevent a match.
        SqlResult q = db.run(QString::fromLatin1(kColumns) + QStringLiteral(" WHERE lower(CarCPH) = lower(:p) FOR KEY SHARE"),
                             {{QStringLiteral(":p"), typed}});
        if (q.next()) return kept(q, typed, field, use);
    }
    return Result<KeptVehicle>::refuse(kVehicle + QStringLiteral("“%1”不存在，请重新选择车辆！").arg(typed), field);
}

int vehicleOfPlate(Connection& db, const QString& plate)
{
    if (plate.isEmpty()) return 0;
    const QVariant v = db.scalar(QStringLiteral("SELECT Recnum FROM CarListInfo WHERE CarCPH = :p"), {{QStringLiteral(":p"), plate}});
    return v.isValid() && !v.isNull() ? v.toInt() : 0;
}

} // namespace records
