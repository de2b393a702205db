// The print entry of the records and money documents that carry print counters (print kinds
// 0 to 32): vehicle records, member journal rows, work plans, overtime and leave, receipts
// and payments, account transfers, asset records, quotations, safety and quality records,
// invoices and piece-work entries.
#pragma once

#include <QString>

class QWidget;

// Raises the print counters of one record: PrintNum + 1, PrintMan and PrintDate only when
// still empty (the first printer and time stay), and the printed bit where the table has
// one. Kinds 1, 2 and any kind not listed change nothing (false).
//
// Inside an open transaction it runs in a savepoint of its own, so a failure leaves the
// caller's transaction usable. A database failure is written to the error log and shown
// ("数据库操作错误"); the result is then false. A broken connection is not swallowed: its
// DbError goes on to the caller, whose transaction went with it. A key text that is not a whole number for
// a kind keyed by an integer throws std::invalid_argument before any statement runs.
bool MarkDocumentPrinted(const QString& KeyText, int Kind);

// Prints the record of that kind (mode as in ReportPrint.h, default the print dialog) and
// then marks it printed. True when it was put out and marked. Whether the operator may
// print at all is the calling form's decision.
bool PrintDocument(const QString& KeyText, int Kind, int mode = 0, const QString& pdfPath = QString(),
                   QWidget* parent = nullptr);

// The template name of a print kind; empty for kinds without a document.
QString PrintDocumentTemplate(int Kind);
