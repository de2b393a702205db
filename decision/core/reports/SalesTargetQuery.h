// "销售任务分析": each sales target (SellTypeSet class 3) of a salesman beside what he sold in
// its period: the counted sales and returns dated from the target's first day 00:00 up to
// the end of its last day, on which he is the first or the second salesman. A document
// shared by two different salesmen gives each half its quantity (the sum of its lines) and
// half its amount (DJMoneys); one naming him twice, or alone, gives him all of it.
//
// Rows: SetID, DepartName, C_code, C_name, BeginDate, EndDate ("yyyy-mm-dd" texts),
// SetNumber, SellNumber, NumberLv, SetValue, SellMoney, MoneysLv, Notes; by department,
// staff code, name and target.
#pragma once

#include "reports/GrossProfitFilter.h"

namespace decisionreports {

struct SalesTargetFilter {
    bool byDate = true;      // targets that begin in [from, to + 1 day)
    QDate from, to;
    int departId = 0;        // the salesman's department
    QString person;          // staff code
};

ListQuery salesTargetQuery(const SalesTargetFilter& f, const DataScopes& scopes);

} // namespace decisionreports
