// The day-count statistics of the call and message lists: one row per group (a month of the
// date column, a person, a kind) with the group's count (SumDay) and its counts per day of the
// month (day1 to day31), then one total row (PXID 1, hj "合计") over every row the filters
// keep; the busiest group first, the total last.
#pragma once

#include "lists/ListQuery.h"

#include <QString>

namespace service {

// How the groups are formed.
struct DayCountGrouping {
    // The grouped column ("a.czy"), empty for the month of the date column.
    QString column;
    // The group's name (hj) for a grouped column: SQL over alias a ("(select … a.czy …)").
    QString label;
};

// filtered: "select a.* from <table> a where 1 = 1" with the filters appended (their
// parameters go along); dateColumn: the counted date column of alias a ("tjrq").
ListQuery dayCountQuery(const ListQuery& filtered, const QString& dateColumn, const DayCountGrouping& grouping);

} // namespace service
