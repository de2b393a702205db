// The records with print counters (print kinds, names/PrintKinds.h): vehicle records, member
// journal rows, work plans, overtime and leave, receipts and payments, account transfers,
// asset records, quotations, safety and quality records, invoices and piece-work entries.
// Each area describes the kinds it owns (where the record is, how it is marked, the data its
// template reads) and registers them here; the shell keeps the register, the print marks
// and the columns the kinds share. PrintDocument (print/DocumentPrint.h) prints.
#pragma once

#include "names/PrintKinds.h"

#include <QString>
#include <QVariant>
#include <functional>

class DataSet;
struct Workstation;

// What the shell needs of one print kind.
struct PrintKindData {
    const char* templ;            // the template name
    const char* table;            // the table the record is in
    const char* key;              // its key column
    bool integerKey = false;
    const char* printedBit = nullptr;   // the column that gains bit 1 when printed, or none
    // Tables that keep several kinds under one numbering column (DanjuType = kind - kindBase):
    // a number is unique only within its kind, so the mark finds the record by number and
    // kind. -1: the key alone names the record.
    int kindBase = -1;
    // The rows the mark raises when they are more than the key's own (an account transfer:
    // both rows under its number): a condition on :key; empty for the key's row.
    const char* markWhere = nullptr;
    // The record of the kind ("Doc", one row) and, where it has any, its lines ("Lines"),
    // read with the key bound as :key.
    std::function<void(PrintKind kind, const QVariant& key, DataSet& doc, DataSet& lines)> open;
};

// Registers the kind of an area (before the first print; a second registration of a kind
// replaces the first).
void RegisterPrintData(PrintKind Kind, PrintKindData Data);
// The registered description of a kind; null when none is registered.
const PrintKindData* FindPrintData(int Kind);

// An area registers its kinds from a function of its core, called once when the program
// starts: PRINT_KINDS_OF_AREA(vehicles, RegisterVehiclePrintKinds) in the area's
// <Area>PrintKinds.cpp. The build (brixel_area) pulls that source into every program, test
// and benchmark that links the area's core, so whoever links the area can print its kinds.
#define PRINT_KINDS_OF_AREA(area, registerFn) \
    extern "C" { extern const int brixel_print_kinds_##area; const int brixel_print_kinds_##area = (registerFn(), 1); }

// The template name of a print kind; empty for kinds without a document.
QString PrintDocumentTemplate(PrintKind Kind);
QString PrintDocumentTemplate(int Kind);

// The record of a kind ("Doc", one row) and, where it has any, its lines ("Lines"). A key
// text that is not a whole number for a kind keyed by an integer throws std::invalid_argument.
void OpenPrintKindData(PrintKind Kind, const QString& KeyText, DataSet& doc, DataSet& lines);

// Raises the print counters of one record through the life cycle's print marks (the kind
// described by its registration: table, key, kind column, printed bit): PrintNum + 1,
// PrintMan and PrintDate only when still empty (the first printer and time stay), and the
// printed bit where the table has one. True when the kind has a record to mark (an account transfer marks both of its rows).
//
// Inside an open transaction it runs in a savepoint of its own: a failure undoes only the
// mark, leaves the caller's transaction usable and throws DbError; the caller decides what
// the failure means. A key text that is not a whole number for a kind keyed by an integer
// throws std::invalid_argument before any statement runs.
bool MarkDocumentPrinted(const QString& KeyText, PrintKind Kind);
// The same for a kind number; kinds 1, 2 and any number that is no print kind change
// nothing (false).
bool MarkDocumentPrinted(const QString& KeyText, int Kind);
// The same on a workstation's connection, the operator its printer (the program's own
// workstation for the two above).
bool MarkDocumentPrinted(const QString& KeyText, int Kind, const Workstation& ws);

namespace printsql {
// The kind of a table that keeps several kinds under one numbering column: DanjuType.
inline int KindNumber(PrintKind kind, const PrintKindData& d) { return int(kind) - d.kindBase; }
// A lines statement of no rows, for the kinds without lines.
QString NoLines();
// The names of the persons of an auxiliary record (alias a): JsManName, InputManName,
// CheckManName, PrintManName, each followed by ", ".
QString RecordStaffColumns();
// The results of a record's check items, one line each: LineNo, TypeName, MinTypeName, the
// value columns given, ResultText and ResultNote. The detail rows (detailTable r, their
// record in detailKey) name the record of recordTable (key column recordKey) whose number
// is :key and whose DanjuType is danjuType; the check items are itemTable c.
QString CheckResultLines(const QString& valueColumns, const QString& detailTable, const QString& itemTable,
                         const QString& detailKey, const QString& recordTable, const QString& recordKey, int danjuType);
} // namespace printsql
