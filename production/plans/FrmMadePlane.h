// "生产计划单": the entry form of production plans — a quantity of one product to make for a
// warehouse, under a production worker responsible, optionally for a customer (门店) and a
// department, with the end user's name, phone and address, an expected completion date and
// the auxiliary materials (辅料) as lines. A tab of the main window over the unapproved plans,
// or modal for one plan (ShowProductionPlan, the plan query's 修改). It is the order entry
// form of the orders area over the production plan kind: the product is found by its number
// (or the goods picker), the lines are entered in the plan line dialog or imported from a
// spreadsheet; a saved plan waits for approval at once, and a rejected plan shows its
// rejection until it is saved again.
#pragma once

#include "OrderForm.h"

class TFrmMadePlane : public orders::TOrderForm {
    Q_OBJECT
public:
    explicit TFrmMadePlane(QWidget* parent = nullptr);
};

// Shows one production plan modally (EditFlag ≠ 0: put into editing at once).
void ShowProductionPlan(int OrderRecnum, int EditFlag = -1, int Modal = 1, QWidget* parent = nullptr);
