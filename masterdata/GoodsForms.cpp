/*
 * Makes the goods catalogue tab and the warehouse window available by name; a launcher call
 * without an argument uses kWarehouseKind.
 */
#include "GoodsForms.h"

#include "DockUtils.h"
#include "FrmGoodsInfo.h"
#include "FrmYansecimakf.h"
#include "Launchers.h"
#include "WarehouseSteps.h"

void RegisterGoodsForms()
{
    RegisterFormClass(QStringLiteral("TFrmGoodsInfo"), [] { return new TFrmGoodsInfo; });
    // (Kind)
    RegisterLauncher(QStringLiteral("ShowWarehouses"), [](const QVariantList& a) {
        ShowWarehouses(a.value(0, kWarehouseKind).toInt());
        return QVariant(true);
    });
}
