#include "FrmInOrderCheck.h"

#include "PurchasePlanForms.h"
#include "ui/Modal.h"

TFrmInOrderCheck::TFrmInOrderCheck(QWidget* parent) : TOrderCheckForm(purchasePlanForms(), parent) {}

void ShowPurchasePlanCheck(int OrderRecnum, int Mode, int Modal, QWidget* parent)
{
    Q_UNUSED(Mode);
    Q_UNUSED(Modal);   // the launcher always shows the form as a dialog of its own
    auto* f = new TFrmInOrderCheck;
    f->openDocument(OrderRecnum, -1);
    ShowFormModal(f, parent);
}
