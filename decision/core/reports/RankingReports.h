// The rankings (销售排行榜, 采购排行榜, 生产排行榜): the lines (production: the orders) grouped by
// the keys of a mode, the measures summed and the groups ranked by the chosen measure,
// highest first. They read what the period reports of their domain read, under the same
// filter and scopes (reports/PeriodReport.h).
//
// The salesman modes share a line between the document's two salesmen as the period
// reports do: half each, half for a salesman named twice, lines without a salesman left out.
#pragma once

#include "reports/PeriodReport.h"

namespace decision {

struct RankingKind {
    QString caption;                 // "销售排行榜"
    ReportDomain domain = ReportDomain::Sales;
    QStringList modeCaptions;        // CBBoxType
    QList<int> modeDates;            // per mode: 0 none, 1 year, 2 year and month, 3 day
    QList<QList<int>> modeKeys;      // per mode: the keys it groups by
    QList<reports::GroupKey> keys;   // every key, in the order of their columns
    QList<int> introducerKeys;       // keys whose modes leave out a blank introducer
    QList<reports::Measure> measures;     // every summed column
    QStringList rankCaptions;        // RzCBPX
    QList<int> rankMeasures;         // per rank item: the measure ranked by
    QList<int> costRanks;            // rank items that need right 104030
    QStringList costColumns;         // columns shown only with right 104030
    int startMode = 0, startRank = 1, fallbackRank = 2;
    QString costRefusal;
};

RankingKind salesRanking();
RankingKind purchaseRanking();
RankingKind productionRanking();

reports::RankingShape rankingShape(const RankingKind& kind, int mode, int rank);
// The condition of a mode: the filter's, and for an introducer mode a named introducer.
ListQuery rankingCondition(const RankingKind& kind, int mode, const PeriodReportFilter& filter, const DataScopes& scopes);

// Runs the ranking into out with its ranks; a cost rank without right 104030 is refused with
// false and out untouched. Throws DbError.
bool runRanking(const Workstation& ws, const RankingKind& kind, int mode, int rank, const PeriodReportFilter& filter,
                DataSet& out);

} // namespace decision
