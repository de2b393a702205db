/*
 * Registers the two follow-up lists by class name; they get no launcher here.
 */
#include "SalesFollowUpForms.h"

#include "DockUtils.h"
#include "FrmSellResult.h"
#include "FrmSellResultNo.h"

void RegisterSalesFollowUpForms()
{
    RegisterFormClass(QStringLiteral("TFrmSellResult"), [] { return new TFrmSellResult; });
    RegisterFormClass(QStringLiteral("TFrmSellResultNo"), [] { return new TFrmSellResultNo; });
}
