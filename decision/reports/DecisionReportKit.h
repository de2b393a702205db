// What the decision reports of the gross profit, commission, goods, production and summary
// families share: the filter of the domain panel in their own terms, column lists, sums of
// a result column for the status bar, and a panel box taken away with its label.
#pragma once

#include "PeriodReportForm.h"
#include "reports/GrossProfitFilter.h"
#include "reports/ProductionCostFilter.h"
#include "ui/DataGrid.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

class DataSet;
class QComboBox;
class QWidget;

namespace decisionkit {

using Columns = QList<std::pair<QString, QString>>;

// The panel's filter as the sales line reports and the production reports take it.
decisionreports::SalesLineFilter salesFilter(const decision::PeriodReportFilter& f);
decisionreports::ProductionFilter productionFilter(const decision::PeriodReportFilter& f);

QStringList items(const char* commaList);
// The columns of the goods that a ranking or a profit list names first.
Columns goodsColumns();
// An amount with two decimals; the id of a combo's chosen item, 0 for none.
QString money(double v);
int chosenId(const QComboBox* box);
// The display masks of a result (SetFieldDisplayFormats with 0: amounts "#0.00", dates
// "yyyy-MM-dd hh:nn"), line counts left to show their halves ("2.5").
void reportFormats(DataSet& ds);
void addColumns(DataGrid* grid, const Columns& columns, int width = 80);
// The sum of a column over the result, two decimals ("%0.2f").
QString sumText(const DataSet& ds, const QString& field);
double sumOf(const DataSet& ds, const QString& field);
// A box of the panel hidden with its label (the label whose buddy it is).
void hideWithLabel(QWidget* box);
// The columns shown: visible(field) for each column of the grid.
template <class Pred>
void showColumns(DataGrid* grid, Pred visible);

} // namespace decisionkit

template <class Pred>
void decisionkit::showColumns(DataGrid* grid, Pred visible)
{
    for (int pos = 0; pos < grid->gridColumnCount(); ++pos) grid->setColumnVisibleAt(pos, visible(grid->columns()[pos].field));
}
