/*
 * Three purchase reports that differ only in the period unit passed to purchasePeriodReport();
 * loading, columns and totals come from TPeriodReportForm, and each constructor adds just its
 * object name.
 */
#include "PurchasePeriodForms.h"

TFrmCaogouFenxi::TFrmCaogouFenxi(QWidget* parent) : TPeriodReportForm(decision::purchasePeriodReport(reports::PeriodUnit::Day), parent)
{
    setObjectName(QStringLiteral("FrmCaogouFenxi"));
}

TFrmCaogouWeeks::TFrmCaogouWeeks(QWidget* parent) : TPeriodReportForm(decision::purchasePeriodReport(reports::PeriodUnit::Week), parent)
{
    setObjectName(QStringLiteral("FrmCaogouWeeks"));
}

TFrmCaogouMonths::TFrmCaogouMonths(QWidget* parent) : TPeriodReportForm(decision::purchasePeriodReport(reports::PeriodUnit::Month), parent)
{
    setObjectName(QStringLiteral("FrmCaogouMonths"));
}
