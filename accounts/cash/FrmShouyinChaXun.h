// "销售收款查询": the sales receipts, for finding, reconciling and reprinting them.
#pragma once

#include "MoneyQueryForm.h"

class TFrmShouyinChaXun : public TMoneyQueryForm {
    Q_OBJECT
public:
    explicit TFrmShouyinChaXun(QWidget* parent = nullptr);
};
