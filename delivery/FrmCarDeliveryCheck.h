// "配送审批": the printed documents that need transport and wait for approval for
// delivery; "配送批准" approves the ticked ones.
#pragma once

#include "DeliveryFlowList.h"

class QLabel;

class TFrmCarDeliveryCheck : public delivery::TDeliveryFlowList {
    Q_OBJECT
public:
    explicit TFrmCarDeliveryCheck(QWidget* parent = nullptr);

    QAction* BtnPass;     // 配送批准
    QLabel* StatusNote;   // the fixed note beside the count

    void PassClick();

protected:
    ListQuery baseQuery() override;
    void baseConditions(ListQuery& q) override;
};
