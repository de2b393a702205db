#include "ShellServices.h"

#include "Common.h"
#include "DataModule.h"
#include "SysLog.h"
#include "core/SiteClock.h"
#include "ui/MoneyEdit.h"
#include "lists/FormStyle.h"
#include "print/ReportPrint.h"
#include "admin/AdminForms.h"
#include "admin/SettingsForms.h"

void InstallShellServices()
{
    SetLogFailureReporter(ReportLogWriteFailure);
    // the site's day is the server's, as the documents are stamped: every form's today and
    // every date box's; money boxes take the decimals of the login
    site::setClock([] { return GetServerDateTime(); });
    MoneyEdit::setMoneyDecimalsSource([] { return DM_data ? DM_data->MoneyDecimals : 2; });
    InstallFormStyling();
    RegisterPrintLaunchers();
    RegisterAdminForms();
    RegisterSettingsForms();
}
