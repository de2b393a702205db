// "生产特权修改": a printed production or outsourcing order changed in place — partner,
// department, managers, customer texts, quantity and unit price, dates, design number and
// note, its completion and its costing — without touching its state, the changes carried
// into the order's stock documents (PrivilegedEditSteps.h).
//
// A partner or department the operator's combos cannot show is kept as stored unless the
// operator chooses another. The right (202400) is tested again at the save, the order is
// re-read under a lock, and everything is written in one transaction.
#pragma once

#include "orders/PrivilegedEditSteps.h"
#include "ui/BaseForm.h"

class DateEdit;
class IdComboBox;
class MoneyEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFrmMadeUpdataEdit : public BaseForm {
    Q_OBJECT
public:
    explicit TFrmMadeUpdataEdit(QWidget* parent = nullptr);

    QLineEdit* InOutNoCode;        // 生产单号
    QToolButton* SPInOutNo;
    QPushButton* RzToolButton3;    // 查询
    QPushButton* BtnSave;          // 保存修改
    QPushButton* BtnClose;         // 退出
    // shown only
    QLineEdit *InOutNo, *InOutDate, *StoreName, *SelfCode, *GoodsName, *SuccNumber, *NoSuccNumber, *BanCengNumber;
    // written
    IdComboBox *CMBClientID, *CMBDepartID, *SellMan, *MassMan, *SafeMan, *SuccEndMan, *CBHSMan;
    QToolButton *SPClientID, *SPDepartID, *SPSellMan, *SPSellMan2, *SPSellMan3, *SPSellMan4, *SPSellMan5;
    QLineEdit *UserName, *UserTele, *UserAddress, *DesignCode, *Notes;
    MoneyEdit *MadeNumber, *MadePrice;
    DateEdit *BeginDate, *EndDate, *SuccEndDate, *CBHSDate;
    MoneyEdit *SHLV, *CBMoneys, *CLCB, *GSCB, *YSCB, *OTCB, *OTCB2, *OTCB3;
    QLineEdit *SuccEndNote, *CBNote;
    QLabel *StatusInput, *StatusCheck;   // 制单：, 审核：

    bool loadOrder(int ScRecNum);
    bool lookup(const QString& number);
    // The boxes as the step takes them.
    production::PrivilegedEditInput input() const;
    bool SaveClick();
    int orderId() const { return order_; }

private:
    void recomputeCost();
    int order_ = -1;
    QString version_;   // the order's version as loaded
    int loadedClient_ = 0, loadedDepart_ = 0;
    bool loaded_ = false;
};

// Opens the form modally on the order (none when ScRecNum is not above 0).
void ShowProductionPrivilegedEdit(int ScRecNum, QWidget* parent = nullptr);
