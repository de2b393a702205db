/*
 * Fixes the shared stock approval form to the Sales list.
 */
#include "FrmSellNoCheck.h"

TFrmSellNoCheck::TFrmSellNoCheck(QWidget* parent) : TStockNoCheckForm(decision::StockList::Sales, parent) {}
