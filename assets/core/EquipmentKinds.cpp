/*
 * Builds one description per kind of equipment record: captions, log texts, filters, sums, due
 * dates, numbering, print kind and rights. The enum's value drives it all: it indexes the two
 * tables and the finished descriptions, and it gives the block of right numbers. A new kind
 * therefore needs an entry at the same position in both tables and in the list of descriptions,
 * and a case in the switch. The descriptions are built once, on first use, and then shared by
 * reference.
 */
#include "EquipmentKinds.h"

namespace equipment {

namespace {

// The numbering series and print kinds of the record kinds, in RecordKind's order.
constexpr NumberingKind kEquipmentNumbering[] = {NumberingKind::AssetAccident, NumberingKind::AssetMaintenance,
                                                 NumberingKind::AssetEnergy, NumberingKind::AssetInspection,
                                                 NumberingKind::AssetRental};
// Must stay in step with the numbering table above, since one index reads both.
constexpr PrintKind kEquipmentPrintKinds[] = {PrintKind::AssetAccident, PrintKind::AssetMaintenance, PrintKind::AssetEnergy,
                                              PrintKind::AssetInspection, PrintKind::AssetRental};

// Fills in what follows from the kind's number first, then lets the switch add the texts and
// lists. A member that a case does not set keeps its starting value: empty, 0 or false.
KindInfo makeInfo(RecordKind kind)
{
    const int k = int(kind);
    // Each kind owns a block of 100 right numbers and uses the first five. Accident is 0 and gets
    // 910601 to 910605; Lending is 4, so its block is 911000 and its rights are 911001 to 911005.
    const int block = 910600 + 100 * k;
    // The values are matched to KindInfo's members by position, so a member added or moved there
    // has to be added or moved here too.
    KindInfo i{kind, {}, {}, {}, {}, {}, {}, kEquipmentNumbering[k], kEquipmentPrintKinds[k], 0,
               Right(block + 1), Right(block + 2), Right(block + 3), Right(block + 4), Right(block + 5),
               {}, {}, false, {}};
    // The two filters that every kind offers; each case places them where its own list wants them.
    // A pair is the label shown, then the column searched.
    const std::pair<QString, QString> notes{QStringLiteral("备注"), QStringLiteral("Notes")};
    const std::pair<QString, QString> number{QStringLiteral("单据编号"), QStringLiteral("Danhao")};
    switch (kind) {
    case RecordKind::Accident:
        i.editorCaption = QStringLiteral("设备事故明细");
        // One text serves as list caption and log name here, while the editor has its own caption.
        i.listCaption = i.logName = QStringLiteral("设备事故记录");
        i.approvalLogText = QStringLiteral("审核设备事故记录单号：");
        i.gridKey = QStringLiteral("DBGrid1_SBShiguList");
        i.exportTitle = QStringLiteral("设备事故记录表");
        i.textFilters = {{QStringLiteral("发生地点"), QStringLiteral("InfoAdder")},
                         {QStringLiteral("当事人"), QStringLiteral("DanLianxiName")},
                         {QStringLiteral("处理人"), QStringLiteral("ChuliMan")},
                         notes,
                         number,
                         {QStringLiteral("事故说明"), QStringLiteral("FixNote")},
                         {QStringLiteral("处理情况"), QStringLiteral("ChuliInfo")},
                         {QStringLiteral("处理结果"), QStringLiteral("ChuliResult")},
                         {QStringLiteral("维修地址"), QStringLiteral("DanLianxiAdder")}};
        i.twoStateBoxes = true;
        // A sum pairs its label, colon included, with the column that is added up.
        i.sums = {{QStringLiteral("损失金额："), QStringLiteral("DanPrice")}};
        break;
    case RecordKind::Repair:
        i.editorCaption = i.listCaption = i.logName = QStringLiteral("设备维修保养");
        i.approvalLogText = QStringLiteral("审核设备维修保养单号：");
        i.gridKey = QStringLiteral("DBGrid1_SBBaoYangList");
        i.exportTitle = QStringLiteral("设备维修保养表");
        i.lookupList = 29;
        // The first name of the pair differs between the kinds that have a due date, while the
        // second is NextDate in both.
        i.dueDates = {{QStringLiteral("BaoyangDate"), QStringLiteral("NextDate")}};
        // 维保公司 is the garage combo of the filter panel, matched as a text like these
        i.textFilters = {{QStringLiteral("维保公司"), QStringLiteral("DanLianxiName")},
                         notes,
                         number,
                         {QStringLiteral("维保单号"), QStringLiteral("InfoCode")},
                         {QStringLiteral("维保内容"), QStringLiteral("FixNote")},
                         {QStringLiteral("处理措施"), QStringLiteral("ChuliInfo")},
                         {QStringLiteral("联系地址"), QStringLiteral("DanLianxiAdder")},
                         {QStringLiteral("联系电话"), QStringLiteral("DanLianxiTel")}};
        i.twoStateBoxes = true;
        // Repair has the longest list of sums: four separate costs and the total, which comes from
        // its own column DanMoney and is not worked out here.
        i.sums = {{QStringLiteral("上门费："), QStringLiteral("DanPrice")},
                  {QStringLiteral("人工费："), QStringLiteral("DanPrice2")},
                  {QStringLiteral("材料费："), QStringLiteral("DanPrice3")},
                  {QStringLiteral("其他费："), QStringLiteral("DanPrice4")},
                  {QStringLiteral("总费用："), QStringLiteral("DanMoney")}};
        break;
    case RecordKind::Energy:
        i.editorCaption = i.listCaption = QStringLiteral("设备能耗记录");
        // Set apart from the captions because the log uses the shorter name.
        i.logName = QStringLiteral("设备能耗");
        i.approvalLogText = QStringLiteral("审核设备能耗单号：");
        i.gridKey = QStringLiteral("DBGrid1_NenghaoList");
        i.exportTitle = QStringLiteral("设备能耗表");
        i.lookupList = 30;
        i.textFilters = {notes, number, {QStringLiteral("能耗单号"), QStringLiteral("InfoCode")}, {QStringLiteral("能耗说明"), QStringLiteral("FixNote")}};
        i.sums = {{QStringLiteral("能耗量："), QStringLiteral("DanNumber")}, {QStringLiteral("能耗金额："), QStringLiteral("DanMoney")}};
        break;
    case RecordKind::Inspection:
        i.editorCaption = QStringLiteral("设备巡检记录");
        i.listCaption = i.logName = QStringLiteral("设备巡检");
        i.approvalLogText = QStringLiteral("审核设备巡检单号：");
        i.gridKey = QStringLiteral("DBGrid1_XunjianList");
        i.exportTitle = QStringLiteral("设备巡检表");
        i.lookupList = 31;
        i.dueDates = {{QStringLiteral("NextXunjianDate"), QStringLiteral("NextDate")}};
        // The same column can carry another label in another kind: DanLianxiName is the inspector
        // here, the person involved in an accident and the company in a repair.
        i.textFilters = {notes,
                         number,
                         {QStringLiteral("巡检单号"), QStringLiteral("InfoCode")},
                         {QStringLiteral("巡检说明"), QStringLiteral("FixNote")},
                         {QStringLiteral("巡检结果"), QStringLiteral("ChuliResult")},
                         {QStringLiteral("巡检人员"), QStringLiteral("DanLianxiName")},
                         {QStringLiteral("负责人"), QStringLiteral("ChuliMan")}};
        break;
    // Lending sets no lookup list, due date, sum or two-state boxes, so those stay at their
    // starting values.
    case RecordKind::Lending:
        i.editorCaption = QStringLiteral("设备租借记录");
        i.listCaption = i.logName = QStringLiteral("设备租借");
        i.approvalLogText = QStringLiteral("审核设备租借单号：");
        i.gridKey = QStringLiteral("DBGrid1_ZujieList");
        i.exportTitle = QStringLiteral("设备租借表");
        i.textFilters = {notes,
                         number,
                         {QStringLiteral("租借单号"), QStringLiteral("InfoCode")},
                         {QStringLiteral("租借说明"), QStringLiteral("FixNote")},
                         {QStringLiteral("租借人员"), QStringLiteral("DanLianxiName")}};
        break;
    }
    return i;
}

} // namespace

// The static array is built on the first call, which C++ makes safe across threads, and lives
// until the program ends, so the reference may be kept. The entries must stand in the enum's order
// because the kind is used directly as the index, without a range check.
const KindInfo& kindInfo(RecordKind kind)
{
    static const KindInfo infos[] = {makeInfo(RecordKind::Accident), makeInfo(RecordKind::Repair), makeInfo(RecordKind::Energy),
                                     makeInfo(RecordKind::Inspection), makeInfo(RecordKind::Lending)};
    return infos[int(kind)];
}

// The number is the enum's own value, so reordering the enum would change it for existing kinds.
int danjuType(RecordKind kind) { return int(kind); }

} // namespace equipment
