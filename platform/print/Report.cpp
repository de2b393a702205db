#include "Report.h"

#include "ReportDesigner.h"
#include "ui/Modal.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace report {

ReportError::ReportError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}

namespace {
PrintDialogHandler& dialogHandler()
{
    static PrintDialogHandler h;
    return h;
}

bool runPrintDialog(QPrinter& printer, QWidget* parent)
{
    if (dialogHandler()) return dialogHandler()(printer, parent);
    QPrintDialog dlg(&printer, parent);
    dlg.setObjectName(QStringLiteral("ReportPrintDialog"));
    dlg.setWindowTitle(QStringLiteral("打印"));
    return execModal(&dlg) == QDialog::Accepted;
}

QPrinter*& chosenPrinter()
{
    static QPrinter* p = nullptr;
    return p;
}
} // namespace

PrintDialogHandler setPrintDialogHandler(PrintDialogHandler handler)
{
    PrintDialogHandler old = std::move(dialogHandler());
    dialogHandler() = std::move(handler);
    return old;
}

std::unique_ptr<QPrinter> choosePrinter(QWidget* parent)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!runPrintDialog(*printer, parent)) return nullptr;
    return printer;
}

PrintOnChosen::PrintOnChosen(QPrinter& printer) : previous_(chosenPrinter()) { chosenPrinter() = &printer; }

PrintOnChosen::~PrintOnChosen() { chosenPrinter() = previous_; }

Report::Report() = default;
Report::~Report() = default;

void Report::load(const QString& path)
{
    ReportTemplate t;
    QString error;
    if (!t.load(path, &error)) throw ReportError(error);
    tpl_ = std::move(t);
    path_ = path;
}

void Report::setTemplate(const ReportTemplate& tpl, const QString& path)
{
    tpl_ = tpl;
    path_ = path;
}

ReportTemplate Report::effectiveTemplate() const
{
    ReportTemplate t = tpl_;
    t.applyPageHeight(heightLimit_);
    return t;
}

RenderedReport Report::render() const
{
    const QString base = path_.isEmpty() ? QString() : QFileInfo(path_).absolutePath();
    RenderedReport r = renderReport(effectiveTemplate(), data_, base);
    warnings_ = r.warnings;
    return r;
}

bool Report::print(QWidget* parent)
{
    const RenderedReport r = render();
    if (QPrinter* chosen = chosenPrinter()) {
        // the operator answered the dialog before the document was marked
        chosen->setDocName(tpl_.title.isEmpty() ? QFileInfo(path_).completeBaseName() : tpl_.title);
        setupPrinter(*chosen, r.page);
        if (!paintToPrinter(*chosen, r)) throw ReportError(QStringLiteral("打印机无法打印：") + chosen->printerName());
        return true;
    }
    QPrinter printer(QPrinter::HighResolution);
    setupPrinter(printer, r.page);
    printer.setDocName(tpl_.title.isEmpty() ? QFileInfo(path_).completeBaseName() : tpl_.title);
    if (!runPrintDialog(printer, parent)) return false;
    // The dialog hands the printer its own default paper (US Letter for a PDF file) whatever
    // was set before: the template's page is the page this report prints on.
    setupPrinter(printer, r.page);
    if (!paintToPrinter(printer, r)) throw ReportError(QStringLiteral("打印机无法打印：") + printer.printerName());
    return true;
}

bool Report::preview(QWidget* parent)
{
    const RenderedReport r = render();
    QPrinter printer(QPrinter::HighResolution);
    setupPrinter(printer, r.page);
    printer.setDocName(tpl_.title);
    QPrintPreviewDialog dlg(&printer, parent);
    dlg.setObjectName(QStringLiteral("ReportPreview"));
    dlg.setWindowTitle((tpl_.title.isEmpty() ? QFileInfo(path_).completeBaseName() : tpl_.title) + QStringLiteral(" - 打印预览"));
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [&r](QPrinter* p) { paintToPrinter(*p, r); });
    dlg.resize(900, 700);
    execModal(&dlg);
    return true;
}

void Report::exportPdf(const QString& path)
{
    const RenderedReport r = render();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setCreator(QStringLiteral("Brixel"));
    printer.setDocName(tpl_.title);
    setupPrinter(printer, r.page);
    if (!paintToPrinter(printer, r)) throw ReportError(QStringLiteral("无法写入文件：") + QDir::toNativeSeparators(path));
}

bool Report::design(QWidget* parent)
{
    TFrmReportDesigner dlg(tpl_, path_, &data_, parent);
    execModal(&dlg);
    if (!dlg.saved()) return false;
    tpl_ = dlg.reportTemplate();
    return true;
}

} // namespace report
