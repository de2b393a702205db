/*
 * Runs the shared order query form with the production plan setup, also as a picker.
 */
#include "FrmMadePlaneCx.h"

#include "ProductionPlanForms.h"

TFrmMadePlaneCx::TFrmMadePlaneCx(QWidget* parent) : TOrderQueryForm(productionPlanForms(), parent) {}

QString SelectProductionPlan(int Mode, QWidget* parent)
{
    return pickDocument<TFrmMadePlaneCx>(Mode, parent);
}
