// Check items read from a worksheet into a catalogue: quality items into one goods folder,
// safety items into the company's list. Each row is an item (class, subclass, lower and upper
// limit, pass and fail title, note); the rules are the editor's, so the import adds nothing
// the editor would refuse.
#pragma once

#include "CheckItemSteps.h"
#include "lists/CheckItemRows.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace production {

using ::CheckItemImportResult;
using ::CheckItemImportRow;

// Adds the rows as items of kind (quality: of folder folderId) in one transaction, under the
// lock the editor's save takes, the folder kept until it commits: refused by folderName,
// nothing added, when another workstation deleted it meanwhile (keepFolder). A row is left
// out, named with its reason, when its class, pass
// title or fail title is empty, a limit is no number, a text is longer than its column, or its
// class and subclass are in the catalogue already (stored, or on an earlier row). A database
// failure rolls the whole import back (DbError).
Result<CheckItemImportResult> importCheckItems(CheckKind kind, int folderId, const QString& folderName,
                                               const QVector<CheckItemImportRow>& rows, Connection& db = Connection::main());

} // namespace production
