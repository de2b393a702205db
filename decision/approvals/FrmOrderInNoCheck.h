// 采购计划未审核: the purchase plans waiting for approval, handed to the plan approval dialog.
#pragma once

#include "OrderNoCheckForm.h"

class TFrmOrderInNoCheck : public TOrderNoCheckForm {
    Q_OBJECT
public:
    explicit TFrmOrderInNoCheck(QWidget* parent = nullptr);
};
