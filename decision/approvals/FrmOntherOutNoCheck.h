// 其他出库未审核: the other stock-out documents waiting for approval, approved in place.
#pragma once

#include "StockNoCheckForm.h"

class TFrmOntherOutNoCheck : public TStockNoCheckForm {
    Q_OBJECT
public:
    explicit TFrmOntherOutNoCheck(QWidget* parent = nullptr);
};
