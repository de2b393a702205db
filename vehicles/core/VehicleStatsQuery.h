// The statistics over the vehicle records (CarFuzhuInfo) of one kind: per vehicle, and for
// four kinds a second grouping (per department and driver, or per partner and type); and
// the vehicle analysis / vehicle statistics: every kind side by side per vehicle and per
// calendar month, the vehicle statistics with the vehicle's delivery trips.
#pragma once

#include "VehicleRecordKinds.h"
#include "Workstation.h"
#include "lists/ListQuery.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace vehicles {

// The filters of a statistics panel; what a kind's panel lacks stays empty.
struct RecordStatsFilter {
    bool dateOn = true;
    int dateKind = 0;          // index into statsDateKinds()
    QDate from, to;
    int departId = -1;         // the record's department
    QString plate;
    QString partner;           // DanLianxiName (车管所, 保险公司, 维保公司, 加油站, 维修公司)
    QString insurer;           // accident: DanjuName6
    QString staff;             // internal use: JiashiYuan; violation: DanjuName6 (staff codes)
    QString notes;
    int typeId = -1;           // RanyouType (保险类型, 保养类型, 燃油类型)
    QString number;            // Danhao
    QString content;           // DanjuName (维保内容)
    int state = 0;             // 单据状态 item (0: none)
    int checkState = 0;        // 审核状态 item
    int printState = 0;        // 打印状态 item
    QString person;            // staff code of the person box
    int personRole = 0;        // 经办人, 制单员, 打印员, 审核员
};

// The date kinds of a kind's panel, in their order, and the one preselected.
QStringList statsDateKinds(RecordType k);
int statsDefaultDateKind(RecordType k);
// The items of the status boxes: "单据状态" (empty for the kinds with two boxes), and the
// two boxes "审核状态", "打印状态".
QStringList statsStates(RecordType k);
bool statsHasTwoStateBoxes(RecordType k);
QStringList statsCheckStates();
QStringList statsPrintStates();
QStringList statsPersonRoles();

ListQuery recordStatsPerVehicle(const DataScopes& scopes, RecordType k, const RecordStatsFilter& f);
// The second tab: per department and driver (internal use), per partner and type
// (insurance, maintenance, fuel). Only for kinds with statsHasSecond().
bool statsHasSecond(RecordType k);
ListQuery recordStatsSecond(const DataScopes& scopes, RecordType k, const RecordStatsFilter& f);

// ---------------------------------------------------------------------------- analysis
struct AnalysisFilter {
    QString plate, name, colour;
    int typeId = -1, departId = -1, fuelId = -1;
    QDate from, to;
};
// One row per vehicle that meets the conditions (disposed ones included), then "合计".
// withTrips: the vehicle statistics, with the delivery figures first.
ListQuery analysisPerVehicle(const DataScopes& scopes, const AnalysisFilter& f, bool withTrips);
// One row per year and month of the records (and, with trips, of the trips), then "合计".
ListQuery analysisPerMonth(const DataScopes& scopes, const AnalysisFilter& f, bool withTrips);

} // namespace vehicles
