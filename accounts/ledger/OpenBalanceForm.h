// The shape of 余款处理, 未付款处理, 约定收款 and 约定付款: the sales or purchase documents not yet
// fully received or paid, with the lines of the current one, and 立即收款 / 立即付款 opening the
// receipt or payment dialog for it; the agreed-date lists open on the documents due within
// the window of system parameter 14. A form states its side and whether it is such a list.
#pragma once

#include "ledger/OpenBalances.h"
#include "lists/DocumentQueryForm.h"

class DataGrid;

class TOpenBalanceForm : public TDocumentQueryForm {
    Q_OBJECT
public:
    TOpenBalanceForm(accounts::OpenSide side, bool agreedDates, QWidget* parent = nullptr);

    QLineEdit *UserAddress, *OldInOutNo, *CustomCode = nullptr;
    QComboBox *InOutType, *cmbPrint, *COMcheck2, *YewuFlag, *cmbMoney = nullptr;
    QPushButton* BtnShoukuan;   // 立即收款 / 立即付款
    QAction* BtnDanju;          // 单据详情
    DataGrid* RzDBGrid2;
    DataSet* GoodsList;

    accounts::OpenBalanceFilter filter() const;
    // 立即收款 / 立即付款 for the current document; the list is read again afterwards.
    void settleRow();
    void showDetail();

protected:
    ListQuery listQuery() override;
    void rowChanged() override;
    void formShow() override;
    void rowDoubleClicked(int row) override;

private:
    accounts::OpenSide side_;
    bool agreed_;
};
