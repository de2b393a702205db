// "采购计划明细": the line dialog of a purchase plan. It is the order line dialog over the plan:
// the goods found by number, the suggestions or the goods picker, its stock in the plan's
// warehouse, and the goods' latest purchase price proposed for a new line. It changes only
// the plan's line list; the plan's save writes the lines.
#pragma once

#include "OrderLineDialog.h"

class TFrmOrderInDetail : public orders::TOrderLineDialog {
    Q_OBJECT
public:
    explicit TFrmOrderInDetail(QWidget* parent = nullptr);
};

// Opens the plan line dialog for a new line (GoodsCode 0) or for the plan's current line;
// returns its LineResult.
int EditPurchasePlanLine(int GoodsCode, int StoreID, const QString& GoodsState, orders::OrderDocument& Lines,
                         QWidget* parent = nullptr);
