// "积分清理": takes away all, half or a chosen share of the points of every member with
// points (optionally of one type or one department), one journal row per member, the run in
// one transaction. The dialog stays open after a run.
#pragma once

#include "MemberJournal.h"
#include "ui/BaseForm.h"

class IdComboBox;
class MoneyEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

class TFrmJifenClear : public BaseForm {
    Q_OBJECT
public:
    explicit TFrmJifenClear(QWidget* parent = nullptr);

    IdComboBox* CustomType;
    IdComboBox* DepartID;
    QToolButton* SPDepartID;
    QRadioButton *RBAll, *RBHalf, *RBCustom;
    MoneyEdit* MoneysBl;
    QLineEdit* Notes;
    QPushButton *BtnClear, *BtnClose;

    // 清理: true when a run was committed.
    bool ClearClick();

protected:
    void formShow() override;

private:
    members::ClearingWay way() const;
};

void ShowPointsClearing();
