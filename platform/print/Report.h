// A report: a template file with the data it is filled with, printed on a printer through the
// print dialog, previewed, written to PDF or opened in the template designer.
//
// The print dialog goes through a seam (tests answer it without a printer); preview and
// designer are modal dialogs and go through execModal.
//
// The outputs show the busy cursor while they work, and a progress dialog over the parent
// form when a long document takes its time (the pages laid out, then painted). Laying out
// can be cancelled, and so can writing a PDF file (the file is then removed); painting on a
// printer cannot, since the pages already sent stay sent, and neither can anything printed
// on a printer chosen before (the document is already marked printed then).
#pragma once

#include "ReportEngine.h"

#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

class QPrinter;
class QWidget;

namespace report {

// A template that cannot be read or an output that cannot be written.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message);
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Chooses the printer before printing (the print dialog); false when the operator cancels.
using PrintDialogHandler = std::function<bool(QPrinter& printer, QWidget* parent)>;
// Installs a handler for every print dialog of the process; returns the previous one.
// An empty handler restores the real dialog.
PrintDialogHandler setPrintDialogHandler(PrintDialogHandler handler);

// The print dialog on its own, answered before a step writes anything (the print marks of
// a document are written only once the operator has chosen a printer, and he never
// chooses while a transaction waits): the printer he chose, or null when he cancelled.
std::unique_ptr<QPrinter> choosePrinter(QWidget* parent = nullptr);

// While one lives, Report::print puts its pages on the printer chosen before instead of
// asking again.
class PrintOnChosen {
public:
    explicit PrintOnChosen(QPrinter& printer);
    ~PrintOnChosen();
    PrintOnChosen(const PrintOnChosen&) = delete;
    PrintOnChosen& operator=(const PrintOnChosen&) = delete;

private:
    QPrinter* previous_;
};

class Report {
public:
    Report();
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // Reads a template file; throws ReportError (missing or unreadable file).
    void load(const QString& path);
    // Uses a template from memory; path is where the designer saves it.
    void setTemplate(const ReportTemplate& tpl, const QString& path = QString());
    ReportTemplate& templ() { return tpl_; }
    const ReportTemplate& templ() const { return tpl_; }
    const QString& fileName() const { return path_; }

    // ---- data
    void setDataSet(const QString& name, const DataSet* ds) { data_.setDataSet(name, ds); }
    void setVariable(const QString& name, const QVariant& v) { data_.setVariable(name, v); }
    const DataBinding& data() const { return data_; }

    // The page-height rule for this printing: a page of 297 mm or more prints only the top
    // h units of the sheet when h > 0 (the template file is not changed). 0 lifts it.
    void setPageHeightLimit(int h) { heightLimit_ = h; }
    int pageHeightLimit() const { return heightLimit_; }
    // The template as it prints: with the page-height rule applied.
    ReportTemplate effectiveTemplate() const;

    // Lays the pages out with the current data. Throws ReportError when the report is
    // beyond what one printing may lay out (ReportLimits).
    RenderedReport render() const;
    RenderedReport render(const PageProgress& progress) const;
    // Throws ReportError when the template filled with the current data would be beyond
    // what one printing may lay out; lays nothing out (a check before a print starts).
    void checkSize() const;
    // Warnings of the last output (unknown fields, unreadable images).
    const QStringList& warnings() const { return warnings_; }

    // ---- outputs; each true when the output was made, false when the operator called it off
    // The print dialog, then the printer; under PrintOnChosen the printer chosen before.
    bool print(QWidget* parent = nullptr);          // false when the print dialog was cancelled
    bool preview(QWidget* parent = nullptr);        // the preview dialog, modal
    // Throws ReportError when it cannot write; false (and no file) when cancelled.
    bool exportPdf(const QString& path, QWidget* parent = nullptr);
    // Opens the template designer; true when it saved the template (which is then reloaded).
    bool design(QWidget* parent = nullptr);

private:
    ReportTemplate tpl_;
    QString path_;
    DataBinding data_;
    int heightLimit_ = 0;
    mutable QStringList warnings_;
};

} // namespace report
