// "销售特权修改": corrects a sale or return in any state where nothing moves goods or money:
// customer, department, salesmen, contact, delivery, invoice number, introducer, note, the
// amount received and the lines' notes. A document is found by its number (销售单号 →: 查询,
// Enter, or the sales-document picker offering every state) or opened for one record by
// ShowSalesPrivilegedEdit (the sales query). "修改保存" writes everything in one transaction
// and closes the form; a new customer takes the document's ledger rows and receipts along.
#pragma once

#include "CorrectionFormKit.h"

#include <memory>

class DataGrid;
class DateEdit;
class DateTimeEdit;
class IdComboBox;
class MoneyEdit;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;

namespace sales {
class SalesPrivilegedEdit;
}

class TFrmSellUpdate : public TSaleLookupForm {
    Q_OBJECT
public:
    explicit TFrmSellUpdate(QWidget* parent = nullptr);
    ~TFrmSellUpdate() override;

    sales::SalesPrivilegedEdit& edit() const { return *edit_; }

    // The record to load once the form shows, and whether it runs as a modal dialog.
    void setRecord(int RecordNo, int Modal)
    {
        recordNo_ = RecordNo;
        modal_ = Modal;
    }

    // the tool bar (TSaleLookupForm): the picker offers every state; BtnSave 修改保存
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
    DataGrid* DBGrid1;
    QLabel* SPrercod;                // 合计：
    QLabel* SPNum;                   // 数量：
    QLabel* SPMoneys;                // 金额：
    QLabel* SPMaker;                 // 制单：
    QLabel* SPState;                 // 单据状态：

    // 查询: finds and loads the document of that number; false after "该单号不存在！".
    bool findDocument(const QString& number);
    // Loads the record; false when there is no such sale or return.
    bool loadDocument(int InOutRecnum);
    // 修改保存: true when written (the form then closes).
    bool saveDocument();

protected:
    bool lookUp(const QString& number) override { return findDocument(number); }
    bool saveLoaded() override { return saveDocument(); }
    void formShow() override;

private:
    void showDocument();
    void updateStatus();
    void followDelivery();

    std::unique_ptr<sales::SalesPrivilegedEdit> edit_;
    int recordNo_ = 0;
    int modal_ = 0;
};

// Shows the privileged edit modally, for the record when RecordNo > 0.
void ShowSalesPrivilegedEdit(int RecordNo, int Modal = 1, QWidget* parent = nullptr);
