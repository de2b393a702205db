// Printing through report templates: where templates live, each template's page height in
// ReportSet, the page-height rule, the delivery and pick-up notes, and the printed forms of
// the stock documents and orders.
//
// Every print entry takes a mode: 0 print (through the print dialog), 1 preview, 2 open the
// template designer, 3 write a PDF file (pdfPath), 4 check: read the record, find its
// template and refuse a report too large to lay out (report::ReportLimits), put nothing
// out. They return true when a document was put out (printed, previewed or written); false
// when the operator cancelled the print dialog, only designed the template or checked.
// Database failures (DbError) and templates that are missing or unreadable
// (report::ReportError) reach the caller, which reports them in its own print step.
#pragma once

#include "print/PrintData.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <utility>

class BaseForm;
class DataSet;
class QPrinter;
class QWidget;

enum PrintMode { PrintModePrint = 0, PrintModePreview = 1, PrintModeDesign = 2, PrintModePdf = 3, PrintModeCheck = 4 };

// ---- before the print dialog
// The file a template is read from (FindReportFile: the workstation folder's, else the
// shipped one); throws report::ReportError (MissingTemplateText) when it is found nowhere.
QString RequireReportFile(const QString& name);
// Whether a print can start, asked before the print dialog opens, so that a print that
// cannot be made is refused while nothing is chosen, locked or written: check runs the
// print entry in PrintModeCheck (or RequireReportFile for a template known by name). A
// template found nowhere and a record that cannot be printed are logged and shown on form
// as they are; a database failure is reported as failText.
bool PrintCanStart(BaseForm* form, const QString& routine, const QString& failText, const std::function<void()>& check);

// ---- printing
// Prints the template name filled with the given datasets (the names the template uses)
// in a mode; the page-height rule applies. Forms that print a template of their own
// (the receipts, settlement sheets, intake and completion sheets) call this with one
// dataset "Doc" holding the document's row.
bool PrintReportTemplate(const QString& name, const QVector<std::pair<QString, const DataSet*>>& data, int mode,
                         const QString& pdfPath = QString(), QWidget* parent = nullptr);

// The delivery and pick-up notes (Kind 0 "送货单", 1 "送货明细单", 2 "拉货单",
// 3 "拉货明细单", 4 "其他配送单") of the trip DelID. Raises the trip's print counters
// when the note was put out (the first printer and time stay) and logs the print.
bool PrintDeliverySlip(int DelID, int Kind, int Mode, const QString& pdfPath = QString(), QWidget* parent = nullptr);

// The printed form of a stock document (types 0 to 5, 11 to 13, 16 to 20; a paired document
// by either of its rows) with its lines. It only prints: each document's own print step
// marks the document.
bool PrintStockDocument(int InOutRecnum, int mode, const QString& pdfPath = QString(), QWidget* parent = nullptr);

// The printed form of an order (0 purchase plan, 1 sales order, 2 production plan).
bool PrintOrderDocument(int OrderRecnum, int mode, const QString& pdfPath = QString(), QWidget* parent = nullptr);

// ---- printing a document that a step marks (打印, 特权打印)
// The step runs between the print dialog and the output: report::choosePrinter asks first,
// the step writes the marks and commits, and this puts the document out on the printer
// chosen (putOut prints in mode 0). A failure here leaves the marks: it goes to the error
// log and the operator reads that the document counts as printed and that a privileged
// print puts it out again. True when it was put out.
bool PutOutOnChosenPrinter(QPrinter& printer, const std::function<bool()>& putOut, const QString& unitName,
                           const QString& routineName, const QString& caption);

// What the last printing could not fill: expressions naming unknown datasets or fields,
// pictures that could not be read (empty when everything was found).
QStringList LastPrintWarnings();

// Registers the print launchers by name ("ShowReportTemplates", "PrintDocument",
// "PrintDeliverySlip", "PrintStockDocument", "PrintOrderDocument") for commands and areas
// that call through the launcher registry. A launcher shows its own failure and gives false.
void RegisterPrintLaunchers();
