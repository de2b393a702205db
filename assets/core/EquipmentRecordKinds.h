// The five equipment record kinds as auxiliary records (records/AuxRecords.h): Fixed_FuzhuInfo
// told apart by DanjuType, naming an asset of FixedListInfo by FixID; the repair's approval
// moves the asset's next maintenance (BaoyangDate), the inspection's its next inspection
// (NextXunjianDate), each only forward. A deleted accident takes its pictures (ImgDataInfo
// Flag 3) along, an inspection its results (FixedCheck_Detail).
#pragma once

#include "EquipmentKinds.h"
#include "records/AuxRecords.h"

namespace equipment {

const records::RecordKind& auxKind(RecordKind kind);

} // namespace equipment
