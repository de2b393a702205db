// "费用申请": the list of the kind's documents (accounts/expenses/OtherDocListBase.h).
#pragma once

#include "OtherDocListBase.h"

class TFrmFyShenqing : public TOtherDocListBase {
    Q_OBJECT
public:
    explicit TFrmFyShenqing(QWidget* parent = nullptr);
};
