// "约定收款": the sales documents whose agreed receipt date is near or past.
#pragma once

#include "OpenBalanceForm.h"

class TFrmSellYuYue : public TOpenBalanceForm {
    Q_OBJECT
public:
    explicit TFrmSellYuYue(QWidget* parent = nullptr);
};
