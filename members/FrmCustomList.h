// "客户档案": the members under filters, the starting point of the member work (editor,
// recharge and redemption, points clearing, SMS). "TFrmCustomSelect" is the member picker
// of the sales documents over the same statement.
#pragma once

#include "MemberRecords.h"
#include "bases/PickerBase.h"
#include "lists/DocumentFilterPanel.h"
#include "lists/ListFormBase.h"

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;

class TFrmCustomList : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrmCustomList(QWidget* parent = nullptr);

    QAction *BtnAdd, *BtnImport, *BtnEdit, *BtnDel, *BtnJifenClear, *BtnChongzhi, *BtnDuihuan, *BtnSms;
    DateRangeBoxes dates;   // 制单日期
    QLineEdit *EDCode, *EDName, *EDTel, *EDAdder, *EDJsr, *EDDanbao, *EDNotes;
    QComboBox *CBSex, *CBState, *CBBirth, *CBXiaofei;
    IdComboBox* CBType;
    PickedCombo depart;
    QPushButton* BtnChaxun;

    members::MemberListFilter filter() const;
    int currentMember() const;

    void AddClick();
    // 导入: members from a workbook, under the editor's rules.
    void ImportClick();
    void EditClick();
    void DeleteClick();
    void PointsClearingClick();
    void RechargeClick(int kind);   // 1 充值提现, 2 积分兑换
    void SmsClick();

protected:
    ListQuery listQuery() override;
    void afterRefresh() override;
    void rowDoubleClicked(int row) override;
    void formShow() override;

private:
    void updateButtons();
};

// The member picker: members that are not stopped, narrowed by code, name and phone within
// the operator's departments; "选择" hands back the member code of the current row.
class TFrmCustomSelect : public TPickerBase {
    Q_OBJECT
public:
    explicit TFrmCustomSelect(QWidget* parent = nullptr);
    QLineEdit *EDCode, *EDName, *EDTel;

protected:
    ListQuery listQuery() override;
};

// Shows the member picker modally; the chosen member's code, empty when none was chosen.
QString SelectMember(QWidget* parent = nullptr);
