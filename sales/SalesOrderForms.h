// The sales order forms and launchers, registered with the main window's commands at
// start-up: the tabs "销售订单" (TFrmSellOrder), "订单审核" (TFrmSellOrderCheck) and "订单查询"
// (TFrmSellOrderChaXun); the launchers ShowSalesOrder (OrderRecnum, EditFlag, Modal),
// ShowSalesOrderCheck (OrderRecnum, EditFlag, Modal) and SelectSalesOrder (ApprovalState;
// returns the chosen order number) for the areas that call them by name.
//
// The sales order forms are the order forms of the orders area over the sales order kind;
// salesOrderForms() is what they show differently.
#pragma once

#include "OrderFormSetup.h"

namespace sales {

const orders::OrderFormSetup& salesOrderForms();

} // namespace sales

void RegisterSalesOrderForms();
