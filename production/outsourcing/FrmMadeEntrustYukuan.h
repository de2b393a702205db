// "委托付余款": the outsourcing orders that still owe money to their contractor (not fully
// paid, open balance not zero) by the filters of the order lists, within the operator's
// scopes, with the current order's materials below; "单据详情" (or a double click) shows an
// approved order, "立即付款" pays the current one when it is approved ("该单未审核!"
// otherwise) and reads the list again afterwards. Its twin "委托预约付款"
// (TFrmMadeEntrustYuyue) lists only the orders whose agreed next payment falls within the days
// of system parameter 14 (past ones included). The list stays empty until 查询.
#pragma once

#include "lists/DocumentQueryForm.h"

#include "outsourcing/OutsourcingQueries.h"

class DataGrid;
class QLineEdit;

class TFrmMadeEntrustYukuan : public TDocumentQueryForm {
    Q_OBJECT
public:
    explicit TFrmMadeEntrustYukuan(QWidget* parent = nullptr);

    QLineEdit* UserAddress;
    QLineEdit* MadeBaoCode;
    QLineEdit* DesignCode;
    QLineEdit* OldInOutNo;
    QComboBox* cmbPrint;
    QComboBox* cmbPay;
    QAction* BtnDetail;   // 单据详情
    QAction* BtnPay;      // 立即付款
    DataSet* ADOQuery2;   // the current order's materials
    DataGrid* DBGrid2;

    production::OutsourcingBalanceFilter filter() const;
    bool showOrder();
    bool payOrder();

protected:
    // dueList: the payments-due twin.
    TFrmMadeEntrustYukuan(bool dueList, QWidget* parent);

    ListQuery listQuery() override;
    void rowChanged() override;
    void afterRefresh() override;
    void rowDoubleClicked(int row) override;

private:
    int currentOrder() const;
    void updateButtons();

    bool due_ = false;
};
