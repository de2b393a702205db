/*
 * Builds the order query form from the purchase plan setup and reuses it as plan picker.
 */
#include "FrmOrderInOutChaXun.h"

#include "PurchasePlanForms.h"

TFrmOrderInOutChaXun::TFrmOrderInOutChaXun(QWidget* parent) : TOrderQueryForm(purchasePlanForms(), parent) {}

QString SelectPurchasePlan(int Mode, QWidget* parent)
{
    return pickDocument<TFrmOrderInOutChaXun>(Mode, parent);
}
