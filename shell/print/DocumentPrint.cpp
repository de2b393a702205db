#include "DocumentPrint.h"

#include "FrmFixPrint.h"
#include "ReportPrint.h"
#include "db/DataSet.h"
#include "print/Report.h"
#include "Workstation.h"

bool PrintDocument(const QString& KeyText, int Kind, int mode, const QString& pdfPath, QWidget* parent, std::optional<Right> commandRight,
                   const std::optional<MarkLogLine>& along)
{
    if (PrintDocumentTemplate(Kind).isEmpty()) return false;   // no document of this kind: nothing to print or mark
    const Workstation ws = Workstation::program();
    // what the mark would refuse is told before anything is put out
    if (const StepResult r = PrintKindRecordPrintable(KeyText, Kind, ws, commandRight); !r) throw report::ReportError(r.message());
    if (!PrintDocumentPages(KeyText, Kind, mode, pdfPath, parent)) return false;
    if (const StepResult r = MarkPrintKindRecord(KeyText, Kind, ws, commandRight, along); !r) throw report::ReportError(r.message());
    return true;
}

bool PrintDocumentPages(const QString& KeyText, int Kind, int mode, const QString& pdfPath, QWidget* parent)
{
    const QString name = PrintDocumentTemplate(Kind);
    if (name.isEmpty()) return false;   // no document of this kind: nothing to print or mark
    TFrmFixPrint form(name);
    OpenPrintHeader(*form.addDataSet(QStringLiteral("Header")));
    DataSet* doc = form.addDataSet(QStringLiteral("Doc"));
    DataSet* lines = form.addDataSet(QStringLiteral("Lines"));
    OpenPrintKindData(PrintKind(Kind), KeyText, *doc, *lines);
    if (doc->isEmpty()) throw report::ReportError(QStringLiteral("找不到要打印的单据：") + KeyText);
    form.load(name);
    return form.output(mode, pdfPath, parent);
}
