// "生产计划审核": approves or rejects one production plan. As a tab the operator looks a plan
// up by number among the saved, unapproved plans within his scopes (or takes one from the
// plan picker); modally (ShowProductionPlanCheck, the list of unapproved plans) it shows the
// plan given. The plan is shown read-only; a rejection needs a reason and keeps the
// approver's line notes (说明); a rejected plan is approved once it has been saved again.
// After a decision the form closes.
#pragma once

#include "OrderCheckForm.h"

class TFrmMadePlaneCheck : public orders::TOrderCheckForm {
    Q_OBJECT
public:
    explicit TFrmMadePlaneCheck(QWidget* parent = nullptr);
};

// Shows one production plan modally for approval (Mode has no effect).
void ShowProductionPlanCheck(int OrderRecnum, int Mode = 0, int Modal = 1, QWidget* parent = nullptr);
