#include "FrmInOrderInfo.h"

#include "PurchasePlanForms.h"
#include "ui/Modal.h"

TFrmInOrderInfo::TFrmInOrderInfo(QWidget* parent) : TOrderForm(purchasePlanForms(), parent) {}

void ShowPurchasePlan(int OrderRecnum, int Mode, int Modal, QWidget* parent)
{
    Q_UNUSED(Modal);   // the launcher always shows the form as a dialog of its own
    auto* f = new TFrmInOrderInfo;
    f->openDocument(OrderRecnum, Mode);
    ShowFormModal(f, parent);
}
