// "生产报价记录" + "添加" / "修改": the editor of one production quotation, opened from the
// quotation list. "保存打印" prints the quotation only after a save that succeeded.
#pragma once

#include "ProductionRecordEditor.h"

class DateEdit;
class MoneyEdit;
class QLabel;

class TFrmMadeBaoPriceEdit : public TProductionRecordEditor {
    Q_OBJECT
public:
    explicit TFrmMadeBaoPriceEdit(QWidget* parent = nullptr);

    DateTimeEdit* BaoPriceDate;   // 报价日期
    IdComboBox* ClientID;         // 门    店
    QToolButton* SPClientID;
    QLineEdit* UserName;          // 用户姓名
    QLineEdit* UserTele;          // 联系电话
    QLineEdit* UserAddress;       // 用户地址
    MoneyEdit* BaoPrice;          // 报    价
    MoneyEdit* BaoNumber;         // 报价数量
    MoneyEdit* SuccPrice;         // 成交单价
    MoneyEdit* SuccNumber;        // 成交数量
    DateEdit* SuccDate;           // 成交日期
    QLineEdit* SuccNote;          // 成交情况
    QLabel* LabNote;              // 说明：成交信息可以根据生产单来更改信息。
    QPushButton* btnSavePrint;    // 保存打印

    // 保存打印: the save, then (only when it succeeded) the print and its mark; the record
    // is shown again as it stands. True when printed.
    bool savePrint();

protected:
    void newRecord() override;
    void recordLoaded() override;
    StepResult validate() override;
    void formShow() override;
};

// The modal editor (PriceID 0: a new quotation); true when anything was saved.
bool ShowProductionQuotationEditor(int PriceID, QWidget* parent = nullptr);
