#include "ShellServices.h"

#include "Common.h"
#include "DataModule.h"
#include "SysLog.h"
#include "ui/DateEdit.h"
#include "ui/MoneyEdit.h"
#include "lists/FormStyle.h"
#include "print/ReportPrint.h"
#include "admin/AdminForms.h"
#include "admin/SettingsForms.h"

void InstallShellServices()
{
    SetLogFailureReporter(ReportLogWriteFailure);
    // date boxes fill the server's today; money boxes take the decimals of the login
    DateEdit::setClock([] { return GetServerDateTime(); });
    MoneyEdit::setMoneyDecimalsSource([] { return DM_data ? DM_data->MoneyDecimals : 2; });
    InstallFormStyling();
    RegisterPrintLaunchers();
    RegisterAdminForms();
    RegisterSettingsForms();
}
