// The figures of the daily overview (每日总揽): the boxes of its page in order, each named like
// the column of dbo.P_RepSearch_DaySum that fills it, and how a box shows its value.
#pragma once

#include "Workstation.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

class DataSet;

namespace decision {

struct DayFigure {
    const char* name;      // the box and its result column ("CaigouSum")
    const char* caption;   // "新增采购"; empty: the spare caption OntherCaption1 … 6 stands in front
    bool amount;           // an amount (shown "%0.2f", empty when 0), else shown as returned
};

// The page's 72 boxes, row by row, four to a row.
const QVector<DayFigure>& DailyOverviewFigures();

// Reads the day's row into result: the operator's scopes narrow it, and the sales cost and
// gross profit fill the first two spare figures only when the operator may see costs
// (right 104030). Throws DbError.
void ReadDailyOverview(DataSet& result, const QDate& day, const Workstation& env);

// What a box shows for a value of its column: an amount that is not 0 as "%0.2f", an amount
// of 0 (or none) as nothing; anything else as the text returned.
QString DayFigureText(const QVariant& value, bool amount);

} // namespace decision
