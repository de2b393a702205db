/*
 * Loads a class's items beside one record's results and writes the results back by deleting and
 * inserting. The write runs in the caller's transaction and does not commit; since the delete
 * comes first, a caller that gets a refusal must roll back or the old results are lost.
 */
#include "EquipmentCheckResults.h"

#include "KeptRows.h"
#include "docs/ImportCells.h"

namespace equipment {

QString inspectionItemsSql()
{
    // The record number belongs in the join condition: in the WHERE clause it would drop the items
    // that have no result yet, which now appear with null result columns.
    return QStringLiteral("SELECT a.*, b.CkRecNum, b.RecNum, b.CheckValue, b.ResultFlag, b.ResultNote "
                          "FROM FixedCheckClass a LEFT JOIN FixedCheck_Detail b ON (a.CheckID = b.CheckID AND b.RecNum = :rec) "
                          "WHERE a.FixClassID = :cls ORDER BY a.CheckID");
}

SqlParams inspectionItemsParams(int recnum, int checkClass)
{
    return {{QStringLiteral(":rec"), recnum}, {QStringLiteral(":cls"), checkClass}};
}

// Passed clicked on Passed gives None; Failed clicked on Passed gives Failed.
CheckMark toggledMark(CheckMark now, CheckMark clicked) { return now == clicked ? CheckMark::None : clicked; }

StepResult writeInspectionResults(int recnum, const QVector<CheckResult>& results, Connection& db)
{
    db.execute(QStringLiteral("DELETE FROM FixedCheck_Detail WHERE RecNum = :rec"), {{QStringLiteral(":rec"), recnum}});
    // The column widths are read once here and used for each result in the loop.
    const ImportTextWidths widths(db, QStringLiteral("FixedCheck_Detail"));
    for (const CheckResult& r : results) {
        // An unmarked item is skipped together with its note and value, and its old row is already
        // deleted.
        if (r.mark == CheckMark::None) continue;
        // a result names its item: the item stays until the record commits
        if (StepResult kept = keepRow(db, KeptRow::equipmentCheckItem(), r.checkId, QStringLiteral("巡检项目"), r.item,
                                      QStringLiteral("DBGridItems"));
            !kept)
            return kept;
        if (const QString fault = widths.fault(QStringLiteral("ResultNote"),
                                               QStringLiteral("巡检项目“%1”的检验意见").arg(r.item.trimmed()), r.note);
            !fault.isEmpty())
            return StepResult::refuse(fault, QStringLiteral("DBGridItems"));
        db.execute(QStringLiteral("INSERT INTO FixedCheck_Detail (RecNum, CheckID, ResultFlag, ResultNote, CheckValue) "
                                  "VALUES (:rec, :item, :flag, :note, :value::numeric(19,4))"),
                   {{QStringLiteral(":rec"), recnum},
                    {QStringLiteral(":item"), r.checkId},
                    {QStringLiteral(":flag"), int(r.mark)},
                    {QStringLiteral(":note"), r.note},
                    {QStringLiteral(":value"), r.value ? QVariant(r.value->toSqlText()) : QVariant()}});
    }
    return StepResult::done();
}

} // namespace equipment
