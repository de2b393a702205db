// Changing a numbering series (SetXuhaoNo): its prefix, its counter and its upper bound.
// dbo.fn_GetDanCode hands out prefix + the counter zero-padded to eight digits and then
// advances the counter, so a change takes effect on the very next number. A change never
// leads to a number that was handed out already: under the same prefix the counter only
// moves forward, no two series share a prefix, and the counter must lie above every
// number with that prefix that a document already carries.
#pragma once

#include "Workstation.h"
#include "core/Step.h"
#include "db/Connection.h"

#include <QString>

namespace NumberingSettings {

// The largest counter among the document numbers that prefix + counter could spell again
// (prefix, then eight digits or a longer number without a leading zero), in every number
// column of the documents; letter case does not count. -1 when there is none. Throws DbError.
qint64 highestUsedCounter(const QString& prefix, Connection& db = Connection::main());

// Sets prefix (trimmed), counter and upper bound of series xuNo, inside one transaction
// that holds the series row, so a number drawn meanwhile on another workstation is seen.
// The refusal names the box to focus: "EditQianzui", "EditCurrNo" or "EditMaxNo". The
// change is written to the operation log. Runs on ws's connection under right 102040 (序号设置,
// "没有修改序号的权限！"). Throws DbError.
StepResult change(int xuNo, const QString& prefix, qint64 currNo, qint64 maxNo, const Workstation& ws);

} // namespace NumberingSettings
