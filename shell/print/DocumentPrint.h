// The print entry of the records with print counters (print kinds, PrintKindData.h): fills
// the kind's template with the record and its lines, puts it out and marks the record.
#pragma once

#include "print/PrintKindData.h"

#include <QString>
#include <optional>

class QWidget;

// Prints the record of that kind (mode as in ReportPrint.h, default the print dialog) and
// then marks it printed through the kind's guarded print step (MarkPrintKindRecord), on the
// program's workstation. True when it was put out and marked; false for a kind without a
// document and when the operator cancelled. What the mark refuses (the kind's print right,
// or commandRight where the command that prints has another one; a record gone or outside the
// operator's scopes) is refused before anything is put out, and like a missing template
// throws report::ReportError with its sentence; a database failure throws DbError. along: the
// command's own line for this record (a batch print's), written with the mark
// (MarkPrintKindRecord).
bool PrintDocument(const QString& KeyText, int Kind, int mode = 0, const QString& pdfPath = QString(),
                   QWidget* parent = nullptr, std::optional<Right> commandRight = std::nullopt,
                   const std::optional<MarkLogLine>& along = std::nullopt);
// Puts the record of that kind out without marking it: the pages of a step that marked the
// record in its own transaction (the printer chosen before, the pages after the commit).
// False for a kind without a document and when the operator cancelled; throws as above.
bool PrintDocumentPages(const QString& KeyText, int Kind, int mode = 0, const QString& pdfPath = QString(),
                        QWidget* parent = nullptr);
inline bool PrintDocument(const QString& KeyText, PrintKind Kind, int mode = 0, const QString& pdfPath = QString(),
                          QWidget* parent = nullptr, std::optional<Right> commandRight = std::nullopt,
                          const std::optional<MarkLogLine>& along = std::nullopt)
{
    return PrintDocument(KeyText, int(Kind), mode, pdfPath, parent, commandRight, along);
}
