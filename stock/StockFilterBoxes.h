// The filter boxes the stock queries, opening stock and stocktaking share, built into a
// search panel's grid with their captions as buddies: the warehouse box with its "..."
// picker, goods number, name and model, the goods state and the goods-folder drop-down.
#pragma once

#include <QString>
#include <QStringList>

class DataGrid;
class IdComboBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QToolButton;
class QWidget;
class TreeComboBox;

namespace stockui {

// CMBStore at (row, col) with its caption, and the picker SPStore beside it, which offers
// the warehouses of the operator's scope (SelectStore). The box is filled by fillWarehouses.
IdComboBox* addWarehouseBox(QGridLayout* grid, int row, int col, const QString& caption, QToolButton** picker);
// The enabled warehouses after a blank item: every one, or those within the operator's
// warehouse scope. A failure is written to the error log and leaves the box empty.
void fillWarehouses(IdComboBox* combo, bool withinScope, const QString& formClass);

QLineEdit* addTextBox(QGridLayout* grid, int row, int col, const QString& caption, const QString& name);
// CBGoodsState: a blank item (any state), "成品", "半成品", "样品".
QComboBox* addStateBox(QGridLayout* grid, int row, int col, const QString& caption = QStringLiteral("状态"));
// CBMGoodsType, the goods-folder drop-down (200 pixels); ComboTag gives the folder, 0 none.
TreeComboBox* addFolderBox(QGridLayout* grid, int row, int col, const QString& caption = QStringLiteral("商品类别"));

// Hides the grid's columns of these fields (the cost figures of an operator without right
// 104030); forms call it after the layout is loaded and after the column chooser.
void hideColumns(DataGrid* grid, const QStringList& fields);

} // namespace stockui
