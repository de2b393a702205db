#include "reports/GroupedReport.h"

#include "core/Currency.h"
#include "db/Connection.h"
#include "db/DataSet.h"

#include <QHash>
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

// The number of persons a shared line names (1 or 2).
QString sharedCount(const GroupKey& k)
{
    // never 0 on a row that names someone; nullif keeps the server from dividing early
    return QStringLiteral("nullif(") + namedCount(k.expr) + QStringLiteral(" + ") + namedCount(k.shared)
        + QStringLiteral(", 0)");
}

// The persons of a shared line as rows v(k, whole): the first when named, the second when
// named and not the first again; whole marks the row that carries the line for the total.
QString sharedPersons(const GroupKey& k)
{
    return QStringLiteral(" cross join lateral (values (case when %1 then %2 end, 1), (case when %3 and trim(%4) <> "
                          "coalesce(trim(%2), '') then %4 end, case when %1 then 0 else 1 end)) v(k, whole)")
        .arg(named(k.expr), k.expr, named(k.shared), k.shared);
}

QString measureSum(const QString& v) { return QStringLiteral("round(sum(%1), 4)").arg(v); }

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
    switch (unit) {
    case PeriodUnit::Day: return QStringLiteral("extract(day from %1)::int").arg(date);
    case PeriodUnit::Month: return QStringLiteral("extract(month from %1)::int").arg(date);
    case PeriodUnit::Week:
        // Monday weeks counted from the week that holds 1 January, the same on every server
        return QStringLiteral("((%1::date - date_trunc('week', date_trunc('year', %1))::date) / 7 + 1)").arg(date);
    }
    return QString();
}

QString periodRowSql(PeriodUnit unit, const QString& date)
{
    if (unit == PeriodUnit::Day)
        return QStringLiteral("(extract(year from %1)::int * 100 + extract(month from %1)::int)").arg(date);
    return QStringLiteral("extract(year from %1)::int").arg(date);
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
    return makeLookup(expr, column, QStringLiteral("DepartPeson"), QStringLiteral("C_code"), QStringLiteral("C_name"),
                      column + QStringLiteral("Name"));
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
ListQuery pivotStatement(const PivotSpec& s, const ListQuery& condition)
{
    const QString pn = periodNumberSql(s.unit, s.date);
    const QString m = QStringLiteral("(") + s.measure.expr + QStringLiteral(")::numeric");
    const QString where = whereText(condition);
    const bool shared = s.key && !s.key->shared.isEmpty();

    QString lines;
    if (!s.key) {
        lines = QStringLiteral("select ") + periodRowSql(s.unit, s.date) + QStringLiteral(" as k, ") + pn
            + QStringLiteral(" as pn, ") + m + QStringLiteral(" as v from ") + s.from + where;
    } else if (!shared) {
        lines = QStringLiteral("select ") + s.key->expr + QStringLiteral(" as k, ") + pn + QStringLiteral(" as pn, ") + m
            + QStringLiteral(" as v from ") + s.from + where;
    } else {
        // each named person takes an equal part of the line, the total the line once: one
        // pass over the lines, each giving a row per person it names
        lines = QStringLiteral("select v.k, ") + pn + QStringLiteral(" as pn, ") + m + QStringLiteral(" / ")
            + sharedCount(*s.key) + QStringLiteral(" as v, ") + m + QStringLiteral(" * v.whole as w from ") + s.from
            + sharedPersons(*s.key) + where + QStringLiteral(" and v.k is not null");
    }

    QString grouped = QStringLiteral("select grouping(l.k) as grp, l.k, l.pn, ") + measureSum(QStringLiteral("l.v"))
        + QStringLiteral(" as v");
    if (shared) grouped += QStringLiteral(", ") + measureSum(QStringLiteral("l.w")) + QStringLiteral(" as w");
    grouped += QStringLiteral(" from (") + lines + QStringLiteral(") l group by grouping sets ((l.k, l.pn), (l.pn))");

    QString outer;
    if (!s.key) {
        outer = QStringLiteral("select r.*, null::text as hj from (") + grouped
            + QStringLiteral(") r order by r.grp, r.k desc");
    } else {
        const QString ref = QStringLiteral("r.k");
        QString label = s.key->labels.isEmpty() ? ref + QStringLiteral("::text")
                                                : QString(s.key->labels.first().sql).replace(QStringLiteral("%1"), ref);
        outer = QStringLiteral("select r.*, ") + label + QStringLiteral(" as hj from (") + grouped + QStringLiteral(") r")
            + QString(s.key->join).replace(QStringLiteral("%1"), ref)
            + QStringLiteral(" order by r.grp, hj desc nulls last, r.k");
    }
    ListQuery q(outer);
    for (const auto& [n, v] : condition.params().items()) q.bindValue(n, v);
    return q;
}

void loadPivot(Connection& db, const PivotSpec& s, const ListQuery& condition, DataSet& out)
{
    const ListQuery q = pivotStatement(s, condition);
    SqlResult r = db.run(q.sql(), q.params());
    const int n = periodCount(s.unit);
    const bool shared = s.key && !s.key->shared.isEmpty();

    QVector<FieldDef> fields;
    fields << FieldDef::of(QStringLiteral("PXID"), FieldType::Integer);
    const int cGrp = r.columnIndex(QStringLiteral("grp")), cK = r.columnIndex(QStringLiteral("k")),
              cPn = r.columnIndex(QStringLiteral("pn")), cV = r.columnIndex(QStringLiteral("v")),
              cW = r.columnIndex(QStringLiteral("w")), cHj = r.columnIndex(QStringLiteral("hj"));
    if (s.key) fields << FieldDef::of(s.key->column, r.columnType(cK));
    fields << FieldDef::of(QStringLiteral("hj"), FieldType::String) << FieldDef::of(QStringLiteral("SumDay"), FieldType::Money);
    for (int i = 1; i <= n; ++i) fields << FieldDef::of(QStringLiteral("day") + QString::number(i), FieldType::Money);

    // one pass over the grouped rows, which come ordered by their row
    struct Row {
        QVariant key;
        QString label;
        std::vector<Currency> periods;
        Currency sum;
    };
    std::vector<Row> rows;
    std::optional<Row> total;
    int lastGrp = -1;
    QVariant lastKey;
    while (r.next()) {
        const int grp = r.value(cGrp).toInt();
        const QVariant key = r.value(cK);
        const int period = r.value(cPn).toInt();
        const Currency value = Currency::fromVariant(r.value(grp == 1 && shared ? cW : cV));
        Row* row = nullptr;
        if (grp == 1) {
            if (!total) total = Row{QVariant(), QStringLiteral("合计"), std::vector<Currency>(size_t(n)), Currency()};
            row = &*total;
        } else {
            if (rows.empty() || lastGrp != 0 || key != lastKey || key.isNull() != lastKey.isNull()) {
                QString label = s.key ? r.value(cHj).toString() : periodRowLabel(s.unit, key.toLongLong());
                rows.push_back(Row{key, label, std::vector<Currency>(size_t(n)), Currency()});
            }
            row = &rows.back();
        }
        lastGrp = grp;
        lastKey = key;
        if (period >= 1 && period <= n) row->periods[size_t(period - 1)] += value;
        row->sum += value;
    }

    out.close();
    out.createFields(fields);
    auto put = [&](int pxid, const Row& row, bool empty) {
        QVariantList values;
        values << pxid;
        if (s.key) values << row.key;
        values << (row.label.isNull() ? QVariant() : QVariant(row.label));
        values << (empty ? QVariant() : row.sum.toVariant());
        for (int i = 0; i < n; ++i) values << (empty ? QVariant() : row.periods[size_t(i)].toVariant());
        out.appendRow(values);
    };
    for (const Row& row : rows) put(0, row, false);
    if (total) put(1, *total, false);
    else put(1, Row{QVariant(), QStringLiteral("合计"), std::vector<Currency>(size_t(n)), Currency()}, true);
    out.first();
}

// ---------------------------------------------------------------------------- rankings
ListQuery rankingStatement(const RankingSpec& s, const ListQuery& condition)
{
    const QString where = whereText(condition);
    const std::optional<int> sharedKey = [&]() -> std::optional<int> {
        for (int i : s.used)
            if (!s.keys[i].shared.isEmpty()) return i;
        return std::nullopt;
    }();

    QStringList cols;   // the grouped columns
    static const char* dateParts[] = {"year", "month", "day"};
    QStringList parts;
    for (int d = 0; d < s.dateDepth; ++d)
        parts << QStringLiteral("extract(%1 from %2)::int as k_%1").arg(QLatin1String(dateParts[d]), s.date);
    for (int i : s.used) {
        const GroupKey& k = s.keys[i];
        parts << (sharedKey == i ? QStringLiteral("v.k") : k.expr) + QStringLiteral(" as ") + k.column;
    }
    const QString cs = sharedKey ? QStringLiteral(" / ") + sharedCount(s.keys[*sharedKey]) : QString();
    for (int j = 0; j < s.measures.size(); ++j)
        parts << QStringLiteral("(") + s.measures[j].expr + QStringLiteral(")::numeric") + cs + QStringLiteral(" as m")
                + QString::number(j);
    QString lines = QStringLiteral("select ") + parts.join(QStringLiteral(", ")) + QStringLiteral(" from ") + s.from;
    if (sharedKey) lines += sharedPersons(s.keys[*sharedKey]);
    lines += where;
    if (sharedKey) lines += QStringLiteral(" and v.k is not null");
    for (int d = 0; d < s.dateDepth; ++d) cols << QStringLiteral("k_") + QLatin1String(dateParts[d]);
    for (int i : s.used) cols << s.keys[i].column;

    QStringList sums;
    for (int j = 0; j < s.measures.size(); ++j)
        sums << measureSum(QStringLiteral("l.m") + QString::number(j)) + QStringLiteral(" as ") + s.measures[j].column;
    QString grouped = QStringLiteral("select ") + (cols.isEmpty() ? QString() : QStringLiteral("l.") + cols.join(QStringLiteral(", l.")) + QStringLiteral(", "))
        + sums.join(QStringLiteral(", ")) + QStringLiteral(" from (") + lines + QStringLiteral(") l");
    if (!cols.isEmpty()) grouped += QStringLiteral(" group by l.") + cols.join(QStringLiteral(", l."));

    QString dayData = QStringLiteral("''");
    if (s.dateDepth >= 1) dayData = QStringLiteral("g.k_year || '年'");
    if (s.dateDepth >= 2) dayData += QStringLiteral(" || g.k_month || '月'");
    if (s.dateDepth >= 3) dayData += QStringLiteral(" || g.k_day || '日'");

    QStringList outer;
    outer << QStringLiteral("0 as mc") << dayData + QStringLiteral(" as DayData");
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
    for (const Measure& m : s.measures) outer << QStringLiteral("g.") + m.column;
    if (!s.averageOf.isEmpty()) {
        const QStringList ab = s.averageOf.split(QLatin1Char('/'));
        outer << QStringLiteral("case when g.%2 <> 0 then round(g.%1 / g.%2, 4) end as AvePrice").arg(ab[0], ab[1]);
    }
    const QString sql = QStringLiteral("select ") + outer.join(QStringLiteral(", ")) + QStringLiteral(" from (") + grouped
        + QStringLiteral(") g") + joins + QStringLiteral(" order by g.") + s.measures[s.orderBy].column
        + QStringLiteral(" desc nulls last");
    ListQuery q(sql);
    for (const auto& [n, v] : condition.params().items()) q.bindValue(n, v);
    return q;
}

void loadRanking(const RankingSpec& s, const ListQuery& condition, DataSet& out)
{
    const ListQuery q = rankingStatement(s, condition);
    out.close();
    out.open(q.sql(), q.params());
    out.disableControls();
    for (int row = 0; row < out.recordCount(); ++row) out.setValue(row, QStringLiteral("mc"), row + 1);
    out.enableControls();
    out.first();
}

// ---------------------------------------------------------------------------- conditions
void goodsFolderScope(ListQuery& q, const DataScopes& scopes, const QString& alias)
{
    // goods without a folder belong to no folder, but an unlimited operator sees them
    if (scopes.goodsFolders.isLimited()) q.scope(scopes.goodsFolders, alias);
}

} // namespace reports
