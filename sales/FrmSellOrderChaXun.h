// "销售订单查询": the lines of the sales orders with their headers, shipped and open
// quantities, by many filters, within the operator's scopes. From a row it opens an
// unapproved order for change (修改, right 700102) or prints a printed order again (特权打印,
// right 700104). The list stays empty until 查询.
//
// The same form queries the orders of another kind (purchase plans) from that kind's setup,
// and serves as that kind's picker: its approval and print filters fixed, "选中返回" hands
// back the number of the current row's order.
#pragma once

#include "lists/DocumentQueryForm.h"

#include "SalesOrderQuery.h"

namespace sales {
struct OrderFormSetup;
}

class TFrmSellOrderChaXun : public TDocumentQueryForm {
    Q_OBJECT
public:
    explicit TFrmSellOrderChaXun(QWidget* parent = nullptr);
    explicit TFrmSellOrderChaXun(const sales::OrderFormSetup& setup, QWidget* parent = nullptr);

    // Turns the query into the picker of the printed orders of one approval state (1 未审核,
    // 2 已审核); the number taken with "选中返回" goes to picked.
    void setPickerMode(int approvalState, QString* picked);

    // the shared filter boxes come with TDocumentQueryForm
    QComboBox* cmbPrint;
    QPushButton* BtnUpdate;     // 修改
    QPushButton* BtnTequan;     // 特权打印

    // The filter boxes as the query takes them.
    sales::SalesOrderFilter filter() const;

    // ---- what the commands run
    bool editRow();        // 修改
    bool reprintRow();     // 特权打印

protected:
    ListQuery listQuery() override;
    void rowChanged() override;

private:
    bool rowEditable() const;
    bool rowReprintable() const;

    const sales::OrderFormSetup& setup_;
};
