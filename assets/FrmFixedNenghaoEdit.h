// "设备能耗记录": an asset's energy use — date, type, slip number, unit price, quantity and
// amount (proposed as price × quantity and open to typing), and the explanation.
#pragma once

#include "EquipmentRecordEditor.h"

class DateTimeEdit;
class MoneyEdit;

class TFrmFixedNenghaoEdit : public TEquipmentRecordEditor {
    Q_OBJECT
public:
    explicit TFrmFixedNenghaoEdit(QWidget* parent = nullptr);

    DateTimeEdit* BeginDate;      // 能耗日期
    IdComboBox* RanyouType;       // 能耗类型
    QLineEdit* InfoCode;          // 能耗单号
    MoneyEdit* DanPrice;          // 能耗单价
    MoneyEdit* DanNumber;         // 能耗量
    MoneyEdit* DanMoney;          // 能耗金额
    QLineEdit* FixNote;           // 能耗说明

protected:
    StepResult validate() override;
    void newDefaults() override;
};

void ShowAssetEnergyEditor(int RecordID, const QString& AssetCode = QString(), QWidget* parent = nullptr);
