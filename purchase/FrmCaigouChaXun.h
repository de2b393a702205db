// "采购查询": the lines of the purchase receipts, returns and price changes with their paid and
// unpaid amounts, under the filters of the purchase documents. From a row it opens the
// document for change (修改), its detail (单据详情), a return of it (采购退货), its approval
// (入库审核), the price change (采购调价) and the privileged edit (特权修改) once those forms are
// registered, prints it again (特权打印) and deletes an unapproved one (特权删除). As the
// picker SelectPurchaseDocument it fixes a state filter by its mode and returns the number of
// the row taken with 选中返回. The list stays empty until 查询.
#pragma once

#include "lists/DocumentQueryForm.h"

#include "PurchaseQuery.h"

class TFrmCaigouChaXun : public TDocumentQueryForm {
    Q_OBJECT
public:
    explicit TFrmCaigouChaXun(QWidget* parent = nullptr);

    // Turns the form into the picker of a mode (-1, 1, 2, 5, 100): its state filters fixed,
    // 选中返回 shown and 关闭 hidden; the number taken goes into picked as well.
    void setPickerMode(int mode, QString* picked = nullptr);

    QAction* BtnUpdate;      // 修改
    QAction* BtnDanju;       // 单据详情 (600803)
    QAction* BtnTequan;      // 特权打印 (600802)
    QAction* mnCheck;        // 入库审核
    QAction* mnTuihuo;       // 采购退货
    QAction* mnChange;       // 采购调价
    QAction* mnEdit;         // 特权修改
    QAction* mnDel;          // 特权删除

    // the shared filter boxes come with TDocumentQueryForm
    QLineEdit *UserAddress, *OldInOutNo;
    QComboBox *InOutType, *cmbMoney, *YewuFlag;

    purchase::PurchaseFilter filter() const;

    // ---- what the commands run
    void showDetail();
    bool editRow();
    bool reprintRow();
    bool deleteRow();
    void returnRow();
    void approveRow();
    void repriceRow();
    void privilegedEditRow();

protected:
    ListQuery listQuery() override;
    void rowChanged() override;

private:
    purchase::RowCommands commandsOfRow() const;
    bool privilegedEditable() const;
};

// The purchase query as a modal picker: the number of the document taken, empty otherwise.
QString SelectPurchaseDocument(int Mode, QWidget* parent = nullptr);
