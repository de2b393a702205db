// 销售出库未审核: the printed sales documents and returns waiting for approval (not the
// documents superseded by a batch split), approved in place.
#pragma once

#include "StockNoCheckForm.h"

class TFrmSellNoCheck : public TStockNoCheckForm {
    Q_OBJECT
public:
    explicit TFrmSellNoCheck(QWidget* parent = nullptr);
};
