// "加班请假" + "添加" / "修改": the editor of one overtime or leave entry.
#pragma once

#include "WorkEntrySteps.h"
#include "bases/RecordEditorBase.h"

class DateTimeEdit;
class IdComboBox;
class MoneyEdit;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFrmWorkKaoheEdit : public TRecordEditorBase {
    Q_OBJECT
public:
    explicit TFrmWorkKaoheEdit(QWidget* parent = nullptr);

    // Recnum 0: a new entry; otherwise a change.
    void setEntry(int Recnum);

    QLineEdit* Danhao;            // 考核单号 (never typed)
    QComboBox* InoutType;         // 加班请假: 加班, 请假
    DateTimeEdit* DanDate;        // 发生日期
    IdComboBox* WorkDayType;      // 工作日类型 (lookup list 25)
    IdComboBox* WorkTimeDuan;     // 工作时段 (lookup list 24)
    IdComboBox* C_code;           // 加班请假人
    QToolButton* SPC_code;
    IdComboBox* DepartID;         // 部    门
    QToolButton* SPDepartID;
    DateTimeEdit* BeginDate;      // 开始时间
    DateTimeEdit* EndDate;        // 结束时间
    MoneyEdit* HourAmount;        // 发生小时
    MoneyEdit* BuZhuMoneys;       // 补助金额
    MoneyEdit* KouMoneys;         // 扣款金额
    QLineEdit* Notes;             // 备    注
    QPushButton* btnSave;         // 保存
    QPushButton* btnSavePrint;    // 保存打印
    QPushButton* btnClose;        // 关闭

    bool savePrint();

protected:
    void newRecord() override;
    void recordLoaded() override;
    StepResult validate() override;
    StepResult beforeWrite() override;
    void writeRecord() override;
    void formShow() override;
};

// The modal editor; true when the entry was saved.
bool ShowOvertimeLeaveEditor(int Recnum, QWidget* parent = nullptr);
