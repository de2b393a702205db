// The tracking notes of a production or outsourcing order (信息跟踪): free notes of a type
// (an item of lookup list 27, or typed) with their text, kept as the MadeInfo_Log rows of
// SFlag 1 with who wrote them, on which workstation and when. The order's automatic log
// entries (SFlag 0) are no tracking notes and are never listed or changed here.
#pragma once

#include "Workstation.h"
#include "core/Step.h"
#include "lists/ListQuery.h"

#include <QString>

namespace production {

// The notes of the order, in the order they were written, with ZdManName and the version
// each was read at (RowVersion).
ListQuery trackingNotesQuery(int ScRecNum);

struct TrackingNote {
    int RecNum = 0;          // 0: a new note
    QString GenTite;         // the type, at most 30 characters
    QString LogNote;         // the content
    QString version;         // a changed note: the RowVersion the list showed it at
};

// Writes a new note, or changes the note RecNum of the order (under right 200709); refused
// without a type ("请选择跟踪类型！") or content ("请输入具体内容！"). In one transaction,
// with its operation-log line naming the order's number: a new note keeps its order (refused
// by the order's number when it was deleted meanwhile: nothing is written); a changed note
// is written only while it is still the version the list showed (else TrackingNoteChanged,
// or NoTrackingNote when it is gone). The note's RecNum on success. Throws DbError.
Result<int> saveTrackingNote(const Workstation& ws, int ScRecNum, const QString& number, const TrackingNote& note);
// Deletes the note RecNum of the order (under right 200710) and logs it, in one transaction.
StepResult deleteTrackingNote(const Workstation& ws, int ScRecNum, const QString& number, int RecNum);

} // namespace production
