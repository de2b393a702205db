// The monthly depreciation: the workload entered per asset and month (工作量录入) and the
// booking of a month (折旧) with its undo (反折旧). The amount of a month is the database's
// dbo.fn_GetDepMoney; a booked month keeps its amount and the workload it added, and the
// undo takes back exactly those. A run books or takes back the listed assets within the
// operator's departments in one transaction; a month is booked once whatever two
// workstations do at the same time (the write of a month is guarded by its state).
#pragma once

#include "Workstation.h"
#include "core/Currency.h"
#include "core/Step.h"
#include "lists/ListQuery.h"

#include <QList>
#include <QVector>
#include <optional>
#include <utility>

namespace DepreciationSteps {

// Empty workload rows for the month of every asset in service depreciated by workload
// that has none yet, on ws's connection; under the right of 工作量录入, whose list opens them
// (AssetSteps::NoRightText, nothing written).
StepResult ensureWorkloadRows(int year, int month, const Workstation& ws);
// The workload list of the month within the operator's departments; ShownWorkValues is the
// month's workload as read, beside the WorkValues the grid lets the operator type over.
ListQuery workloadQuery(const DataScopes& scopes, int year, int month);
// One asset's workload of the month as the grid read it and as it was typed.
struct WorkloadEntry {
    int fixId = 0;
    QString code;                    // 资产编号, as the list shows it
    std::optional<Currency> shown;   // as read (nullopt: empty)
    std::optional<Currency> typed;   // nullopt: cleared
};
inline const QString WorkloadChanged =
    QStringLiteral("资产“%1”的当期工作量已被其他工作站修改，本次没有保存，请重新查询后再录入！");
inline const QString WorkloadGone = QStringLiteral("资产“%1”已不在本月的工作量录入中，本次没有保存，请重新查询！");
// Writes the typed workloads (nullopt: cleared, with its operator and time) of the assets
// within the operator's departments in one transaction, each only over the workload its grid
// read: one another workstation changed meanwhile (WorkloadChanged) or that is no longer
// listed (WorkloadGone) refuses the whole save, naming the asset. An entry typed as it was
// read writes nothing. Refused without right 910400.
StepResult saveWorkload(int year, int month, const QVector<WorkloadEntry>& entries, const Workstation& ws);

// The assets in service with a method, within the operator's departments, with the month's
// workload (WorkValues), booked amount (YZMonthMoneys) and amount (MonthMoneys).
ListQuery depreciationQuery(const DataScopes& scopes, int year, int month);

// Books the month for these assets (those in service with a method within the operator's
// departments), all in one statement: each one not yet booked and with an amount above 0
// gets its amount and advances its running figures once. The number of assets booked;
// refused without right 910500.
Result<int> runDepreciation(int year, int month, const QList<int>& fixIds, const Workstation& ws);
// Takes the month back for these assets within the operator's departments: each booked one
// loses its month row and its running figures go back by the stored amount and workload.
// The number taken back; refused without right 910500.
Result<int> undoDepreciation(int year, int month, const QList<int>& fixIds, const Workstation& ws);

} // namespace DepreciationSteps
