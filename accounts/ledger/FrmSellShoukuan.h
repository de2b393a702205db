// "应收账款": the receivables of customers and the other partners that are not suppliers,
// collected against their documents (销售收款) or in advance (预收款).
#pragma once

#include "SettlementForm.h"

class TFrmSellShoukuan : public TSettlementForm {
    Q_OBJECT
public:
    explicit TFrmSellShoukuan(QWidget* parent = nullptr);
};
