// "生产辅料明细": the line dialog of a production or outsourcing order, one material (辅料)
// a line. It is the order line dialog over the order's material list: the material found by
// number, from the suggestions or the goods picker (stopped materials are never found), its
// stock in the order's warehouse in the state chosen, and its latest purchase price proposed
// for a new line or for a line that now names another material. It changes only the order's
// list; the order's save writes the lines.
#pragma once

#include "OrderLineDialog.h"

namespace production {
class MadeOrderDocument;
}

class TFrmMadeTaskDetail : public orders::TOrderLineDialog {
    Q_OBJECT
public:
    explicit TFrmMadeTaskDetail(QWidget* parent = nullptr);
};

// Opens the dialog for a new line (GoodsCode 0, or an empty list) or for the order's current
// line, in the order's warehouse; GoodsState selects its item (the first when none). Returns
// the dialog's LineResult.
int EditMaterialLine(int GoodsCode, int StoreID, const QString& GoodsState, production::MadeOrderDocument& Lines,
                     QWidget* parent = nullptr);
