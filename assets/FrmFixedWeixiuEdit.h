// "设备维修保养": a repair or maintenance record of an asset — the garage (its address and
// phones filled from the partner chosen), the type, what was done, the four fees and their
// total, the finish date and the next maintenance, which the record's approval moves onto
// the asset.
#pragma once

#include "EquipmentRecordEditor.h"

class MoneyEdit;
class DateEdit;
class DateTimeEdit;

class TFrmFixedWeixiuEdit : public TEquipmentRecordEditor {
    Q_OBJECT
public:
    explicit TFrmFixedWeixiuEdit(QWidget* parent = nullptr);

    DateTimeEdit* BeginDate;      // 维保日期
    IdComboBox* RanyouType;       // 维保类型
    QComboBox* DanLianxiName;     // 维保公司
    QLineEdit* InfoCode;          // 维保单号
    QLineEdit* DanLianxiAdder;    // 联系地址
    QLineEdit* DanLianxiTel;      // 联系电话
    QLineEdit* FixNote;           // 维保内容
    QLineEdit* ChuliInfo;         // 处理措施
    MoneyEdit* DanPrice;          // 上门费
    MoneyEdit* DanPrice2;         // 人工费
    MoneyEdit* DanPrice3;         // 材料费
    MoneyEdit* DanPrice4;         // 其他费
    MoneyEdit* DanMoney;          // 总费用 (computed)
    DateEdit* EndDate;            // 完工日期
    DateEdit* NextDate;           // 下次保养

protected:
    StepResult validate() override;
    void newDefaults() override;
};

// The modal editor: RecordID 0 adds a record; AssetCode fills the code box.
void ShowAssetRepairEditor(int RecordID, const QString& AssetCode = QString(), QWidget* parent = nullptr);
