// Grid layouts kept per workstation in FieldData.ini: per grid key, section [key] holds one
// entry "FieldName" + p = n + "," + v + "," + w + "," per column position p (n the number
// written when the entry was made, v "1" shown / "0" hidden, w the width in pixels) and
// section [key + "_sx"] one entry field + "," + title + "," per position. Field names are
// compared without regard to letter case (the server reports them in lower case).
//
// A list form loads its grids' layouts when it is first shown (LoadGridLayouts, run by the
// form preparation) and saves them only through "设置显示列".
#pragma once

#include <QString>

#include <functional>

class DataGrid;
class QWidget;

// The workstation's FieldData.ini.
QString FieldDataPath();

// Applies [key] (visibility, width per position) to the grid; writes missing entries from
// the grid. An entry it cannot read leaves that column as designed.
void LoadGridColumns(DataGrid* grid, const QString& key);
// Applies [key] (key is the "_sx" section: field and title per position) to the grid,
// which restores the order; writes missing entries from the grid.
void LoadGridCaptions(DataGrid* grid, const QString& key);
// Writes visibility and width of every position into [key], keeping each entry's n.
void SaveGridColumns(DataGrid* grid, const QString& key);
// Writes field and title of every position into [key] (the "_sx" section).
void SaveGridCaptions(DataGrid* grid, const QString& key);
// After "是否恢复默认显示列？" is answered Yes, forgets both sections of key; the open grid
// keeps its columns until the form is opened again. True when the layout was forgotten;
// when FieldData.ini cannot be written the layout stays and FieldDataUnwritable is shown.
bool ResetGridColumns(const QString& key);
// The sentence of a reset that could not write FieldData.ini at path: nothing was changed.
QString FieldDataUnwritable(const QString& path);

// Both loads for every grid of the form that has a layout key.
void LoadGridLayouts(QWidget* form);
// Both saves for one grid under its layout key.
void SaveGridLayout(DataGrid* grid);

// The column chooser "自定义列设置" over the grid (modal); returns the grid. The caller saves
// the layout afterwards (SaveGridColumns, SaveGridCaptions).
DataGrid* ShowColumnChooser(DataGrid* grid, const QString& key);

// The pop-up menu of a form's detail grid under its layout key: N1 导出明细 (exportLines),
// N2 快速定位 (at the current column), N3 列设置 (the column chooser, then both saves) and
// N4 恢复列.
void AddDetailGridMenu(DataGrid* grid, std::function<void()> exportLines);
