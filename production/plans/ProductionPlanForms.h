// The production plan forms and launchers, registered with the main window's commands at
// start-up: the tabs "计划单" (TFrmMadePlane), "计划审核" (TFrmMadePlaneCheck) and "计划查询"
// (TFrmMadePlaneCx); the launchers ShowProductionPlan (OrderRecnum, EditFlag, Modal),
// ShowProductionPlanCheck (OrderRecnum, Mode, Modal) and SelectProductionPlan (Mode; returns
// the plan number taken) for the forms and areas that call them by name.
//
// The plan forms are the order forms of the orders area over the production plan kind;
// productionPlanForms() is what they show differently.
#pragma once

#include "OrderFormSetup.h"

const orders::OrderFormSetup& productionPlanForms();

void RegisterProductionPlanForms();
