/*
 * Lists, writes and deletes the tracking notes of one order, and ties a change to the state in
 * which the note was listed. The query gives out each row's xmin as RowVersion, the caller hands
 * it back in TrackingNote.version, and the update matches only a row that still carries it. A
 * write and its log line share one transaction, and a refusal inside it returns before the commit.
 * Each read, update and delete asks for SFlag = 1, so the RecNum of another kind of row matches
 * nothing.
 */
#include "TrackingNotes.h"

#include "MadeTexts.h"

#include "KeptRows.h"
#include "LoginState.h"
#include "core/Characters.h"
#include "db/Connection.h"

namespace production {

namespace {
const QString kMenu = QStringLiteral("信息跟踪");
} // namespace

ListQuery trackingNotesQuery(int ScRecNum)
{
    // The left join keeps a note whose writer has no DepartPeson row; its ZdManName is then null.
    ListQuery q(QStringLiteral("select a.*, p.C_name as ZdManName, a.xmin::text as RowVersion from MadeInfo_Log a"
                               " left join DepartPeson p on p.C_code = a.InputMan where a.SFlag = 1"));
    q.equals(QStringLiteral("a.ScRecNum"), ScRecNum);
    return q.orderBy(QStringLiteral("a.RecNum"));
}

Result<int> saveTrackingNote(const Workstation& ws, int ScRecNum, const QString& number, const TrackingNote& note)
{
    if (note.RecNum > 0 && !ws.right(Right::ProductionTrackingEdit)) return Result<int>::refuse(madetext::NoRightEdit);
    // Trimmed before the cut, so leading blanks use up none of the 30 characters and a type of
    // blanks counts as empty.
    const QString type = firstCharacters(note.GenTite.trimmed(), 30);
    if (type.isEmpty()) return Result<int>::refuse(madetext::NoTrackingType, QStringLiteral("GenTite"));
    if (note.LogNote.trimmed().isEmpty()) return Result<int>::refuse(madetext::NoTrackingText, QStringLiteral("LogNote"));
    Connection& db = ws.connection();
    const SqlParams values{{QStringLiteral(":t"), type},
                           {QStringLiteral(":n"), note.LogNote},
                           {QStringLiteral(":m"), ws.operatorId},
                           {QStringLiteral(":pc"), GetLocalComputerName()},
                           {QStringLiteral(":r"), ScRecNum},
                           {QStringLiteral(":id"), note.RecNum},
                           {QStringLiteral(":v"), note.version}};
    Transaction t(db);
    int id = note.RecNum;
    if (id > 0) {
        // the note as the list showed it: another workstation's change is not written over
        if (db.execute(QStringLiteral("UPDATE MadeInfo_Log SET GenTite = :t, LogNote = :n, InputMan = :m, PcName = :pc,"
                                      " EndEditDate = getdate() WHERE ScRecNum = :r AND RecNum = :id AND SFlag = 1"
                                      " AND xmin::text = :v"),
                       values)
            != 1) {
            // No row matched, so ask again without the version to tell the two causes apart: a
            // note listed at version 812 and since saved at 815 is still found and reported as
            // changed, a deleted one is not.
            const bool there = db.scalar(QStringLiteral("SELECT 1 FROM MadeInfo_Log WHERE ScRecNum = :r AND RecNum = :id AND SFlag = 1"),
                                         {{QStringLiteral(":r"), ScRecNum}, {QStringLiteral(":id"), note.RecNum}})
                                   .isValid();
            return Result<int>::refuse(there ? madetext::TrackingNoteChanged : madetext::NoTrackingNote);
        }
    } else {
        // the order stays while its note is written: a delete of it waits, then takes the note with it
        if (StepResult kept = keepRow(db, KeptRow::productionOrder(), ScRecNum, madetext::OrderCaption, number); !kept)
            return Result<int>::refuse(kept.message());
        id = db.scalar(QStringLiteral("INSERT INTO MadeInfo_Log (ScRecNum, GenTite, LogNote, InputMan, PcName, SFlag, EndEditDate)"
                                      " VALUES (:r, :t, :n, :m, :pc, 1, getdate()) RETURNING RecNum"),
                       values)
                 .toInt();
    }
    // Tests note.RecNum, not id, which by now holds a row number for an added note too.
    ws.writeLog(kMenu, (note.RecNum > 0 ? QStringLiteral("修改信息跟踪单号：") : QStringLiteral("添加信息跟踪单号：")) + number);
    t.commit();
    return id;
}

StepResult deleteTrackingNote(const Workstation& ws, int ScRecNum, const QString& number, int RecNum)
{
    if (!ws.right(Right::ProductionTrackingDelete)) return StepResult::refuse(madetext::NoRightDelete);
    Connection& db = ws.connection();
    Transaction t(db);
    // The number of rows removed is not tested: a note already gone also ends as done, with its
    // log line.
    db.execute(QStringLiteral("DELETE FROM MadeInfo_Log WHERE ScRecNum = :r AND RecNum = :id AND SFlag = 1"),
               {{QStringLiteral(":r"), ScRecNum}, {QStringLiteral(":id"), RecNum}});
    ws.writeLog(kMenu, QStringLiteral("删除信息跟踪单号：") + number);
    t.commit();
    return StepResult::done();
}

} // namespace production
