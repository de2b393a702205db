/*
 * Ties twelve report form classes to their names: nine period reports by day, week and month, and
 * three rankings. Each name gets a lambda that builds a fresh form without a parent, so nothing is
 * constructed at registration and the lambda keeps no pointer to what it returns.
 */
#include "PeriodReportForms.h"

#include "DockUtils.h"
#include "ProductionPeriodForms.h"
#include "PurchasePeriodForms.h"
#include "RankingForms.h"
#include "SalesPeriodForms.h"

void RegisterPeriodReportForms()
{
    // The name is a plain string written by hand, so renaming a class does not change it.
    RegisterFormClass(QStringLiteral("TFrmSellFenxi"), [] { return new TFrmSellFenxi; });
    RegisterFormClass(QStringLiteral("TFrmSellWeeks"), [] { return new TFrmSellWeeks; });
    RegisterFormClass(QStringLiteral("TFrmSellMonths"), [] { return new TFrmSellMonths; });
    RegisterFormClass(QStringLiteral("TFrmCaogouFenxi"), [] { return new TFrmCaogouFenxi; });
    RegisterFormClass(QStringLiteral("TFrmCaogouWeeks"), [] { return new TFrmCaogouWeeks; });
    RegisterFormClass(QStringLiteral("TFrmCaogouMonths"), [] { return new TFrmCaogouMonths; });
    RegisterFormClass(QStringLiteral("TFrmMadeFenxi"), [] { return new TFrmMadeFenxi; });
    RegisterFormClass(QStringLiteral("TFrmMadeWeeks"), [] { return new TFrmMadeWeeks; });
    RegisterFormClass(QStringLiteral("TFrmMadeMonths"), [] { return new TFrmMadeMonths; });
    RegisterFormClass(QStringLiteral("TFrmSellOrderList"), [] { return new TFrmSellOrderList; });
    RegisterFormClass(QStringLiteral("TFrmCaigouOrderList"), [] { return new TFrmCaigouOrderList; });
    RegisterFormClass(QStringLiteral("TFrmMadeOrderList"), [] { return new TFrmMadeOrderList; });
}
