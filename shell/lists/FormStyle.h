// The look and the list behaviour every form shares: the operator's colour scheme on all
// controls of a form, the painting of grid cells, title-click sorting and the display
// formats of list fields.
//
// How forms take part:
// - panels are plain QFrame (or QWidget) containers; a "Tag" property of 1, 2 or 3 gives
//   the panel the scheme's gradient, push buttons with a non-zero "Tag" keep their own look;
// - an edit or an editable combo with a "dbColumn" property ("Table.Column") gets the
//   column's text length as its maximum length;
// - editable combo boxes search as the operator types (system parameter 15); a selection
//   made by the search reaches the form's own currentIndexChanged handlers as well.
#pragma once

#include <QString>

class DataGrid;
class DataSet;
class QWidget;
struct CellStyle;

// Styles the form and every control it holds. Runs once per form before it is shown
// (through the form preparation the shell installs).
void StyleForm(QWidget* form);

// The shared cell look: grid colour, every second record on GridBrushColor, the selected
// cell in white on GridSelectedColor. Forms that paint more call their own rules after it.
void DrawGridCell(const DataGrid& grid, int row, int column, bool selected, CellStyle& style);

// Sorts the grid's DataSet by the column at position, toggling the direction; calculated
// columns and a closed DataSet are left alone. True when the sort changed.
bool ToggleColumnSort(DataGrid* grid, int position);
bool ToggleGridSort(DataGrid* grid, int position);

// Money and float fields (names without "AMOUNT" and "NUM") get "#0.0000", "#0.000" or
// "#0.00" by decimals; date and date-time fields "yyyy-MM-dd" (decimals not 0) or
// "yyyy-MM-dd hh:nn" (decimals 0).
void SetFieldDisplayFormats(DataSet& ds, int decimals);

// The text length of a table column (0 for unbounded text, -1 when unknown); read from the
// catalogue once per column and process.
int ColumnMaxLength(const QString& table, const QString& column);

// Installs the shared cell look and the form preparation (styling, then the grid layouts
// of the form's grids).
void InstallFormStyling();
