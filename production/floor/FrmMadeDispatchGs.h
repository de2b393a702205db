// "生产派工及工时": workers of an approved production order for one day and shift. A double
// click moves a production worker into 已派人员 (a worker already there is only taken off the
// left list); a double click there gives the worker back (typed hours and content dropped).
// 保存派工 writes one hours row per dispatched worker for the order, the day of loading and
// the shift, overwriting that worker's row of the same day and shift; the dispatched
// workers then go back to the worker list.
//
// The order is tested when it is loaded and again inside the save's transaction: only an
// approved production order that is not completed gets dispatched hours.
#pragma once

#include "ui/BaseForm.h"

class DataGrid;
class DataSet;
class DateTimeEdit;
class IdComboBox;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class TProgressOrderHeader;

class TFrmMadeDispatchGs : public BaseForm {
    Q_OBJECT
public:
    explicit TFrmMadeDispatchGs(QWidget* parent = nullptr);

    TProgressOrderHeader* Header;
    QPushButton* BtnSave;          // 保存派工
    QPushButton* BtnClose;         // 退出
    IdComboBox* CMBDepartID2;      // 部门过滤
    QToolButton* SPDepartID;
    QComboBox* WorkTimeDuan;       // 工作时段 (lookup list 24)
    DateTimeEdit* PaiDanDate;      // 派单日期 (disabled)
    DataGrid* DBGrid1;             // 生产员列表
    DataSet* ADOQuery1;
    DataGrid* DBGrid2;             // 已派人员
    DataSet* ADOQuery2;            // C_code, C_name, BCGs, WorkNotes
    QLabel* StatusInput;           // 制单：

    bool loadOrder(int ScRecNum);
    bool lookup(const QString& number);
    void readWorkers();
    // the double clicks
    void dispatchRow(int row);
    void recallRow(int row);
    bool SaveClick();
    int orderId() const { return order_; }

private:
    int order_ = -1;
};

// Opens the form modally on the order (none when ScRecNum is not above 0).
void ShowDispatchHours(int ScRecNum, QWidget* parent = nullptr);
