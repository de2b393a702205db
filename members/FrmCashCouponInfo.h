// "代金券": the vouchers issued, by issue or use date, departments, numbers, person and state,
// with the sums issued, used, expired and void. Issues and changes them through the editor,
// imports them from a workbook, voids, restores and deletes those not used.
#pragma once

#include "Vouchers.h"
#include "lists/DocumentFilterPanel.h"
#include "lists/ListFormBase.h"

class QLabel;

class TFrmCashCouponInfo : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrmCashCouponInfo(QWidget* parent = nullptr);

    QAction *BtnAdd, *BtnEdit, *BtnDelete, *BtnImport, *BtnVoid, *BtnRestore, *BtnVoidAll, *BtnRestoreAll, *BtnDeleteAll;
    QAction* BtnMore;   // 更多: 作废, 反作废, 全部作废, 全反作废, 全部删除 (also the grid's pop-up menu)
    DateRangeBoxes dates;
    PickedCombo DepartID, SyDepartID, JsrMan;
    QLineEdit *DjCode, *SyDanCode, *Notes;
    QComboBox* DjFlag;
    QLabel *StatusIssued, *StatusUsed, *StatusExpired, *StatusVoid, *StatusLegend;

    members::VoucherFilter filter() const;
    void updateButtons();
    void AddClick();
    void EditClick();
    void DeleteClick();
    void ImportClick();
    void VoidClick();
    void RestoreClick();
    void BatchClick(members::VoucherBatch what);

protected:
    ListQuery listQuery() override;
    void afterRefresh() override;
    void rowDoubleClicked(int row) override;
    void formShow() override;

private:
    int currentId() const;
    int currentFlag() const;
};
