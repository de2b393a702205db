#include "AccountsForms.h"

#include "DockUtils.h"
#include "FrmPersonCale.h"
#include "FrmPersonGsMingxi.h"
#include "FrmPersonjiangcun.h"
#include "Launchers.h"

void RegisterWageAndInvoiceForms()
{
    RegisterFormClass(QStringLiteral("TFrmPersonCale"), [] { return new TFrmPersonCale; });
    RegisterFormClass(QStringLiteral("TFrmPersonGsMingxi"), [] { return new TFrmPersonGsMingxi; });
    RegisterFormClass(QStringLiteral("TFrmPersonjiangcun"), [] { return new TFrmPersonjiangcun; });
}
