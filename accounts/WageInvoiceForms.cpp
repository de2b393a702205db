/*
 * Registers the invoice and wage tabs, and the launcher that opens the invoice editor, under the
 * names by which other areas ask for them.
 */
#include "AccountsForms.h"

#include "DockUtils.h"
#include "invoices/FrmFinInvoiceInOut.h"
#include "wages/FrmGongziIn.h"
#include "wages/FrmGongziInEdit.h"
#include "invoices/FrmInvoiceEdit.h"
#include "wages/FrmPersonCale.h"
#include "wages/FrmPersonGsMingxi.h"
#include "wages/FrmPersonjiangcun.h"
#include "Launchers.h"

void RegisterWageAndInvoiceForms()
{
    // The lambda builds the form when it is called, so registering creates no window. The name is
    // the key callers use and has to stay in step with them.
    RegisterFormClass(QStringLiteral("TFrmFinInvoiceInOut"), [] { return new TFrmFinInvoiceInOut; });
    // (Recnum) → true when saved
    RegisterLauncher(QStringLiteral("EditInvoice"), [](const QVariantList& a) { return QVariant(EditInvoice(a.value(0).toInt())); });
    RegisterFormClass(QStringLiteral("TFrmGongziIn"), [] { return new TFrmGongziIn; });
    RegisterFormClass(QStringLiteral("TFrmPersonCale"), [] { return new TFrmPersonCale; });
    RegisterFormClass(QStringLiteral("TFrmPersonGsMingxi"), [] { return new TFrmPersonGsMingxi; });
    RegisterFormClass(QStringLiteral("TFrmPersonjiangcun"), [] { return new TFrmPersonjiangcun; });
}
