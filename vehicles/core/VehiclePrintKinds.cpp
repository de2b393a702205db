// The printed forms of the vehicle records: the disposal of a vehicle (车辆清理单) and the
// seven auxiliary records kept in CarFuzhuInfo under one numbering column.
#include "VehicleRecordKinds.h"
#include "print/PrintKindData.h"
#include "print/PrintSql.h"

#include "db/DataSet.h"

using printsql::LookupText;
using printsql::PersonName;

namespace {

// The key is the plate, compared exactly as stored; if several register rows carry it, the lowest
// Recnum is the one printed.
void openVehicleDisposal(PrintKind, const QVariant& key, DataSet& doc, DataSet& lines)
{
    // %1 to %5 take SQL expressions, not values: list 4 names the vehicle type and list 19 the
    // disposal method, while the plate itself is bound as :key.
    doc.open(QStringLiteral("SELECT a.*, %1 AS CarTypeName, d.DepartName, cd.DepartName AS ChuliDepartName, "
                            "%2 AS ChuliManName, %3 AS ChuliFlagName, %4 AS JsyManName, %5 AS InputManName "
                            "FROM CarListInfo a LEFT JOIN Department d ON d.DepartID = a.DepartID "
                            "LEFT JOIN Department cd ON cd.DepartID = a.ChuliDepartID WHERE a.CarCPH = :key "
                            "ORDER BY a.Recnum LIMIT 1")
                 .arg(LookupText(4, QStringLiteral("a.CarType")), PersonName(QStringLiteral("a.ChuliMan")),
                      LookupText(19, QStringLiteral("a.ChuliFlag")), PersonName(QStringLiteral("a.JsyMan")),
                      PersonName(QStringLiteral("a.InputMan"))),
             {{QStringLiteral(":key"), key}});
    // A disposal has no detail lines; the form prints from doc alone.
    lines.open(printsql::NoLines());
}

// Serves all seven auxiliary records. Danhao alone does not pick the row: DanjuType must match the
// print kind too.
void openVehicleRecord(PrintKind kind, const QVariant& key, DataSet& doc, DataSet& lines)
{
    // RanyouType is named from a different list per record type: 15 for insurance, 14 for
    // maintenance, 6 for fuel, and null for the others. %1 stands directly before CASE, so the
    // staff columns must bring their own closing comma. The first arg call fills %1 to %6, which
    // leaves %7 for the number in the second.
    doc.open(QStringLiteral("SELECT a.*, (SELECT x.CarName FROM CarListInfo x WHERE x.CarCPH = a.CarCPH ORDER BY x.Recnum "
                            "LIMIT 1) AS CarName, d.DepartName, %1 "
                            "CASE a.DanjuType WHEN 2 THEN %2 WHEN 3 THEN %3 WHEN 4 THEN %4 END AS RanyouTypeName, "
                            "%5 AS JiashiYuanName, %6 AS DanjuName6Name "
                            "FROM CarFuzhuInfo a LEFT JOIN Department d ON d.DepartID = a.DepartID "
                            "WHERE a.Danhao = :key AND a.DanjuType = %7 ORDER BY a.Recnum LIMIT 1")
                 .arg(printsql::RecordStaffColumns(), LookupText(15, QStringLiteral("a.RanyouType")),
                      LookupText(14, QStringLiteral("a.RanyouType")), LookupText(6, QStringLiteral("a.RanyouType")),
                      PersonName(QStringLiteral("a.JiashiYuan")), PersonName(QStringLiteral("a.DanjuName6")))
                 .arg(int(kind) - int(PrintKind::VehicleInternalUse)),
             {{QStringLiteral(":key"), key}});
    // As with the disposal, there are no lines, only the record itself.
    lines.open(printsql::NoLines());
}

// A vehicle's disposal, printed from the register row of its plate: the print counters of
// that row, under the disposal's print right.
lifecycle::DocKind vehicleDisposal(PrintKind)
{
    // The row is counted by Recnum, while the printed document is known by its plate.
    lifecycle::DocKind k = lifecycle::printCounted(QStringLiteral("CarListInfo"), QStringLiteral("Recnum"), QStringLiteral("CarCPH"));
    k.rights.print = Right::VehicleDisposalPrint;
    k.caption = QStringLiteral("车辆清理");
    return k;
}

// Takes rights and numbering from the record kind, so that printing follows the same definition as
// the record steps.
lifecycle::DocKind vehicleRecord(PrintKind kind)
{
    // The distance from VehicleInternalUse is the RecordType, so both enums must keep the same
    // order: fuel is four places after internal use, and RecordType::Fuel is 4.
    return vehicles::recordKind(vehicles::RecordType(int(kind) - int(PrintKind::VehicleInternalUse))).life();
}

void RegisterVehiclePrintKinds()
{
    RegisterPrintData(PrintKind::VehicleDisposal, {"车辆清理单", vehicleDisposal, true, false, openVehicleDisposal});
    // Pairs each record's print kind with its form name.
    const std::pair<PrintKind, const char*> records[] = {
        {PrintKind::VehicleInternalUse, "内部用车单"}, {PrintKind::VehicleInspection, "车辆年检单"},
        {PrintKind::VehicleInsurance, "车辆保险单"},   {PrintKind::VehicleMaintenance, "车辆维修保养单"},
        {PrintKind::VehicleFuel, "车辆加油单"},        {PrintKind::VehicleViolation, "车辆违章单"},
        {PrintKind::VehicleAccident, "车辆事故单"},
    };
    // One pair of functions is enough for all seven, as each works out its record type from the
    // kind it is passed.
    for (const auto& [kind, templ] : records) RegisterPrintData(kind, {templ, vehicleRecord, true, false, openVehicleRecord});
}

} // namespace

PRINT_KINDS_OF_AREA(vehicles, RegisterVehiclePrintKinds)
