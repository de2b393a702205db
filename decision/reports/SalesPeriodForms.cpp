/*
 * Sets up three sales report windows that differ in the period unit handed to salesPeriodReport;
 * each constructor adds just the object name and leaves the rest to TPeriodReportForm.
 */
#include "SalesPeriodForms.h"

TFrmSellFenxi::TFrmSellFenxi(QWidget* parent) : TPeriodReportForm(decision::salesPeriodReport(reports::PeriodUnit::Day), parent)
{
    setObjectName(QStringLiteral("FrmSellFenxi"));
}

TFrmSellWeeks::TFrmSellWeeks(QWidget* parent) : TPeriodReportForm(decision::salesPeriodReport(reports::PeriodUnit::Week), parent)
{
    setObjectName(QStringLiteral("FrmSellWeeks"));
}

TFrmSellMonths::TFrmSellMonths(QWidget* parent) : TPeriodReportForm(decision::salesPeriodReport(reports::PeriodUnit::Month), parent)
{
    setObjectName(QStringLiteral("FrmSellMonths"));
}
