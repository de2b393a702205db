#include "FrmMadePlaneCheck.h"

#include "ProductionPlanForms.h"
#include "ui/Modal.h"

TFrmMadePlaneCheck::TFrmMadePlaneCheck(QWidget* parent) : TOrderCheckForm(productionPlanForms(), parent) {}

void ShowProductionPlanCheck(int OrderRecnum, int Mode, int Modal, QWidget* parent)
{
    Q_UNUSED(Mode);
    Q_UNUSED(Modal);   // the launcher always shows the form as a dialog of its own
    auto* f = new TFrmMadePlaneCheck;
    f->openDocument(OrderRecnum, -1);
    ShowFormModal(f, parent);
}
