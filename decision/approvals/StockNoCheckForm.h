// The lists of printed stock documents waiting for approval (待审核: 采购入库单, 销售出库单,
// 其他入库单, 其他出库单, 调拨单), one family each, with the current document's lines below
// the list. "立即审核" (or a double click on a row) approves the current document in place
// through the approval step of its own kind (InPlaceApproval); with documents ticked in the
// "选择" column it approves each of them in turn and reports how many it approved and why
// the others were not. A receipt or payment form that an approval asks for opens after that
// approval has committed. The list is read when the form shows and after every approval.
#pragma once

#include "lists/DocumentQueryForm.h"

#include "approvals/ApprovalLists.h"

class QComboBox;
class QLineEdit;

class TStockNoCheckForm : public TDocumentQueryForm {
    Q_OBJECT
public:
    explicit TStockNoCheckForm(decision::StockList list, QWidget* parent = nullptr);

    QAction* BtnCheck = nullptr;       // 立即审核
    QAction* BtnDanju = nullptr;       // 单据详情 (not the transfers)
    QLineEdit* CustomCode = nullptr;   // 客户编号 (sales)
    QLineEdit* UserAddress = nullptr;  // the address (not the transfers)
    QLineEdit* OldInOutNo = nullptr;   // 订 单 号 / 计划单号 (sales, purchase)
    QComboBox* InOutType = nullptr;    // 单据类型 (sales, purchase)
    QComboBox* cmbPrint = nullptr;     // 打印状态
    QComboBox* cmbSonghuo = nullptr;   // 送货情况 / 拉货情况 (sales, purchase)
    QComboBox* cmbPay = nullptr;       // 付款状态 (purchase)
    DataGrid* DBGrid2 = nullptr;       // the current document's lines
    DataSet* ADOQuery2 = nullptr;

    decision::StockListFilter filter() const;
    // 立即审核: the ticked documents, else the current one; false when nothing was approved.
    bool approveRows();
    // The current document alone (a double click).
    bool approveCurrent();
    bool showDetail();

protected:
    ListQuery listQuery() override;
    void rowChanged() override;
    void rowDoubleClicked(int row) override;
    void formShow() override;

private:
    void readLines();
    bool canApprove() const;

    decision::StockList list_;
    const decision::StockListSetup& setup_;
};
