// "余款处理": the sales documents and returns not fully received.
#pragma once

#include "OpenBalanceForm.h"

class TFrmSellYukuan : public TOpenBalanceForm {
    Q_OBJECT
public:
    explicit TFrmSellYukuan(QWidget* parent = nullptr);
};
