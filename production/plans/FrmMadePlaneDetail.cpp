/*
 * Runs the shared line dialog with the plan setup; the line must be set before the dialog is shown
 * modally.
 */
#include "FrmMadePlaneDetail.h"

#include "ProductionPlanForms.h"
#include "ui/Modal.h"

TFrmMadePlaneDetail::TFrmMadePlaneDetail(QWidget* parent) : TOrderLineDialog(productionPlanForms(), parent) {}

int EditProductionPlanLine(int GoodsCode, int StoreID, const QString& GoodsState, orders::OrderDocument& Lines, QWidget* parent)
{
    auto* d = new TFrmMadePlaneDetail;
    d->setLine(GoodsCode, StoreID, GoodsState, Lines);
    return ShowFormModal(d, parent);
}
