// The sales line reports of the decision area: 销售毛利 (TFrmSellMaoliList), 介绍分析
// (TFrmIntroducerList) and 销售提成统计 (TFrmSellmanSumList), on the sales filter panel of the
// rankings.
#pragma once

#include "PeriodReportForm.h"

// Declares three windows that share one life cycle through the virtual methods of
// TDomainReportForm: load fills the data set, afterLoad writes the totals into the status panes,
// and choiceChanged refits the columns. The pane and box pointers are null until the constructor
// has created the widgets.
class QLabel;
class QLineEdit;

class TFrmSellMaoliList : public TDomainReportForm {
    Q_OBJECT
public:
    explicit TFrmSellMaoliList(QWidget* parent = nullptr);

    QLabel *SPDan = nullptr, *SPAmount = nullptr, *SPMoneys = nullptr, *SPMaoli = nullptr, *SPCost = nullptr,
           *SPMaoliLv = nullptr;
    // Ties the line list to one grouping value; the title, the columns and the grid key all depend
    // on it, and the constructor selects the same value at the start.
    bool detailShown() const { return dimension() == 21; }

protected:
    void load(DataSet& out) override;
    void afterLoad() override;
    void choiceChanged() override;
public:
    QString resultTitle() const override;

protected:
    void columnsChosen() override;
};

class TFrmIntroducerList : public TDomainReportForm {
    Q_OBJECT
public:
    explicit TFrmIntroducerList(QWidget* parent = nullptr);

    QLineEdit* Introducer = nullptr;
    QLabel *SPDan = nullptr, *SPAmount = nullptr, *SPMoneys = nullptr, *SPMaoli = nullptr;

protected:
    void load(DataSet& out) override;
    void afterLoad() override;
    void choiceChanged() override;
public:
    QString resultTitle() const override;

protected:
    void formShow() override;
};

class TFrmSellmanSumList : public TDomainReportForm {
    Q_OBJECT
public:
    explicit TFrmSellmanSumList(QWidget* parent = nullptr);

    QLineEdit* Introducer = nullptr;
    QLabel *SPDan = nullptr, *SPAmount = nullptr, *SPMoneys = nullptr, *SPTc = nullptr;

protected:
    void load(DataSet& out) override;
    void afterLoad() override;
    void choiceChanged() override;
public:
    QString resultTitle() const override;

protected:
};
