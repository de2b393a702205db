/*
 * Builds the one statement behind the statistics. The inner select turns each filtered trip, or
 * each porter row of a trip, into typed key columns plus figures; the outer select groups by those
 * keys, joins the names and ranks the groups. A grouping works by filling its own key columns and
 * leaving the others NULL, so a single statement text serves all of them. The filter goes on the
 * inner select, before the nesting, because its conditions use the aliases of tripSource().
 */
#include "DeliveryStatsQuery.h"

namespace deliverylists {

namespace {

// Indexed by the value of StatsRanking, so both orders must stay the same: Porterage = 2 picks
// TruckageFee. Each name must also be a column of the grouped subselect g.
const char* const kRankColumns[] = {"SumDan", "AreFee", "TruckageFee", "GuolvFee", "OntherFee", "SumFee", "GoodsNumber", "TangNum"};

// The group keys of one trip row: year, month, day, plate, driver, porter, type name.
struct Keys {
    // A key that the grouping does not use stays a typed NULL. GROUP BY puts NULLs together, so it
    // splits no group, and the cast gives the column the same type under every grouping.
    const char* y = "null::int";
    const char* m = "null::int";
    const char* d = "null::int";
    const char* car = "null::varchar";
    const char* driver = "null::varchar";
    const char* porter = "null::varchar";
    const char* type = "null::varchar";
};

Keys keysOf(StatsGrouping g)
{
    Keys k;
    switch (g) {
    // The fallthrough adds the coarser parts of the date. Day sets day, month and year, so 5 March
    // 2024 becomes 2024, 3, 5; Month sets 2024, 3 and leaves the day NULL; without the year, March
    // of two years would fall into one group.
    case StatsGrouping::Day: k.d = "extract(day from b.DelDate)::int"; [[fallthrough]];
    case StatsGrouping::Month: k.m = "extract(month from b.DelDate)::int"; [[fallthrough]];
    case StatsGrouping::Year: k.y = "extract(year from b.DelDate)::int"; break;
    case StatsGrouping::Vehicle: k.car = "b.CarCPH"; break;
    case StatsGrouping::Driver: k.driver = "b.SongLaMan"; break;
    case StatsGrouping::Porter: k.porter = "x.TruckMan"; break;
    case StatsGrouping::DocType: k.type = "t_type"; break;
    }
    return k;
}

} // namespace

QStringList statsGroupings()
{
    return {QStringLiteral("年"),     QStringLiteral("年月"),   QStringLiteral("日期"),    QStringLiteral("车辆"),
            QStringLiteral("送货员"), QStringLiteral("搬运员"), QStringLiteral("单据类型")};
}

QStringList statsRankings()
{
    return {QStringLiteral("笔数"),     QStringLiteral("运费"),     QStringLiteral("搬运费"), QStringLiteral("过路费"),
            QStringLiteral("其他费"),   QStringLiteral("合计费用"), QStringLiteral("运单总量"), QStringLiteral("次数")};
}

QStringList statsVisibleFields(StatsGrouping g)
{
    QStringList f{QStringLiteral("mc")};
    switch (g) {
    case StatsGrouping::Year:
    case StatsGrouping::Month:
    case StatsGrouping::Day: f << QStringLiteral("DayData"); break;
    case StatsGrouping::Vehicle: f << QStringLiteral("CarCPH") << QStringLiteral("CarName"); break;
    case StatsGrouping::Driver: f << QStringLiteral("SongLaManName"); break;
    case StatsGrouping::Porter: f << QStringLiteral("TruckManName"); break;
    case StatsGrouping::DocType: f << QStringLiteral("InOutTypeName"); break;
    }
    f << QStringLiteral("SumDan") << QStringLiteral("TruckageFee");
    // Under the porter grouping these figures are constant zeros, so their columns are left out.
    if (g != StatsGrouping::Porter)
        f << QStringLiteral("GoodsNumber") << QStringLiteral("TangNum") << QStringLiteral("AreFee") << QStringLiteral("GuolvFee")
          << QStringLiteral("OntherFee") << QStringLiteral("SumFee");
    return f;
}

ListQuery statsQuery(const DataScopes& scopes, const TripFilter& f, StatsGrouping g, StatsRanking r)
{
    const Keys k = keysOf(g);
    const bool porters = g == StatsGrouping::Porter;
    // concat skips NULL arguments, so a transfer gives its own name and a trip of class 2 without
    // a document gives only 其他配送单.
    const QString type = g == StatsGrouping::DocType
        ? QStringLiteral("concat(%1, case when b.DelClassID = 2 then '其他配送单' end)::varchar(40)").arg(docTypeNameSql())
        : QStringLiteral("null::varchar");
    // one row per trip, or per porter of a trip under the porter grouping
    QString rows = QStringLiteral("select %1 as y, %2 as m, %3 as dd, %4 as car, %5 as driver, %6 as porter, %7 as typ,")
                       .arg(QLatin1String(k.y), QLatin1String(k.m), QLatin1String(k.d), QLatin1String(k.car),
                            QLatin1String(k.driver), QLatin1String(k.porter), type);
    QString source = tripSource();
    if (porters) {
        rows += QStringLiteral(" 0::numeric as GoodsNumber, 0 as TangNum, 0::numeric as GuolvFee, 0::numeric as OntherFee,"
                               " 0::numeric as AreFee, x.TruckFee as TruckageFee, 0::numeric as SumFee");
        // The replacement depends on tripSource() holding exactly this text; if it differs,
        // nothing is replaced and the alias x is unknown to the statement. The inner join drops
        // trips without porter rows and repeats a trip with three porters three times.
        source.replace(QStringLiteral(" from CarDelivery b"),
                       QStringLiteral(" from CarDelivery_Detail x join CarDelivery b on b.DelID = x.DelID"));
    } else {
        // Each fee is coalesced before adding, since one NULL would make the whole sum NULL: fees
        // of 100, NULL, 20 and NULL give 120.
        rows += QStringLiteral(" b.GoodsNumber, b.TangNum, b.GuolvFee, b.OntherFee, b.AreFee, b.TruckageFee,"
                               " coalesce(b.GuolvFee, 0) + coalesce(b.OntherFee, 0) + coalesce(b.AreFee, 0)"
                               " + coalesce(b.TruckageFee, 0) as SumFee");
    }
    ListQuery q(rows + source);
    applyTripFilter(q, scopes, f);
    // a porter chosen in the person filter: that porter's rows of the trips found
    if (porters && f.personRole == TripPorterRole && !f.person.trimmed().isEmpty())
        q.where(QStringLiteral("x.TruckMan = :porterrow"), {{QStringLiteral(":porterrow"), f.person.trimmed()}});

    // The column name goes into the statement as text, so it comes from the fixed table only; a
    // value outside the enum is clamped to the first or last entry.
    const QString rank = QString::fromLatin1(kRankColumns[std::clamp(int(r), 0, int(std::size(kRankColumns)) - 1)]);
    // This arg call replaces %2 with the ranking column and %1 with itself, which leaves the %1 in
    // place for nestedIn. In DayData a NULL month or day adds nothing, giving 2024年 or 2024年3月.
    // The key columns after the ranking figure give groups with equal figures a fixed order.
    return q.nestedIn(
        QStringLiteral(
            "select null::int as mc,"
            " (case when g.y is null then null"
            "  else g.y || '年' || coalesce(g.m || '月', '') || coalesce(g.dd || '日', '') end)::varchar(20) as DayData,"
            " g.car as CarCPH, v.CarName, dr.C_name as SongLaManName, pt.C_name as TruckManName,"
            " g.typ as InOutTypeName, g.SumDan, g.GoodsNumber, g.TangNum, g.GuolvFee, g.OntherFee, g.AreFee,"
            " g.TruckageFee, g.SumFee"
            " from (select y, m, dd, car, driver, porter, typ, count(*) as SumDan, sum(GoodsNumber) as GoodsNumber,"
            " sum(TangNum) as TangNum, sum(GuolvFee) as GuolvFee, sum(OntherFee) as OntherFee, sum(AreFee) as AreFee,"
            " sum(TruckageFee) as TruckageFee, sum(SumFee) as SumFee from (%1) t"
            " group by y, m, dd, car, driver, porter, typ) g"
            // the names of the groups by joins on unique keys
            " left join CarListInfo v on v.CarCPH = g.car"
            " left join DepartPeson dr on dr.C_code = g.driver"
            " left join DepartPeson pt on pt.C_code = g.porter"
            " order by g.%2 desc nulls last, g.y, g.m, g.dd, g.car, g.driver, g.porter, g.typ")
            .arg(QStringLiteral("%1"), rank));
}

} // namespace deliverylists
