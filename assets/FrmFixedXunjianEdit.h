// "设备巡检记录": an inspection of an asset — date, type, slip number, inspector, person in
// charge, result, end date and next inspection (which the approval moves onto the asset), and
// the grid of the check items that apply to the asset (dbo.fn_GetFixedCheckClassID): each
// item marked passed or failed by a click into "选择通过" or "选择未通过" (a second click
// clears it), with the value measured and the inspector's remark. Choosing another asset
// reads the items again; the marks made so far go with the old list.
//
// The save is one transaction: the header, its number at the first save, and the results,
// replaced whole (an item without mark keeps no row). Opened to look at a record (Mode 1,
// "查看") nothing can be changed or saved.
#pragma once

#include "EquipmentCheckResults.h"
#include "EquipmentRecordEditor.h"

class DataGrid;
class DateEdit;
class DateTimeEdit;

class TFrmFixedXunjianEdit : public TEquipmentRecordEditor {
    Q_OBJECT
public:
    explicit TFrmFixedXunjianEdit(QWidget* parent = nullptr);

    // Mode 0 edit, 1 view.
    void setInspection(int RecordID, const QString& AssetCode, int Mode);

    DateTimeEdit* BeginDate;      // 巡检日期
    IdComboBox* RanyouType;       // 巡检类型
    QLineEdit* InfoCode;          // 巡检单号
    QLineEdit* DanLianxiName;     // 巡检人员
    QLineEdit* ChuliMan;          // 负责人
    QLineEdit* ChuliResult;       // 巡检结果
    DateEdit* EndDate;            // 结束日期
    DateEdit* NextDate;           // 下次巡检
    QLineEdit* FixNote;           // 巡检说明
    DataSet* Items;               // the items with this record's results
    DataGrid* DBGridItems;

    // 选择通过 / 选择未通过 on an item row.
    void toggleResult(int row, equipment::CheckMark clicked);
    int itemClass() const { return class_; }

protected:
    StepResult validate() override;
    StepResult afterWrite() override;
    void recordSaved(AfterSave after) override;
    void newDefaults() override;
    void assetChanged() override;
    bool extraModified() const override { return itemsTouched_; }
    void formShow() override;

private:
    void loadItems();
    int class_ = 0;
    bool itemsTouched_ = false;
};

void ShowAssetInspectionEditor(int RecordID, const QString& AssetCode = QString(), int Mode = 0, QWidget* parent = nullptr);
