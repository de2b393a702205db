/*
 * Registers the price change form by class name and both corrections as launchers that unpack
 * their arguments by position.
 */
#include "PurchaseCorrectionForms.h"

#include "DockUtils.h"
#include "FrmCGChangePrice.h"
#include "FrmCaigouUpdate.h"
#include "Launchers.h"

void RegisterPurchaseCorrectionForms()
{
    RegisterFormClass(QStringLiteral("TFrmCGChangePrice"), [] { return new TFrmCGChangePrice; });
    // (InOutRecnum, Mode, Modal) as the purchase query passes them
    RegisterLauncher(QStringLiteral("ShowPurchasePriceChange"), [](const QVariantList& a) {
        // A missing id or mode becomes 0, but a missing third argument becomes 1, matching the
        // functions' own default for Modal.
        ShowPurchasePriceChange(a.value(0).toInt(), a.value(1).toInt(), a.value(2, 1).toInt());
        return QVariant(true);
    });
    RegisterLauncher(QStringLiteral("ShowPurchasePrivilegedEdit"), [](const QVariantList& a) {
        ShowPurchasePrivilegedEdit(a.value(0).toInt(), a.value(1).toInt(), a.value(2, 1).toInt());
        return QVariant(true);
    });
}
