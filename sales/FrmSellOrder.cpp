#include "FrmSellOrder.h"

#include "SalesOrderForms.h"
#include "ui/Modal.h"

TFrmSellOrder::TFrmSellOrder(QWidget* parent) : TOrderForm(sales::salesOrderForms(), parent) {}

void ShowSalesOrder(int OrderRecnum, int EditFlag, int Modal, QWidget* parent)
{
    Q_UNUSED(Modal);   // the launcher always shows the form as a dialog of its own
    auto* f = new TFrmSellOrder;
    f->openDocument(OrderRecnum, EditFlag);
    ShowFormModal(f, parent);
}
