// Printing a work plan or an overtime and leave entry from its list or its editor: the
// entry's template through the print dialog, then its print mark; a failure is told and
// logged by the form.
#pragma once

#include "WorkEntrySteps.h"

class BaseForm;

// True when the entry was printed and marked.
bool PrintWorkEntry(EntryKind kind, const QString& number, BaseForm* form);
