/*
 * Makes the sales return, the sales query and the document picker available by name, so that
 * callers need not include their headers.
 */
#include "SalesAfterForms.h"

#include "DockUtils.h"
#include "FrmSellChaXun.h"
#include "FrmSellTuiDan.h"
#include "Launchers.h"

void RegisterSalesAfterForms()
{
    RegisterFormClass(QStringLiteral("TFrmSellTuiDan"), [] { return new TFrmSellTuiDan; });
    RegisterFormClass(QStringLiteral("TFrmSellChaXun"), [] { return new TFrmSellChaXun; });

    RegisterLauncher(QStringLiteral("ShowSalesReturn"), [](const QVariantList& a) {
        // Missing arguments fall back to record 0, Editable -1, Modal 1 and no source sale, the
        // defaults of ShowSalesReturn itself.
        ShowSalesReturn(a.value(0).toInt(), a.value(1, -1).toInt(), a.value(2, 1).toInt(), a.value(3).toInt());
        return QVariant(true);
    });
    RegisterLauncher(QStringLiteral("SelectSalesDocument"),
                     [](const QVariantList& a) { return QVariant(SelectSalesDocument(a.value(0, -1).toInt())); });
}
