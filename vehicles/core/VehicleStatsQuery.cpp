/*
 * Builds the SQL statements behind the record statistics and the vehicle cost analysis, together
 * with the item texts of the filter boxes that drive them. For the statistics, filtered() selects
 * the matching records of one kind, and recordStatsPerVehicle and recordStatsSecond nest that
 * statement in a grouping one. The box texts and the conditions are tied by item index, so a list
 * of captions and its list of columns or conditions have to change together. The analysis goes
 * another way: vehicleConditions collects the conditions and their bound values, two figure tables
 * supply the aggregates, and a total row is appended by a union that matches columns by position.
 */
#include "VehicleStatsQuery.h"

#include "core/Utf8.h"

namespace vehicles {

namespace {

// One item of the date box: the UTF-8 caption shown and the CarFuzhuInfo column it filters.
// Keeping both in one entry means the box and the condition cannot get out of step.
struct DateKind {
    const char* caption;
    const char* column;
};

// The position in the returned list is the number kept in RecordStatsFilter::dateKind, and
// statsDefaultDateKind relies on it too: DanDate stands at 0, and kinds that offer BeginDate have
// it at 1. Inserting an item before these changes what the default selects. Accident leaves the
// switch and takes the last list.
QVector<DateKind> dateKinds(RecordType k)
{
    switch (k) {
    case RecordType::InternalUse:
        return {{"制单日期", "DanDate"}, {"用车日期", "BeginDate"}, {"还车日期", "EndDate"}, {"打印日期", "PrintDate"}, {"审核日期", "CheckDate"}};
    case RecordType::AnnualCheck:
    case RecordType::Insurance: return {{"制单日期", "DanDate"}, {"打印日期", "PrintDate"}, {"审核日期", "CheckDate"}};
    case RecordType::Maintenance:
        return {{"制单日期", "DanDate"}, {"维保日期", "BeginDate"}, {"完工日期", "EndDate"}, {"打印日期", "PrintDate"}, {"审核日期", "CheckDate"}};
    case RecordType::Fuel: return {{"制单日期", "DanDate"}, {"加油日期", "BeginDate"}, {"打印日期", "PrintDate"}, {"审核日期", "CheckDate"}};
    case RecordType::Violation:
        return {{"制单日期", "DanDate"}, {"违章日期", "BeginDate"}, {"处理日期", "EndDate"}, {"打印日期", "PrintDate"}, {"审核日期", "CheckDate"}};
    case RecordType::Accident: break;
    }
    return {{"制单日期", "DanDate"}, {"事故日期", "BeginDate"}, {"处理日期", "EndDate"}, {"打印日期", "PrintDate"}, {"审核日期", "CheckDate"}};
}

// The conditions of the status box, in item order (item 0 adds nothing).
QStringList stateConditions(RecordType k)
{
    // Bit 1 of DanjuFlag means printed and bit 2 approved. Masking with 3 tests both at once: flag
    // 1 passes "= 1" (printed, not approved), while flag 3 fails it and counts as printed and
    // approved.
    const QString unprinted = QStringLiteral("(a.DanjuFlag & 1) = 0"), printed = QStringLiteral("(a.DanjuFlag & 1) = 1"),
                  printedOpen = QStringLiteral("(a.DanjuFlag & 3) = 1"), open = QStringLiteral("(a.DanjuFlag & 2) = 0"),
                  approved = QStringLiteral("(a.DanjuFlag & 2) = 2");
    // Fuel has items 3 and 4 the other way round: unapproved comes before unapproved but printed.
    // statsStates lists its captions in the same order, so the two orders must be changed
    // together.
    if (k == RecordType::Fuel) return {QString(), unprinted, printed, open, printedOpen, approved};
    QStringList c{QString(), unprinted, printed, printedOpen, open, approved};
    if (k == RecordType::InternalUse) c << QStringLiteral("a.EndDate is null") << QStringLiteral("a.EndDate is not null");
    return c;
}

// The lookup list of a kind's RanyouType.
int typeList(RecordType k)
{
    // InternalUse, Fuel and the kinds not named here all end at the fuel list.
    switch (k) {
    case RecordType::Insurance: return kInsuranceTypes;
    case RecordType::Maintenance: return kMaintenanceTypes;
    default: break;
    }
    return kFuelTypes;
}

// The records of the kind that pass the panel's filters.
ListQuery filtered(const DataScopes& scopes, RecordType k, const RecordStatsFilter& f)
{
    ListQuery q(QStringLiteral("select a.* from CarFuzhuInfo a where a.DanjuType = %1").arg(int(k)));
    q.departScope(scopes, QStringLiteral("a"));
    const QVector<DateKind> kinds = dateKinds(k);
    // A dateKind outside the kind's list drops the date condition instead of failing, for example
    // index 4 left over from InternalUse (five items) when Fuel (four) is chosen.
    if (f.dateOn && f.dateKind >= 0 && f.dateKind < kinds.size())
        q.dateRange(QStringLiteral("a.") + QString::fromLatin1(kinds[f.dateKind].column), f.from, f.to);
    // Ids filter from 0 upwards, so 0 is a value to compare with and a negative id means no
    // choice.
    q.equals(QStringLiteral("a.DepartID"), f.departId, f.departId >= 0);
    q.contains(QStringLiteral("a.CarCPH"), f.plate);
    q.contains(QStringLiteral("a.DanLianxiName"), f.partner);
    q.contains(QStringLiteral("a.DanjuName6"), f.insurer);
    // The person is stored in a different column for violations: there DanjuName6 holds a person's
    // code, which recordStatsPerVehicle joins to DepartPeson.C_code. The same column is searched
    // as text for the insurer above.
    if (!f.staff.isEmpty())
        q.equals(k == RecordType::Violation ? QStringLiteral("a.DanjuName6") : QStringLiteral("a.JiashiYuan"), f.staff);
    q.contains(QStringLiteral("a.Notes"), f.notes);
    q.equals(QStringLiteral("a.RanyouType"), f.typeId, f.typeId >= 0);
    q.contains(QStringLiteral("a.Danhao"), f.number);
    q.contains(QStringLiteral("a.DanjuName"), f.content);
    // Kinds with two boxes read checkState and printState, which combine freely; the others read
    // the single state. The field that does not belong to the kind is ignored, so a value left in
    // it has no effect.
    if (statsHasTwoStateBoxes(k)) {
        if (f.checkState == 1) q.where(QStringLiteral("(a.DanjuFlag & 2) = 0"));
        if (f.checkState == 2) q.where(QStringLiteral("(a.DanjuFlag & 2) = 2"));
        if (f.printState == 1) q.where(QStringLiteral("(a.DanjuFlag & 1) = 0"));
        if (f.printState == 2) q.where(QStringLiteral("(a.DanjuFlag & 1) = 1"));
    } else {
        const QStringList states = stateConditions(k);
        if (f.state > 0 && f.state < states.size()) q.where(states[f.state]);
    }
    if (!f.person.isEmpty()) {
        // Same order as statsPersonRoles. An index out of range is clamped to the nearest role, so
        // the person typed still filters: -1 searches JsMan and 7 searches CheckMan.
        const char* const roles[] = {"a.JsMan", "a.InputMan", "a.PrintMan", "a.CheckMan"};
        q.equals(QString::fromLatin1(roles[qBound(0, f.personRole, 3)]), f.person);
    }
    return q;
}

// A value of the record of the kind with the latest BeginDate among those matching cond
// (all records of the kind, whatever the panel's filters).
QString latest(RecordType k, const QString& join, const QString& cond, const QString& value)
{
    // Nulls last is needed because PostgreSQL sorts nulls first in descending order, and a record
    // without a BeginDate would otherwise win. Recnum settles equal dates, so two calls with the
    // same kind and condition pick the same record and their columns belong together. The
    // condition may name columns of the outer a only if the outer statement groups by them.
    return QStringLiteral("(select %1 from CarFuzhuInfo x %2 where x.DanjuType = %3 and %4"
                          " order by x.BeginDate desc nulls last, x.Recnum desc limit 1)")
        .arg(value, join)
        .arg(int(k))
        .arg(cond);
}

// This and the next fragment look up the vehicle by a.CarCPH from inside a grouped statement, so
// they fit only where the plate is part of the group by. The limit keeps the subquery to one
// value, as a select list requires.
const QString kCarName = QStringLiteral("(select v.CarName from CarListInfo v where v.CarCPH = a.CarCPH order by v.Recnum limit 1) as CarName");
// The department the vehicle belongs to in the register, not the one written on its records. It is
// null when the vehicle has no matching department.
const QString kVehicleDepart = QStringLiteral(
    "(select d.DepartName from CarListInfo v join Department d on d.DepartID = v.DepartID where v.CarCPH = a.CarCPH"
    " order by v.Recnum limit 1) as DepartName");
const QString kLatestBegin = QStringLiteral("to_char(max(a.BeginDate), 'YYYY-MM-DD') as BeginDate");
const QString kFirstBeginLastEnd =
    QStringLiteral("to_char(min(a.BeginDate), 'YYYY-MM-DD') as BeginDate, to_char(max(a.EndDate), 'YYYY-MM-DD') as EndDate");
const QString kFees = QStringLiteral("sum(a.DanPrice) as DanPrice, sum(a.DanPrice2) as DanPrice2, sum(a.DanPrice3) as DanPrice3,"
                                     " sum(a.DanPrice4) as DanPrice4, sum(a.DanMoney) as DanMoney");
// AvgPrice is weighted by quantity: 10 units for 70 and 30 units for 240 give 310 / 40 = 7.75, not
// the mean of 7 and 8. The case avoids a division by zero and gives null when the quantities sum
// to 0 or are all null. The two averages per record skip nulls, as avg does.
const QString kFuel = QStringLiteral(
    "sum(a.DanNumber) as DanNumber,"
    " case when sum(a.DanNumber) <> 0 then round(coalesce(sum(a.DanMoney), 0) / sum(a.DanNumber), 4) else null end as AvgPrice,"
    " sum(a.DanMoney) as DanMoney, round(avg(a.DanNumber), 4) as AvgDanNumber, round(avg(a.DanMoney), 4) as AvgDanMoney");

// The aggregates of a kind over the rows of alias a, shared by both groupings, so a kind shows the
// same figures per vehicle and in its second table.
QString figures(RecordType k)
{
    switch (k) {
    case RecordType::InternalUse: return kFees + QStringLiteral(", ") + kLatestBegin;
    case RecordType::AnnualCheck:
    case RecordType::Insurance: return QStringLiteral("sum(a.DanMoney) as DanMoney, ") + kFirstBeginLastEnd;
    case RecordType::Maintenance: return kFees + QStringLiteral(", round(avg(a.DanMoney), 4) as AvgDanMoney, ") + kLatestBegin;
    case RecordType::Fuel: return kFuel + QStringLiteral(", ") + kLatestBegin;
    case RecordType::Violation: return QStringLiteral("sum(a.DanPrice) as DanPrice, ") + kLatestBegin;
    case RecordType::Accident: break;
    }
    return QStringLiteral("sum(a.DanPrice) as DanPrice, sum(a.DanPrice2) as DanPrice2, ") + kLatestBegin;
}

} // namespace

QStringList statsDateKinds(RecordType k)
{
    QStringList out;
    for (const DateKind& d : dateKinds(k)) out << QString::fromUtf8(d.caption);
    return out;
}

// AnnualCheck and Insurance offer no BeginDate item, so they start on DanDate; the other kinds
// start on item 1, their BeginDate.
int statsDefaultDateKind(RecordType k) { return k == RecordType::AnnualCheck || k == RecordType::Insurance ? 0 : 1; }

// Decides which filter fields filtered() reads, and makes statsStates return an empty list for
// these kinds.
bool statsHasTwoStateBoxes(RecordType k)
{
    return k == RecordType::AnnualCheck || k == RecordType::Maintenance || k == RecordType::Violation;
}

// Captions for the conditions of stateConditions, item by item; the index chosen here is used
// there directly. The first item is blank and stands for no condition.
QStringList statsStates(RecordType k)
{
    if (statsHasTwoStateBoxes(k)) return {};
    if (k == RecordType::Fuel) return {QString(), u("未打印"), u("已打印"), u("未审核"), u("未审核已打印"), u("已审核")};
    QStringList items{QString(), u("未打印"), u("已打印"), u("已打印未审核"), u("未审核"), u("已审核")};
    if (k == RecordType::InternalUse) items << u("未还车") << u("已还车");
    return items;
}

QStringList statsCheckStates() { return {QString(), u("未审核"), u("已审核")}; }
QStringList statsPrintStates() { return {QString(), u("未打印"), u("已打印")}; }
QStringList statsPersonRoles() { return {u("经办人"), u("制单员"), u("打印员"), u("审核员")}; }

// recordStatsSecond does not ask this itself: for a kind not named here it would still group by
// DanLianxiName and RanyouType and take the type names from the fuel list.
bool statsHasSecond(RecordType k)
{
    return k == RecordType::InternalUse || k == RecordType::Insurance || k == RecordType::Maintenance || k == RecordType::Fuel;
}

// The outer statement calls the filtered rows a again, so the shared fragments work on it
// unchanged. Counts and sums follow the panel's filters, while columns from latest() may come from
// a record the filters left out.
ListQuery recordStatsPerVehicle(const DataScopes& scopes, RecordType k, const RecordStatsFilter& f)
{
    QString cols;
    QString group = QStringLiteral("a.CarCPH");
    const QString samePlate = QStringLiteral("x.CarCPH = a.CarCPH");
    switch (k) {
    case RecordType::InternalUse:
        // Department and driver are those of the vehicle's latest InternalUse record. The other
        // kinds show the department of the register through kVehicleDepart instead.
        cols = QStringLiteral("a.CarCPH, ") + kCarName + QStringLiteral(", count(*) as YearSum, ") + figures(k) + QStringLiteral(", ")
            + latest(k, QStringLiteral("left join Department d on d.DepartID = x.DepartID"), samePlate, QStringLiteral("d.DepartName"))
            + QStringLiteral(" as DepartName, ")
            + latest(k, QStringLiteral("left join DepartPeson p on p.C_code = x.JiashiYuan"), samePlate, QStringLiteral("p.C_name"))
            + QStringLiteral(" as JiashiYuanName");
        break;
    case RecordType::Fuel:
        cols = kVehicleDepart + QStringLiteral(", a.CarCPH, ") + kCarName
            + QStringLiteral(", (select t.SBValues from SBItemValue t where t.ItemID = 6 and t.ValueOrder = a.RanyouType) as RanyouTypeName,"
                             " count(*) as YearSum, ")
            + figures(k);
        // A vehicle that took two fuel types gets two rows, so quantities and average prices of
        // different fuels are not mixed. The type name above can refer to a.RanyouType only
        // because it is grouped here.
        group += QStringLiteral(", a.RanyouType");
        break;
    case RecordType::Violation:
        cols = kVehicleDepart + QStringLiteral(", a.CarCPH, ") + kCarName + QStringLiteral(", count(*) as YearSum, ") + figures(k)
            + QStringLiteral(", ")
            + latest(k, QStringLiteral("left join DepartPeson p on p.C_code = x.DanjuName6"), samePlate, QStringLiteral("p.C_name"))
            + QStringLiteral(" as DanjuName6, ") + latest(k, QString(), samePlate, QStringLiteral("x.InfoAdder"))
            + QStringLiteral(" as InfoAdder");
        break;
    default:
        cols = kVehicleDepart + QStringLiteral(", a.CarCPH, ") + kCarName + QStringLiteral(", count(*) as YearSum, ") + figures(k);
        break;
    }
    return filtered(scopes, k, f).nestedIn(QStringLiteral("select ") + cols + QStringLiteral(" from (%1) a group by ") + group
                                           + QStringLiteral(" order by ") + group);
}

// InternalUse is grouped by department and driver; other kinds by DanLianxiName and type.
ListQuery recordStatsSecond(const DataScopes& scopes, RecordType k, const RecordStatsFilter& f)
{
    if (k == RecordType::InternalUse) {
        // Group by puts nulls into one group, but "=" is not true for two nulls. With "is not
        // distinct from", the group without a driver or department still finds its latest record.
        const QString sameGroup =
            QStringLiteral("x.DepartID is not distinct from a.DepartID and x.JiashiYuan is not distinct from a.JiashiYuan");
        const QString cols =
            QStringLiteral("(select d.DepartName from Department d where d.DepartID = a.DepartID) as DepartName,"
                           " (select p.C_name from DepartPeson p where p.C_code = a.JiashiYuan limit 1) as JiashiYuanName,"
                           " count(*) as YearSum, ")
            + figures(k) + QStringLiteral(", ") + latest(k, QString(), sameGroup, QStringLiteral("x.CarCPH")) + QStringLiteral(" as CarCPH, ")
            + latest(k, QString(), sameGroup,
                     QStringLiteral("(select v.CarName from CarListInfo v where v.CarCPH = x.CarCPH order by v.Recnum limit 1)"))
            + QStringLiteral(" as CarName");
        return filtered(scopes, k, f).nestedIn(QStringLiteral("select ") + cols
                                               + QStringLiteral(" from (%1) a group by a.DepartID, a.JiashiYuan"
                                                                " order by a.DepartID, a.JiashiYuan"));
    }
    // The same RanyouType number means different things per kind, so the lookup list has to be
    // chosen by typeList.
    const QString cols = QStringLiteral("a.DanLianxiName, (select t.SBValues from SBItemValue t where t.ItemID = %1"
                                        " and t.ValueOrder = a.RanyouType) as RanyouTypeName, count(*) as YearSum, ")
                             .arg(typeList(k))
        + figures(k);
    return filtered(scopes, k, f).nestedIn(QStringLiteral("select ") + cols
                                           + QStringLiteral(" from (%1) a group by a.DanLianxiName, a.RanyouType"
                                                            " order by a.DanLianxiName, a.RanyouType"));
}

// ---------------------------------------------------------------------------- analysis

namespace {

// The vehicle conditions on CarListInfo a, with fixed parameter names (the statements use
// them several times).
QString vehicleConditions(const DataScopes& scopes, const AnalysisFilter& f, ListQuery& q)
{
    QString c = scopes.departs.condition(QStringLiteral("a"), QString());
    const auto like = [&](const char* column, const char* name, const QString& text) {
        // A box that is blank or holds only spaces adds neither condition nor parameter.
        if (text.trimmed().isEmpty()) return;
        c += QStringLiteral(" and a.%1 ILIKE '%' || like_escape(%2) || '%' ESCAPE '\\'")
                 .arg(QString::fromLatin1(column), QString::fromLatin1(name));
        q.bindValue(QString::fromLatin1(name), text.trimmed());
    };
    const auto equal = [&](const char* column, const char* name, const QVariant& v, bool apply) {
        if (!apply) return;
        c += QStringLiteral(" and a.%1 = %2").arg(QString::fromLatin1(column), QString::fromLatin1(name));
        q.bindValue(QString::fromLatin1(name), v);
    };
    like("CarCPH", ":vplate", f.plate);
    like("CarName", ":vname", f.name);
    equal("CarYanse", ":vcolour", f.colour.trimmed(), !f.colour.trimmed().isEmpty());
    equal("CarType", ":vtype", f.typeId, f.typeId >= 0);
    equal("DepartID", ":vdepart", f.departId, f.departId >= 0);
    equal("RanyouType", ":vfuel", f.fuelId, f.fuelId >= 0);
    q.bindValue(QStringLiteral(":from"), QDateTime(f.from, QTime(0, 0)));
    // The upper bound is midnight after the last day and is compared with "<": for a period ending
    // on 31 March it is 1 April 00:00, so records with a time of day on the 31st still count.
    q.bindValue(QStringLiteral(":to"), QDateTime(f.to.addDays(1), QTime(0, 0)));
    return c;
}

// One figure column: its name in the result, the aggregate that computes it, and the record kind
// it is taken from. The trip figures aggregate over CarDelivery t instead and carry kind -1, which
// the trip loops do not read.
struct Figure {
    const char* name;
    const char* record;   // over CarFuzhuInfo r of the kind
    int kind;
};
// The record figures, in column order.
const Figure kRecordFigures[] = {
    {"SelfCs", "nullif(count(*), 0)", 0},  {"SelfFee", "sum(r.DanMoney)", 0},   {"YearCs", "nullif(count(*), 0)", 1},
    {"YearFee", "sum(r.DanMoney)", 1},     {"BaoxianCs", "nullif(count(*), 0)", 2}, {"BaoxianFee", "sum(r.DanMoney)", 2},
    {"WBCs", "nullif(count(*), 0)", 3},    {"WBFee", "sum(r.DanMoney)", 3},     {"AddCs", "nullif(count(*), 0)", 4},
    {"AddNumber", "sum(r.DanNumber)", 4},  {"AddYouFee", "sum(r.DanMoney)", 4}, {"WzCs", "nullif(count(*), 0)", 5},
    {"WzFee", "sum(r.DanPrice)", 5},       {"SgCs", "nullif(count(*), 0)", 6},  {"ChesunFee", "sum(r.DanPrice)", 6},
    {"PeichanFee", "sum(r.DanPrice2)", 6},
};
// PsSumFee replaces nulls by 0 before adding, since one null fee would make the whole trip's sum
// null: 50 with three nulls counts as 50.
const Figure kTripFigures[] = {
    {"PeisongCs", "nullif(count(*), 0)", -1},
    {"PsGoodsNumber", "sum(t.GoodsNumber)", -1},
    {"PsTangNum", "sum(t.TangNum)", -1},
    {"PsAreFee", "sum(t.AreFee)", -1},
    {"PsTruckageFee", "sum(t.TruckageFee)", -1},
    {"PsGuolvFee", "sum(t.GuolvFee)", -1},
    {"PsOntherFee", "sum(t.OntherFee)", -1},
    {"PsSumFee", "sum(coalesce(t.GuolvFee, 0) + coalesce(t.OntherFee, 0) + coalesce(t.AreFee, 0) + coalesce(t.TruckageFee, 0))", -1},
};

// Trip figures come first, as in the select lists of both analysis statements, because the total
// row is matched to them by position.
QStringList figureNames(bool withTrips)
{
    QStringList n;
    if (withTrips)
        for (const Figure& f : kTripFigures) n << QString::fromLatin1(f.name);
    for (const Figure& f : kRecordFigures) n << QString::fromLatin1(f.name);
    return n;
}

// The column that places a record in the period. analysisPerMonth makes the same choice in SQL
// with kind numbers, so a change here has to be made there as well.
QString recordDate(int kind) { return kind == int(RecordType::AnnualCheck) || kind == int(RecordType::Insurance) ? QStringLiteral("DanDate") : QStringLiteral("BeginDate"); }

// The total row over the rows of inner: sum of each figure.
QString sums(const QStringList& names, const char* alias)
{
    QStringList out;
    // counts stay whole numbers
    for (const QString& n : names)
        out << QStringLiteral("sum(%1.%2)%3").arg(QString::fromLatin1(alias), n,
                                                  n.endsWith(QLatin1String("Cs")) ? QStringLiteral("::bigint") : QString());
    return out.join(QStringLiteral(", "));
}

} // namespace

// Each lateral subquery aggregates without a group by and so returns exactly one row. A vehicle
// with no records therefore stays in the list with null figures, and the subqueries do not
// multiply each other: with 3 fuel records and 2 trips, a plain join would make 6 rows and inflate
// both sums.
ListQuery analysisPerVehicle(const DataScopes& scopes, const AnalysisFilter& f, bool withTrips)
{
    ListQuery q;
    const QString conds = vehicleConditions(scopes, f, q);
    QStringList cols;
    QString joins;
    if (withTrips) {
        QStringList tripCols;
        for (const Figure& fig : kTripFigures)
            tripCols << QStringLiteral("%1 as %2").arg(QString::fromLatin1(fig.record), QString::fromLatin1(fig.name));
        joins += QStringLiteral(" left join lateral (select ") + tripCols.join(QStringLiteral(", "))
            + QStringLiteral(" from CarDelivery t where t.CarCPH = a.CarCPH and t.DelDate >= :from and t.DelDate < :to) tr on true");
        for (const Figure& fig : kTripFigures) cols << QStringLiteral("tr.") + QString::fromLatin1(fig.name);
    }
    for (int kind = 0; kind <= 6; ++kind) {
        QStringList kindCols;
        for (const Figure& fig : kRecordFigures)
            if (fig.kind == kind) {
                kindCols << QStringLiteral("%1 as %2").arg(QString::fromLatin1(fig.record), QString::fromLatin1(fig.name));
                cols << QStringLiteral("k%1.%2").arg(kind).arg(QString::fromLatin1(fig.name));
            }
        // The kind fills both the filter and the alias: kind 4 becomes k4 with r.DanjuType = 4,
        // which is the k4 its columns were given above.
        joins += QStringLiteral(" left join lateral (select %1 from CarFuzhuInfo r where r.CarCPH = a.CarCPH and r.DanjuType = %2"
                                " and r.%3 >= :from and r.%3 < :to) k%2 on true")
                     .arg(kindCols.join(QStringLiteral(", ")))
                     .arg(kind)
                     .arg(recordDate(kind));
    }
    const QString inner =
        QStringLiteral("select d.DepartName, ct.SBValues as CarTypeName, a.CarCPH, a.CarName, a.CarYanse, ry.SBValues as RanyouTypeName, ")
        + cols.join(QStringLiteral(", "))
        + QStringLiteral(" from CarListInfo a"
                         " left join SBItemValue ct on ct.ItemID = 4 and ct.ValueOrder = a.CarType"
                         " left join SBItemValue ry on ry.ItemID = 6 and ry.ValueOrder = a.RanyouType"
                         " left join Department d on d.DepartID = a.DepartID")
        + joins + QStringLiteral(" where 1 = 1") + conds;
    const QStringList names = figureNames(withTrips);
    // RowKind 1 sorts the total row to the end. Its label sits in the DepartName column and five
    // nulls fill the other descriptive columns, so adding one to inner means adding a null here.
    // The inner statement appears twice, and named parameters let both copies share one value. The
    // total row exists even when no vehicle matches; its sums are then null.
    ListQuery out(QStringLiteral("select z.* from (select 0 as RowKind, v.* from (%1) v union all"
                                 " select 1, cast(:totalLabel as text), null, null, null, null, null, %2 from (%1) v) z"
                                 " order by z.RowKind, z.CarCPH, z.CarName, z.CarYanse")
                      .arg(inner, sums(names, "v")));
    for (const auto& [n, v] : q.params().items()) out.bindValue(n, v);
    out.bindValue(QStringLiteral(":totalLabel"), u("合计"));
    return out;
}

// Starts from the records and trips rather than the vehicles, so a month without either has no
// row. The join to CarListInfo a is there for the vehicle conditions; since plates are unique, it
// does not duplicate a record.
ListQuery analysisPerMonth(const DataScopes& scopes, const AnalysisFilter& f, bool withTrips)
{
    ListQuery q;
    const QString conds = vehicleConditions(scopes, f, q);
    QStringList recCols, tripNulls, recNulls, tripCols;
    for (const Figure& fig : kRecordFigures) {
        const QString expr = QString::fromLatin1(fig.record);
        // A filter clause must follow the aggregate itself, so for counts it goes inside nullif,
        // while for sums it can be appended. AddCs becomes nullif(count(*) filter (where
        // r.DanjuType = 4), 0), and AddNumber becomes sum(r.DanNumber) filter (where r.DanjuType =
        // 4).
        const QString filtered = expr.startsWith(QLatin1String("nullif"))
            ? QStringLiteral("nullif(count(*) filter (where r.DanjuType = %1), 0)").arg(fig.kind)
            : expr + QStringLiteral(" filter (where r.DanjuType = %1)").arg(fig.kind);
        recCols << filtered + QStringLiteral(" as ") + QString::fromLatin1(fig.name);
        // Typed nulls fill the columns that a branch of the union does not compute: the trip
        // figures in the records branch and the record figures in the trips branch.
        recNulls << QStringLiteral("null::numeric as ") + QString::fromLatin1(fig.name);
    }
    for (const Figure& fig : kTripFigures) {
        tripCols << QStringLiteral("%1 as %2").arg(QString::fromLatin1(fig.record), QString::fromLatin1(fig.name));
        tripNulls << QStringLiteral("null::numeric as ") + QString::fromLatin1(fig.name);
    }
    const QString recDate = QStringLiteral("(case when b.DanjuType in (1, 2) then b.DanDate else b.BeginDate end)");
    // The date expression is repeated in the where clause because an alias such as RecDate cannot
    // be used in the where of the select that defines it. The outer level can use it, and groups
    // by its year and month.
    QString records = QStringLiteral("select extract(year from r.RecDate)::int as Y, extract(month from r.RecDate)::int as M, ")
        + (withTrips ? tripNulls.join(QStringLiteral(", ")) + QStringLiteral(", ") : QString()) + recCols.join(QStringLiteral(", "))
        + QStringLiteral(" from (select b.*, ") + recDate
        + QStringLiteral(" as RecDate from CarFuzhuInfo b join CarListInfo a on a.CarCPH = b.CarCPH where ") + recDate
        + QStringLiteral(" >= :from and ") + recDate + QStringLiteral(" < :to") + conds + QStringLiteral(") r group by 1, 2");
    QString months = records;
    // The columns must follow the order of the records branch: year, month, trip figures, record
    // figures.
    if (withTrips)
        months += QStringLiteral(" union all select extract(year from t.DelDate)::int, extract(month from t.DelDate)::int, ")
            + tripCols.join(QStringLiteral(", ")) + QStringLiteral(", ") + recNulls.join(QStringLiteral(", "))
            + QStringLiteral(" from CarDelivery t join CarListInfo a on a.CarCPH = t.CarCPH"
                             " where t.DelDate >= :from and t.DelDate < :to")
            + conds + QStringLiteral(" group by 1, 2");
    const QStringList names = figureNames(withTrips);
    QStringList plain;
    for (const QString& n : names) plain << QStringLiteral("u.") + n;
    // Y and M stay numbers for sorting, so month 10 comes after 9, while Lyear and LMonth are text
    // so that the total label can share a column with the years.
    ListQuery out(QStringLiteral("select z.* from (select 0 as RowKind, u.Y, u.M, u.Y::text as Lyear,"
                                 " u.M::text as LMonth, %2 from (%1) u union all"
                                 " select 1, null, null, cast(:totalLabel as text), null, %3 from (%1) u) z order by z.RowKind, z.Y, z.M")
                      .arg(months, plain.join(QStringLiteral(", ")), sums(names, "u")));
    for (const auto& [n, v] : q.params().items()) out.bindValue(n, v);
    out.bindValue(QStringLiteral(":totalLabel"), u("合计"));
    return out;
}

} // namespace vehicles
