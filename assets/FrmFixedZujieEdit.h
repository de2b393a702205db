// "设备租借记录": an asset lent — date, department and person it went to, slip number,
// explanation and the return date. Opened to return the asset (Mode 1, "归还", also for an
// approved record) only 归还日期 and 备注 can be changed, their labels red; the rest is
// shown locked and stays as stored.
#pragma once

#include "EquipmentRecordEditor.h"

class DateEdit;
class DateTimeEdit;

class TFrmFixedZujieEdit : public TEquipmentRecordEditor {
    Q_OBJECT
public:
    explicit TFrmFixedZujieEdit(QWidget* parent = nullptr);

    // Mode 0 edit, 1 return.
    void setLending(int RecordID, const QString& AssetCode, int Mode);
    bool returning() const { return returning_; }

    DateTimeEdit* BeginDate;      // 租借日期
    QLineEdit* InfoCode;          // 租借单号
    QLineEdit* DanLianxiName;     // 租借人员
    DateEdit* NextDate;           // 归还日期
    QLineEdit* FixNote;           // 租借说明

protected:
    StepResult validate() override;
    StepResult beforeWrite() override;
    void newDefaults() override;
    void formShow() override;

private:
    bool returning_ = false;
};

void ShowAssetLendingEditor(int RecordID, const QString& AssetCode = QString(), int Mode = 0, QWidget* parent = nullptr);
