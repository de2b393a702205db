#include "DocumentPrint.h"

#include "FrmFixPrint.h"
#include "ReportPrint.h"
#include "db/DataSet.h"
#include "print/Report.h"

bool PrintDocument(const QString& KeyText, int Kind, int mode, const QString& pdfPath, QWidget* parent)
{
    if (!PrintDocumentPages(KeyText, Kind, mode, pdfPath, parent)) return false;
    return MarkDocumentPrinted(KeyText, Kind);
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
