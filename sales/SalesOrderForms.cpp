#include "SalesOrderForms.h"

#include "DockUtils.h"
#include "FrmSellOrder.h"
#include "FrmSellOrderChaXun.h"
#include "FrmSellOrderCheck.h"
#include "FrmSellOrderSelect.h"
#include "Launchers.h"

void RegisterSalesOrderForms()
{
    RegisterFormClass(QStringLiteral("TFrmSellOrder"), [] { return new TFrmSellOrder; });
    RegisterFormClass(QStringLiteral("TFrmSellOrderCheck"), [] { return new TFrmSellOrderCheck; });
    RegisterFormClass(QStringLiteral("TFrmSellOrderChaXun"), [] { return new TFrmSellOrderChaXun; });

    RegisterLauncher(QStringLiteral("ShowSalesOrder"), [](const QVariantList& a) {
        ShowSalesOrder(a.value(0).toInt(), a.value(1, -1).toInt(), a.value(2, 1).toInt());
        return QVariant(true);
    });
    RegisterLauncher(QStringLiteral("ShowSalesOrderCheck"), [](const QVariantList& a) {
        ShowSalesOrderCheck(a.value(0).toInt(), a.value(1, 0).toInt(), a.value(2, 1).toInt());
        return QVariant(true);
    });
    RegisterLauncher(QStringLiteral("SelectSalesOrder"), [](const QVariantList& a) {
        return QVariant(SelectSalesOrder(a.value(0, 1).toInt()));
    });
}
