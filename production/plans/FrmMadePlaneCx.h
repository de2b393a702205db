// "生产计划查询": the production plans, one row per plan with its product, by many filters
// within the operator's scopes, and the current plan's lines below. From a row it opens an
// unapproved plan for change (修改, right 200402) or prints a printed plan again (特权打印,
// right 200404). As the plan picker SelectProductionPlan it lists the printed plans — every
// saved plan — of one approval state and hands back the number of the plan taken with
// "选中返回".
#pragma once

#include "OrderQueryForm.h"

class TFrmMadePlaneCx : public orders::TOrderQueryForm {
    Q_OBJECT
public:
    explicit TFrmMadePlaneCx(QWidget* parent = nullptr);
};

// The plan picker (Mode 1 unapproved plans for the plan approval; 2 approved plans for the
// production and outsourcing orders): the number of the plan taken, empty otherwise.
QString SelectProductionPlan(int Mode, QWidget* parent = nullptr);
