// "代金券" + "添加" / "修改": issues vouchers — one number, a list (one a line) or a numbered
// range — or changes one not yet used: the amount, the validity, the issuing department and
// person, and the departments where it may be used.
#pragma once

#include "Vouchers.h"
#include "bases/RecordEditorBase.h"

class DateEdit;
class DateTimeEdit;
class IdComboBox;
class MoneyEdit;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;

class TFrmCashCouponInfoEdit : public TRecordEditorBase {
    Q_OBJECT
public:
    explicit TFrmCashCouponInfoEdit(QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    QLineEdit* DjCode;            // 单个号码
    QPlainTextEdit* CodeList;     // 批量(一行一个)
    QLineEdit *CodePrefix, *BeginCode, *EndCode;   // 批量(号码段)
    DateTimeEdit* FabuDate;
    MoneyEdit* Moneys;
    IdComboBox* DepartID;
    QToolButton* SPDepartID;
    IdComboBox* JsrMan;
    QToolButton* SPJsrMan;
    DateEdit *BeginDate, *EndDate;
    QLineEdit* Notes;
    QListWidget* Departs;         // 使用范围
    QPushButton* BtnSave;

    members::VoucherFields fields() const;

protected:
    void formShow() override;
    void newRecord() override;
    void recordLoaded() override;
    StepResult validate() override;
    StepResult beforeWrite() override;
    void writeRecord() override {}

private:
    QStringList numbers_;
};

// Issues vouchers (DjRecnum 0) or changes voucher DjRecnum; true when anything was saved.
bool EditVoucher(int DjRecnum);
