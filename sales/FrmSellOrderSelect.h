// The sales order picker: the lines of the printed sales orders of one approval state (1 未审核
// for the order approval, rejected ones included; 2 已审核 for the sales document), narrowed
// by order number, customer and goods, within the operator's scopes. "选中返回" hands back
// the order number of the current row.
#pragma once

#include "bases/PickerBase.h"

class TFrmSellOrderSelect : public TPickerBase {
    Q_OBJECT
public:
    // approvalState: 1 未审核, 2 已审核.
    explicit TFrmSellOrderSelect(int approvalState, QWidget* parent = nullptr);

    QLineEdit* InOutNo;      // 订 单 号
    QLineEdit* ClientName;   // 门    店
    QLineEdit* SelfCode;     // 商品编号

protected:
    ListQuery listQuery() override;

private:
    int approvalState_;
};

// Shows the picker modally; the chosen order's number, empty when none was chosen.
QString SelectSalesOrder(int ApprovalState, QWidget* parent = nullptr);
