// Process steps read from a worksheet into one goods folder. Each row is a step (code, name,
// description, piece price, share of the progress, note); the rules are the editor's, so the
// import adds nothing the editor would refuse.
#pragma once

#include "Workstation.h"
#include "core/Step.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace production {

// One worksheet row as read, texts trimmed.
struct ProcessStepImportRow {
    int sheetRow = 0;
    QString code, name, note, price, share, notes;
};

struct ProcessStepImportResult {
    int added = 0;
    QStringList problems;   // "第N行：" + why the row was left out
};

// Adds the rows as steps of folder folderId, made by the workstation's operator, in one
// transaction under the lock the editor's save takes, the folder kept until it commits:
// refused by folderName, nothing added, when another workstation deleted the folder
// meanwhile (keepStepFolder). A row is left out, named with its
// reason, when its code or name is empty, the price or share is no number (or a negative
// one, or one with more than four decimals: ImportCells.h), a text is longer
// than its column, or its code is in the folder already (stored, or on an earlier row;
// compared trimmed and without regard to case). A database failure rolls the whole import
// back (DbError).
Result<ProcessStepImportResult> importProcessSteps(const Workstation& ws, int folderId, const QString& folderName,
                                                  const QVector<ProcessStepImportRow>& rows);

} // namespace production
