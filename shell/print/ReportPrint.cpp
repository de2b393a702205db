/*
 * Runs the printings that go through report templates and offers them to menus and buttons as
 * named launchers. Each document function creates a TFrmFixPrint on the stack, fills its datasets,
 * loads the template and returns what output gives, so datasets and report live exactly as long as
 * the call. Failures of these functions travel as exceptions, while the launchers and
 * PutOutOnChosenPrinter stop them and give false. Only the delivery slip writes a mark after it
 * was put out.
 */
#include "ReportPrint.h"

#include "Common.h"
#include "DocumentPrint.h"
#include "FrmFixPrint.h"
#include "FrmRepEdit.h"
#include "Launchers.h"
#include "db/DataSet.h"
#include "docs/DocumentCore.h"
#include "print/Report.h"
#include "ui/Busy.h"
#include "ui/Messages.h"

namespace {

// A record that cannot be printed is told to the caller as a template problem would be.
template <class Fn>
auto asReportError(Fn fn)
{
    // Callers then need handlers for report::ReportError and DbError only. The value of fn passes
    // through unchanged, which is how the document functions get their template name.
    try {
        return fn();
    } catch (const PrintDataError& e) {
        throw report::ReportError(e.message());
    }
}

} // namespace

bool PutOutOnChosenPrinter(QPrinter& printer, const std::function<bool()>& putOut, const QString& unitName,
                           const QString& routineName, const QString& caption)
{
    const BusyCursor busy;   // the document read, laid out and printed; the failure box lifts it
    try {
        // chosen must stay in scope until putOut has returned, because the printer choice is tied
        // to this object.
        report::PrintOnChosen chosen(printer);
        return putOut();
    } catch (const std::exception& e) {
        // what() serves as the fallback; a ReportError carries its text as a QString, which is
        // preferred.
        QString detail = QString::fromUtf8(e.what());
        if (const auto* r = dynamic_cast<const report::ReportError*>(&e)) detail = r->message();
        ReportStepFailure(e, unitName, routineName,
                          doctext::MarkedButNotPrinted + detail + QLatin1Char('\n') + doctext::ReprintPrivileged, caption);
    }
    return false;
}

bool PrintReportTemplate(const QString& name, const QVector<std::pair<QString, const DataSet*>>& data, int mode,
                         const QString& pdfPath, QWidget* parent)
{
    TFrmFixPrint form(name);
    // The datasets remain the caller's and are only read through pointers, so they must outlive
    // this call, which ends after the output.
    for (const auto& [n, ds] : data) form.bindDataSet(n, ds);
    form.load(name);
    return form.output(mode, pdfPath, parent);
}

bool PrintDeliverySlip(int DelID, int Kind, int Mode, const QString& pdfPath, QWidget* parent)
{
    TFrmFixPrint form(QStringLiteral("配送打印"));
    // the note data, the enterprise header and, for the notes with goods, the lines
    DataSet* note = form.addDataSet(QStringLiteral("Note"));
    DataSet* lines = form.addDataSet(QStringLiteral("Lines"));
    // Read before the template is loaded, so a trip that cannot be printed is reported ahead of a
    // missing template.
    asReportError([&] { OpenDeliverySlipData(DelID, Kind, *note, *lines); });
    OpenPrintHeader(*form.addDataSet(QStringLiteral("Header")));
    form.load(DeliverySlipTemplate(Kind));
    // A cancelled dialog, the designer and the check mode all give false and leave the print
    // counters alone. The mark follows the output, so an exception while printing also leaves them
    // unchanged.
    if (!form.output(Mode, pdfPath, parent)) return false;
    MarkDeliverySlipPrinted(DelID, Kind, note->asString(QStringLiteral("DelCode")));
    return true;
}

bool PrintStockDocument(int InOutRecnum, int mode, const QString& pdfPath, QWidget* parent)
{
    TFrmFixPrint form(QString{});
    OpenPrintHeader(*form.addDataSet(QStringLiteral("Header")));
    DataSet* doc = form.addDataSet(QStringLiteral("Doc"));
    DataSet* lines = form.addDataSet(QStringLiteral("Lines"));
    // The template depends on the record: reading the document returns its name, so the data has
    // to be opened before load can run.
    const QString name = asReportError([&] { return OpenStockDocumentData(InOutRecnum, *doc, *lines); });
    form.load(name);
    return form.output(mode, pdfPath, parent);
}

bool PrintOrderDocument(int OrderRecnum, int mode, const QString& pdfPath, QWidget* parent)
{
    TFrmFixPrint form(QString{});
    OpenPrintHeader(*form.addDataSet(QStringLiteral("Header")));
    DataSet* doc = form.addDataSet(QStringLiteral("Doc"));
    DataSet* lines = form.addDataSet(QStringLiteral("Lines"));
    // As with stock documents, the order itself decides the template, hence data first and load
    // second.
    const QString name = asReportError([&] { return OpenOrderDocumentData(OrderRecnum, *doc, *lines); });
    form.load(name);
    return form.output(mode, pdfPath, parent);
}

// ---------------------------------------------------------------- launchers

namespace {

// A launcher runs from a menu or a button: its failure is shown here and gives false, so
// nothing escapes into the event loop. Callers that need the failure call the functions.
QVariant guarded(const std::function<bool()>& fn)
{
    // The first matching handler wins, so the two specific types stand before std::exception,
    // which catches what remains.
    try {
        return fn();
    } catch (const DbError& e) {
        WriteErrorLog(e, QStringLiteral("uShare"), QStringLiteral("Print"), QStringLiteral("打印出错！"));
    } catch (const report::ReportError& e) {
        ShowSysHint(e.message());
    } catch (const std::exception& e) {
        ShowSysHint(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

} // namespace

void RegisterPrintLaunchers()
{
    // Gives true once the window has closed, also when ShowReportTemplates returned at once
    // because the design right is lacking.
    RegisterLauncher(QStringLiteral("ShowReportTemplates"), [](const QVariantList&) {
        ShowReportTemplates();
        return QVariant(true);
    });
    // (KeyText, Kind[, mode, pdfPath])
    RegisterLauncher(QStringLiteral("PrintDocument"), [](const QVariantList& a) {
        // Arguments left out fall back to defaults: with two arguments the mode is 0 (print) and
        // the PDF path is empty. A caller that wants a PDF must therefore pass both mode 3 and a
        // path.
        return guarded([&] { return PrintDocument(a.value(0).toString(), a.value(1).toInt(), a.value(2, 0).toInt(), a.value(3).toString()); });
    });
    // (DelID, Kind, Mode[, pdfPath])
    RegisterLauncher(QStringLiteral("PrintDeliverySlip"), [](const QVariantList& a) {
        return guarded([&] { return PrintDeliverySlip(a.value(0).toInt(), a.value(1).toInt(), a.value(2, 0).toInt(), a.value(3).toString()); });
    });
    // (InOutRecnum[, mode, pdfPath])
    RegisterLauncher(QStringLiteral("PrintStockDocument"), [](const QVariantList& a) {
        // Here the mode is the second argument, not the third as for PrintDocument and
        // PrintDeliverySlip, because no Kind is passed.
        return guarded([&] { return PrintStockDocument(a.value(0).toInt(), a.value(1, 0).toInt(), a.value(2).toString()); });
    });
    // (OrderRecnum[, mode, pdfPath])
    RegisterLauncher(QStringLiteral("PrintOrderDocument"), [](const QVariantList& a) {
        return guarded([&] { return PrintOrderDocument(a.value(0).toInt(), a.value(1, 0).toInt(), a.value(2).toString()); });
    });
}
