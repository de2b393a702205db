// The grouped reports: the period pivots (a measure per day of the month, week of the year or
// month of the year, one row per value of a chosen dimension and a total row) and the
// rankings (lines grouped by chosen keys, the sums ordered by a measure). Each report is ONE
// statement the server runs over the lines: the lines are read once, grouped by the key and
// the period number (with the total as a second grouping set of the same pass), and the
// grouped rows are turned into period columns on the client in one pass. Nothing is asked
// per row.
//
// A report states only its pieces: the tables and joins of a line, the measures (an
// expression per line), the keys (an expression per line, the names shown for it) and the
// condition (a ListQuery of " and …" conditions, values bound):
//
//   reports::PivotShape s;
//   s.from = "StoreGoodsInOut a join StoreGoodsInOutDetail b on a.InOutRecnum = b.InOutRecnum "
//            "join GoodsInfoList c on b.GoodsCode = c.GoodsCode";
//   s.unit = reports::PeriodUnit::Week;
//   s.key = reports::partnerKey("a.ClientID");
//   s.measure = {"数量", "b.Amount"};
//   reports::loadPivot(db, s, condition, *result);   // PXID, ClientID, hj, SumDay, day1 …
//
// Periods always follow the document date (s.date). Weeks begin on Monday whatever the
// server's language: week 1 is the week that holds 1 January, a new week starts every
// Monday (the ISO weekday, which no setting changes), so a year has at most 54 weeks.
#pragma once

#include "lists/ListQuery.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Connection;
class DataSet;

namespace reports {

enum class PeriodUnit { Day, Week, Month };

// The number of period columns: 31 days, 56 weeks, 12 months.
int periodCount(PeriodUnit unit);
// A period column's caption: "1日", "1周", "1月".
QString periodCaption(PeriodUnit unit, int n);
// The period number of a line's date column (1 … periodCount).
QString periodNumberSql(PeriodUnit unit, const QString& date);
// The row of the period dimension: year * 100 + month for days, else the year.
QString periodRowSql(PeriodUnit unit, const QString& date);
// Its label: "2020年3月" or "2020年".
QString periodRowLabel(PeriodUnit unit, qint64 row);
// The caption of the period dimension: "年月" for days, else "年".
QString periodDimensionCaption(PeriodUnit unit);

// One figure summed over the lines.
struct Measure {
    QString caption;       // "数量"
    QString expr;          // per line ("b.Amount"; "1" counts lines)
    bool money = false;    // shown "#0.00"
    bool cost = false;     // a cost, profit or margin: only with right 104030
    QString column{};      // rankings: the result column ("SumAmount"); pivots leave it empty
};

// A name shown for a grouped key: the result column and its SQL, "%1" standing for the
// grouped key ("g.ClientID").
struct KeyLabel {
    QString column;
    QString sql;
};

// A grouping key.
struct GroupKey {
    QString column;            // the result column of the key ("ClientID")
    QString expr;              // its value per line ("a.ClientID")
    QList<KeyLabel> labels;    // the names shown (none: the key is shown as it is)
    QString join;              // joined once for the labels ("%1" the grouped key)
    // A second person of the same line ("a.SellMan2"): the line is shared between the named
    // persons, each taking an equal part; a person named twice takes one part only, and a
    // line without a person is left out. The total counts each such line once, in full.
    QString shared;
    // A text key (a person's code): grouped bytewise (collate "C"), which makes the same groups
    // as the database's own collation (equal texts are equal bytes) at a fraction of the cost
    // of comparing by language rules; names and the order shown still follow the database.
    bool text = false;
};

// A key whose name is looked up: a partner, a warehouse, a department or a person column.
GroupKey partnerKey(const QString& expr, const QString& column = QStringLiteral("ClientID"));
GroupKey storeKey(const QString& expr, const QString& column = QStringLiteral("StoreID"));
GroupKey departKey(const QString& expr, const QString& column = QStringLiteral("DepartID"));
GroupKey personKey(const QString& expr, const QString& column);
// A key shown as it is (a design number).
GroupKey plainKey(const QString& expr, const QString& column);
// The first person shared with a second (salesman and second salesman).
GroupKey sharedPersonKey(const QString& first, const QString& second, const QString& column);

// ---------------------------------------------------------------------------- pivots
struct PivotShape {
    QString from;                        // the tables and joins of one line
    QString date = QStringLiteral("a.InOutDate");   // decides the period
    PeriodUnit unit = PeriodUnit::Day;
    std::optional<GroupKey> key;         // none: the period rows ("2020年3月", "2020年")
    Measure measure;
};

// The statement: one row per key k with its name hj and its periods as arrays: pns (the
// period numbers), vs (the row's measure), ws (a shared key's whole lines, for the total).
ListQuery pivotStatement(const PivotShape& shape, const ListQuery& condition);
// Runs it and fills out (made anew): PXID, the key column (when there is a key), hj, SumDay,
// day1 … dayN; the dimension rows by label descending (period rows latest first, rows
// without a name last), then the total row "合计" (its measures empty when nothing was
// selected). Period columns hold 0 where nothing fell. Throws DbError.
void loadPivot(Connection& db, const PivotShape& shape, const ListQuery& condition, DataSet& out);

// ---------------------------------------------------------------------------- rankings
struct RankingShape {
    QString from;
    QString date = QStringLiteral("a.InOutDate");
    int dateDepth = 0;                   // 0 none, 1 year, 2 year and month, 3 the day
    QList<GroupKey> keys;                // every key a mode may use, in result order
    QList<int> used;                     // the keys this mode groups by
    QList<Measure> measures;             // each into its column
    int orderBy = 0;                     // the measure the rows are ranked by (descending)
    QString averageOf;                   // "SumMoneyes/SumAmount": AvePrice, empty: none
};

// The statement: mc (the rank), DayData, every key's label columns (empty when not
// grouped), the measures and AvePrice, ordered by the measure.
ListQuery rankingStatement(const RankingShape& shape, const ListQuery& condition);
// Runs it into out (on out's connection), the ranks 1, 2, … in mc. Throws DbError.
void loadRanking(const RankingShape& shape, const ListQuery& condition, DataSet& out);

} // namespace reports
