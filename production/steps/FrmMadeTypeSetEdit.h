// "工序信息": one process step of a goods folder — code, name, description, piece price,
// share of the order's progress, responsible department and person, explanation.
// "保存|关闭", "保存" (the dialog stays), "保存|新增" (an empty step of the same folder follows)
// and "关闭"; with the caller's list, "上条" and "下条" step through it.
//
// A new step can always be saved; changing one takes right 104040 (修改基础资料), checked
// again at the save. The checks run inside the save's transaction with the folder locked,
// so a code another workstation saved a moment before is refused as well.
#pragma once

#include "steps/ProcessStepSteps.h"
#include "bases/RecordEditorBase.h"

class IdComboBox;
class MoneyEdit;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

class TFrmMadeTypeSetEdit : public TRecordEditorBase {
    Q_OBJECT
public:
    explicit TFrmMadeTypeSetEdit(QWidget* parent = nullptr);

    // The step to edit (0: a new one) of the folder; the caller's list, when given, for
    // stepping (its SetID column).
    void setEntry(int folderId, int setId, DataSet* list = nullptr);
    int folderId() const { return folder_; }

    QLineEdit* MadeTypeCode;      // 工序编号
    QLineEdit* MadeTypeName;      // 工序名称
    QLineEdit* MadeTypeNote;      // 工序描述
    MoneyEdit* SetPrice;          // 工序单价
    MoneyEdit* SetMixOf;          // 进度占比(%)
    IdComboBox* DepartID;         // 负责部门
    IdComboBox* SellMan;          // 负责人
    QToolButton* SPDepartID;
    QToolButton* SPSellMan;
    QPlainTextEdit* Notes;        // 说明
    QPushButton* btnSaveClose;    // 保存|关闭
    QPushButton* btnSave;         // 保存
    QPushButton* btnSaveNew;      // 保存|新增
    QPushButton* btnClose;        // 关闭

protected:
    StepResult beforeWrite() override;
    void writeRecord() override;

private:
    production::ProcessStepInput input() const;
    int folder_ = 0;
};

// The modal editor: SetID 0 adds a step to folder MuluID, otherwise that step is edited;
// with the caller's list "上条" and "下条" step through it. True when anything was saved.
bool ShowProcessStepEdit(int MuluID, int SetID, DataSet* ListDataset = nullptr, QWidget* parent = nullptr);
