// The printed forms of the assets: the disposal of an asset (资产减少单) and the five
// equipment records kept in Fixed_FuzhuInfo under one numbering column, an inspection with
// its check results.
#include "EquipmentRecordKinds.h"
#include "print/PrintKindData.h"
#include "print/PrintSql.h"

#include "db/DataSet.h"

using printsql::LookupText;
using printsql::PersonName;

namespace {

// Fills doc with the one register row of the asset code. The class, departments and names are
// fetched by left joins and lookups, so an asset without them still prints. Should several rows
// carry the code, the one with the lowest FixID is taken.
void openAssetDisposal(PrintKind, const QVariant& key, DataSet& doc, DataSet& lines)
{
    doc.open(QStringLiteral("SELECT a.*, fc.FixClassName, d.DepartName, cd.DepartName AS ChuliDepartName, "
                            "%1 AS ChuliManName, %2 AS ChuliFlagName, %3 AS InputManName "
                            "FROM FixedListInfo a LEFT JOIN FixedClass fc ON fc.FixClassID = a.FixClassID "
                            "LEFT JOIN Department d ON d.DepartID = a.DepartID "
                            "LEFT JOIN Department cd ON cd.DepartID = a.ChuliDepartID "
                            "WHERE a.FixCode = :key ORDER BY a.FixID LIMIT 1")
                 .arg(PersonName(QStringLiteral("a.ChuliMan")), LookupText(19, QStringLiteral("a.ChuliFlag")),
                      PersonName(QStringLiteral("a.InputMan"))),
             {{QStringLiteral(":key"), key}});
    // A disposal has no detail lines, yet the lines set is opened as well, on a statement made for
    // that case.
    lines.open(printsql::NoLines());
}

void openEquipmentRecord(PrintKind kind, const QVariant& key, DataSet& doc, DataSet& lines)
{
    // The distance from AssetAccident is the stored DanjuType: AssetAccident itself gives 0 and
    // the next enum value gives 1. The five record kinds must therefore stay next to each other in
    // PrintKind, in the order of their DanjuType numbers.
    const int danjuType = int(kind) - int(PrintKind::AssetAccident);
    const SqlParams p{{QStringLiteral(":key"), key}};
    // The first arg call fills %1 to %4 in one pass, the second puts the number into %5.
    // RanyouType is a code whose list depends on the kind: 29 for DanjuType 1, 30 for 2 and 31 for
    // 3. For types 0 and 4 the CASE has no branch, so RanyouTypeName is NULL.
    doc.open(QStringLiteral("SELECT a.*, f.FixCode, f.FixName, f.FixModel, f.FixUnit, d.DepartName, %1 "
                            "CASE a.DanjuType WHEN 1 THEN %2 WHEN 2 THEN %3 WHEN 3 THEN %4 END AS RanyouTypeName "
                            "FROM Fixed_FuzhuInfo a LEFT JOIN FixedListInfo f ON f.FixID = a.FixID "
                            "LEFT JOIN Department d ON d.DepartID = a.DepartID "
                            "WHERE a.Danhao = :key AND a.DanjuType = %5 ORDER BY a.Recnum LIMIT 1")
                 .arg(printsql::RecordStaffColumns(), LookupText(29, QStringLiteral("a.RanyouType")),
                      LookupText(30, QStringLiteral("a.RanyouType")), LookupText(31, QStringLiteral("a.RanyouType")))
                 .arg(danjuType),
             p);
    // the inspection's check items and results
    lines.open(printsql::CheckResultLines(QStringLiteral("c.BeginValue, c.EndValue, r.CheckValue"),
                                          QStringLiteral("FixedCheck_Detail"), QStringLiteral("FixedCheckClass"),
                                          QStringLiteral("RecNum"), QStringLiteral("Fixed_FuzhuInfo"),
                                          QStringLiteral("Recnum"), danjuType),
               p);
}

// An asset's disposal, printed from the register row of its code: the print counters of that
// row, under the disposal's print right.
lifecycle::DocKind assetDisposal(PrintKind)
{
    // Starts from the general print-counted kind of the register table and then sets the
    // disposal's own right and caption on it.
    lifecycle::DocKind k = lifecycle::printCounted(QStringLiteral("FixedListInfo"), QStringLiteral("FixID"), QStringLiteral("FixCode"));
    k.rights.print = Right::AssetDisposalPrint;
    k.caption = QStringLiteral("资产减少");
    return k;
}

lifecycle::DocKind equipmentRecord(PrintKind kind)
{
    // Searches the record kinds for the one whose print entry is the wanted kind, so the link
    // between the two enums is kept in kindInfo and not repeated here.
    for (const auto k : {equipment::RecordKind::Accident, equipment::RecordKind::Repair, equipment::RecordKind::Energy,
                         equipment::RecordKind::Inspection, equipment::RecordKind::Lending})
        if (equipment::kindInfo(k).print == kind) return equipment::auxKind(k).life();
    // Reached when no record kind prints as this kind; the result is then a default DocKind.
    return {};
}

void RegisterAssetPrintKinds()
{
    RegisterPrintData(PrintKind::AssetDisposal, {"资产减少单", assetDisposal, true, false, openAssetDisposal});
    const std::pair<PrintKind, const char*> records[] = {
        {PrintKind::AssetAccident, "设备事故单"},   {PrintKind::AssetMaintenance, "设备维修保养单"},
        {PrintKind::AssetEnergy, "设备能耗单"},     {PrintKind::AssetInspection, "设备巡检单"},
        {PrintKind::AssetRental, "设备租借单"},
    };
    // All five records share the same two functions, which work out from the kind they are given
    // what to load. Only the template name differs.
    for (const auto& [kind, templ] : records) RegisterPrintData(kind, {templ, equipmentRecord, true, false, openEquipmentRecord});
}

} // namespace

PRINT_KINDS_OF_AREA(assets, RegisterAssetPrintKinds)
