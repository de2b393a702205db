// What stock adds to the shell's filter panel (lists/DocumentFilterPanel.h): the warehouse
// box of the stock queries, opening stock and stocktaking with its "..." picker, the
// warehouses within the operator's scope, the goods-state box, and the stock parts of a
// document query (the goods states, the sum of amounts, the texts of 特权打印).
#pragma once

#include "lists/DocumentQueryForm.h"

#include <QString>

class IdComboBox;
class QComboBox;
class QGridLayout;
class QToolButton;

namespace stockui {

// CMBStore at (row, col) with its caption, and the picker SPStore beside it, which offers
// the warehouses of the operator's scope (SelectStore). The box is filled by fillWarehouses.
IdComboBox* addWarehouseBox(QGridLayout* grid, int row, int col, const QString& caption, QToolButton** picker);
// The enabled warehouses after a blank item: every one, or those within the operator's
// warehouse scope. A failure is written to the error log and leaves the box empty.
void fillWarehouses(IdComboBox* combo, bool withinScope, const QString& formClass);

// CBGoodsState: a blank item (any state), "成品", "半成品", "样品".
QComboBox* addStateBox(QGridLayout* grid, int row, int col, const QString& caption = QStringLiteral("状态"));

// What a document query takes from stock: the goods states, the sum of amounts within the
// range the database keeps, and the texts of 特权打印.
TDocumentQueryForm::Parts documentQueryParts();

} // namespace stockui
