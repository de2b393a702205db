// "费用报销": the list of the kind's documents (accounts/expenses/OtherDocListBase.h).
#pragma once

#include "OtherDocListBase.h"

class TFrmFyBaoxiao : public TOtherDocListBase {
    Q_OBJECT
public:
    explicit TFrmFyBaoxiao(QWidget* parent = nullptr);
};
