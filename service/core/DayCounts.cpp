/*
 * Assembles one SQL statement around a filtered query: the same 31 day sums and overall count are
 * selected twice from the CTE f, once per group and once ungrouped, and joined with union all.
 */
#include "DayCounts.h"

#include <QStringList>

namespace service {

ListQuery dayCountQuery(const ListQuery& filtered, const QString& dateColumn, const DayCountGrouping& grouping)
{
    QStringList days;
    // For d = 5 and the column tjrq the entry reads "sum(case when extract(day from a.tjrq) = 5
    // then 1 else 0 end) as day5".
    for (int d = 1; d <= 31; ++d)
        days << QStringLiteral("sum(case when extract(day from a.%1) = %2 then 1 else 0 end) as day%2").arg(dateColumn).arg(d);
    const QString counts = QStringLiteral(", sum(1) as SumDay, ") + days.join(QStringLiteral(", "));
    QString groupHead, groupBy, totalHead;
    if (grouping.column.isEmpty()) {
        groupBy = QStringLiteral("(extract(year from a.%1)::int::text || '年' || extract(month from a.%1)::int::text || '月')")
                      .arg(dateColumn);
        groupHead = groupBy + QStringLiteral(" as hj");
        totalHead = QStringLiteral("'合计' as hj");
    } else {
        // The part after the last dot ("a.czy" gives "czy") becomes the column's alias in both
        // halves of the union.
        const QString col = grouping.column.section(QLatin1Char('.'), -1);
        groupBy = grouping.column;
        groupHead = grouping.column + QStringLiteral(" as ") + col + QStringLiteral(", ") + grouping.label + QStringLiteral(" as hj");
        totalHead = QStringLiteral("null as ") + col + QStringLiteral(", '合计' as hj");
    }
    // the filtered rows once, counted by group and in total
    return filtered.nestedIn(QStringLiteral("with f as (%1) select 0 as PXID, ") + groupHead + counts
                             + QStringLiteral(" from f a group by ") + groupBy + QStringLiteral(" union all select 1 as PXID, ")
                             + totalHead + counts + QStringLiteral(" from f a order by PXID, SumDay desc"));
}

} // namespace service
