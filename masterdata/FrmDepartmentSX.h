// "部门信息": the editor of one department, new under a parent, changed, or shown read-only.
#pragma once

#include "bases/RecordEditorBase.h"

class IdComboBox;
class QLineEdit;
class QPushButton;

class TFrmDepartmentSX : public TRecordEditorBase {
    Q_OBJECT
public:
    explicit TFrmDepartmentSX(QWidget* parent = nullptr);

    QLineEdit* BMid;      // 部门编码
    QLineEdit* BMname;    // 部门名称
    QLineEdit* BMfzr;     // 负责人
    QLineEdit* BMtel;     // 联系方式
    IdComboBox* BMsx;     // 部门属性 (lookup list 0)
    QPushButton* btnSave;     // 确认
    QPushButton* btnCancel;   // 取消

protected:
    void newRecord() override;
    StepResult validate() override;
};

// Mode 0 new (Id: the parent department, -1 for a top department), 1 modify, 2 properties
// (read-only). True when a department was saved.
bool ShowDepartmentEditor(int Mode, int Id, QWidget* parent = nullptr);
