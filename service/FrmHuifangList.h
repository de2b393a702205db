// "客户回访": the members under filters with their earlier member visits (page "回访明细");
// "执行回访" or a double click records a visit for the current member in the visit editor.
#pragma once

#include "FollowUps.h"
#include "lists/DocumentFilterPanel.h"
#include "lists/ListFormBase.h"

class QLineEdit;
class QPushButton;
class QTabWidget;

class TFrmHuifangList : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrmHuifangList(QWidget* parent = nullptr);

    QAction* BtnHuifang;         // 执行回访
    QLineEdit *CustomCode, *CustomName, *CustomTel, *CustomAdder, *HuifangResult, *HuifangNote;
    QComboBox *CustomSex, *CustomFlag;
    IdComboBox* CustomType;
    PickedCombo DepartID;
    DateEdit *HuifangDate1, *HuifangDate2;
    QPushButton* BtnChaxun;
    QTabWidget* PageControl1;    // 客户信息, 回访明细
    DataGrid* DBGrid2;
    DataSet* ADOQuery2;

    service::FollowUpMemberFilter filter() const;
    // 执行回访: the editor for the current member; false when there is none.
    bool HuifangClick();
    DataGrid* shownGrid() const;

protected:
    ListQuery listQuery() override;
    void afterRefresh() override;
    void rowDoubleClicked(int row) override;
    void formShow() override;
};
