// The records with print counters (print kinds, names/PrintKinds.h): vehicle records, member
// journal rows, work plans, overtime and leave, receipts and payments, account transfers,
// asset records, quotations, safety and quality records, invoices and piece-work entries.
// Each area registers the kinds it owns here with their own life-cycle description (where
// the record is, how it is marked, the right and log line of its print) and the data its
// template reads; the shell keeps the register and marks a print through the guarded print
// step of that description. PrintDocument (print/DocumentPrint.h) prints.
#pragma once

#include "core/Step.h"
#include "docs/LifeCycle.h"
#include "names/PrintKinds.h"
#include "names/Rights.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

class DataSet;
struct Workstation;

// What the shell needs of one print kind.
struct PrintKindData {
    const char* templ;            // the template name
    // The kind as the life cycle lives it (docs/LifeCycle.h), the area's own description: where
    // its record is, how it is marked, the right and log line of its print. The print marks
    // through the guarded print step on it.
    std::function<lifecycle::DocKind(PrintKind kind)> life;
    // The key text is the record's number (the kind's number column: Danhao, XFCode, CarCPH);
    // false: the record's key.
    bool byNumber = true;
    // The key text is a whole number (the record's key, or a number that is one).
    bool integerKey = false;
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

// The print marks of one record, the guarded print step of the kind's own description
// (lifecycle::markPrinted): refused without the kind's print right (or the right of the
// command that prints, where that is another one: a batch print, a privileged print), for a
// record that does not exist or lies outside the operator's scopes; else the printed bit
// where the kind has one, PrintNum + 1, the printer and time as the kind keeps them, and the
// kind's log line. A kind that is no print kind (1, 2, any other number) is refused without
// a sentence.
//
// Inside an open transaction it runs in a savepoint of its own: a failure undoes only the
// mark, leaves the caller's transaction usable and throws DbError; the caller decides what
// the failure means. A key text that is not a whole number for a kind keyed by an integer
// throws std::invalid_argument before any statement runs.
//
// along: a line of the command's own that goes with the mark (a batch print's line for each
// record), written in the mark's transaction, never after its commit.
struct MarkLogLine {
    QString menu, remark;
};
StepResult MarkPrintKindRecord(const QString& KeyText, int Kind, const Workstation& ws, std::optional<Right> commandRight = std::nullopt,
                               const std::optional<MarkLogLine>& along = std::nullopt);
// What MarkPrintKindRecord would refuse (the right, the record gone or outside the scopes),
// read before the record is put out, so that nothing is printed that will not be marked.
StepResult PrintKindRecordPrintable(const QString& KeyText, int Kind, const Workstation& ws,
                                    std::optional<Right> commandRight = std::nullopt);
// The same mark, answered by whether it was made: true when the record was marked, false when
// the step refused it. On the program's workstation for the first two.
bool MarkDocumentPrinted(const QString& KeyText, PrintKind Kind);
bool MarkDocumentPrinted(const QString& KeyText, int Kind);
bool MarkDocumentPrinted(const QString& KeyText, int Kind, const Workstation& ws);

namespace printsql {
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
