#include "reports/GroupedReport.h"

#include "core/Currency.h"
#include "db/Connection.h"
#include "db/DataSet.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace reports {

namespace {

// A person (or other text) column that names someone.
QString named(const QString& expr) { return QStringLiteral("coalesce(trim(%1), '') <> ''").arg(expr); }
QString namedCount(const QString& expr)
{
    return QStringLiteral("(case when %1 then 1 else 0 end)").arg(named(expr));
}

GroupKey makeLookup(const QString& expr, const QString& column, const QString& table, const QString& idColumn,
                    const QString& nameColumn, const QString& labelColumn)
{
    GroupKey k;
    k.column = column;
    k.expr = expr;
    const QString alias = QStringLiteral("lk_") + column;
    k.join = QStringLiteral(" left join ") + table + QLatin1Char(' ') + alias + QStringLiteral(" on ") + alias
        + QLatin1Char('.') + idColumn + QStringLiteral(" = %1");
    k.labels = {{labelColumn, alias + QLatin1Char('.') + nameColumn}};
    return k;
}

// The number of different persons a shared line names (1 or 2): first and second are the two
// person columns of a row. A person named twice is one person and takes the whole line.
QString sharedCount(const QString& first, const QString& second)
{
    // never 0 on a row that names someone; nullif keeps the server from dividing early
    return QStringLiteral("nullif(") + namedCount(first)
        + QStringLiteral(" + (case when %1 and trim(%2) <> coalesce(trim(%3), '') then 1 else 0 end), 0)")
              .arg(named(second), second, first);
}

// The persons of a shared row as rows v(k, whole): the first when named, the second when
// named and not the first again; whole marks the row that carries the line for the total.
QString sharedPersons(const QString& first, const QString& second)
{
    return QStringLiteral(" cross join lateral (values (case when %1 then %2 end, 1), (case when %3 and trim(%4) <> "
                          "coalesce(trim(%2), '') then %4 end, case when %1 then 0 else 1 end)) v(k, whole)")
        .arg(named(first), first, named(second), second);
}

// The sum of a measure over the lines; counting lines needs no arithmetic per line.
QString lineSum(const Measure& m)
{
    if (m.expr.trimmed() == QLatin1String("1")) return QStringLiteral("count(*)::numeric");
    return QStringLiteral("sum((") + m.expr + QStringLiteral(")::numeric)");
}

// A key's value as grouped: a text key compared bytewise.
QString groupedExpr(const GroupKey& k, const QString& expr)
{
    return k.text ? QStringLiteral("(") + expr + QStringLiteral(") collate \"C\"") : expr;
}

QString whereText(const ListQuery& condition) { return QStringLiteral(" where 1 = 1") + condition.sql(); }

} // namespace

// ---------------------------------------------------------------------------- periods
int periodCount(PeriodUnit unit)
{
    switch (unit) {
    case PeriodUnit::Day: return 31;
    case PeriodUnit::Week: return 56;
    case PeriodUnit::Month: return 12;
    }
    return 0;
}

QString periodCaption(PeriodUnit unit, int n)
{
    switch (unit) {
    case PeriodUnit::Day: return QString::number(n) + QStringLiteral("日");
    case PeriodUnit::Week: return QString::number(n) + QStringLiteral("周");
    case PeriodUnit::Month: return QString::number(n) + QStringLiteral("月");
    }
    return QString();
}

QString periodNumberSql(PeriodUnit unit, const QString& date)
{
    // date_part (a double) costs less per line than extract (a numeric)
    switch (unit) {
    case PeriodUnit::Day: return QStringLiteral("date_part('day', %1)::int").arg(date);
    case PeriodUnit::Month: return QStringLiteral("date_part('month', %1)::int").arg(date);
    case PeriodUnit::Week:
        // Monday weeks counted from the week that holds 1 January, the same on every server:
        // the ISO weekday of 1 January follows from the day's own weekday and day of the year
        return QStringLiteral("((date_part('doy', %1)::int - 1 + ((date_part('isodow', %1)::int - date_part('doy', %1)::int) "
                              "% 7 + 7) % 7) / 7 + 1)")
            .arg(date);
    }
    return QString();
}

QString periodRowSql(PeriodUnit unit, const QString& date)
{
    if (unit == PeriodUnit::Day)
        return QStringLiteral("(date_part('year', %1)::int * 100 + date_part('month', %1)::int)").arg(date);
    return QStringLiteral("date_part('year', %1)::int").arg(date);
}

QString periodRowLabel(PeriodUnit unit, qint64 row)
{
    if (unit == PeriodUnit::Day)
        return QString::number(row / 100) + QStringLiteral("年") + QString::number(row % 100) + QStringLiteral("月");
    return QString::number(row) + QStringLiteral("年");
}

QString periodDimensionCaption(PeriodUnit unit)
{
    return unit == PeriodUnit::Day ? QStringLiteral("年月") : QStringLiteral("年");
}

// ---------------------------------------------------------------------------- keys
GroupKey partnerKey(const QString& expr, const QString& column)
{
    return makeLookup(expr, column, QStringLiteral("ClientInfo"), QStringLiteral("ClientID"),
                      QStringLiteral("ClientName"), QStringLiteral("ClientName"));
}

GroupKey storeKey(const QString& expr, const QString& column)
{
    return makeLookup(expr, column, QStringLiteral("YansecimaKf"), QStringLiteral("StoreID"), QStringLiteral("TypeName"),
                      QStringLiteral("StoreName"));
}

GroupKey departKey(const QString& expr, const QString& column)
{
    return makeLookup(expr, column, QStringLiteral("Department"), QStringLiteral("DepartID"),
                      QStringLiteral("DepartName"), QStringLiteral("DepartName"));
}

GroupKey personKey(const QString& expr, const QString& column)
{
    GroupKey k = makeLookup(expr, column, QStringLiteral("DepartPeson"), QStringLiteral("C_code"),
                            QStringLiteral("C_name"), column + QStringLiteral("Name"));
    k.text = true;
    return k;
}

GroupKey plainKey(const QString& expr, const QString& column)
{
    GroupKey k;
    k.column = column;
    k.expr = expr;
    return k;
}

GroupKey sharedPersonKey(const QString& first, const QString& second, const QString& column)
{
    GroupKey k = personKey(first, column);
    k.shared = second;
    return k;
}

// ---------------------------------------------------------------------------- pivots
// Three steps of one statement: the lines grouped by key and period (the only step that
// reads lines, as a bare month × goods grouping would); for a shared key, the groups of a
// salesman pair split between the two; then one row per key with its periods as arrays and
// its name. The total row is the sum of the rows (every line lies in exactly one row; a
// shared line is carried whole by one of its rows).
ListQuery pivotStatement(const PivotShape& s, const ListQuery& condition)
{
    const QString where = whereText(condition);
    const bool shared = s.key && !s.key->shared.isEmpty();
    const QString sum = lineSum(s.measure);

    // The period of a line. A week is grouped by its year and its Monday week counted from a
    // Monday long past (plain arithmetic on the date), both in one integer (year * 100000 +
    // week: one sort key instead of two); its number in the year is worked out on the groups.
    QString periodCols;
    int periodColCount = 1;
    QString periodOf;   // over the grouped row x
    if (s.unit == PeriodUnit::Week) {
        periodCols = QStringLiteral("date_part('year', %1)::int * 100000 + (%1::date - date '1900-01-01') / 7 as yw").arg(s.date);
        periodOf = QStringLiteral("(x.yw % 100000 - (make_date(x.yw / 100000, 1, 1) - date '1900-01-01') / 7 + 1)");
    } else {
        periodCols = periodNumberSql(s.unit, s.date) + QStringLiteral(" as pn");
        periodOf = QStringLiteral("x.pn");
    }
    auto positions = [](int n) {
        QStringList l;
        for (int i = 1; i <= n; ++i) l << QString::number(i);
        return l.join(QStringLiteral(", "));
    };

    QString grouped;
    if (!shared) {
        const QString key = s.key ? groupedExpr(*s.key, s.key->expr) : periodRowSql(s.unit, s.date);
        grouped = QStringLiteral("select x.k, ") + periodOf + QStringLiteral(" as pn, x.v from (select ") + key
            + QStringLiteral(" as k, ") + periodCols + QStringLiteral(", ") + sum + QStringLiteral(" as v from ") + s.from
            + where + QStringLiteral(" group by ") + positions(1 + periodColCount) + QStringLiteral(") x");
    } else {
        const QString pairs = QStringLiteral("select ") + groupedExpr(*s.key, s.key->expr) + QStringLiteral(" as f1, ")
            + groupedExpr(*s.key, s.key->shared) + QStringLiteral(" as f2, ") + periodCols + QStringLiteral(", ") + sum + QStringLiteral(" as m from ") + s.from
            + where + QStringLiteral(" group by ") + positions(2 + periodColCount);
        grouped = QStringLiteral("select v.k, ") + periodOf + QStringLiteral(" as pn, sum(x.m / ")
            + sharedCount(QStringLiteral("x.f1"), QStringLiteral("x.f2"))
            + QStringLiteral(") as v, sum(x.m * v.whole) as w from (") + pairs + QStringLiteral(") x")
            + sharedPersons(QStringLiteral("x.f1"), QStringLiteral("x.f2"))
            + QStringLiteral(" where v.k is not null group by 1, 2");
    }
    QString rows = QStringLiteral("select r.k, array_agg(r.pn) as pns, array_agg(round(r.v, 4)) as vs");
    if (shared) rows += QStringLiteral(", array_agg(round(r.w, 4)) as ws");
    rows += QStringLiteral(" from (") + grouped + QStringLiteral(") r group by r.k");

    QString outer;
    if (!s.key) {
        outer = QStringLiteral("select g.*, null::text as hj from (") + rows + QStringLiteral(") g order by g.k desc");
    } else {
        const QString ref = QStringLiteral("g.k");
        const QString label = s.key->labels.isEmpty() ? ref + QStringLiteral("::text")
                                                      : QString(s.key->labels.first().sql).replace(QStringLiteral("%1"), ref);
        outer = QStringLiteral("select g.*, ") + label + QStringLiteral(" as hj from (") + rows + QStringLiteral(") g")
            + QString(s.key->join).replace(QStringLiteral("%1"), ref)
            + QStringLiteral(" order by hj desc nulls last, g.k") + (s.key->text ? QStringLiteral(" collate \"default\"") : QString());
    }
    ListQuery q(outer);
    for (const auto& [n, v] : condition.params().items()) q.bindValue(n, v);
    return q;
}

namespace {

// The elements of a server array's text "{1,2.5,NULL}", each handed to f as a view (no
// copies: a five-year pivot reads a hundred thousand and more of them).
template <typename F>
void forEachItem(QStringView text, F&& f)
{
    if (text.size() < 2) return;
    text = text.mid(1, text.size() - 2);
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == QLatin1Char(',')) {
            if (i > start) f(text.mid(start, i - start));
            start = i + 1;
        }
}

// A period number of an array.
int itemInt(QStringView t)
{
    int v = 0;
    bool neg = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (i == 0 && c == u'-') neg = true;
        else if (c >= u'0' && c <= u'9') v = v * 10 + (c - u'0');
        else return 0;   // never a period
    }
    return neg ? -v : v;
}

// A measure of an array (rounded to 4 places by the statement): read as its digits, the
// rare other text (an exponent, more places) through Currency's own parsing.
Currency itemMoney(QStringView t)
{
    std::int64_t whole = 0, frac = 0;
    int places = 0;
    qsizetype i = 0;
    const bool neg = !t.isEmpty() && t[0] == QLatin1Char('-');
    if (neg) ++i;
    bool plain = i < t.size() && t.size() <= 24;
    for (; plain && i < t.size() && t[i] != QLatin1Char('.'); ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9' || whole > 922337203685477LL) plain = false;
        else whole = whole * 10 + (c - u'0');
    }
    if (plain && i < t.size())
        for (++i; plain && i < t.size(); ++i) {
            const char16_t c = t[i].unicode();
            if (c < u'0' || c > u'9' || places == 4) {
                plain = false;
            } else {
                frac = frac * 10 + (c - u'0');
                ++places;
            }
        }
    if (!plain) return Currency::fromVariant(QVariant(t.toString()));
    for (; places < 4; ++places) frac *= 10;
    const std::int64_t raw = whole * Currency::Scale + frac;
    return Currency::fromRaw(neg ? -raw : raw);
}

} // namespace

void loadPivot(Connection& db, const PivotShape& s, const ListQuery& condition, DataSet& out)
{
    const ListQuery q = pivotStatement(s, condition);
    SqlResult r = db.run(q.sql(), q.params());
    const int n = periodCount(s.unit);
    const bool shared = s.key && !s.key->shared.isEmpty();

    QVector<FieldDef> fields;
    fields << FieldDef::of(QStringLiteral("PXID"), FieldType::Integer);
    const int cK = r.columnIndex(QStringLiteral("k")), cPns = r.columnIndex(QStringLiteral("pns")),
              cVs = r.columnIndex(QStringLiteral("vs")), cWs = r.columnIndex(QStringLiteral("ws")),
              cHj = r.columnIndex(QStringLiteral("hj"));
    if (s.key) fields << FieldDef::of(s.key->column, r.columnType(cK));
    fields << FieldDef::of(QStringLiteral("hj"), FieldType::String) << FieldDef::of(QStringLiteral("SumDay"), FieldType::Money);
    for (int i = 1; i <= n; ++i) fields << FieldDef::of(QStringLiteral("day") + QString::number(i), FieldType::Money);

    out.close();
    out.createFields(fields);
    out.disableControls();
    std::vector<Currency> total(static_cast<size_t>(n));
    Currency totalSum;
    bool any = false;
    // the period numbers of a row, reused from row to row
    std::vector<int> pns;
    pns.reserve(size_t(n) + 1);
    auto periodsOf = [&](const QString& vs, std::vector<Currency>& periods, Currency& sum) {
        size_t i = 0;
        forEachItem(vs, [&](QStringView item) {
            const size_t at = i++;
            if (at >= pns.size() || item == QLatin1String("NULL")) return;
            const int period = pns[at];
            const Currency v = itemMoney(item);
            if (period >= 1 && period <= n) periods[size_t(period - 1)] += v;
            sum += v;
        });
    };
    std::vector<Currency> periods(static_cast<size_t>(n));
    while (r.next()) {
        any = true;
        const QVariant key = r.value(cK);
        pns.clear();
        forEachItem(r.value(cPns).toString(), [&](QStringView item) { pns.push_back(itemInt(item)); });
        std::fill(periods.begin(), periods.end(), Currency());
        Currency sum;
        periodsOf(r.value(cVs).toString(), periods, sum);
        if (shared) periodsOf(r.value(cWs).toString(), total, totalSum);
        else {
            for (int i = 0; i < n; ++i) total[size_t(i)] += periods[size_t(i)];
            totalSum += sum;
        }
        QVariantList values;
        values.reserve(n + 4);
        values << 0;
        if (s.key) values << key;
        values << (s.key ? r.value(cHj) : QVariant(periodRowLabel(s.unit, key.toLongLong())));
        values << sum.toVariant();
        for (int i = 0; i < n; ++i) values << periods[size_t(i)].toVariant();
        out.appendRow(values);
    }
    // the total row: its measures empty when nothing was selected
    QVariantList values;
    values << 1;
    if (s.key) values << QVariant();
    values << QStringLiteral("合计") << (any ? totalSum.toVariant() : QVariant());
    for (int i = 0; i < n; ++i) values << (any ? total[size_t(i)].toVariant() : QVariant());
    out.appendRow(values);
    out.enableControls();
    out.first();
}

// ---------------------------------------------------------------------------- rankings
// The lines grouped once by every key of the mode (a salesman pair as its two columns),
// the pairs split between their salesmen, then names, the date as text, the average and
// the rank (row_number over the order the rows come in).
ListQuery rankingStatement(const RankingShape& s, const ListQuery& condition)
{
    const QString where = whereText(condition);
    const std::optional<int> sharedKey = [&]() -> std::optional<int> {
        for (int i : s.used)
            if (!s.keys[i].shared.isEmpty()) return i;
        return std::nullopt;
    }();

    QStringList keys;   // the grouped columns of the first step
    QStringList parts;
    if (s.dateDepth > 0) {
        const QString d = s.dateDepth == 1 ? QStringLiteral("date_trunc('year', %1)::date").arg(s.date)
            : s.dateDepth == 2             ? QStringLiteral("date_trunc('month', %1)::date").arg(s.date)
                                           : QStringLiteral("%1::date").arg(s.date);
        parts << d + QStringLiteral(" as k_date");
        keys << QStringLiteral("k_date");
    }
    for (int i : s.used) {
        const GroupKey& k = s.keys[i];
        if (sharedKey == i) {
            parts << groupedExpr(k, k.expr) + QStringLiteral(" as k_f1") << groupedExpr(k, k.shared) + QStringLiteral(" as k_f2");
            keys << QStringLiteral("k_f1") << QStringLiteral("k_f2");
        } else {
            parts << groupedExpr(k, k.expr) + QStringLiteral(" as ") + k.column;
            keys << k.column;
        }
    }
    QStringList numbers;
    for (int j = 0; j < s.measures.size(); ++j) parts << lineSum(s.measures[j]) + QStringLiteral(" as m") + QString::number(j);
    QString grouped = QStringLiteral("select ") + parts.join(QStringLiteral(", ")) + QStringLiteral(" from ") + s.from + where;
    if (!keys.isEmpty()) {
        QStringList positions;
        for (int i = 1; i <= keys.size(); ++i) positions << QString::number(i);
        grouped += QStringLiteral(" group by ") + positions.join(QStringLiteral(", "));
    }

    QStringList cols;   // the grouped columns as the outer step sees them
    if (s.dateDepth > 0) cols << QStringLiteral("k_date");
    for (int i : s.used) cols << s.keys[i].column;
    if (sharedKey) {
        // the pairs split: each named salesman his part of the pair's sums
        QStringList split;
        for (const QString& c : cols)
            split << (c == s.keys[*sharedKey].column ? QStringLiteral("v.k as ") + c : QStringLiteral("x.") + c);
        const QString cs = sharedCount(QStringLiteral("x.k_f1"), QStringLiteral("x.k_f2"));
        for (int j = 0; j < s.measures.size(); ++j)
            split << QStringLiteral("sum(x.m%1 / ").arg(j) + cs + QStringLiteral(") as m") + QString::number(j);
        QStringList positions;
        for (int i = 1; i <= cols.size(); ++i) positions << QString::number(i);
        grouped = QStringLiteral("select ") + split.join(QStringLiteral(", ")) + QStringLiteral(" from (") + grouped
            + QStringLiteral(") x") + sharedPersons(QStringLiteral("x.k_f1"), QStringLiteral("x.k_f2"))
            + QStringLiteral(" where v.k is not null group by ") + positions.join(QStringLiteral(", "));
    }

    // the date key as text, numbers without leading zeros: 2020年3月5日
    static const char* dayFormats[] = {"", "FMYYYY年", "FMYYYY年FMMM月", "FMYYYY年FMMM月FMDD日"};
    const QString dayData = s.dateDepth > 0
        ? QStringLiteral("to_char(g.k_date, '%1')").arg(QString::fromUtf8(dayFormats[std::clamp(s.dateDepth, 1, 3)]))
        : QStringLiteral("''");

    const QString order = QStringLiteral("g.m") + QString::number(s.orderBy) + QStringLiteral(" desc nulls last");
    QStringList outer;
    outer << QStringLiteral("row_number() over (order by ") + order + QStringLiteral(")::int as mc")
          << dayData + QStringLiteral(" as DayData");
    QString joins;
    for (int i = 0; i < s.keys.size(); ++i) {
        const GroupKey& k = s.keys[i];
        const bool used = s.used.contains(i);
        const QString ref = QStringLiteral("g.") + k.column;
        if (used) joins += QString(k.join).replace(QStringLiteral("%1"), ref);
        for (const KeyLabel& l : k.labels)
            outer << (used ? QString(l.sql).replace(QStringLiteral("%1"), ref) : QStringLiteral("null::text"))
                    + QStringLiteral(" as ") + l.column;
    }
    for (int j = 0; j < s.measures.size(); ++j)
        outer << QStringLiteral("round(g.m%1, 4) as ").arg(j) + s.measures[j].column;
    if (!s.averageOf.isEmpty()) {
        const QStringList ab = s.averageOf.split(QLatin1Char('/'));
        int a = 0, b = 0;
        for (int j = 0; j < s.measures.size(); ++j) {
            if (s.measures[j].column == ab[0]) a = j;
            if (s.measures[j].column == ab[1]) b = j;
        }
        outer << QStringLiteral("case when g.m%2 <> 0 then round(g.m%1 / g.m%2, 4) end as AvePrice").arg(a).arg(b);
    }
    const QString sql = QStringLiteral("select ") + outer.join(QStringLiteral(", ")) + QStringLiteral(" from (") + grouped
        + QStringLiteral(") g") + joins + QStringLiteral(" order by ") + order;
    ListQuery q(sql);
    for (const auto& [n, v] : condition.params().items()) q.bindValue(n, v);
    return q;
}

void loadRanking(const RankingShape& s, const ListQuery& condition, DataSet& out)
{
    const ListQuery q = rankingStatement(s, condition);
    out.close();
    out.open(q.sql(), q.params());
}

} // namespace reports
