/*
 * Fixes the shared order approval form to the PurchasePlan list.
 */
#include "FrmOrderInNoCheck.h"

TFrmOrderInNoCheck::TFrmOrderInNoCheck(QWidget* parent) : TOrderNoCheckForm(decision::OrderList::PurchasePlan, parent) {}
