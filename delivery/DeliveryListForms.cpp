/*
 * Registers the delivery list forms under their class names, and a launcher that opens the editor
 * of other deliveries by name.
 */
#include "DeliveryListForms.h"

#include "DockUtils.h"
#include "FrmCarDeliveryYuYue.h"
#include "FrmDeliveryChaoTime.h"
#include "FrmDeliveryOnther.h"
#include "FrmDeliveryOntherEdit.h"
#include "FrmDeliverySearch.h"
#include "FrmDeliverySum.h"
#include "Launchers.h"

void RegisterDeliveryListForms()
{
    RegisterFormClass(QStringLiteral("TFrmDeliveryOnther"), [] { return new TFrmDeliveryOnther; });
    RegisterFormClass(QStringLiteral("TFrmDeliverySearch"), [] { return new TFrmDeliverySearch; });
    RegisterFormClass(QStringLiteral("TFrmDeliverySum"), [] { return new TFrmDeliverySum; });
    RegisterFormClass(QStringLiteral("TFrmDeliveryChaoTime"), [] { return new TFrmDeliveryChaoTime; });
    RegisterFormClass(QStringLiteral("TFrmCarDeliveryYuYue"), [] { return new TFrmCarDeliveryYuYue; });
    // Arguments are positional: the delivery id, then the plate. A missing one becomes 0 or an
    // empty string through QVariantList::value, and the launcher hands back an empty QVariant.
    RegisterLauncher(QStringLiteral("ShowOtherDeliveryEdit"), [](const QVariantList& a) {
        ShowOtherDeliveryEdit(a.value(0).toInt(), a.value(1).toString());
        return QVariant();
    });
}
