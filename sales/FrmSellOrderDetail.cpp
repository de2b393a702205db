/*
 * Runs the shared order line dialog with the sales order setup; setLine() must precede the modal
 * call, whose result the caller receives.
 */
#include "FrmSellOrderDetail.h"

#include "SalesOrderForms.h"
#include "ui/Modal.h"

TFrmSellOrderDetail::TFrmSellOrderDetail(QWidget* parent) : TOrderLineDialog(sales::salesOrderForms(), parent) {}

int ShowSalesOrderLine(int GoodsCode, int StoreID, const QString& GoodsState, orders::OrderDocument& doc, QWidget* parent)
{
    auto* d = new TFrmSellOrderDetail;
    d->setLine(GoodsCode, StoreID, GoodsState, doc);
    return ShowFormModal(d, parent);
}
