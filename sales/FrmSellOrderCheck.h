// "销售订单审核": approves or rejects one sales order. As a tab the operator looks an order up
// by its number among the printed, unapproved orders (or takes one from the order picker);
// modally (ShowSalesOrderCheck, the list of unapproved orders) it shows the order given. It
// is the order approval form of the orders area over the sales order's setup: a rejection
// needs a reason and keeps the approver's line notes; after a decision the form closes.
#pragma once

#include "OrderCheckForm.h"

class TFrmSellOrderCheck : public orders::TOrderCheckForm {
    Q_OBJECT
public:
    explicit TFrmSellOrderCheck(QWidget* parent = nullptr);
};

// Shows one sales order modally for approval.
void ShowSalesOrderCheck(int OrderRecnum, int EditFlag = 0, int Modal = 1, QWidget* parent = nullptr);
