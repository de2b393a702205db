// The purchase plan forms and launchers, registered with the main window's commands at
// start-up: the tabs "采购计划" (TFrmInOrderInfo), "计划审核" (TFrmInOrderCheck) and "计划查询"
// (TFrmOrderInOutChaXun); the launchers ShowPurchasePlan (OrderRecnum, Mode, Modal),
// ShowPurchasePlanCheck (OrderRecnum, Mode, Modal) and SelectPurchasePlan (Mode; returns the
// plan number taken) for the areas that call them by name.
//
// The plan forms are the order forms of the orders area over the purchase plan kind;
// purchasePlanForms() is what they show differently.
#pragma once

#include "OrderFormSetup.h"

const orders::OrderFormSetup& purchasePlanForms();

void RegisterPurchasePlanForms();
