/*
 * Finds a template, fills a report with named datasets and puts it out in one of the print modes.
 * The calls have an order: datasets are registered under the names the template uses, then load
 * reads the file, then output runs, whose designer branch needs the name that load stored.
 * Problems with a template or a mode leave as report::ReportError. PrintCanStart turns that error
 * and DbError into a message and a false result. The warnings list is static, so one list serves
 * every instance and describes the latest output only.
 */
#include "FrmFixPrint.h"

#include "Common.h"
#include "ReportPrint.h"
#include "db/DataSet.h"
#include "print/Report.h"
#include "ui/BaseForm.h"

#include <QDir>

QString RequireReportFile(const QString& name)
{
    const QString path = FindReportFile(name);
    if (path.isEmpty()) throw report::ReportError(MissingTemplateText(name));
    return path;
}

bool PrintCanStart(BaseForm* form, const QString& routine, const QString& failText, const std::function<void()>& check)
{
    // Exceptions of other types are not caught here and reach the caller.
    try {
        check();
        return true;
    } catch (const report::ReportError& e) {
        AppendErrorLog(e, form->formClassName(), routine, e.message());
        form->showHint(e.message());
    } catch (const DbError& e) {
        ReportStepFailure(e, form->formClassName(), routine, failText, form->hintCaption());
    }
    return false;
}

TFrmFixPrint::TFrmFixPrint(const QString& caption, QObject* parent)
    : QObject(parent), caption_(caption), report_(std::make_unique<report::Report>())
{
    setObjectName(QStringLiteral("TFrmFixPrint"));
}

TFrmFixPrint::~TFrmFixPrint() = default;

DataSet* TFrmFixPrint::addDataSet(const QString& name)
{
    // The vector holds pointers, so the DataSet handed out keeps its address when later calls make
    // the vector grow.
    sets_.push_back(std::make_unique<DataSet>());
    DataSet* ds = sets_.back().get();
    ds->setObjectName(name);
    report_->setDataSet(name, ds);
    return ds;
}

void TFrmFixPrint::bindDataSet(const QString& name, const DataSet* ds) { report_->setDataSet(name, ds); }

void TFrmFixPrint::load(const QString& templateName)
{
    name_ = templateName;
    report_->load(RequireReportFile(templateName));
    // Only a height the administrator stored shortens a full page; without one the
    // template prints on its own page.
    report_->setPageHeightLimit(StoredReportHeight(ReportFileName(templateName)));
}

namespace {
QStringList& lastWarnings()
{
    static QStringList w;
    return w;
}
} // namespace

QStringList LastPrintWarnings() { return lastWarnings(); }

bool TFrmFixPrint::output(int mode, const QString& pdfPath, QWidget* parent)
{
    // Cleared before the mode is chosen, so a run that throws, designs or only checks leaves an
    // empty list, not the warnings of the printing before it.
    lastWarnings().clear();
    bool out = false;
    switch (mode) {
    case PrintModePrint: out = report_->print(parent); break;
    case PrintModePreview: out = report_->preview(parent); break;
    case PrintModeDesign:
        // a site's edit of a shipped template is its own, kept in the workstation folder
        if (report_->fileName() != ReportFilePath(name_)) {
            QDir().mkpath(ReportFolder());
            report_->setTemplate(report_->templ(), ReportFilePath(name_));
        }
        report_->design(parent);
        return false;
    case PrintModeCheck:
        // a report too large to print is refused before anything is chosen or marked
        report_->checkSize();
        return false;
    case PrintModePdf:
        if (pdfPath.isEmpty()) throw report::ReportError(QStringLiteral("没有指定PDF文件名"));
        out = report_->exportPdf(pdfPath, parent);
        break;
    // mode is a plain int, so a number outside PrintMode, such as 7, ends here.
    default: throw report::ReportError(QStringLiteral("打印方式无效：") + QString::number(mode));
    }
    lastWarnings() = report_->warnings();
    return out;
}
