#include "FrmMadePlane.h"

#include "ProductionPlanForms.h"
#include "ui/Modal.h"

TFrmMadePlane::TFrmMadePlane(QWidget* parent) : TOrderForm(productionPlanForms(), parent) {}

void ShowProductionPlan(int OrderRecnum, int EditFlag, int Modal, QWidget* parent)
{
    Q_UNUSED(Modal);   // the launcher always shows the form as a dialog of its own
    auto* f = new TFrmMadePlane;
    f->openDocument(OrderRecnum, EditFlag);
    ShowFormModal(f, parent);
}
