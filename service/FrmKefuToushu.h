// "投诉处理": the complaints under filters with their handled and unhandled counts; the
// commands that add, change, handle, delete and print them. Unhandled complaints are red.
#pragma once

#include "Complaints.h"
#include "lists/DocumentFilterPanel.h"
#include "lists/ListFormBase.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TFrmKefuToushu : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrmKefuToushu(QWidget* parent = nullptr);

    QAction *BtnAdd, *BtnEdit, *BtnChuli, *BtnDel, *BtnPrint;
    DateRangeBoxes dates;        // 投诉日期 / 打印日期 / 处理日期
    QLineEdit *TsMan, *ChuliNote, *TsNote, *Tscode, *FixCode, *TsTel;
    QComboBox *CBFangan, *CBPrint, *CBChuli;
    PickedCombo BToushuMan, ZDMan, ChuliMan, DepartID;
    QPushButton* BtnChaxun;
    QLabel *StatusHandled, *StatusMoney, *StatusOpen;

    service::ComplaintFilter filter() const;
    void AddClick();
    void EditClick();
    void ChuliClick();
    void DeleteClick();
    void PrintClick();

protected:
    ListQuery listQuery() override;
    void afterRefresh() override;
    void formShow() override;

private:
    void updateButtons();
    int current() const;
    bool currentOpen() const;
};
