// "约定付款": the purchase documents whose agreed payment date is near or past.
#pragma once

#include "OpenBalanceForm.h"

class TFrmCaigouYuYue : public TOpenBalanceForm {
    Q_OBJECT
public:
    explicit TFrmCaigouYuYue(QWidget* parent = nullptr);
};
