// "销售查询": the lines of the sales outbound documents and sales returns with their received
// and open amounts, under the filters of the sales documents. From a row it opens the
// document for change (修改), its detail (单据详情), its approval (出库审核), a return of it
// (销售退货) and the privileged edit (特权修改, once that form is registered), prints it again
// (特权打印) and deletes an unapproved one with the reversal of its money (特权删除). As the
// picker SelectSalesDocument it fixes filters by its mode and returns the number of the row
// taken with 选中返回. The list stays empty until 查询.
#pragma once

#include "lists/DocumentQueryForm.h"

#include "SalesQuery.h"

class TFrmSellChaXun : public TDocumentQueryForm {
    Q_OBJECT
public:
    explicit TFrmSellChaXun(QWidget* parent = nullptr);

    // Turns the form into the picker of a mode (-1, 1, 2, 5, 100): its filters fixed and
    // disabled, 选中返回 shown and 关闭 hidden; the number taken goes into picked as well.
    void setPickerMode(int mode, QString* picked = nullptr);

    QAction* BtnUpdate;      // 修改
    QAction* BtnDanju;       // 单据详情 (700903)
    QAction* BtnTequan;      // 特权打印 (700902)
    QAction* mnCheck;        // 出库审核
    QAction* mnTuihuo;       // 销售退货
    QAction* mnEdit;         // 特权修改
    QAction* mnDel;          // 特权删除

    // the shared filter boxes come with TDocumentQueryForm
    QLineEdit *UserAddress, *OldInOutNo, *CustomCode, *Invoice;
    QComboBox *InOutType, *cmbMoney, *YewuFlag, *CBHuifang, *CBHuifangResult;
    QCheckBox* CBFenpi;      // 含分批原单

    sales::SalesFilter filter() const;

    // ---- what the commands run
    void showDetail();
    bool editRow();
    bool reprintRow();
    bool deleteRow();
    void returnRow();
    void approveRow();
    void privilegedEditRow();

protected:
    ListQuery listQuery() override;
    void rowChanged() override;

private:
    sales::RowCommands commandsOfRow() const;

    bool receiptPicker_ = false;
};

// The sales query as a modal picker: the number of the document taken, empty otherwise.
QString SelectSalesDocument(int Mode, QWidget* parent = nullptr);
