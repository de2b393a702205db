// "销售订单明细": the line dialog of a sales order. It is the order line dialog of the orders
// area over the sales order's setup: the goods found by number, the suggestions or the goods
// picker, its stock in the order's warehouse, and the goods' list price proposed for a new
// line. It changes only the order's line list; the order's save writes the lines.
#pragma once

#include "OrderLineDialog.h"

class TFrmSellOrderDetail : public orders::TOrderLineDialog {
    Q_OBJECT
public:
    explicit TFrmSellOrderDetail(QWidget* parent = nullptr);
};

// Opens the line dialog for a new line (GoodsCode 0) or for the order's current line;
// returns its LineResult.
int ShowSalesOrderLine(int GoodsCode, int StoreID, const QString& GoodsState, orders::OrderDocument& doc,
                       QWidget* parent = nullptr);
