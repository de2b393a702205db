// "采购计划审核": approves or rejects one printed purchase plan. As a tab the operator looks a
// plan up by number among the printed, unapproved plans (or takes one from the plan picker);
// modally (ShowPurchasePlanCheck, the list of unapproved plans) it shows the plan given. A
// rejection needs a reason and keeps the approver's line notes; a rejected plan is approved
// only after it was changed, saved and printed again. After a decision the form closes.
#pragma once

#include "OrderCheckForm.h"

class TFrmInOrderCheck : public orders::TOrderCheckForm {
    Q_OBJECT
public:
    explicit TFrmInOrderCheck(QWidget* parent = nullptr);
};

// Shows one purchase plan modally for approval.
void ShowPurchasePlanCheck(int OrderRecnum, int Mode = 0, int Modal = 1, QWidget* parent = nullptr);
