// 销售订单未审核: the sales orders waiting for approval, handed to the order approval dialog.
#pragma once

#include "OrderNoCheckForm.h"

class TFrmSellOrderNoCheck : public TOrderNoCheckForm {
    Q_OBJECT
public:
    explicit TFrmSellOrderNoCheck(QWidget* parent = nullptr);
};
