// "应收期初": the opening amount each customer and other partner that is not a supplier owes, by partner category.
#pragma once

#include "OpeningBalanceForm.h"

class TFrmKehuInit : public TOpeningBalanceForm {
    Q_OBJECT
public:
    explicit TFrmKehuInit(QWidget* parent = nullptr);
};
