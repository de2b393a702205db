// "设计记录" + "添加" / "修改": the editor of one product design, opened from the design list.
// "图纸信息" keeps the design's drawings once the design is saved.
#pragma once

#include "ProductionRecordEditor.h"

class DateEdit;
class MoneyEdit;

class TFrmMadeDesignEdit : public TProductionRecordEditor {
    Q_OBJECT
public:
    explicit TFrmMadeDesignEdit(QWidget* parent = nullptr);

    QLineEdit* DesignNote;        // 设计描述
    QLineEdit* TuZiCode;          // 图纸编号
    DateTimeEdit* BeginDate;      // 开始日期
    DateEdit* EndDate;            // 结束日期
    MoneyEdit* MadeCbPrice;       // 生产成本
    QPushButton* btnPictures;     // 图纸信息

    void PicturesClick();

protected:
    void newRecord() override;
    StepResult validate() override;
};

// The modal editor (DesignID 0: a new design); true when anything was saved.
bool ShowProductDesignEditor(int DesignID, QWidget* parent = nullptr);
