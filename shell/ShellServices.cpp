#include "ShellServices.h"

#include "Common.h"
#include "SysLog.h"
#include "lists/FormStyle.h"
#include "print/ReportPrint.h"

void InstallShellServices()
{
    SetLogFailureReporter(ReportLogWriteFailure);
    InstallFormStyling();
    RegisterPrintLaunchers();
}
