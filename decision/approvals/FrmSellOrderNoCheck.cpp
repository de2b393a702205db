/*
 * Fixes the shared order approval form to the SalesOrder list.
 */
#include "FrmSellOrderNoCheck.h"

TFrmSellOrderNoCheck::TFrmSellOrderNoCheck(QWidget* parent) : TOrderNoCheckForm(decision::OrderList::SalesOrder, parent) {}
