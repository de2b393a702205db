// The income and expense documents' forms: the four lists and their editors, and the
// expense balances, registered by class name for the main window's commands.
#pragma once

void RegisterOtherDocForms();
