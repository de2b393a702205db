// "采购计划单": the entry form of purchase plans — what the factory intends to buy from one
// supplier, for one warehouse, with the storekeeper responsible, a contact and an expected
// arrival date. A tab of the main window over the unapproved plans, or modal for one plan
// (ShowPurchasePlan, the plan query's 修改). It is the order entry form of the orders area over
// the purchase plan kind: the lines are entered in the plan line dialog; a rejected plan
// shows its rejection until it is saved again, and a save takes it back to saved and
// unprinted.
#pragma once

#include "OrderForm.h"

class TFrmInOrderInfo : public orders::TOrderForm {
    Q_OBJECT
public:
    explicit TFrmInOrderInfo(QWidget* parent = nullptr);
};

// Shows one purchase plan modally (Mode ≠ 0: put into editing at once).
void ShowPurchasePlan(int OrderRecnum, int Mode = -1, int Modal = 1, QWidget* parent = nullptr);
