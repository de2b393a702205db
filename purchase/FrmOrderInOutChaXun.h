// "采购计划查询": the lines of the purchase plans with their headers, received (到货数量) and
// open (未到数量) quantities, by many filters, within the operator's scopes. From a row it
// opens an unapproved plan for change (修改, right 600102) or prints a printed plan again
// (特权打印, right 600104). As the plan picker SelectPurchasePlan it lists the printed plans of
// one approval state and hands back the number of the plan taken with "选中返回".
#pragma once

#include "OrderQueryForm.h"

class TFrmOrderInOutChaXun : public orders::TOrderQueryForm {
    Q_OBJECT
public:
    explicit TFrmOrderInOutChaXun(QWidget* parent = nullptr);
};

// The plan picker (Mode 1 printed, unapproved plans for the plan approval; 2 approved plans
// for the purchase receipt and return): the number of the plan taken, empty otherwise.
QString SelectPurchasePlan(int Mode, QWidget* parent = nullptr);
