/*
 * Registers two sales forms and two launchers that turn a list of variants into integer arguments.
 */
#include "SalesOutForms.h"

#include "DockUtils.h"
#include "FrmSellCheck.h"
#include "FrmSellOut.h"
#include "Launchers.h"

void RegisterSalesOutForms()
{
    RegisterFormClass(QStringLiteral("TFrmSellOut"), [] { return new TFrmSellOut; });
    RegisterFormClass(QStringLiteral("TFrmSellCheck"), [] { return new TFrmSellCheck; });

    RegisterLauncher(QStringLiteral("ShowSalesDocument"), [](const QVariantList& a) {
        ShowSalesDocument(a.value(0).toInt(), a.value(1, -1).toInt(), a.value(2, 1).toInt());
        return QVariant(true);
    });
    RegisterLauncher(QStringLiteral("ShowSalesApproval"), [](const QVariantList& a) {
        // A missing second argument becomes 0 here but -1 for ShowSalesDocument; an empty list
        // gives (0, 0, 1).
        ShowSalesApproval(a.value(0).toInt(), a.value(1, 0).toInt(), a.value(2, 1).toInt());
        return QVariant(true);
    });
}
