// "发票" + "添加" / "修改": one invoice of the register. The number is unique over received
// and issued invoices alike; the amount is kept exactly (an amount text that is no number is
// stored empty); the save writes its log line with the number and amount.
#pragma once

#include "invoices/Invoices.h"
#include "bases/RecordEditorBase.h"

class DateTimeEdit;
class IdComboBox;
class QComboBox;
class MoneyEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TFrmInvoiceEdit : public TRecordEditorBase {
    Q_OBJECT
public:
    explicit TFrmInvoiceEdit(QWidget* parent = nullptr);

    // Recnum 0: a new invoice; otherwise a change.
    void setInvoice(int Recnum);

    QLineEdit* InvoiceCode;       // 发票单号
    DateTimeEdit* InvoiceDate;    // 发票日期
    QComboBox* InvoiceType;       // 发票类型
    QComboBox* InvoiceInout;      // 收开类型
    QLineEdit* Summary;           // 摘    要
    IdComboBox* ClientID;         // 往来单位
    QToolButton* SPClientID;
    QLineEdit* YewuCode;          // 业务单号
    QLineEdit* UserName;          // 客户名称
    MoneyEdit* SumMoneys;         // 发票金额
    IdComboBox* DepartID;         // 部    门
    QToolButton* SPDepartID;
    IdComboBox* InputMan;         // 经 办 人
    QToolButton* SPInputMan;
    QPlainTextEdit* Notes;        // 备    注
    QPushButton* btnSave;         // 保存
    QPushButton* btnSavePrint;    // 保存打印
    QPushButton* btnClose;        // 关闭

    accounts::InvoiceInput input() const;
    bool savePrint();

protected:
    void newRecord() override;
    void recordLoaded() override;
    StepResult validate() override;
    StepResult beforeWrite() override;
    void writeRecord() override;
    void formShow() override;
    StepResult failureAsRefusal(const DbError& error) const override;
};

// The modal editor; true when the invoice was saved.
bool EditInvoice(int Recnum, QWidget* parent = nullptr);
