// The editor of one check item, quality ("质量检验项目信息", an item of a goods folder, with
// its limits) or safety ("安全巡检项目信息"): class, subclass, pass and fail titles and the
// explanation. "保存|关闭", "保存" (the editor stays, on the item just saved), "保存|新增" (an
// empty item follows, in the same folder) and "关闭"; with the caller's list, "上条" and
// "下条" step through it.
//
// A new item can always be saved; changing one takes right 104040 (修改基础资料), checked
// again at the save. The checks run inside the save's transaction with the folder locked, so
// an item that duplicates another's class and subclass is refused even when another
// workstation saved it a moment before.
#pragma once

#include "quality/CheckItemSteps.h"
#include "lists/CheckItemForms.h"

class TCheckItemEditor : public TCheckItemEditorBase {
    Q_OBJECT
public:
    struct Setup {
        production::CheckKind kind;
        QString caption;          // 质量检验项目信息, 安全巡检项目信息
        QString classCaption;     // 质量大类, 安全大类
        QString subclassCaption;  // 质量小类, 安全小类
    };

    TCheckItemEditor(Setup setup, QWidget* parent = nullptr);

protected:
    StepResult beforeWrite() override;

private:
    production::CheckItemInput input() const;

    production::CheckKind kind_;
};
