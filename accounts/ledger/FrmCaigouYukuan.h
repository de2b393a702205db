// "未付款处理": the purchase receipts, returns and price changes not fully paid.
#pragma once

#include "OpenBalanceForm.h"

class TFrmCaigouYukuan : public TOpenBalanceForm {
    Q_OBJECT
public:
    explicit TFrmCaigouYukuan(QWidget* parent = nullptr);
};
