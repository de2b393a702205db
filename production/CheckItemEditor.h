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

#include "CheckItemSteps.h"
#include "bases/RecordEditorBase.h"

class QLineEdit;
class QPlainTextEdit;

class TCheckItemEditor : public TRecordEditorBase {
    Q_OBJECT
public:
    struct Setup {
        production::CheckKind kind;
        QString caption;          // 质量检验项目信息, 安全巡检项目信息
        QString classCaption;     // 质量大类, 安全大类
        QString subclassCaption;  // 质量小类, 安全小类
    };

    TCheckItemEditor(Setup setup, QWidget* parent = nullptr);

    // The item to edit (0: a new one) in the folder (quality); the caller's list, when given,
    // for stepping (its CheckID column).
    void setEntry(int folderId, int checkId, DataSet* list = nullptr);

    QLineEdit* TypeName;          // 质量大类 / 安全大类
    QLineEdit* MinTypeName;       // 质量小类 / 安全小类
    QLineEdit* BeginValue = nullptr;   // 指标下限 (quality)
    QLineEdit* EndValue = nullptr;     // 指标上限 (quality)
    QLineEdit* SuccessName;       // 通过标题
    QLineEdit* ErrorName;         // 未通过标题
    QPlainTextEdit* Notes;        // 说明
    QPushButton* btnSaveClose;    // 保存|关闭
    QPushButton* btnSave;         // 保存
    QPushButton* btnSaveNew;      // 保存|新增
    QPushButton* btnClose;        // 关闭

    int folderId() const { return folder_; }

protected:
    StepResult beforeWrite() override;
    void writeRecord() override;

private:
    production::CheckItemInput input() const;

    Setup setup_;
    int folder_ = 0;
};
