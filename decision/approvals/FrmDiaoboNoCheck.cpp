/*
 * Binds the shared stock approval form to the transfer list.
 */
#include "FrmDiaoboNoCheck.h"

TFrmDiaoboNoCheck::TFrmDiaoboNoCheck(QWidget* parent) : TStockNoCheckForm(decision::StockList::Transfer, parent) {}
