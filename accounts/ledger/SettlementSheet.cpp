/*
 * Turns the texts of a settlement into a one-row data set in memory and prints it through a report
 * template that reads it as "Doc". The template file is checked before the row is built, and the
 * row is built before a printer is asked for. The first step that fails ends the call with false.
 */
#include "SettlementSheet.h"

#include "Guarded.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "print/Report.h"
#include "print/ReportPrint.h"
#include "ui/BaseForm.h"

#include <QPrinter>

namespace {

const QString kPrintFailed = QStringLiteral("打印出现错误，请检查原因！");

} // namespace

bool PrintSettlementSheet(BaseForm* form, const QString& templateName, const SettlementSheet& s)
{
    if (!PrintCanStart(form, QStringLiteral("PrintSheet"), kPrintFailed, [&] { RequireReportFile(templateName); })) return false;
    DataSet doc;
    // The row appended below is matched to these names by position, so a new field needs its name
    // and its value at the same place in both lists.
    const QStringList names{QStringLiteral("COMname"), QStringLiteral("COMtel"),    QStringLiteral("DanjutypeName"),
                            QStringLiteral("SKtypeName"), QStringLiteral("SFcode"), QStringLiteral("SKMoneys"),
                            QStringLiteral("InOutDate"), QStringLiteral("SellMan"), QStringLiteral("ClientName"),
                            QStringLiteral("ZDName")};
    const auto header = guardedStep(form, QStringLiteral("PrintSheet"), kPrintFailed, [&] {
        SqlResult r = Connection::main().run(QStringLiteral("SELECT COMname, tel FROM sysinfo LIMIT 1"));
        // An empty sysinfo does not stop the print: the company name and telephone then go out as
        // blank texts.
        const bool found = r.next();
        QVector<FieldDef> fields;
        for (const QString& n : names) fields << FieldDef::of(n, FieldType::String, 255);
        doc.createFields(fields);
        doc.appendRow({found ? r.value(0).toString().trimmed() : QString(), found ? r.value(1).toString().trimmed() : QString(),
                       s.DanjutypeName, s.SKtypeName, s.SFcode, s.SKMoneys, s.InOutDate, s.SellMan, s.ClientName, s.ZDName});
        return true;
    });
    if (!header) return false;
    const std::unique_ptr<QPrinter> printer = report::choosePrinter(form);
    if (!printer) return false;
    return PutOutOnChosenPrinter(
        *printer, [&] { return PrintReportTemplate(templateName, {{QStringLiteral("Doc"), &doc}}, PrintModePrint, QString(), form); },
        form->formClassName(), QStringLiteral("PrintSheet"), form->hintCaption());
}
