#include "AccountsForms.h"

#include "DockUtils.h"
#include "FrmFinInvoiceInOut.h"
#include "FrmGongziIn.h"
#include "FrmGongziInEdit.h"
#include "FrmInvoiceEdit.h"
#include "FrmPersonCale.h"
#include "FrmPersonGsMingxi.h"
#include "FrmPersonjiangcun.h"
#include "Launchers.h"

void RegisterWageAndInvoiceForms()
{
    RegisterFormClass(QStringLiteral("TFrmFinInvoiceInOut"), [] { return new TFrmFinInvoiceInOut; });
    // (Recnum) → true when saved
    RegisterLauncher(QStringLiteral("EditInvoice"), [](const QVariantList& a) { return QVariant(EditInvoice(a.value(0).toInt())); });
    RegisterFormClass(QStringLiteral("TFrmGongziIn"), [] { return new TFrmGongziIn; });
    RegisterFormClass(QStringLiteral("TFrmPersonCale"), [] { return new TFrmPersonCale; });
    RegisterFormClass(QStringLiteral("TFrmPersonGsMingxi"), [] { return new TFrmPersonGsMingxi; });
    RegisterFormClass(QStringLiteral("TFrmPersonjiangcun"), [] { return new TFrmPersonjiangcun; });
}
