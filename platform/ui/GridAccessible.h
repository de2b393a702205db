// The grid as assistive technology sees it: a table named after its purpose, whose columns
// are the columns the operator sees, in the order he sees them, headed by their captions.
// The toolkit's own table would offer every field of the list, the hidden ones under their
// field names (a query of forty columns shown would read as ninety, "inoutrecnum" among
// them), and in the model's order rather than the order the operator dragged them into.
//
// Children: the header cells of the shown columns first, then the cells row by row; child
// index = (row + 1) × shown columns + position.
#pragma once

class DataGrid;
class QModelIndex;

// Installs the table for every DataGrid (the grid's constructor calls it).
void InstallGridAccessibility();

// The child index of a model index in the grid's table: -1 for a hidden column.
int GridAccessibleChild(const DataGrid* grid, const QModelIndex& index);
