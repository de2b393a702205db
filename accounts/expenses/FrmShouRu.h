// "其他收入": the list of the kind's documents (accounts/expenses/OtherDocListBase.h).
#pragma once

#include "OtherDocListBase.h"

class TFrmShouRu : public TOtherDocListBase {
    Q_OBJECT
public:
    explicit TFrmShouRu(QWidget* parent = nullptr);
};
