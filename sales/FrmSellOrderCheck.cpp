#include "FrmSellOrderCheck.h"

#include "SalesOrderForms.h"
#include "ui/Modal.h"

TFrmSellOrderCheck::TFrmSellOrderCheck(QWidget* parent) : TOrderCheckForm(sales::salesOrderForms(), parent) {}

void ShowSalesOrderCheck(int OrderRecnum, int EditFlag, int Modal, QWidget* parent)
{
    Q_UNUSED(EditFlag);
    Q_UNUSED(Modal);   // the launcher always shows the form as a dialog of its own
    auto* f = new TFrmSellOrderCheck;
    f->openDocument(OrderRecnum, -1);
    ShowFormModal(f, parent);
}
