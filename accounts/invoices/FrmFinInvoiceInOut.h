// "发票管理": the invoices received and issued, found by the kind, two date ranges, a person
// in a role, the state, department, partner and texts; entered and changed in the editor,
// imported from a workbook, printed, reconciled, voided and deleted one by one or over the
// ticked rows. Void invoices are drawn purple; the status bar sums the amounts listed.
#pragma once

#include "invoices/Invoices.h"
#include "lists/DocumentFilterPanel.h"
#include "lists/ListFormBase.h"

class QLabel;
class QMenu;
class QPushButton;

class TFrmFinInvoiceInOut : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrmFinInvoiceInOut(QWidget* parent = nullptr);

    QAction *BtnAdd, *BtnEdit, *BtnDel, *BtnPrint, *BtnImport, *BtnVoid, *BtnUnvoid, *BtnMore;
    QAction *BtnBatchPrint, *BtnBatchReconcile, *BtnBatchUnreconcile, *BtnBatchVoid, *BtnBatchUnvoid, *BtnBatchDelete;
    QCheckBox *CBShou, *CBKai;                  // 收到, 开出
    DateRangeBoxes dates1, dates2;
    PickedCombo person, depart, client;         // 制单人员, 部门, 往来单位
    QComboBox* CBPersonRole;                    // 制单员 , 打印员, 对账员, 作废员
    QComboBox* CBState;                         // 单据情况
    QComboBox* CBType;                          // 发票类型
    QLineEdit *EDCode, *EDYewuCode, *EDSummary, *EDUserName, *EDNotes;
    QPushButton *BtnChaxun, *BtnClear;
    QLabel* StatusSum;                          // 金额:

    accounts::InvoiceFilter filter() const;
    void updateButtons();
    void AddClick();
    void EditClick();
    void DeleteClick();
    void PrintClick();
    void ImportClick();
    void VoidClick(bool undo);
    // Runs the stamp over the ticked rows.
    void batch(accounts::InvoiceStamp stamp, const QString& stepText, Right right);
    void BatchPrintClick();
    void ClearClick();

protected:
    ListQuery listQuery() override;
    void afterRefresh() override;
    void formShow() override;

private:
    bool isVoid() const;
    int currentRecnumber() const;
    QString currentNumber() const;
    void requery();
};
