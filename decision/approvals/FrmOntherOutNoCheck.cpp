/*
 * Fixes the shared stock approval form to the OtherOut list.
 */
#include "FrmOntherOutNoCheck.h"

TFrmOntherOutNoCheck::TFrmOntherOutNoCheck(QWidget* parent) : TStockNoCheckForm(decision::StockList::OtherOut, parent) {}
