#include "FrmOrderInOutChaXun.h"

#include "PurchasePlanForms.h"
#include "ui/Modal.h"

TFrmOrderInOutChaXun::TFrmOrderInOutChaXun(QWidget* parent) : TFrmSellOrderChaXun(purchasePlanForms(), parent) {}

QString SelectPurchasePlan(int Mode, QWidget* parent)
{
    QString picked;
    auto* f = new TFrmOrderInOutChaXun;
    f->setPickerMode(Mode, &picked);
    ShowFormModal(f, parent);
    return picked;
}
