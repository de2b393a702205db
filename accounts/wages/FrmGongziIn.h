// "计件工资录入": the piece-work entries on the page "明细表" and their sums per worker on the
// page "汇总表", both under one filter; entries added and changed in the editor, printed,
// approved once printed, and deleted while unapproved.
#pragma once

#include "wages/Wages.h"
#include "lists/DocumentFilterPanel.h"
#include "lists/ListFormBase.h"

class QLabel;
class QPushButton;
class QTabWidget;

class TFrmGongziIn : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrmGongziIn(QWidget* parent = nullptr);

    QAction *BtnAdd, *BtnEdit, *BtnDel, *BtnPrint, *BtnCheck;
    DateRangeBoxes dates;          // 制单日期: 发生日期, 打印日期, 审核日期
    PickedCombo depart, person;    // 部门, 人员
    IdComboBox* CMBTimeDuan;       // 工作时段
    QComboBox *CMBCheck, *CMBPrint, *CMBPersonRole;
    QLineEdit *EDNotes, *EDDanhao;
    QPushButton* BtnChaxun;
    QTabWidget* PageControl1;
    DataGrid* DBGrid2;             // 汇总表
    DataSet* ADOQuery2;
    QLabel* StatusSum;             // 金额：

    accounts::PieceWorkFilter filter() const;
    int currentEntry() const;
    void updateButtons();
    void AddClick();
    void EditClick();
    void DeleteClick();
    void PrintClick();
    void CheckClick();
    DataGrid* shownGrid() const;

protected:
    ListQuery listQuery() override;
    void afterRefresh() override;
    void formShow() override;

private:
    bool approved() const;
};
