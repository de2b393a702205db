// Writes what a grid shows into an .xlsx workbook: a title row, the column titles, then
// every row of the grid's DataSet in the grid's order, the visible columns in layout order.
// Numbers stay numbers (money exactly as stored, up to its four decimals), dates and times
// become spreadsheet dates, both with the grid's display formats.
#pragma once

#include <QString>
#include <functional>

class DataGrid;

// Told after each row written: done of total rows. Returning false stops the export.
using RowProgress = std::function<bool(int done, int total)>;

// False with the reason in *error when the file could not be written; false with no reason,
// and no file, when progress stopped it.
bool WriteGridXlsx(const DataGrid& grid, const QString& title, const QString& path, QString* error = nullptr,
                   const RowProgress& progress = {});
