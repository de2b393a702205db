/*
 * Describes the seven auxiliary vehicle records as data and resolves typed plates against the
 * register. vehicleKind fills what the records share, recordKind adds what is particular to each
 * and keeps the results in one table for the life of the program. The plate look-up goes through
 * the same scope columns that vehicleScopes gives to other queries.
 */
#include "VehicleRecordKinds.h"

#include "RowScope.h"
#include "db/Connection.h"
#include "db/SqlResult.h"
#include "names/NumberingKinds.h"
#include "names/PrintKinds.h"
#include "names/Rights.h"

namespace vehicles {

namespace {

// Fills the part common to all seven: the table, the link to the vehicle by plate, the texts and
// the rights. The caller sets due dates, extra persons and lookup lists afterwards.
records::RecordKind vehicleKind(RecordType type, NumberingKind numbering, PrintKind print, const char* caption, Right block)
{
    records::RecordKind k;
    k.table = QStringLiteral("CarFuzhuInfo");
    k.kindValue = int(type);
    k.numbering = int(numbering);
    k.printKind = int(print);
    k.caption = QString::fromUtf8(caption);
    // For the caption 内部用车 this gives 审核内部用车单号：.
    k.approvalLogText = QStringLiteral("审核") + k.caption + QStringLiteral("单号：");
    k.masterTable = QStringLiteral("CarListInfo");
    k.masterColumn = QStringLiteral("CarCPH");
    k.recordMasterColumn = QStringLiteral("CarCPH");
    // The rights are found by position: add, edit, delete, print and approve must follow the
    // block's own value directly and in this order in Right. Inserting one between them would
    // shift the rest.
    const int b = int(block);
    k.addRight = b + 1;
    k.editRight = b + 2;
    k.deleteRight = b + 3;
    k.printRight = b + 4;
    k.approveRight = b + 5;
    // A subquery rather than a join, so that a plate carried by two register rows does not double
    // the record.
    k.masterSelect = QStringLiteral("(select x.CarName from CarListInfo x where x.CarCPH = a.CarCPH order by x.Recnum limit 1) as CarName");
    return k;
}

} // namespace

// The table is built on the first call; the reference stays valid afterwards, so callers may keep
// it.
const records::RecordKind& recordKind(RecordType type)
{
    // The entries must stand in the order of RecordType, because the type's number is the index.
    static const records::RecordKind kinds[] = {
        [] {
            auto k = vehicleKind(RecordType::InternalUse, NumberingKind::VehicleInternalUse, PrintKind::VehicleInternalUse, "内部用车",
                                 Right::VehicleInternalUse);
            // The person's code column, followed by the alias its name is read under.
            k.extraPersons = {{QStringLiteral("JiashiYuan"), QStringLiteral("JiashiYuanName")}};
            return k;
        }(),
        [] {
            auto k = vehicleKind(RecordType::AnnualCheck, NumberingKind::VehicleInspection, PrintKind::VehicleInspection, "车辆年检",
                                 Right::VehicleInspection);
            // The vehicle's column comes first, then the record's column that supplies the date.
            k.dueDates = {{QStringLiteral("YearCheckDaoqiDate"), QStringLiteral("EndDate")}};
            return k;
        }(),
        [] {
            auto k = vehicleKind(RecordType::Insurance, NumberingKind::VehicleInsurance, PrintKind::VehicleInsurance, "车辆保险",
                                 Right::VehicleInsurance);
            // Besides the end date, insurance carries two more pairs in the same order: policy
            // number and insurer of the vehicle, each from its record column.
            k.dueDates = {{QStringLiteral("BaoxianDaoqiDate"), QStringLiteral("EndDate"),
                           {{QStringLiteral("BaoxianCode"), QStringLiteral("InfoCode")},
                            {QStringLiteral("BaoxianGs"), QStringLiteral("DanLianxiName")}}}};
            k.lookupList = kInsuranceTypes;
            return k;
        }(),
        [] {
            auto k = vehicleKind(RecordType::Maintenance, NumberingKind::VehicleMaintenance, PrintKind::VehicleMaintenance, "维修保养",
                                 Right::VehicleMaintenance);
            k.dueDates = {{QStringLiteral("NextBaoyangDate"), QStringLiteral("NextDate")}};
            k.lookupList = kMaintenanceTypes;
            return k;
        }(),
        [] {
            auto k = vehicleKind(RecordType::Fuel, NumberingKind::VehicleFuel, PrintKind::VehicleFuel, "加油记录", Right::VehicleFuel);
            k.lookupList = kFuelTypes;
            return k;
        }(),
        [] {
            auto k = vehicleKind(RecordType::Violation, NumberingKind::VehicleViolation, PrintKind::VehicleViolation, "违章登记",
                                 Right::VehicleViolation);
            k.extraPersons = {{QStringLiteral("DanjuName6"), QStringLiteral("DanjuNameName6")}};
            return k;
        }(),
        [] {
            auto k = vehicleKind(RecordType::Accident, NumberingKind::VehicleAccident, PrintKind::VehicleAccident, "事故记录",
                                 Right::VehicleAccident);
            k.pictureFlag = 1;
            return k;
        }(),
    };
    // There is no range check: the type must be 0 to 6.
    return kinds[int(type)];
}

// Only the department column is filled; the empty names stand for scopes a vehicle has no column
// for.
const ScopeColumns& vehicleScopes()
{
    static const ScopeColumns c{QStringLiteral("DepartID"), QString(), QString(), PartnerKind::Any, QString(), QString()};
    return c;
}

// An empty plate or one out of reach leaves recnum at 0, so callers must test it before using the
// result.
RegisteredVehicle registeredVehicle(const QString& plate, const Workstation& ws)
{
    RegisteredVehicle v;
    if (plate.trimmed().isEmpty()) return v;
    // No condition on CarFlag, so disposed vehicles are found as well. With lower() on both sides,
    // a typed "ab123" finds "AB123".
    const TypedLookup registered{QStringLiteral("SELECT Recnum, CarCPH FROM CarListInfo WHERE 1 = 1"),
                                 QStringLiteral("lower(CarCPH) = lower(:typed)"), vehicleScopes(), QString(), QStringLiteral("Recnum")};
    const ListQuery found = typedQuery(ws, registered, plate);
    SqlResult q = ws.connection().run(found.sql() + QStringLiteral(" LIMIT 1"), found.params());
    if (!q.next()) return v;
    // The plate is taken from the row, not from the typed text, so later exact comparisons match
    // the register.
    v.recnum = q.value(0).toInt();
    v.plate = q.value(1).toString();
    return v;
}

} // namespace vehicles
