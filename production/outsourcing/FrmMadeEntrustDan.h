// "委托加工单": the document form of outsourcing orders — the production order's form for the
// second kind of order: a required contractor (委托单位), no safety officer, no process
// tabs, and the button "付款" that pays an approved order at once. A tab of the main window
// over the unapproved outsourcing orders that starts a new order, or modal for one order
// (ShowOutsourcingOrder: the hub's 修改, the lists' 单据详情). After its approval the order
// is shown alone, read-only, so that it can be paid straight away.
#pragma once

#include "orders/FrmMadeTaskDan.h"

class TFrmMadeEntrustDan : public TFrmMadeTaskDan {
    Q_OBJECT
public:
    explicit TFrmMadeEntrustDan(QWidget* parent = nullptr);

    QAction* BtnPay;   // 付款

    // 付款: the payment of the shown order when it is approved ("该单未审核!" otherwise);
    // the order is shown again after the payment dialog closed.
    bool payOrder();

protected:
    void documentShown() override;
    void editingChanged(bool editing) override;
    void documentApproved() override;

private:
    void updatePay();
};

// Shows one outsourcing order modally: EditFlag ≠ 0 starts editing at once, 0 only shows it.
// Modal has no effect: the launcher always shows the form as a dialog of its own.
void ShowOutsourcingOrder(int ScRecNum, int EditFlag = 0, int Modal = 1, QWidget* parent = nullptr);
