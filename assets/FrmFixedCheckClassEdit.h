// "设备巡检参数信息": one inspection check item of an asset class — main and sub category, the
// lower and upper bound, the pass and fail titles and the explanation. "保存|关闭", "保存"
// (the editor stays on the item), "保存|新增" (an empty item of the same class follows) and
// "关闭"; with the caller's list "上条" and "下条" step through it.
//
// A new item can always be saved; changing one takes right 104040 (修改基础资料): without it
// the caption says "(无权限修改)" and the save buttons are off. The checks run inside the
// save's transaction with the class locked (EquipmentCheckItems.h).
#pragma once

#include "EquipmentCheckItems.h"
#include "bases/RecordEditorBase.h"

class QLineEdit;
class QPlainTextEdit;

class TFrmFixedCheckClassEdit : public TRecordEditorBase {
    Q_OBJECT
public:
    explicit TFrmFixedCheckClassEdit(QWidget* parent = nullptr);

    // The item (0: a new one) of the class; the caller's list, when given, for stepping.
    void setEntry(int classId, int checkId, DataSet* list = nullptr);

    QLineEdit* TypeName;          // 巡检大类
    QLineEdit* MinTypeName;       // 巡检小类
    QLineEdit* BeginValue;        // 指标下限
    QLineEdit* EndValue;          // 指标上限
    QLineEdit* SuccessName;       // 通过标题
    QLineEdit* ErrorName;         // 未通过标题
    QPlainTextEdit* Notes;        // 说明
    QPushButton* btnSaveClose;    // 保存|关闭
    QPushButton* btnSave;         // 保存
    QPushButton* btnSaveNew;      // 保存|新增
    QPushButton* btnClose;        // 关闭

    int classId() const { return class_; }

protected:
    StepResult beforeWrite() override;
    void writeRecord() override;

private:
    equipment::CheckItemInput input() const;
    int class_ = 0;
};

// The modal editor: CheckID 0 adds an item to class FixClassID, otherwise that item is
// changed; with the caller's list (ItemRows) "上条" and "下条" step through it. True when
// anything was saved.
bool ShowCheckItemEditor(int FixClassID, int CheckID, DataSet* ItemRows = nullptr, QWidget* parent = nullptr);
