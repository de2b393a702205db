// "工作计划": the work plans within the operator's departments, by dates, department, type,
// result, texts, states and persons; added, changed, deleted, printed, approved and
// completed from here. Completed plans are painted in blue.
#pragma once

#include "WorkEntryList.h"

class TFrmWorkPanl : public TWorkEntryList {
    Q_OBJECT
public:
    explicit TFrmWorkPanl(QWidget* parent = nullptr);

    QAction* BtnFinish;       // 完成处理
    IdComboBox* CMBType;      // 计划类型 (list 22)
    IdComboBox* CMBResult;    // 处理结果 (list 23)
    QLineEdit* EditContent;   // 计划内容
    QComboBox* CMBFinish;     // (blank), 未完成, 未完成已到期, 已完成, 已完成已到期
    QLabel* StatusLegend;

    void FinishClick();
    void updateButtons() override;

protected:
    ListQuery listQuery() override;
    bool openEditor(int recnum) override;
    void formShow() override;
};
