/*
 * Sets up the shared order query form for sales orders.
 */
#include "FrmSellOrderChaXun.h"

#include "SalesOrderForms.h"

TFrmSellOrderChaXun::TFrmSellOrderChaXun(QWidget* parent) : TOrderQueryForm(sales::salesOrderForms(), parent) {}
