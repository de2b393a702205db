// The grid of the day-count statistics (来电统计, 短信统计): the group's name, 总数量 and
// "1日" to "31日"; counts of 0 are drawn in the cell's background colour, so only the days
// with calls or messages show a number.
#pragma once

#include <QString>

class DataGrid;

void SetupDayCountGrid(DataGrid* grid, const QString& firstTitle);
