// "销售特权修改": corrects a sale or return in any state where nothing moves goods or money:
// customer, department, salesmen, contact, delivery, invoice number, introducer, note, the
// amount received and the lines' notes. A document is found by its number (销售单号 →: 查询,
// Enter, or the sales-document picker offering every state) or opened for one record by
// ShowSalesPrivilegedEdit (the sales query). "修改保存" writes everything in one transaction
// and closes the form; a new customer takes the document's ledger rows and receipts along.
// The document-form base over the engine's model (SalesCorrectionModels.h).
#pragma once

#include "bases/DocumentFormBase.h"

class DateEdit;
class DateTimeEdit;
class IdComboBox;
class MoneyEdit;
class QCheckBox;

namespace sales {
class SalesPrivilegedEdit;
}

class TFrmSellUpdate : public TDocumentFormBase {
    Q_OBJECT
public:
    explicit TFrmSellUpdate(QWidget* parent = nullptr);

    sales::SalesPrivilegedEdit& edit() const;

    // the tool bar: 销售单号 → (the picker offers every state), 查询, 修改保存, 退出
    QLineEdit* InOutNoCode;
    QAction* InOutNoCodeButton;
    QAction* RzToolButton3;          // 查询
    QAction* BtnSave;                // 修改保存
    QAction* RzToolButton4;          // 退出

    QLineEdit* InOutNo;              // 单 据 号
    DateEdit* ZDdate;                // 销售日期
    IdComboBox* CMBSellMan;          // 销售人员
    IdComboBox* CMBClientID;         // 销售门店
    IdComboBox* CMBDepartID;         // 部    门
    IdComboBox* CMBSellMan2;         // 销售员二
    QLineEdit* UserName;             // 用户姓名
    QLineEdit* UserTele;             // 联系电话
    QLineEdit* UserAddress;          // 用户地址
    QCheckBox* CBLahuo;              // 需送货
    DateTimeEdit* SonghuoDate;       // 送货日期
    QLineEdit* Invoice;              // 发 票 号
    MoneyEdit* ReceMoneys;           // 实收金额
    QLineEdit* Introducer;           // 介绍人
    QLineEdit* Note;                 // 备注
    DataGrid* DBGrid1;               // the lines; only 说明 is typed

    // 查询: finds the number of the box among the sales and returns and starts correcting
    // it; false after "该单号不存在！".
    bool findDocument();

protected:
    void formShow() override;
    void documentShown() override;
    void editingChanged(bool editing) override;
    bool dateEditable() const override { return false; }

private:
    void followDelivery();
};

// Shows the privileged edit modally, for the record when RecordNo > 0.
void ShowSalesPrivilegedEdit(int RecordNo, int Modal = 1, QWidget* parent = nullptr);
