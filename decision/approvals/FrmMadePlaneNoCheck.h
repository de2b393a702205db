// 生产计划未审核: the production plans waiting for approval, one row per plan with its
// product, handed to the production-plan approval dialog.
#pragma once

#include "OrderNoCheckForm.h"

class TFrmMadePlaneNoCheck : public TOrderNoCheckForm {
    Q_OBJECT
public:
    explicit TFrmMadePlaneNoCheck(QWidget* parent = nullptr);
};
