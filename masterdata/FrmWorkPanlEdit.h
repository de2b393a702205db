// "工作计划" + "添加" / "修改" / "完成处理": the editor of one work plan. A new or changed plan
// edits the plan's fields; completion handling edits only the result, its note and the
// completion date of an approved plan.
#pragma once

#include "WorkEntrySteps.h"
#include "bases/RecordEditorBase.h"

class DateEdit;
class DateTimeEdit;
class IdComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TFrmWorkPanlEdit : public TRecordEditorBase {
    Q_OBJECT
public:
    explicit TFrmWorkPanlEdit(QWidget* parent = nullptr);

    // Recnum 0: a new plan; Mode 1: completion handling; otherwise a change.
    void setPlan(int Recnum, int Mode);
    bool isCompletion() const { return completion_; }

    QLineEdit* JihuaCode;          // 计划单号 (never typed)
    DateTimeEdit* PlanDate;        // 制单日期
    IdComboBox* JihuaType;         // 计划类型 (lookup list 22)
    QPlainTextEdit* MailTile;      // 计划内容
    DateEdit* BeginDate;           // 开始日期
    DateEdit* EndDate;             // 到期日期
    IdComboBox* DepartID;          // 部    门
    QToolButton* SPDepartID;
    IdComboBox* ZherenMan;         // 责 任 人
    QToolButton* SPZherenMan;
    QLineEdit* Notes;              // 备    注
    IdComboBox* ResultFlag;        // 处理结果 (lookup list 23)
    QLineEdit* ResultNote;         // 处理说明
    DateEdit* SjWanchengDate;      // 完成日期
    QPushButton* btnSave;          // 保存
    QPushButton* btnSavePrint;     // 保存打印
    QPushButton* btnClose;         // 关闭

    // 保存打印: saves, prints the plan and closes.
    bool savePrint();

protected:
    void newRecord() override;
    void recordLoaded() override;
    StepResult validate() override;
    StepResult beforeWrite() override;
    void writeRecord() override;
    void formShow() override;

private:
    void applyFieldAccess();

    bool completion_ = false;
};

// The modal editor; true when the plan was saved.
bool ShowWorkPlanEditor(int Recnum, int Mode, QWidget* parent = nullptr);
