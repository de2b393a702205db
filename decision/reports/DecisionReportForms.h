// The decision reports of gross profit, introducers, production hours and materials, goods and
// shortage, the summary procedures, sales targets and commissions, production cost and
// efficiency: their form classes, opened as tabs by their commands.
#pragma once

void RegisterDecisionReportForms();
