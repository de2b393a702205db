// "计件工资" + "添加" / "修改": one piece-work entry (a MadeManListGs row of TypeFlag 1): the
// worker, department, time slot, the period of the work, the quantity and the wage. The
// wage is a number not below 0, the end not before the start; an approved entry is no
// longer changed. Each save writes its log line with the entry and its amount.
#pragma once

#include "wages/Wages.h"
#include "bases/RecordEditorBase.h"

#include <optional>

class DateTimeEdit;
class IdComboBox;
class MoneyEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TFrmGongziInEdit : public TRecordEditorBase {
    Q_OBJECT
public:
    explicit TFrmGongziInEdit(QWidget* parent = nullptr);

    // Key 0: a new entry; otherwise a change.
    void setEntry(int Key);

    QLineEdit* Danhao;            // 业务单号
    DateTimeEdit* InputDate;      // 发生日期
    IdComboBox* WorkTimeDuan;     // 工作时段 (lookup list 24)
    IdComboBox* SellMan;          // 计 件 员
    QToolButton* SPSellMan;
    IdComboBox* DepartID;         // 部    门
    QToolButton* SPDepartID;
    DateTimeEdit* BeginDate;      // 开始时间
    DateTimeEdit* EndDate;        // 结束时间
    MoneyEdit* WorkValue;         // 工 作 量
    MoneyEdit* WorkMoneys;        // 工资金额
    IdComboBox* InputMan;         // 经 办 人
    QToolButton* SPInputMan;
    QPlainTextEdit* Notes;        // 备    注
    QPushButton* btnSaveClose;    // 保存关闭
    QPushButton* btnSavePrint;    // 保存打印
    QPushButton* btnSaveNew;      // 保存新增
    QPushButton* btnClose;        // 关闭

    accounts::PieceWorkInput input() const;
    bool savePrint();

protected:
    void newRecord() override;
    void recordLoaded() override;
    StepResult validate() override;
    StepResult beforeWrite() override;
    void writeRecord() override;
    void formShow() override;

private:
    // what "保存新增" keeps for the next entry
    struct Kept {
        int depart = -1, slot = -1;
        QDateTime begin, end;
        QString inputMan;
    };
    std::optional<Kept> kept_;
};

// The modal editor; true when an entry was saved.
bool ShowPieceWorkEditor(int Key, QWidget* parent = nullptr);
