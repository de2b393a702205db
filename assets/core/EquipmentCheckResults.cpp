#include "EquipmentCheckResults.h"

namespace equipment {

QString inspectionItemsSql()
{
    return QStringLiteral("SELECT a.*, b.CkRecNum, b.RecNum, b.CheckValue, b.ResultFlag, b.ResultNote "
                          "FROM FixedCheckClass a LEFT JOIN FixedCheck_Detail b ON (a.CheckID = b.CheckID AND b.RecNum = :rec) "
                          "WHERE a.FixClassID = :cls ORDER BY a.CheckID");
}

SqlParams inspectionItemsParams(int recnum, int checkClass)
{
    return {{QStringLiteral(":rec"), recnum}, {QStringLiteral(":cls"), checkClass}};
}

CheckMark toggledMark(CheckMark now, CheckMark clicked) { return now == clicked ? CheckMark::None : clicked; }

void writeInspectionResults(int recnum, const QVector<CheckResult>& results, Connection& db)
{
    db.execute(QStringLiteral("DELETE FROM FixedCheck_Detail WHERE RecNum = :rec"), {{QStringLiteral(":rec"), recnum}});
    for (const CheckResult& r : results) {
        if (r.mark == CheckMark::None) continue;
        db.execute(QStringLiteral("INSERT INTO FixedCheck_Detail (RecNum, CheckID, ResultFlag, ResultNote, CheckValue) "
                                  "VALUES (:rec, :item, :flag, :note, :value::numeric(19,4))"),
                   {{QStringLiteral(":rec"), recnum},
                    {QStringLiteral(":item"), r.checkId},
                    {QStringLiteral(":flag"), int(r.mark)},
                    {QStringLiteral(":note"), r.note},
                    {QStringLiteral(":value"), r.value ? QVariant(r.value->toSqlText()) : QVariant()}});
    }
}

} // namespace equipment
