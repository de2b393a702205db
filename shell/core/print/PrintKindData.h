// The records with print counters (print kinds 0 to 32): vehicle records, member journal
// rows, work plans, overtime and leave, receipts and payments, account transfers, asset
// records, quotations, safety and quality records, invoices and piece-work entries. Their
// data and their print marks, without widgets; PrintDocument (print/DocumentPrint.h) prints.
#pragma once

#include "names/PrintKinds.h"

#include <QString>

class DataSet;

// The template name of a print kind; empty for kinds without a document.
QString PrintDocumentTemplate(PrintKind Kind);
QString PrintDocumentTemplate(int Kind);

// The record of a kind ("Doc", one row) and, where it has any, its lines ("Lines"). A key
// text that is not a whole number for a kind keyed by an integer throws std::invalid_argument.
void OpenPrintKindData(PrintKind Kind, const QString& KeyText, DataSet& doc, DataSet& lines);

// Raises the print counters of one record: PrintNum + 1, PrintMan and PrintDate only when
// still empty (the first printer and time stay), and the printed bit where the table has
// one. True when the kind has a record to mark (an account transfer marks both of its rows).
//
// Inside an open transaction it runs in a savepoint of its own: a failure undoes only the
// mark, leaves the caller's transaction usable and throws DbError; the caller decides what
// the failure means. A key text that is not a whole number for a kind keyed by an integer
// throws std::invalid_argument before any statement runs.
bool MarkDocumentPrinted(const QString& KeyText, PrintKind Kind);
// The same for a kind number; kinds 1, 2 and any number that is no print kind change
// nothing (false).
bool MarkDocumentPrinted(const QString& KeyText, int Kind);
