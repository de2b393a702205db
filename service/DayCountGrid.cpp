/*
 * Builds the columns of a day-count grid and hides its zeros by drawing them in the colour behind
 * them.
 */
#include "DayCountGrid.h"

#include "db/DataSet.h"
#include "ui/DataGrid.h"

#include <QPalette>

void SetupDayCountGrid(DataGrid* grid, const QString& firstTitle)
{
    grid->addColumn(QStringLiteral("hj"), firstTitle, 110);
    grid->addColumn(QStringLiteral("SumDay"), QStringLiteral("总数量"), 60);
    for (int d = 1; d <= 31; ++d) grid->addColumn(QStringLiteral("day%1").arg(d), QStringLiteral("%1日").arg(d), 36);
    grid->setCellStyler([](const DataGrid& g, int row, int column, bool selected, CellStyle& style) {
        const DataSet* ds = g.dataSet();
        if (!ds || column < 0) return;
        const QVariant v = ds->value(row, column);
        // The group column is left out because a group named "0" would parse as zero and vanish.
        if (v.isNull() || ds->field(column).name.compare(QStringLiteral("hj"), Qt::CaseInsensitive) == 0) return;
        bool number = false;
        const double n = v.toDouble(&number);
        if (!number || n != 0) return;
        // An unstyled selected cell has the highlight colour behind it, so the zero must take that
        // one to stay hidden.
        const QColor back = style.background.isValid()
            ? style.background
            : g.palette().color(selected ? QPalette::Highlight : QPalette::Base);
        style.foreground = back;
    });
}
