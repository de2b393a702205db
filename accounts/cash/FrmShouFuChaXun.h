// "明细对账": every receipt and payment of every kind, with its kind and direction, for finding,
// reconciling and reprinting the money documents.
#pragma once

#include "MoneyQueryForm.h"

class TFrmShouFuChaXun : public TMoneyQueryForm {
    Q_OBJECT
public:
    explicit TFrmShouFuChaXun(QWidget* parent = nullptr);
};
