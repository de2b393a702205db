/*
 * Builds the order line dialog from the purchase plan setup and runs it modally on one line of the
 * given plan, returning its result.
 */
#include "FrmOrderInDetail.h"

#include "PurchasePlanForms.h"
#include "ui/Modal.h"

TFrmOrderInDetail::TFrmOrderInDetail(QWidget* parent) : TOrderLineDialog(purchasePlanForms(), parent) {}

int EditPurchasePlanLine(int GoodsCode, int StoreID, const QString& GoodsState, orders::OrderDocument& Lines, QWidget* parent)
{
    auto* d = new TFrmOrderInDetail;
    d->setLine(GoodsCode, StoreID, GoodsState, Lines);
    return ShowFormModal(d, parent);
}
