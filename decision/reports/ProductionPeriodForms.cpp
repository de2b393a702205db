/*
 * Three production reports that differ only in the period unit passed to productionPeriodReport();
 * loading, columns and totals come from TPeriodReportForm, and each constructor adds just its
 * object name.
 */
#include "ProductionPeriodForms.h"

TFrmMadeFenxi::TFrmMadeFenxi(QWidget* parent) : TPeriodReportForm(decision::productionPeriodReport(reports::PeriodUnit::Day), parent)
{
    setObjectName(QStringLiteral("FrmMadeFenxi"));
}

TFrmMadeWeeks::TFrmMadeWeeks(QWidget* parent) : TPeriodReportForm(decision::productionPeriodReport(reports::PeriodUnit::Week), parent)
{
    setObjectName(QStringLiteral("FrmMadeWeeks"));
}

TFrmMadeMonths::TFrmMadeMonths(QWidget* parent) : TPeriodReportForm(decision::productionPeriodReport(reports::PeriodUnit::Month), parent)
{
    setObjectName(QStringLiteral("FrmMadeMonths"));
}
