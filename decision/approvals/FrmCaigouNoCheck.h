// 采购入库未审核: the printed purchase receipts and returns waiting for approval, approved in place.
#pragma once

#include "StockNoCheckForm.h"

class TFrmCaigouNoCheck : public TStockNoCheckForm {
    Q_OBJECT
public:
    explicit TFrmCaigouNoCheck(QWidget* parent = nullptr);
};
