/*
 * Fixes the shared stock approval form to the OtherIn list.
 */
#include "FrmOntherInNoCheck.h"

TFrmOntherInNoCheck::TFrmOntherInNoCheck(QWidget* parent) : TStockNoCheckForm(decision::StockList::OtherIn, parent) {}
