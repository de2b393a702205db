// The print entry of the records with print counters (print kinds, PrintKindData.h): fills
// the kind's template with the record and its lines, puts it out and marks the record.
#pragma once

#include "print/PrintKindData.h"

#include <QString>

class QWidget;

// Prints the record of that kind (mode as in ReportPrint.h, default the print dialog) and
// then marks it printed. True when it was put out and marked; false for a kind without a
// document and when the operator cancelled. A missing record or template throws
// report::ReportError, a database failure DbError. Whether the operator may print at all
// is the calling form's decision.
bool PrintDocument(const QString& KeyText, int Kind, int mode = 0, const QString& pdfPath = QString(),
                   QWidget* parent = nullptr);
// Puts the record of that kind out without marking it: the pages of a step that marked the
// record in its own transaction (the printer chosen before, the pages after the commit).
// False for a kind without a document and when the operator cancelled; throws as above.
bool PrintDocumentPages(const QString& KeyText, int Kind, int mode = 0, const QString& pdfPath = QString(),
                        QWidget* parent = nullptr);
inline bool PrintDocument(const QString& KeyText, PrintKind Kind, int mode = 0, const QString& pdfPath = QString(),
                          QWidget* parent = nullptr)
{
    return PrintDocument(KeyText, int(Kind), mode, pdfPath, parent);
}
