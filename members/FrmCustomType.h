// "客户类型" (member types, kind 0) and "赠品管理" (gifts, kind 1): one modal dialog over
// one kind of CustomInfo_Type, with its list and the boxes of one row.
#pragma once

#include "ui/BaseForm.h"

class DataGrid;
class DataSet;
class MoneyEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class TFrmCustomType : public BaseForm {
    Q_OBJECT
public:
    // The dialog's states.
    enum State { Adding = 0, Editing = 1, Browsing = 2, RowShown = 3 };

    explicit TFrmCustomType(int TypeFlag, QWidget* parent = nullptr);

    int kind() const { return kind_; }
    State state() const { return state_; }

    QLineEdit* TypeName;
    MoneyEdit* TypeDis;     // 默认折扣 / 价值(元)
    MoneyEdit* TypeJifen;   // 积分/消费1元 / 需要积分
    QLineEdit* TypeNote;
    QLabel *LabName, *LabDis, *LabJifen;
    QPushButton *BtnAdd, *BtnEdit, *BtnDel, *BtnSave, *BtnCancel, *BtnClose;
    DataGrid* Grid;
    DataSet* List;

    bool readList();
    void AddClick();
    void EditClick();
    void CancelClick();
    bool SaveClick();
    void DeleteClick();
    void showRow(int row);

protected:
    void formShow() override;

private:
    void setState(State s);
    int kind_;
    State state_ = Browsing;
    int shownId_ = 0;
    QString shownVersion_;   // the version of the row shown, which a change is written over
};

// Shows the dialog of kind TypeFlag (0 member types, 1 gifts) modally.
void ShowMemberTypes(int TypeFlag, QWidget* parent = nullptr);
