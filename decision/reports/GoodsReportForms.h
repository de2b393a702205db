// 商品统计 (TFrmGoodsCodeSum) and 缺货分析 (TFrmStoreQuehuo), and 销售任务分析
// (TFrmSellRenwuFenxi): reports with filter panels of their own on the grouped-report frame.
#pragma once

#include "reports/GroupedReportForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;

// Goods movement and stock, either per warehouse or over the goods alone. The cost columns and
// panes depend on the operator's cost right.
class TFrmGoodsCodeSum : public TGroupedReportForm {
    Q_OBJECT
public:
    explicit TFrmGoodsCodeSum(QWidget* parent = nullptr);

    // Filled in the constructor and read by load(), where an empty choice becomes 0.
    IdComboBox *CMBStore = nullptr, *CMBClientID = nullptr, *CMBDepartID = nullptr;
    QComboBox* CBGoodsState = nullptr;
    // Rewritten after each load; SPCKCB, SPMaoli and SPMaoliLv are hidden without the cost right.
    QLabel *SPRKAmount = nullptr, *SPRKMoneyes = nullptr, *SPCKCB = nullptr, *SPCKMoneyes = nullptr, *SPCKAmount = nullptr,
           *SPMaoli = nullptr, *SPMaoliLv = nullptr;

protected:
    void load(DataSet& out) override;
    void afterLoad() override;
    void choiceChanged() override;
public:
    QString resultTitle() const override;

protected:
    // Reapplies the rules of choiceChanged(), so a chosen layout cannot bring cost columns back.
    void columnsChosen() override;
};

// Stock below the minimum, with no cost figures and no grouping choices.
class TFrmStoreQuehuo : public TGroupedReportForm {
    Q_OBJECT
public:
    explicit TFrmStoreQuehuo(QWidget* parent = nullptr);

    IdComboBox* CMBStore = nullptr;
    QComboBox* CBGoodsState = nullptr;
    // Ticked means the shortage is computed for each warehouse; load() reads it.
    QCheckBox* CBSK = nullptr;
    QLabel *SPChayi = nullptr, *SPNumber = nullptr;

protected:
    void load(DataSet& out) override;
    void afterLoad() override;
public:
    QString resultTitle() const override;

protected:
};

// Compares sales targets with the sales made.
class TFrmSellRenwuFenxi : public TGroupedReportForm {
    Q_OBJECT
public:
    explicit TFrmSellRenwuFenxi(QWidget* parent = nullptr);

    // ZDMan is also stored as the frame's SellMan, so both names point to one box.
    IdComboBox *DepartID = nullptr, *ZDMan = nullptr;
    QLabel *RzStatusPane2 = nullptr, *RzStatusPane3 = nullptr;

protected:
    void load(DataSet& out) override;
    void afterLoad() override;
public:
    QString resultTitle() const override;

protected:
};
