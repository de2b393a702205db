/*
 * Binds the shared stock approval form to the purchase list.
 */
#include "FrmCaigouNoCheck.h"

TFrmCaigouNoCheck::TFrmCaigouNoCheck(QWidget* parent) : TStockNoCheckForm(decision::StockList::Purchase, parent) {}
