// Printing a quotation from its list or its editor: the print dialog, the quotation put out,
// then its print mark (PrintNum + 1, DanjuFlag bit 1, the first printer and time kept). No
// transaction is open while the operator answers the dialog. A failure is told and logged
// by the form.
#pragma once

#include <QString>

class BaseForm;

// True when the quotation was put out and marked; false for a blank number, when the
// operator cancelled, and after a failure.
bool PrintProductionQuotation(const QString& number, BaseForm* form);
