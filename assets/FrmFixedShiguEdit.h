// "设备事故明细": an accident of an asset — when and where it happened, who was involved,
// what happened, how it was handled and with what result, the loss and the repair address,
// and "事故图片", the record's pictures (once it is saved). The editor stays open after
// "保存" and "保存打印", showing the record as stored, so later saves change the same row.
#pragma once

#include "EquipmentRecordEditor.h"

class DateEdit;
class DateTimeEdit;
class MoneyEdit;

class TFrmFixedShiguEdit : public TEquipmentRecordEditor {
    Q_OBJECT
public:
    explicit TFrmFixedShiguEdit(QWidget* parent = nullptr);

    DateTimeEdit* BeginDate;      // 事故日期
    QLineEdit* InfoAdder;         // 发生地点
    QLineEdit* DanLianxiName;     // 当事人
    QLineEdit* ChuliMan;          // 处理人
    QLineEdit* FixNote;           // 事故说明
    QLineEdit* ChuliInfo;         // 处理情况
    QLineEdit* ChuliResult;       // 处理结果
    DateEdit* EndDate;            // 处理日期
    MoneyEdit* DanPrice;          // 损失金额
    QLineEdit* DanLianxiAdder;    // 维修地址
    QPushButton* btnPicture;      // 事故图片

    void PictureClick();

protected:
    StepResult validate() override;
    void newDefaults() override;
};

void ShowAssetAccidentEditor(int RecordID, const QString& AssetCode = QString(), QWidget* parent = nullptr);
