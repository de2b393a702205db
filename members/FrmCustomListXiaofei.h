// "消费明细": the members' journal rows for a date range, filtered on the member and the kind
// of change, within the operator's department scope. "客户信息" shows the member read-only,
// "特权打印" prints a recharge, withdrawal or redemption row again (members::journalReprint).
#pragma once

#include "MemberJournal.h"
#include "lists/ListFormBase.h"

class DateEdit;
class IdComboBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFrmCustomListXiaofei : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrmCustomListXiaofei(QWidget* parent = nullptr);

    QAction *BtnCustomer, *BtnPrint;
    QLineEdit *CustomCode, *CustomName, *CustomTel, *CustomAdder, *CustomSex, *Notes;
    IdComboBox *CustomType, *DepartID;
    QToolButton* SPDepartID;
    QComboBox *CustomFlag, *XFtype;
    DateEdit *DateBegin, *DateEnd;
    QPushButton* BtnChaxun;

    members::HistoryFilter filter() const;
    void updateButtons();
    void CustomerClick();
    void PrintClick();

protected:
    ListQuery listQuery() override;
    void afterRefresh() override { updateButtons(); }
    void rowDoubleClicked(int row) override;
    void formShow() override;
};
