// The results of an inspection record (FixedCheck_Detail): one row per check item that was
// passed (1) or failed (2); an item without result has no row. The editor holds every item of
// the class that applies to the asset, with this record's stored results, in memory; the
// save replaces the record's results as a whole inside the save's transaction.
#pragma once

#include "core/Currency.h"
#include "core/Step.h"
#include "db/Connection.h"

#include <QString>
#include <QVector>
#include <optional>

namespace equipment {

enum class CheckMark { None = 0, Passed = 1, Failed = 2 };

// The items of class checkClass with the results of record recnum (0: none), by CheckID:
// every FixedCheckClass column and CkRecNum, RecNum, CheckValue, ResultFlag, ResultNote.
QString inspectionItemsSql();
SqlParams inspectionItemsParams(int recnum, int checkClass);

// A click into 选择通过 (Passed) or 选择未通过 (Failed) on an item marked now: the mark set,
// or cleared when the item carried it already; pass and fail exclude each other.
CheckMark toggledMark(CheckMark now, CheckMark clicked);

struct CheckResult {
    int checkId = 0;
    CheckMark mark = CheckMark::None;   // None: not stored
    QString note;                       // 检验意见
    std::optional<Currency> value;      // 检查值, four decimals
    QString item;                       // the item as the grid shows it (巡检大类/巡检小类)
};

// Inside the save's transaction: the record's stored results deleted, the marked items
// inserted in the order given, each item kept until the save commits. Refused, for the save to
// roll back whole, when an item was deleted meanwhile ("巡检项目“…”已不存在，请重新选择巡检
// 项目！") or a 检验意见 is longer than its column ("巡检项目“…”的检验意见超过200个字符").
// Throws DbError.
StepResult writeInspectionResults(int recnum, const QVector<CheckResult>& results, Connection& db = Connection::main());

} // namespace equipment
