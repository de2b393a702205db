// The shape of 应收统计 and 应付统计: the ledger rows of a side for a period and filters
// (明细表) and the summary per partner (汇总表) with the balance brought forward and the
// closing balance; a payment row's sheet printed again, a posting's document shown.
#pragma once

#include "ledger/LedgerSide.h"
#include "ledger/LedgerStatistics.h"
#include "lists/ListFormBase.h"

class DataGrid;
class DataSet;
class DateEdit;
class IdComboBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TreeComboBox;

class TLedgerStatisticsForm : public TListFormBase {
    Q_OBJECT
public:
    TLedgerStatisticsForm(accounts::LedgerSide side, QWidget* parent = nullptr);

    IdComboBox* CMBClientID;
    TreeComboBox* CMBClientIDType;
    IdComboBox *ZDMan, *SellMan, *SKtype;
    QLineEdit *InOutNo, *SFcode, *Note;
    QComboBox* Danjutype;
    DateEdit *InOutDate1, *InOutDate2;
    QPushButton *BtnChaxun, *BtnDanju, *BtnClose2;
    QAction* BtnPrint;
    QTabWidget* RzPageControl1;
    DataGrid* RzDBGrid2;
    DataSet* Summary;
    QLabel *PaneInit, *PaneGoods, *PanePaid, *PaneBalance;

    accounts::StatisticsFilter filter() const;
    void query();
    bool reprintRow();
    void showDetail();

protected:
    ListQuery listQuery() override;
    void afterRefresh() override;
    void formShow() override;

private:
    void rowChanged();
    accounts::LedgerSide side_;
};
