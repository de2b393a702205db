#include "ShellServices.h"

#include "lists/FormStyle.h"
#include "print/ReportPrint.h"

void InstallShellServices()
{
    InstallFormStyling();
    RegisterPrintLaunchers();
}
