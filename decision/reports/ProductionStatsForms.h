// The decision reports over production and outsourcing orders, on the production filter
// panel of the rankings: 生产工时统计 (TFrmMadeManGsSum), 生产材料统计 (TFrmMadeStuffSum),
// 生产成本分析 (TFrmMadeCBMoneys) and 生产效率分析 (TFrmMadeWorkpiece).
#pragma once

#include "PeriodReportForm.h"
#include "reports/ProductionCostFilter.h"

class QLabel;

// The common part: the report's columns, its one statement, the column visibility per
// report type and the status panes, which the four differ in.
class TProductionStatsForm : public TDomainReportForm {
    Q_OBJECT
public:
    explicit TProductionStatsForm(QWidget* parent = nullptr);

protected:
    QLabel* pane(const QString& name, const QString& caption);
    void runInto(DataSet& out, const ListQuery& q);
    decisionreports::ProductionFilter productionFilter() const;
};

class TFrmMadeManGsSum : public TProductionStatsForm {
    Q_OBJECT
public:
    explicit TFrmMadeManGsSum(QWidget* parent = nullptr);
    QLabel *SPDan = nullptr, *SPHours = nullptr;

protected:
    void load(DataSet& out) override;
    void afterLoad() override;
    void choiceChanged() override;
public:
    QString resultTitle() const override;

protected:
};

class TFrmMadeStuffSum : public TProductionStatsForm {
    Q_OBJECT
public:
    explicit TFrmMadeStuffSum(QWidget* parent = nullptr);
    QLabel *SPDan = nullptr, *SPBL = nullptr, *SPLL = nullptr, *SPYL = nullptr, *SPTL = nullptr;

protected:
    void load(DataSet& out) override;
    void afterLoad() override;
    void choiceChanged() override;
public:
    QString resultTitle() const override;

protected:
};

class TFrmMadeCBMoneys : public TProductionStatsForm {
    Q_OBJECT
public:
    explicit TFrmMadeCBMoneys(QWidget* parent = nullptr);
    QLabel *SPAmount = nullptr, *SPDan = nullptr, *SPMoneys = nullptr, *SPCost = nullptr;

protected:
    void load(DataSet& out) override;
    void afterLoad() override;
    void choiceChanged() override;
public:
    QString resultTitle() const override;

protected:
};

class TFrmMadeWorkpiece : public TProductionStatsForm {
    Q_OBJECT
public:
    explicit TFrmMadeWorkpiece(QWidget* parent = nullptr);

protected:
    void load(DataSet& out) override;
    void afterLoad() override;
    void choiceChanged() override;
public:
    QString resultTitle() const override;

protected:
    void formShow() override;
};
