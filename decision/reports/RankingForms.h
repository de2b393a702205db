// The rankings: 销售排行榜 (TFrmSellOrderList), 采购排行榜 (TFrmCaigouOrderList) and 生产排行榜
// (TFrmMadeOrderList). What is ranked (排名内容) and by which measure (排名方式) on the tool
// bar, the filter panel of the domain, the grid of the ranked groups with their rank (名次),
// and the totals in the status bar.
#pragma once

#include "PeriodReportForm.h"
#include "reports/RankingReports.h"

#include <QMap>

class QLabel;

class TRankingReportForm : public TDomainReportForm {
    Q_OBJECT
public:
    TRankingReportForm(const decision::RankingKind& kind, const QList<std::pair<QString, QString>>& columns,
                       QWidget* parent = nullptr);

    QLabel *SPDan = nullptr, *SPAmount = nullptr, *SPMoneys = nullptr, *SPCost = nullptr;

protected:
    void load(DataSet& out) override;
    void afterLoad() override;
    void choiceChanged() override;
    void formShow() override;

private:
    decision::RankingKind kind_;
};

class TFrmSellOrderList : public TRankingReportForm {
    Q_OBJECT
public:
    explicit TFrmSellOrderList(QWidget* parent = nullptr);
};

class TFrmCaigouOrderList : public TRankingReportForm {
    Q_OBJECT
public:
    explicit TFrmCaigouOrderList(QWidget* parent = nullptr);
};

class TFrmMadeOrderList : public TRankingReportForm {
    Q_OBJECT
public:
    explicit TFrmMadeOrderList(QWidget* parent = nullptr);
};
