// The one export of every list: "导出" writes what the grid shows into a spreadsheet file
// (.xlsx) that the operator names.
#pragma once

#include <QString>

class DataGrid;
class QWidget;

// Asks for the file (default name: title + ".xlsx") and writes the title, the column titles
// and every row, visible columns in layout order. With requireExportRight the operator must
// hold the export right (104020). True when a file was written.
bool ExportGrid(DataGrid* grid, const QString& title, bool requireExportRight = false, QWidget* parent = nullptr);
