/*
 * Translates the constants of the equipment kinds into the general record descriptions of
 * records/AuxRecords.h. makeAux copies one KindInfo entry and adds the table, join and column
 * names that the five kinds share, and auxKind hands the finished entries out by reference.
 */
#include "EquipmentRecordKinds.h"

namespace equipment {

namespace {

records::RecordKind makeAux(RecordKind kind)
{
    const KindInfo& k = kindInfo(kind);
    records::RecordKind r;
    r.table = QStringLiteral("Fixed_FuzhuInfo");
    r.kindValue = danjuType(kind);
    r.numbering = int(k.numbering);
    r.printKind = int(k.print);
    r.caption = k.logName;
    r.editorCaption = k.editorCaption;
    r.approvalLogText = k.approvalLogText;
    r.masterTable = QStringLiteral("FixedListInfo");
    r.masterColumn = QStringLiteral("FixID");
    r.recordMasterColumn = QStringLiteral("FixID");
    r.masterCaption = QStringLiteral("设备");
    r.masterBox = QStringLiteral("FixCode");
    for (const auto& [assetColumn, recordColumn] : k.dueDates) r.dueDates.push_back({assetColumn, recordColumn});
    r.addRight = int(k.add);
    r.editRight = int(k.edit);
    r.deleteRight = int(k.del);
    r.printRight = int(k.printRight);
    r.approveRight = int(k.approve);
    r.masterSelect = QStringLiteral("b.FixCode, b.FixName, b.FixModel");
    r.masterJoin = QStringLiteral(" join FixedListInfo b on b.FixID = a.FixID");
    r.lookupList = k.lookupList;
    if (kind == RecordKind::Accident) r.pictureFlag = 3;
    if (kind == RecordKind::Inspection) {
        r.detailTable = QStringLiteral("FixedCheck_Detail");
        r.detailColumn = QStringLiteral("RecNum");
    }
    return r;
}

} // namespace

const records::RecordKind& auxKind(RecordKind kind)
{
    // Built once, on the first call, and kept until the program ends, so the returned references
    // stay valid. The order must follow the numbers of the enum, because the kind itself is the
    // index: Lending = 4 reads the fifth entry.
    static const records::RecordKind kinds[] = {makeAux(RecordKind::Accident), makeAux(RecordKind::Repair), makeAux(RecordKind::Energy),
                                                makeAux(RecordKind::Inspection), makeAux(RecordKind::Lending)};
    return kinds[int(kind)];
}

} // namespace equipment
