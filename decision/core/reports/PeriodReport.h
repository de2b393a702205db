// The period reports of sales, purchasing and production (日报, 周报, 月报 of each) and the
// filter they share with the rankings: what a report reads, its dimensions and measures, and
// the condition its filter boxes and the operator's scopes give.
//
// Rules every report here keeps:
// - sales count sales and returns whose InOutFlags bit 32 (a part of a batch split) is clear,
//   or whose bits 8 and 16 are both set; a recorded follow-up visit is bit 64 and takes no
//   sale out;
// - the salesman dimension shares a line between the document's two salesmen, each taking
//   half; a document naming the same salesman twice gives him half; identical lines stay
//   separate lines; the total counts every line with a salesman once, in full;
// - counts are sums that keep their halves (0.5);
// - cost, profit and margin only with right 104030;
// - every report within the operator's scopes by the rule every summary report keeps (schema
//   routines/122_report_scope.sql): a document's department, warehouse and partner of its kind,
//   own records; a document counts whole, so the goods folders, which choose the goods an
//   operator picks, do not take lines out (营业总表 and 每日总揽 show the same day);
// - a date range takes [from, to + 1 day) of its column, so the last day counts whole.
#pragma once

#include "Workstation.h"
#include "lists/ListFilter.h"
#include "reports/GroupedReport.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace decision {

enum class ReportDomain { Sales, Purchase, Production };

// What the filter boxes of a sales, purchase or production report hold.
struct PeriodReportFilter {
    using Range = ListDateRange;
    Range range1, range2;
    int storeId = 0, clientId = 0, departId = 0;
    QString selfCode, goodsName, model;
    QString goodsState;      // sales and purchase
    int folderId = 0;
    QString userName, userTele, userAddress, oldInOutNo, inOutNo, note, notes;
    // production only
    QString madeBaoCode, designCode;
    QString otherNotes;      // 完工说明 or 成本说明, by otherNotesKind 0 or 1
    int otherNotesKind = 0;
    QString stuffNotes;      // 辅料说明: a material line's remark
    // the state boxes by item (0: the empty item, no condition)
    int delivery = 0;        // 1 needs delivery (pick-up), 2 not
    int checkState = 0;      // 1 not approved, 2 approved; production 3 approved not completed, 4 completed
    int printState = 0;      // 1 not printed, 2 printed
    int docType = 0;         // the type box's item
    QString person;          // a staff code
    int personRole = 0;      // the role box's item
};

// The date columns of a domain's ranges, by item.
QStringList dateColumns(ReportDomain domain);
QStringList dateCaptions(ReportDomain domain);
// The person roles of a domain's role box.
QStringList personRoles(ReportDomain domain);

// The condition text of a report: the domain's base condition, the filter and the scopes,
// every value bound.
ListQuery reportCondition(ReportDomain domain, const PeriodReportFilter& filter, const DataScopes& scopes);

// The tables of one line: stock-document lines (with their goods when the goods' own
// columns are read: a goods filter), or production orders with their product.
QString reportSource(ReportDomain domain, bool withGoods = true);
bool filterReadsGoods(const PeriodReportFilter& filter, const DataScopes& scopes);

// A period report: its caption, unit, dimensions (none = the period rows) and measures.
struct PeriodReportKind {
    QString caption;                 // "销售周报"
    ReportDomain domain = ReportDomain::Sales;
    reports::PeriodUnit unit = reports::PeriodUnit::Day;
    QStringList dimensionCaptions;
    QList<std::optional<reports::GroupKey>> dimensions;
    QList<reports::Measure> measures;
    int startMeasure = 1;            // 数量
    int fallbackMeasure = 2;         // 金额, when a cost measure is refused
};

PeriodReportKind salesPeriodReport(reports::PeriodUnit unit);
PeriodReportKind purchasePeriodReport(reports::PeriodUnit unit);
PeriodReportKind productionPeriodReport(reports::PeriodUnit unit);

// The statement's pieces for a dimension and a measure.
reports::PivotShape periodPivot(const PeriodReportKind& kind, int dimension, int measure);

// Runs the report into out (the pivot's columns); a cost measure without right 104030 is
// refused with false and out untouched. Throws DbError.
bool runPeriodReport(const Workstation& ws, const PeriodReportKind& kind, int dimension, int measure,
                     const PeriodReportFilter& filter, DataSet& out);

} // namespace decision
