// "委托预约付款": the open balances of outsourcing orders whose agreed next payment date lies
// at most system parameter 14 days ahead (overdue ones included) — the list of the reminder
// command 委托付款.
#pragma once

#include "FrmMadeEntrustYukuan.h"

class TFrmMadeEntrustYuyue : public TFrmMadeEntrustYukuan {
    Q_OBJECT
public:
    explicit TFrmMadeEntrustYuyue(QWidget* parent = nullptr) : TFrmMadeEntrustYukuan(true, parent) {}
};
