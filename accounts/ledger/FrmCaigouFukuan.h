// "应付账款": the payables to suppliers, paid against their documents (采购付款) or in
// advance (预付款).
#pragma once

#include "SettlementForm.h"

class TFrmCaigouFukuan : public TSettlementForm {
    Q_OBJECT
public:
    explicit TFrmCaigouFukuan(QWidget* parent = nullptr);
};
