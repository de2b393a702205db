// "应付期初": the opening amount owed to each supplier, by partner category.
#pragma once

#include "OpeningBalanceForm.h"

class TFrmGysInit : public TOpeningBalanceForm {
    Q_OBJECT
public:
    explicit TFrmGysInit(QWidget* parent = nullptr);
};
