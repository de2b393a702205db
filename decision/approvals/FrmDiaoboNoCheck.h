// 调拨单未审核: the warehouse transfers waiting for approval, listed by their out row with the
// in row's warehouse; approving one approves both rows.
#pragma once

#include "StockNoCheckForm.h"

class TFrmDiaoboNoCheck : public TStockNoCheckForm {
    Q_OBJECT
public:
    explicit TFrmDiaoboNoCheck(QWidget* parent = nullptr);
};
