// The shape of 应收账款 and 应付账款: the approved documents of a ledger side still open, ticked
// and given an amount each, settled under one number; or an advance for a partner. A form
// states only its side.
#pragma once

#include "ledger/LedgerSide.h"
#include "ledger/PartnerSettlement.h"
#include "lists/ListFormBase.h"

class DateEdit;
class IdComboBox;
class MoneyEdit;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

class TSettlementForm : public TListFormBase {
    Q_OBJECT
public:
    TSettlementForm(accounts::LedgerSide side, QWidget* parent = nullptr);

    IdComboBox* CMBClientID;
    QToolButton* SPClientID;
    IdComboBox* SellMan;
    QToolButton* SPSellMan;
    IdComboBox* SKtype;
    QComboBox* Danjutype;
    MoneyEdit* Ysmoneys;
    QLabel* YsmoneysLabel;
    DateEdit *InOutDate1, *InOutDate2;
    QPushButton *BtnChaxun, *BtnClose2;
    QAction *ButtonAll, *ButtonNo, *RzToolButton1;
    QLabel *PaneMoney, *PanePaid, *PaneOpen, *PaneThis;

    void query();
    // 全选 / 全反选 and a click into the tick column
    void tickRow(int row);
    void tickEvery(bool on);
    // 保存收款 / 保存付款; true when a settlement was saved
    bool save();
    Currency runningTotal() const;

    accounts::SettlementInput input() const;
    const QString& lastNumber() const { return number_; }

protected:
    ListQuery listQuery() override;
    void afterRefresh() override;
    void formShow() override;

private:
    void showRunningTotal();
    void kindChanged();
    bool advance() const { return Danjutype->currentIndex() == 1; }

    accounts::LedgerSide side_;
    QString number_;
};
