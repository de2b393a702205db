// The invisible print form: holds the datasets of one printing and the report they fill,
// loads the template from the template folder with the page-height rule, and puts the
// report out in one of the print modes.
//
// Every printing of the program lives in one of these for exactly as long as it runs, so the
// form holds the busy cursor: reading the document, laying it out and putting it out all
// show it, wherever the printing was started; the dialogs on the way (print dialog, preview,
// designer, boxes) lift it while they wait for the operator.
#pragma once

#include "ui/Busy.h"

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class DataSet;
class QWidget;
namespace report {
class Report;
}

class TFrmFixPrint : public QObject {
    Q_OBJECT
public:
    explicit TFrmFixPrint(const QString& caption = QStringLiteral("配送打印"), QObject* parent = nullptr);
    ~TFrmFixPrint() override;

    const QString& caption() const { return caption_; }
    // A dataset of this printing, known to the template by name.
    DataSet* addDataSet(const QString& name);
    // A dataset of the caller's, known to the template by name (not owned).
    void bindDataSet(const QString& name, const DataSet* ds);

    // Loads <name>.brt — the workstation folder's, else the one the program ships — and
    // applies the page-height rule of <name>.brt. Throws report::ReportError when neither
    // holds it (MissingTemplateText) or the file is unreadable.
    void load(const QString& templateName);
    const QString& templateName() const { return name_; }
    report::Report& report() { return *report_; }

    // Puts the report out: 0 print, 1 preview, 2 designer, 3 PDF to pdfPath, 4 nothing (the
    // template was found; a report too large to lay out throws report::ReportError). True when a document was put out (a cancelled print dialog or
    // progress, the designer and mode 4 give false). The designer saves a shipped template as
    // the workstation's own.
    bool output(int mode, const QString& pdfPath = QString(), QWidget* parent = nullptr);

private:
    BusyCursor busy_;
    QString caption_;
    QString name_;
    std::unique_ptr<report::Report> report_;
    std::vector<std::unique_ptr<DataSet>> sets_;
};
