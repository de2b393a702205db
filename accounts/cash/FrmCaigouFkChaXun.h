// "采购付款查询": the purchase payments, for finding, reconciling and reprinting them.
#pragma once

#include "MoneyQueryForm.h"

class TFrmCaigouFkChaXun : public TMoneyQueryForm {
    Q_OBJECT
public:
    explicit TFrmCaigouFkChaXun(QWidget* parent = nullptr);
};
