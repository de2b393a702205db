// The coded-entry window over YansecimaKf for one kind; for kind 2 the warehouses ("商品库房").
// A read-only list with the edits of one entry above it, in four states: idle (only "新增"),
// showing a row (double click: "修改", "删除"), new and modify (edits open, list locked,
// "保存" and "取消").
#pragma once

#include "ui/BaseForm.h"

class DataGrid;
class DataSet;
class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolBar;

class TFrmYansecimakf : public BaseForm {
    Q_OBJECT
public:
    enum class State { Idle, Showing, New, Modify };

    explicit TFrmYansecimakf(int kind, QWidget* parent = nullptr);

    int kind() const { return kind_; }
    State state() const { return state_; }

    QToolBar* ToolBar1;
    QAction* BtnAdd;      // 新增
    QAction* BtnEdit;     // 修改
    QAction* BtnDelete;   // 删除
    QAction* BtnSave;     // 保存
    QAction* BtnCancel;   // 取消
    QAction* BtnClose;    // 关闭
    QLabel* LabelCode;
    QLineEdit* NumberCode;
    QLabel* LabelName;
    QLineEdit* ClientName;
    QGroupBox* RadioGroupState;   // 状态: 启用, 停用
    QRadioButton* RBInUse;
    QRadioButton* RBStopped;
    DataGrid* DBGrid1;
    DataSet* ADOQuery1;

    // ---- what the commands run
    bool refresh();
    void showRow(int row);   // double click on a row
    void addEntry();
    void editEntry();
    bool saveEntry();
    void cancelEntry();
    bool deleteEntry();

protected:
    void formShow() override;

private:
    void setState(State s);
    void showStepWarning(const class StepResult& r);

    int kind_;
    State state_ = State::Idle;
    int shownId_ = 0;
    QString shownVersion_;   // the shown entry's version as the list read it
    QButtonGroup* status_;
};

// Shows the entries of kind Kind (2: the warehouses) modally.
void ShowWarehouses(int Kind = 2, QWidget* parent = nullptr);
