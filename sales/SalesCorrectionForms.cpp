/*
 * Registers the privileged edit and the batch split as form classes by name, and a launcher for
 * the privileged edit.
 */
#include "SalesCorrectionForms.h"

#include "DockUtils.h"
#include "FrmSellFenPi.h"
#include "FrmSellUpdate.h"
#include "Launchers.h"

void RegisterSalesCorrectionForms()
{
    RegisterFormClass(QStringLiteral("TFrmSellUpdate"), [] { return new TFrmSellUpdate; });
    RegisterFormClass(QStringLiteral("TFrmSellFenPi"), [] { return new TFrmSellFenPi; });

    RegisterLauncher(QStringLiteral("ShowSalesPrivilegedEdit"), [](const QVariantList& a) {
        // Without arguments this opens the form with no record, ready for a search.
        ShowSalesPrivilegedEdit(a.value(0).toInt(), a.value(1, 1).toInt());
        return QVariant(true);
    });
}
