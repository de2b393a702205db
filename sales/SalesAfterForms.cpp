#include "SalesAfterForms.h"

#include "DockUtils.h"
#include "FrmSellTuiDan.h"
#include "Launchers.h"

void RegisterSalesAfterForms()
{
    RegisterFormClass(QStringLiteral("TFrmSellTuiDan"), [] { return new TFrmSellTuiDan; });

    RegisterLauncher(QStringLiteral("ShowSalesReturn"), [](const QVariantList& a) {
        ShowSalesReturn(a.value(0).toInt(), a.value(1, -1).toInt(), a.value(2, 1).toInt(), a.value(3).toInt());
        return QVariant(true);
    });
}
