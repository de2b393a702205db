// The lists of purchase plans, sales orders and production plans waiting for approval
// (待审核: 采购计划单, 销售订单, 生产计划单), with the current order's lines below the list.
// "进入审核" hands the current unapproved order to the approval dialog of its own area (by
// its launcher), where it is approved or rejected; the list is read again when the dialog
// has closed. The lists themselves write nothing.
#pragma once

#include "lists/DocumentQueryForm.h"

#include "approvals/ApprovalLists.h"

class QComboBox;
class QLineEdit;

class TOrderNoCheckForm : public TDocumentQueryForm {
    Q_OBJECT
public:
    explicit TOrderNoCheckForm(decision::OrderList list, QWidget* parent = nullptr);

    QAction* BtnCheck = nullptr;        // 进入审核
    QComboBox* cmbPrint = nullptr;      // 打印状态
    QLineEdit* UserAddress = nullptr;   // 联系地址 (production plans)
    DataGrid* DBGrid2 = nullptr;        // the current order's lines
    DataSet* ADOQuery2 = nullptr;

    decision::OrderListFilter filter() const;
    // 进入审核: the approval dialog of the current order; false when there was none to hand over.
    bool checkRow();

protected:
    ListQuery listQuery() override;
    void rowChanged() override;
    void formShow() override;

private:
    bool rowCheckable() const;
    void readLines();

    decision::OrderList list_;
    const decision::OrderListSetup& setup_;
    bool mayApprove_ = false;   // the approval right as read when the form showed
};
