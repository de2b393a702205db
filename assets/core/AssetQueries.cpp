/*
 * Builds the SELECT statements behind the asset lists and the two analysis pages; nothing is
 * executed here. Each function starts from a fixed text with its joins, adds the operator's scopes
 * and the filter's conditions to a ListQuery, and returns it with its order. The asset table has
 * the alias a throughout the lists, which the scope and filter conditions rely on. The two
 * analyses first build a statement of asset ids and nest it into a larger one that adds up records
 * and depreciation. In FixFlag, bit 1 marks a disposed asset and bit 2 a changed one.
 */
#include "AssetQueries.h"

#include <QDateTime>
#include <algorithm>

namespace AssetQueries {

namespace {

// The analysis texts and their Chinese captions are UTF-8; read as Latin-1, a caption such as 合计
// would come out garbled.
QString S(const char* s) { return QString::fromUtf8(s); }

// The register's columns: the asset with its department and the operator who entered it.
const char* kRegisterBase =
    "select d.DepartName, p.C_name as InputManName, a.* from FixedListInfo a"
    " left join Department d on d.DepartID = a.DepartID"
    " left join lateral (select x.C_name from DepartPeson x where x.C_code = a.InputMan limit 1) p on true"
    " where 1 = 1";

// Tests the lowest bit alone, so an asset that was also changed is still sorted correctly: FixFlag
// 2 is in service, 3 is disposed. AssetState::All adds no condition.
void state(ListQuery& q, AssetState s)
{
    if (s == AssetState::InService) q.where(QStringLiteral("(a.FixFlag & 1) = 0"));
    else if (s == AssetState::Disposed) q.where(QStringLiteral("(a.FixFlag & 1) = 1"));
}

QVariant startOf(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

} // namespace

ListQuery registerClass(const DataScopes& scopes, int classId)
{
    // The base text ends in "where 1 = 1", so it already has a WHERE clause that further
    // conditions can extend, even when a filter adds none.
    ListQuery q(QString::fromLatin1(kRegisterBase));
    q.equals(QStringLiteral("a.FixClassID"), classId).departScope(scopes, QStringLiteral("a"));
    return q.orderBy(QStringLiteral("a.FixCode"));
}

ListQuery registerSearch(const DataScopes& scopes, const RegisterFilter& f)
{
    ListQuery q(QString::fromLatin1(kRegisterBase));
    if (!f.all) {
        q.contains(QStringLiteral("a.FixCode"), f.code)
            .contains(QStringLiteral("a.FixName"), f.name)
            .contains(QStringLiteral("a.FixModel"), f.model)
            .equals(QStringLiteral("a.DepartID"), f.department, f.department > 0);
    }
    // Stands outside the block above, so the state narrows the list even when all is set.
    state(q, f.state);
    q.departScope(scopes, QStringLiteral("a"));
    return q.orderBy(QStringLiteral("a.FixCode"));
}

ListQuery assetPick(const DataScopes& scopes, const QString& filter)
{
    // coalesce counts an asset whose FixFlag is NULL as in service, as findInService does for a
    // typed code. The missing parts of the joined search text are replaced by '' further down for
    // a similar reason: in SQL one NULL would make the whole concatenation NULL and the asset
    // could not be found.
    ListQuery q(QStringLiteral("select c.FixClassName, d.DepartName, a.FixID, a.FixCode, a.FixName, a.FixModel, a.ShiyongType"
                               " from FixedListInfo a left join FixedClass c on c.FixClassID = a.FixClassID"
                               " left join Department d on d.DepartID = a.DepartID where (coalesce(a.FixFlag, 0) & 1) = 0"));
    q.departScope(scopes, QStringLiteral("a"));
    // a match may span two fields: code, name and model are searched as one text
    q.contains(QStringLiteral("(coalesce(a.FixCode, '') || coalesce(a.FixName, '') || coalesce(a.FixModel, ''))"), filter);
    return q.orderBy(QStringLiteral("a.FixCode, a.FixName"));
}

ListQuery disposedAssets(const DataScopes& scopes, const DisposalFilter& f)
{
    // The names of the disposal method and the person come through lateral subqueries with limit
    // 1. A plain join would list an asset twice if its code occurred twice in the lookup table;
    // this way each asset stays one row, with a NULL name when nothing matches.
    ListQuery q(QStringLiteral(
        "select c.FixClassName, d.DepartName, cd.DepartName as ChuliDepartIDName, m.SBValues as ChuliFlagName,"
        " p.C_name as ChuliManName, a.* from FixedListInfo a"
        " left join FixedClass c on c.FixClassID = a.FixClassID"
        " left join Department d on d.DepartID = a.DepartID"
        " left join Department cd on cd.DepartID = a.ChuliDepartID"
        " left join lateral (select x.SBValues from SBItemValue x where x.ItemID = 19 and x.ValueOrder = a.ChuliFlag limit 1) m on true"
        " left join lateral (select x.C_name from DepartPeson x where x.C_code = a.ChuliMan limit 1) p on true"
        " where (a.FixFlag & 1) = 1"));
    // The last argument of equals says whether the condition applies. Departments count from 1
    // upwards, so the default -1 and 0 both mean no choice. The method is a list position where 0
    // is a real choice, hence the test for >= 0.
    q.departScope(scopes, QStringLiteral("a"))
        .contains(QStringLiteral("a.FixCode"), f.code)
        .contains(QStringLiteral("a.FixName"), f.name)
        .contains(QStringLiteral("a.FixModel"), f.model)
        .equals(QStringLiteral("a.DepartID"), f.department, f.department > 0)
        .equals(QStringLiteral("a.ChuliDepartID"), f.disposalDepartment, f.disposalDepartment > 0)
        .contains(QStringLiteral("a.ShiyongType"), f.use)
        .equals(QStringLiteral("a.ChuliFlag"), f.method, f.method >= 0)
        .contains(QStringLiteral("a.ChuliNote"), f.note);
    return q.orderBy(QStringLiteral("a.FixCode, a.FixName"));
}

ListQuery dueAssets(const DataScopes& scopes, DueKind kind, int days)
{
    // The column name is concatenated into the statement, which is possible because it is one of
    // these two literals and not typed text.
    const QString column = kind == DueKind::Maintenance ? QStringLiteral("a.BaoyangDate") : QStringLiteral("a.NextXunjianDate");
    ListQuery q(QStringLiteral("select c.FixClassName, d.DepartName, a.* from FixedListInfo a"
                               " left join FixedClass c on c.FixClassID = a.FixClassID"
                               " left join Department d on d.DepartID = a.DepartID where (a.FixFlag & 1) = 0"));
    q.departScope(scopes, QStringLiteral("a"));
    q.ownRecords(scopes, QStringLiteral("a.InputMan"));
    // due within the window, overdue ones included: the date is before the day after
    // today + days (as the home page's reminder counts them)
    q.where(column + QStringLiteral(" is not null"));
    // With days = 7 on 10 March the limit is 10 March 00:00 plus 8 days, that is 18 March 00:00. A
    // date of 17 March at 15:00 is listed, one of 18 March is not. With days = 0 the list ends
    // with today.
    q.where(column + QStringLiteral(" < date_trunc('day', localtimestamp) + make_interval(days => :days + 1)"),
            {{QStringLiteral(":days"), days}});
    return q.orderBy(QStringLiteral("a.FixCode, a.FixName"));
}

ListQuery searchAssets(const DataScopes& scopes, const SearchFilter& f)
{
    // The lateral subqueries again hold each asset to one row. The state is spelled out as
    // FixFlagName, where a NULL flag reads as 正常. a.* comes last, after the looked-up names.
    ListQuery q(QStringLiteral(
        "select d.DepartName, p.C_name as InputManName, c.FixClassName, cd.DepartName as ChuliDepartIDName,"
        " m.SBValues as ChuliFlagName, cp.C_name as ChuliManName,"
        " (case when (coalesce(a.FixFlag, 0) & 1) = 0 then '正常' else '已减少' end) as FixFlagName, a.*"
        " from FixedListInfo a"
        " left join Department d on d.DepartID = a.DepartID"
        " left join FixedClass c on c.FixClassID = a.FixClassID"
        " left join Department cd on cd.DepartID = a.ChuliDepartID"
        " left join lateral (select x.C_name from DepartPeson x where x.C_code = a.InputMan limit 1) p on true"
        " left join lateral (select x.C_name from DepartPeson x where x.C_code = a.ChuliMan limit 1) cp on true"
        " left join lateral (select x.SBValues from SBItemValue x where x.ItemID = 19 and x.ValueOrder = a.ChuliFlag limit 1) m on true"
        " where 1 = 1"));
    q.departScope(scopes, QStringLiteral("a"));
    q.ownRecords(scopes, QStringLiteral("a.InputMan"));
    if (f.dated) {
        // The position in this array is the filter's dateKind, so the order must stay that of the
        // choices listed at SearchFilter. clamp keeps the index inside the array: -1 becomes 0
        // (InputDate) and 9 becomes 5 (NextXunjianDate).
        static const char* columns[] = {"a.InputDate", "a.OutDate", "a.BuyDate", "a.ChuliDate", "a.BaoyangDate", "a.NextXunjianDate"};
        q.dateRange(QString::fromLatin1(columns[std::clamp(f.dateKind, 0, 5)]), f.from, f.to);
    }
    q.contains(QStringLiteral("a.FixCode"), f.code)
        .contains(QStringLiteral("a.FixName"), f.name)
        .contains(QStringLiteral("a.FixModel"), f.model)
        .equals(QStringLiteral("a.DepartID"), f.department, f.department > 0);
    state(q, f.state);
    // Bit 2 is independent of the disposal bit, so both filters can be combined: an asset with
    // FixFlag 3 passes as changed and as disposed.
    if (f.changed == 1) q.where(QStringLiteral("(a.FixFlag & 2) = 0"));
    else if (f.changed == 2) q.where(QStringLiteral("(a.FixFlag & 2) = 2"));
    // These texts must equal the column, unlike the searched boxes, which match inside it. They
    // are trimmed first, and a blank one adds no condition; otherwise it would look for assets
    // with an empty value.
    q.equals(QStringLiteral("a.ShiyongType"), f.use.trimmed(), !f.use.trimmed().isEmpty())
        .equals(QStringLiteral("a.ZheOldType"), f.method.trimmed(), !f.method.trimmed().isEmpty())
        .equals(QStringLiteral("a.FixCome"), f.source.trimmed(), !f.source.trimmed().isEmpty())
        .equals(QStringLiteral("a.AddType"), f.addType.trimmed(), !f.addType.trimmed().isEmpty())
        .contains(QStringLiteral("a.Note"), f.note)
        .equals(QStringLiteral("a.ChuliDepartID"), f.disposalDepartment, f.disposalDepartment > 0)
        .equals(QStringLiteral("a.ChuliFlag"), f.disposalMethod, f.disposalMethod >= 0)
        .equals(QStringLiteral("a.FixClassID"), f.classId, f.classId > 0);
    return q.orderBy(QStringLiteral("a.FixCode, a.FixName"));
}

namespace {

// The assets the analysis covers, as a statement of their ids.
ListQuery analysedAssets(const DataScopes& scopes, const AnalysisFilter& f)
{
    // Selects the id alone and sets no order, because the statement is used as the first step (f)
    // of the analysis statements, which fetch what they show themselves. Both pages therefore
    // cover the same assets for the same filter.
    ListQuery q(QStringLiteral("select a.FixID from FixedListInfo a where 1 = 1"));
    q.departScope(scopes, QStringLiteral("a"));
    q.ownRecords(scopes, QStringLiteral("a.InputMan"));
    q.contains(QStringLiteral("a.FixCode"), f.code)
        .contains(QStringLiteral("a.FixName"), f.name)
        .contains(QStringLiteral("a.FixModel"), f.model)
        .equals(QStringLiteral("a.DepartID"), f.department, f.department > 0);
    state(q, f.state);
    q.equals(QStringLiteral("a.ShiyongType"), f.use.trimmed(), !f.use.trimmed().isEmpty())
        .equals(QStringLiteral("a.ZheOldType"), f.method.trimmed(), !f.method.trimmed().isEmpty())
        .equals(QStringLiteral("a.FixCome"), f.source.trimmed(), !f.source.trimmed().isEmpty())
        .equals(QStringLiteral("a.AddType"), f.addType.trimmed(), !f.addType.trimmed().isEmpty())
        .contains(QStringLiteral("a.Note"), f.note);
    return q;
}

// The range: records dated from the first day up to the end of the last; the months whose
// first day lies from the first of the starting month up to the last day.
void bindRange(ListQuery& q, const AnalysisFilter& f)
{
    // For 15 January to 10 March 2024, records count from 15 January 00:00 up to but not including
    // 11 March 00:00, so the whole last day is in. Depreciation is stored by month and has no day,
    // so it counts from (2024, 1) to (2024, 3), both months in full.
    q.bindValue(QStringLiteral(":rfrom"), startOf(f.from))
        .bindValue(QStringLiteral(":rto"), startOf(f.to.addDays(1)))
        .bindValue(QStringLiteral(":y1"), f.from.year())
        .bindValue(QStringLiteral(":m1"), f.from.month())
        .bindValue(QStringLiteral(":y2"), f.to.year())
        .bindValue(QStringLiteral(":m2"), f.to.month());
}

} // namespace

ListQuery analysisByAsset(const DataScopes& scopes, const AnalysisFilter& f)
{
    // f holds the chosen assets, r their records added up by type, dv their depreciation, and rows
    // puts them together. Records and depreciation are summed before they are joined: an asset
    // with 3 records and 12 monthly values would otherwise yield 36 rows and inflated sums. The
    // left joins keep an asset that has neither. Year and month are compared as a pair, so (2024,
    // 1) comes after (2023, 12). The total row is added up from rows, and so agrees with what is
    // listed.
    ListQuery q = analysedAssets(scopes, f).nestedIn(S(
        "with f as (%1),"
        " r as (select x.FixID,"
        "   (count(*) filter (where x.DanjuType = 0))::int as SgCs, sum(x.DanPrice) filter (where x.DanjuType = 0) as SgssFee,"
        "   (count(*) filter (where x.DanjuType = 1))::int as WBCs, sum(x.DanMoney) filter (where x.DanjuType = 1) as WBFee,"
        "   (count(*) filter (where x.DanjuType = 2))::int as AddCs, sum(x.DanNumber) filter (where x.DanjuType = 2) as AddNumber,"
        "   sum(x.DanMoney) filter (where x.DanjuType = 2) as AddYouFee,"
        "   (count(*) filter (where x.DanjuType = 3))::int as XjCs, (count(*) filter (where x.DanjuType = 4))::int as ZjCs"
        "   from Fixed_FuzhuInfo x join f on f.FixID = x.FixID"
        "   where x.BeginDate >= :rfrom and x.BeginDate < :rto group by x.FixID),"
        " dv as (select x.FixID, sum(x.DepValue) as ZheOldFee from Fixed_DepValue x join f on f.FixID = x.FixID"
        "   where (x.LYear, x.LMonth) >= (:y1, :m1) and (x.LYear, x.LMonth) <= (:y2, :m2) group by x.FixID),"
        " rows as (select 0 as px, dp.DepartName, c.FixClassName,"
        "   (case when (coalesce(a.FixFlag, 0) & 1) = 0 then '正常' else '已减少' end)::varchar as FixFlagName,"
        "   a.FixID, a.FixCode, a.FixName, a.FixModel, dv.ZheOldFee, r.SgCs, r.SgssFee, r.WBCs, r.WBFee, r.AddCs,"
        "   r.AddNumber, r.AddYouFee, r.XjCs, r.ZjCs"
        "   from f join FixedListInfo a on a.FixID = f.FixID"
        "   left join r on r.FixID = a.FixID left join dv on dv.FixID = a.FixID"
        "   left join FixedClass c on c.FixClassID = a.FixClassID left join Department dp on dp.DepartID = a.DepartID)"
        " select * from rows"
        " union all"
        " select 1, '合计', '', '', null, '', '', '', sum(ZheOldFee), sum(SgCs)::int, sum(SgssFee), sum(WBCs)::int, sum(WBFee),"
        "   sum(AddCs)::int, sum(AddNumber), sum(AddYouFee), sum(XjCs)::int, sum(ZjCs)::int from rows"));
    // Bound after the nesting, since these placeholders stand in the outer text and not in the
    // statement of the ids. The same six names must appear in both analysis statements.
    bindRange(q, f);
    // px comes first so that the total row (1) follows all the assets (0) whatever their codes
    // are.
    return q.orderBy(QStringLiteral("px, FixCode, FixName, FixModel"));
}

ListQuery analysisByMonth(const DataScopes& scopes, const AnalysisFilter& f)
{
    // u puts records and monthly depreciation under each other in one shape, with NULL for what
    // the other side lacks, and g groups them by year and month. A month that has depreciation but
    // no records, or the reverse, thus still gets its row, which a join of the two would need
    // extra care for. Depreciation rows have a NULL type and so enter none of the counts. Entries
    // without a DepValue are left out, so that they do not create an empty month.
    ListQuery q = analysedAssets(scopes, f).nestedIn(S(
        "with f as (%1),"
        " u as (select extract(year from b.BeginDate)::int as y, extract(month from b.BeginDate)::int as m, b.DanjuType as t,"
        "   b.DanPrice, b.DanMoney, b.DanNumber, null::numeric as DepValue"
        "   from Fixed_FuzhuInfo b join f on f.FixID = b.FixID where b.BeginDate >= :rfrom and b.BeginDate < :rto"
        "  union all"
        "  select x.LYear, x.LMonth, null, null, null, null, x.DepValue"
        "   from Fixed_DepValue x join f on f.FixID = x.FixID"
        "   where x.DepValue is not null and (x.LYear, x.LMonth) >= (:y1, :m1) and (x.LYear, x.LMonth) <= (:y2, :m2)),"
        " g as (select y, m, sum(DepValue) as ZheOldFee,"
        "   (count(*) filter (where t = 0))::int as SgCs, sum(DanPrice) filter (where t = 0) as SgssFee,"
        "   (count(*) filter (where t = 1))::int as WBCs, sum(DanMoney) filter (where t = 1) as WBFee,"
        "   (count(*) filter (where t = 2))::int as AddCs, sum(DanNumber) filter (where t = 2) as AddNumber,"
        "   sum(DanMoney) filter (where t = 2) as AddYouFee,"
        "   (count(*) filter (where t = 3))::int as XjCs, (count(*) filter (where t = 4))::int as ZjCs from u group by y, m)"
        " select 0 as px, y::varchar as Lyear, m::varchar as LMonth, y as sy, m as sm, ZheOldFee, SgCs, SgssFee, WBCs, WBFee,"
        "   AddCs, AddNumber, AddYouFee, XjCs, ZjCs from g"
        " union all"
        " select 1, '合计', '', null, null, sum(ZheOldFee), sum(SgCs)::int, sum(SgssFee), sum(WBCs)::int, sum(WBFee), sum(AddCs)::int,"
        "   sum(AddNumber), sum(AddYouFee), sum(XjCs)::int, sum(ZjCs)::int from g"));
    bindRange(q, f);
    // Sorted by the numeric sy and sm, not by the shown texts: as text, month "10" would come
    // before "9". The total row has neither, and px puts it last.
    return q.orderBy(QStringLiteral("px, sy, sm"));
}

} // namespace AssetQueries
