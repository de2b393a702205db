// "销售订单": the entry form of sales orders, a customer's order of goods from one warehouse
// with the person responsible, contact data and an expected sale date. A tab of the main
// window over the open orders, or modal for one order (ShowSalesOrder, the order query's
// 修改). It is the order entry form of the orders area over the sales order's setup
// (salesOrderForms()): the lines are entered in the sales order line dialog; a rejected
// order shows its rejection until it is saved again.
#pragma once

#include "OrderForm.h"

class TFrmSellOrder : public orders::TOrderForm {
    Q_OBJECT
public:
    explicit TFrmSellOrder(QWidget* parent = nullptr);
};

// Shows one sales order modally (EditFlag ≠ 0: put into editing at once).
void ShowSalesOrder(int OrderRecnum, int EditFlag = -1, int Modal = 1, QWidget* parent = nullptr);
