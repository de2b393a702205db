// The five kinds of equipment records (Fixed_FuzhuInfo, told apart by DanjuType): what each
// kind is called, numbered, printed and logged as, the rights of its list, and the dates its
// approval copies onto the asset. The lists and editors read their constants from here.
#pragma once

#include "names/NumberingKinds.h"
#include "names/PrintKinds.h"
#include "names/Rights.h"

#include <QString>
#include <QVector>
#include <utility>

namespace equipment {

enum class RecordKind { Accident = 0, Repair = 1, Energy = 2, Inspection = 3, Lending = 4 };

struct KindInfo {
    RecordKind kind;
    QString editorCaption;      // 设备事故明细, 设备维修保养, 设备能耗记录, 设备巡检记录, 设备租借记录
    QString listCaption;        // 设备事故记录, 设备维修保养, 设备能耗记录, 设备巡检, 设备租借
    QString logName;            // the list's log menu: 设备事故记录, 设备维修保养, 设备能耗, 设备巡检, 设备租借
    QString approvalLogText;    // 审核设备事故记录单号： …
    QString gridKey;            // DBGrid1_SBShiguList …
    QString exportTitle;        // 设备事故记录表 …
    NumberingKind numbering;    // 36 … 40
    PrintKind print;            // 18 … 22
    int lookupList;             // SBItem of RanyouType: 29, 30, 31; 0 none
    // the list's rights x01 … x05 (x00 is the command's)
    Right add, edit, del, printRight, approve;
    // {asset column, record column} the approval copies, each only forward
    QVector<std::pair<QString, QString>> dueDates;
    // the list's text filters in their order: {caption, object name = record column}
    QVector<std::pair<QString, QString>> textFilters;
    bool twoStateBoxes;         // 审核状态 and 打印状态 (accident, repair); else one 单据状态
    // the status panes after the count: {caption, column summed}
    QVector<std::pair<QString, QString>> sums;
};

const KindInfo& kindInfo(RecordKind kind);
int danjuType(RecordKind kind);

} // namespace equipment
