// What printing needs of the database, without widgets: where templates live and each
// template's page height, the header every template shows, and the data of the printed
// stock documents, orders and delivery notes. The forms' side that fills a template and puts
// it out is print/ReportPrint.h.
#pragma once

#include "core/Step.h"

#include "names/Documents.h"

#include <QString>
#include <stdexcept>

class DataSet;
struct Workstation;

// ---- templates
// A template is read from the workstation folder's "Report" when that holds it (a site's
// own edits, and where the designer saves), else from the templates the program ships,
// "Report" beside the program itself (the build puts the repository's Report/ there), so
// that printing never depends on a folder copied onto each workstation by hand.
// The template folder: "Report" in the workstation folder.
QString ReportFolder();
// The templates the program ships: "Report" in the program's own folder.
QString ShippedReportFolder();
// Points the shipped templates elsewhere for this process (tests); empty: beside the program.
void SetShippedReportFolder(const QString& folder);
// The extension of our template files (".brt").
QString ReportExtension();
// name + ".brt": the name ReportSet keeps for a template.
QString ReportFileName(const QString& name);
// The template file of a name in the workstation folder: ReportFolder() + "/" + name + ".brt".
QString ReportFilePath(const QString& name);
// The file the template of a name is read from: the workstation folder's, else the shipped
// one; empty when neither holds it.
QString FindReportFile(const QString& name);
// What the operator reads when a template is found nowhere: nothing was printed or marked.
QString MissingTemplateText(const QString& name);

// The page height of a template in report units (thousandths of a millimetre):
// ReportSet.ReportGao (centimetres) × 10000; 93200 when the template has no row or no
// height. ReportName is the file name with its extension. Throws DbError.
int GetReportHeight(const QString& ReportName);
// The height stored for a template, 0 when none is stored (no row, NULL or not positive).
int StoredReportHeight(const QString& ReportName);
// A page height typed into 报表设计 (ReportSet.ReportGao, centimetres). Blank removes the
// height (the template then prints on its own page); otherwise a number from 1 to 100
// with "." before at most two decimals ("9.32"). The value to store (a null QVariant for
// blank), or refused with the operator's message.
Result<QVariant> CheckReportHeight(const QString& text);

// A record that cannot be printed: it is missing, or its kind has no printed form.
class PrintDataError : public std::runtime_error {
public:
    explicit PrintDataError(const QString& message);
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Fills a one-row dataset with the enterprise's name, phone and address and the operator's
// name: COMname, COMtel, COMadder, ZDName (the "Header" dataset of every template).
void OpenPrintHeader(DataSet& header);

// ---- delivery and pick-up notes
// Kind 0 "送货单", 1 "送货明细单", 2 "拉货单", 3 "拉货明细单", 4 "其他配送单".
QString DeliverySlipTemplate(int Kind);   // the template name of a kind; empty when none
// The note of trip DelID ("Note", from dbo.P_SonghuoPrint) and, for the notes with goods,
// its lines ("Lines"). Throws PrintDataError when the kind or the trip is unknown.
void OpenDeliverySlipData(int DelID, int Kind, DataSet& note, DataSet& lines);
// Raises the trip's print counters (the first printer and time stay) and logs the print
// ("打印配送单号:" + DelCode under the template's name). Throws DbError.
void MarkDeliverySlipPrinted(int DelID, int Kind, const QString& DelCode);
void MarkDeliverySlipPrinted(int DelID, int Kind, const QString& DelCode, const Workstation& ws);

// ---- stock documents and orders
QString StockDocumentTemplate(int InOutType);
QString OrderDocumentTemplate(int InOutType);
// The header ("Doc") and lines ("Lines") of a stock document (a paired document by either
// of its rows); returns the template name. The lines' unit cost (CBPrice) is empty unless
// the operator may see costs (right 104030). Throws PrintDataError, DbError.
QString OpenStockDocumentData(int InOutRecnum, DataSet& doc, DataSet& lines);
// The same for an order (0 purchase plan, 1 sales order, 2 production plan).
QString OpenOrderDocumentData(int OrderRecnum, DataSet& doc, DataSet& lines);
