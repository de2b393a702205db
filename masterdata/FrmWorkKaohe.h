// "加班请假": overtime and leave entries within the operator's departments on the page
// "明细表" (leave painted in red, the sums of hours and money in the status bar) and their
// sums per person on the page "汇总表", both under one filter.
#pragma once

#include "WorkEntryList.h"

class DataGrid;
class DataSet;
class QTabWidget;

class TFrmWorkKaohe : public TWorkEntryList {
    Q_OBJECT
public:
    explicit TFrmWorkKaohe(QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    DataGrid* DBGrid2;        // 汇总表
    DataSet* ADOQuery2;
    IdComboBox* CMBTimeDuan;  // 工作时段 (list 24)
    IdComboBox* CMBDayType;   // 工作日类型 (list 25)
    QComboBox* CMBInoutType;  // (blank), 加班, 请假
    QLabel* StatusHours;      // 小时：
    QLabel* StatusBuzhu;      // 补助金额：
    QLabel* StatusKou;        // 扣款金额：
    QLabel* StatusDiff;       // 补扣差异：

    // The grid of the page shown.
    DataGrid* shownGrid() const;

protected:
    ListQuery listQuery() override;
    bool openEditor(int recnum) override;
    void afterRefresh() override;
    void formShow() override;

private:
    ListQuery summaryQuery() const;
};
