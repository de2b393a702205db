/*
 * Prints one quotation by its number and turns database and report errors into messages on the
 * form, returning false for them; other exceptions pass through to the caller.
 */
#include "ProductionRecordPrint.h"

#include "Common.h"
#include "names/PrintKinds.h"
#include "print/DocumentPrint.h"
#include "print/Report.h"
#include "ui/BaseForm.h"

#include <stdexcept>

bool PrintProductionQuotation(const QString& number, BaseForm* form)
{
    if (number.trimmed().isEmpty()) return false;
    try {
        // The number is trimmed here as well as in the check, so surrounding blanks do not reach
        // the print step.
        return PrintDocument(number.trimmed(), PrintKind::ProductionQuote, 0, QString(), form);
    } catch (const DbError& e) {
        ReportStepFailure(e, form->formClassName(), QStringLiteral("Print"), QStringLiteral("打印出错！"), form->hintCaption());
    } catch (const report::ReportError& e) {
        form->showHint(e.message());
    }
    return false;
}
