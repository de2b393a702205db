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
#include "lists/CheckItemForms.h"

class TFrmFixedCheckClassEdit : public TCheckItemEditorBase {
    Q_OBJECT
public:
    explicit TFrmFixedCheckClassEdit(QWidget* parent = nullptr);

    int classId() const { return folderId(); }

protected:
    StepResult beforeWrite() override;

private:
    equipment::CheckItemInput input() const;
};

// The modal editor: CheckID 0 adds an item to class FixClassID, otherwise that item is
// changed; with the caller's list (ItemRows) "上条" and "下条" step through it. True when
// anything was saved.
bool ShowCheckItemEditor(int FixClassID, int CheckID, DataSet* ItemRows = nullptr, QWidget* parent = nullptr);
