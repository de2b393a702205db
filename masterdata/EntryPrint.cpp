/*
 * Prints one work entry by its trimmed number with the print setting of its kind, and turns
 * database, report and invalid-argument exceptions into a message and a false result.
 */
#include "EntryPrint.h"

#include "Common.h"
#include "print/DocumentPrint.h"
#include "print/Report.h"
#include "ui/BaseForm.h"

#include <stdexcept>

bool PrintWorkEntry(EntryKind kind, const QString& number, BaseForm* form)
{
    if (number.trimmed().isEmpty()) return false;
    try {
        // form must not be null: the handlers below dereference it.
        return PrintDocument(number.trimmed(), entryKind(kind).print, 0, QString(), form);
    } catch (const DbError& e) {
        ReportStepFailure(e, form->formClassName(), QStringLiteral("Print"), QStringLiteral("打印出错！"), form->hintCaption());
    } catch (const report::ReportError& e) {
        form->showHint(e.message());
    } catch (const std::invalid_argument& e) {
        form->showHint(QStringLiteral("打印出错！"));
    }
    return false;
}
