// The query of the orders of any kind ("销售订单查询", "采购计划查询", "生产计划查询"): the
// lines of the kind's orders with their headers, shipped and open quantities — or, for a kind
// whose setup lists one row per order, the orders with their product and the current
// order's lines in a grid below — by many filters, within the operator's scopes. From a row it opens an unapproved order for change (修改, under the
// kind's edit right) or prints a printed order again (特权打印, under the kind's privileged
// print right). The list stays empty until 查询.
//
// The same form serves as a kind's picker: its approval and print filters fixed, "选中返回"
// hands back the number of the current row's order. An area derives its form class
// (TFrmSellOrderChaXun, TFrmOrderInOutChaXun) and hands it its setup.
#pragma once

#include "lists/DocumentQueryForm.h"

#include "OrderQuery.h"

namespace orders {

struct OrderFormSetup;

class TOrderQueryForm : public TDocumentQueryForm {
    Q_OBJECT
public:
    explicit TOrderQueryForm(const OrderFormSetup& setup, QWidget* parent = nullptr);

    // Turns the query into the picker of the printed orders of one approval state (1 未审核,
    // 2 已审核); the number taken with "选中返回" goes to picked.
    void setPickerMode(int approvalState, QString* picked);

    // the shared filter boxes come with TDocumentQueryForm
    QComboBox* cmbPrint;
    QPushButton* BtnUpdate;     // 修改
    QPushButton* BtnTequan;     // 特权打印
    // With one row per order: 联系地址 (the exact address), and the current order's lines.
    QLineEdit* UserAddress = nullptr;
    DataGrid* DBGrid2 = nullptr;
    DataSet* ADOQuery2 = nullptr;

    // The filter boxes as the query takes them.
    OrderFilter filter() const;

    // ---- what the commands run
    bool editRow();        // 修改
    bool reprintRow();     // 特权打印

protected:
    ListQuery listQuery() override;
    void rowChanged() override;

private:
    bool rowEditable() const;
    bool rowReprintable() const;
    void readLines();

    const OrderFormSetup& setup_;
};

} // namespace orders
