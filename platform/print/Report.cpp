#include "Report.h"

#include "ReportDesigner.h"
#include "ui/Busy.h"
#include "ui/Modal.h"

#include <QDir>
#include <QFile>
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
    const IdleCursor asking;   // the operator chooses under the normal cursor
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

// The document's name in the printer's queue and in the progress dialog.
QString documentName(const ReportTemplate& tpl, const QString& path)
{
    return tpl.title.isEmpty() ? QFileInfo(path).completeBaseName() : tpl.title;
}

PageProgress pagesTo(WorkProgress& progress)
{
    return [&progress](int done, int total) { return progress.step(done, total); };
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

RenderedReport Report::render() const { return render(PageProgress()); }

RenderedReport Report::render(const PageProgress& progress) const
{
    const QString base = path_.isEmpty() ? QString() : QFileInfo(path_).absolutePath();
    RenderedReport r = renderReport(effectiveTemplate(), data_, base, progress);
    warnings_ = r.warnings;
    if (!r.refusal.isEmpty()) throw ReportError(r.refusal);
    return r;
}

void Report::checkSize() const
{
    const QString refusal = checkReportSize(effectiveTemplate(), data_);
    if (!refusal.isEmpty()) throw ReportError(refusal);
}

bool Report::print(QWidget* parent)
{
    const BusyCursor busy;
    const QString name = documentName(tpl_, path_);
    QPrinter* chosen = chosenPrinter();
    // printing on a printer chosen before: the document is marked printed already, so the
    // operator's one way back is a privileged print, not a cancel button
    WorkProgress progress(parent, QStringLiteral("打印 ") + name,
                          chosen ? WorkProgress::Cancel::No : WorkProgress::Cancel::Allowed);
    progress.setPart(QStringLiteral("正在排版"), QStringLiteral("页"));
    const RenderedReport r = render(pagesTo(progress));
    if (progress.cancelled()) return false;
    if (chosen) {
        // the operator answered the dialog before the document was marked
        chosen->setDocName(name);
        setupPrinter(*chosen, r.page);
        progress.setPart(QStringLiteral("正在打印"), QStringLiteral("页"));
        if (!paintToPrinter(*chosen, r, pagesTo(progress)))
            throw ReportError(QStringLiteral("打印机无法打印：") + chosen->printerName());
        return true;
    }
    progress.close();   // the print dialog is his, not the work's
    QPrinter printer(QPrinter::HighResolution);
    setupPrinter(printer, r.page);
    printer.setDocName(name);
    if (!runPrintDialog(printer, parent)) return false;
    // The dialog hands the printer its own default paper (US Letter for a PDF file) whatever
    // was set before: the template's page is the page this report prints on.
    setupPrinter(printer, r.page);
    WorkProgress printing(parent, QStringLiteral("打印 ") + name);
    printing.setPart(QStringLiteral("正在打印"), QStringLiteral("页"));
    if (!paintToPrinter(printer, r, pagesTo(printing)))
        throw ReportError(QStringLiteral("打印机无法打印：") + printer.printerName());
    return true;
}

bool Report::preview(QWidget* parent)
{
    const BusyCursor busy;
    const QString name = documentName(tpl_, path_);
    RenderedReport r;
    {
        WorkProgress progress(parent, name + QStringLiteral(" - 打印预览"), WorkProgress::Cancel::Allowed);
        progress.setPart(QStringLiteral("正在排版"), QStringLiteral("页"));
        r = render(pagesTo(progress));
        if (progress.cancelled()) return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    setupPrinter(printer, r.page);
    printer.setDocName(tpl_.title);
    QPrintPreviewDialog dlg(&printer, parent);
    dlg.setObjectName(QStringLiteral("ReportPreview"));
    dlg.setWindowTitle(name + QStringLiteral(" - 打印预览"));
    // The dialog asks for the pages when it opens, and again for its own print button: work
    // inside the dialog, with its own busy cursor and progress.
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [&r, &dlg, name](QPrinter* p) {
        const BusyCursor busy;
        WorkProgress progress(&dlg, name + QStringLiteral(" - 打印预览"));
        progress.setPart(QStringLiteral("正在生成页面"), QStringLiteral("页"));
        paintToPrinter(*p, r, pagesTo(progress));
    });
    dlg.resize(900, 700);
    execModal(&dlg);
    return true;
}

bool Report::exportPdf(const QString& path, QWidget* parent)
{
    const BusyCursor busy;
    WorkProgress progress(parent, QStringLiteral("导出PDF ") + documentName(tpl_, path_), WorkProgress::Cancel::Allowed);
    progress.setPart(QStringLiteral("正在排版"), QStringLiteral("页"));
    const RenderedReport r = render(pagesTo(progress));
    if (progress.cancelled()) return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setCreator(QStringLiteral("Brixel"));
    printer.setDocName(tpl_.title);
    setupPrinter(printer, r.page);
    progress.setPart(QStringLiteral("正在写入PDF文件"), QStringLiteral("页"));
    const bool written = paintToPrinter(printer, r, pagesTo(progress));
    if (progress.cancelled()) {
        QFile::remove(path);   // a part of a document is no document
        return false;
    }
    if (!written) throw ReportError(QStringLiteral("无法写入文件：") + QDir::toNativeSeparators(path));
    return true;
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
