#include "TrackingNotes.h"

#include "MadeTexts.h"

#include "LoginState.h"
#include "db/Connection.h"

namespace production {

namespace {
const QString kMenu = QStringLiteral("信息跟踪");
} // namespace

ListQuery trackingNotesQuery(int ScRecNum)
{
    ListQuery q(QStringLiteral("select a.*, p.C_name as ZdManName from MadeInfo_Log a"
                               " left join DepartPeson p on p.C_code = a.InputMan where a.SFlag = 1"));
    q.equals(QStringLiteral("a.ScRecNum"), ScRecNum);
    return q.orderBy(QStringLiteral("a.RecNum"));
}

Result<int> saveTrackingNote(const Workstation& ws, int ScRecNum, const QString& number, const TrackingNote& note)
{
    if (note.RecNum > 0 && !ws.right(Right::ProductionTrackingEdit)) return Result<int>::refuse(madetext::NoRightEdit);
    const QString type = note.GenTite.trimmed().left(30);
    if (type.isEmpty()) return Result<int>::refuse(madetext::NoTrackingType, QStringLiteral("GenTite"));
    if (note.LogNote.trimmed().isEmpty()) return Result<int>::refuse(madetext::NoTrackingText, QStringLiteral("LogNote"));
    Connection& db = ws.connection();
    const SqlParams values{{QStringLiteral(":t"), type},
                           {QStringLiteral(":n"), note.LogNote},
                           {QStringLiteral(":m"), ws.operatorId},
                           {QStringLiteral(":pc"), GetLocalComputerName()},
                           {QStringLiteral(":r"), ScRecNum},
                           {QStringLiteral(":id"), note.RecNum}};
    int id = note.RecNum;
    if (id > 0) {
        if (db.execute(QStringLiteral("UPDATE MadeInfo_Log SET GenTite = :t, LogNote = :n, InputMan = :m, PcName = :pc,"
                                      " EndEditDate = getdate() WHERE ScRecNum = :r AND RecNum = :id AND SFlag = 1"),
                       values)
            != 1)
            return Result<int>::refuse(madetext::NoTrackingNote);
    } else {
        id = db.scalar(QStringLiteral("INSERT INTO MadeInfo_Log (ScRecNum, GenTite, LogNote, InputMan, PcName, SFlag, EndEditDate)"
                                      " SELECT :r, :t, :n, :m, :pc, 1, getdate() WHERE :id = 0 RETURNING RecNum"),
                       values)
                 .toInt();
    }
    // the log names only a note that was written
    ws.writeLog(kMenu, (note.RecNum > 0 ? QStringLiteral("修改信息跟踪单号：") : QStringLiteral("添加信息跟踪单号：")) + number);
    return id;
}

StepResult deleteTrackingNote(const Workstation& ws, int ScRecNum, const QString& number, int RecNum)
{
    if (!ws.right(Right::ProductionTrackingDelete)) return StepResult::refuse(madetext::NoRightDelete);
    ws.connection().execute(QStringLiteral("DELETE FROM MadeInfo_Log WHERE ScRecNum = :r AND RecNum = :id AND SFlag = 1"),
                            {{QStringLiteral(":r"), ScRecNum}, {QStringLiteral(":id"), RecNum}});
    ws.writeLog(kMenu, QStringLiteral("删除信息跟踪单号：") + number);
    return StepResult::done();
}

} // namespace production
