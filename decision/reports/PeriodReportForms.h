// The period reports and rankings of sales, purchasing and production: their form classes,
// opened as tabs by their commands.
#pragma once

void RegisterPeriodReportForms();
