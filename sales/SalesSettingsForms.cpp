/*
 * Ties four class names to factories for their forms, and one launcher name to the sales import.
 */
#include "SalesSettingsForms.h"

#include "DockUtils.h"
#include "FrmSellDataInPut.h"
#include "FrmSellTypeSet.h"
#include "FrmSellTypeSetEdit.h"
#include "Launchers.h"

void RegisterSalesSettingsForms()
{
    RegisterFormClass(QStringLiteral("TFrmSellTypeSet"), [] { return new TFrmSellTypeSet; });
    RegisterFormClass(QStringLiteral("TFrmSellTypeSet_CX"), [] { return new TFrmSellTypeSet_CX; });
    RegisterFormClass(QStringLiteral("TFrmSellTypeSet_TC"), [] { return new TFrmSellTypeSet_TC; });
    RegisterFormClass(QStringLiteral("TFrmSellTypeSet_RW"), [] { return new TFrmSellTypeSet_RW; });
    // The argument list is ignored, and the caller gets an invalid QVariant back: there is no
    // result to read.
    RegisterLauncher(QStringLiteral("ShowSalesImport"), [](const QVariantList&) {
        ShowSalesImport();
        return QVariant();
    });
}
