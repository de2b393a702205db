// 其他入库未审核: the other stock-in documents waiting for approval, approved in place.
#pragma once

#include "StockNoCheckForm.h"

class TFrmOntherInNoCheck : public TStockNoCheckForm {
    Q_OBJECT
public:
    explicit TFrmOntherInNoCheck(QWidget* parent = nullptr);
};
