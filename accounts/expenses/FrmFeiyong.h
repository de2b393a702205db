// "其他费用": the list of the kind's documents (accounts/expenses/OtherDocListBase.h).
#pragma once

#include "OtherDocListBase.h"

class TFrmFeiyong : public TOtherDocListBase {
    Q_OBJECT
public:
    explicit TFrmFeiyong(QWidget* parent = nullptr);
};
