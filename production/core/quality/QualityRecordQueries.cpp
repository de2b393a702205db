/*
 * Builds the one statement behind both record lists and supplies the captions for its filters. The
 * kind chooses the DanjuType, the date columns and whether the inspection type counts; the rest of
 * the query is shared. Filters arrive as positions in the caption lists, and checkRecordQuery
 * turns each position into a column through the arrays here, so captions, arrays and bounds have
 * to change together. Nothing is run here: the caller gets a ListQuery.
 */
#include "QualityRecordQueries.h"

#include "QualityRecordSteps.h"
#include "names/Documents.h"

namespace production {

namespace {

// A person's name by staff code: a join on the unique code, not a look-up per row.
QString checkPersonName(const QString& column, const QString& alias)
{
    // The codes admin and ADMIN show a fixed name; another code takes the name from its joined
    // row, NULL when no row matches. The alias has to be the one given to checkPersonJoin for the
    // same column.
    return QStringLiteral("(case when %1 in ('admin', 'ADMIN') then '管理员' else %2.C_name end)").arg(column, alias);
}

QString checkPersonJoin(const QString& column, const QString& alias)
{
    return QStringLiteral(" left join DepartPeson %1 on %1.C_code = %2").arg(alias, column);
}

// Same order as checkRecordDateColumns. The two kinds part at position 3, which is PrintDate for
// quality but NextDate for safety, so a position is meaningful only together with its kind.
const char* const kQualityDates[] = {"a.DanDate", "a.BeginDate", "a.EndDate", "a.PrintDate", "a.CheckDate"};
const char* const kSafetyDates[] = {"a.DanDate", "a.BeginDate", "a.EndDate", "a.NextDate", "a.PrintDate", "a.CheckDate"};
// Same order as checkRecordPersonRoles: position 0 is JsMan (经办人), position 3 is CheckMan (审核员).
const char* const kCheckPersons[] = {"a.JsMan", "a.InputMan", "a.PrintMan", "a.CheckMan"};

} // namespace

QStringList checkRecordDateColumns(CheckKind kind)
{
    if (kind == CheckKind::Quality)
        return {QStringLiteral("制单日期"), QStringLiteral("检查日期"), QStringLiteral("完成日期"), QStringLiteral("打印日期"),
                QStringLiteral("审核日期")};
    return {QStringLiteral("制单日期"), QStringLiteral("巡检日期"), QStringLiteral("完成日期"), QStringLiteral("下次巡检日期"),
            QStringLiteral("打印日期"), QStringLiteral("审核日期")};
}

QStringList checkRecordStates()
{
    return {QString(), QStringLiteral("未打印"), QStringLiteral("已打印"), QStringLiteral("未审核"), QStringLiteral("未审核已打印"),
            QStringLiteral("已审核")};
}

QStringList checkRecordPersonRoles()
{
    return {QStringLiteral("经办人"), QStringLiteral("制单员"), QStringLiteral("打印员"), QStringLiteral("审核员")};
}

ListQuery checkRecordQuery(CheckKind kind, const CheckRecordFilter& f, const DataScopes& scopes)
{
    // InoutName joins two flag texts, so a printed record not yet approved reads 已打印未审核.
    // RowVersion is PostgreSQL's xmin, which changes with each update of the row. The people,
    // goods, department and type tables are left joins, so a record with a missing match stays in
    // the list with empty names.
    ListQuery q(QStringLiteral("select a.*, a.xmin::text as RowVersion, b.SelfCode, b.GoodsName, b.Model, b.Style, "
                               "(case when %1 then '未打印' else '已打印' end) || "
                               "(case when %2 then '未审核' else '已审核' end) as InoutName, ")
                    .arg(flagsClear("a.DanjuFlag", danjuflag::Printed), flagsClear("a.DanjuFlag", danjuflag::Approved))
                + checkPersonName(QStringLiteral("a.InputMan"), QStringLiteral("pi")) + QStringLiteral(" as InputManName, ")
                + checkPersonName(QStringLiteral("a.JsMan"), QStringLiteral("pj")) + QStringLiteral(" as JsManName, ")
                + checkPersonName(QStringLiteral("a.CheckMan"), QStringLiteral("pc")) + QStringLiteral(" as CheckManName, ")
                + checkPersonName(QStringLiteral("a.PrintMan"), QStringLiteral("pp")) + QStringLiteral(" as PrintManName, ")
                + QStringLiteral("d.DepartName, s.SBValues as RanyouTypeName "
                                 "from Made_FuzhuInfo a left join GoodsInfoList b on a.GoodsCode = b.GoodsCode")
                + checkPersonJoin(QStringLiteral("a.InputMan"), QStringLiteral("pi"))
                + checkPersonJoin(QStringLiteral("a.JsMan"), QStringLiteral("pj"))
                + checkPersonJoin(QStringLiteral("a.CheckMan"), QStringLiteral("pc"))
                + checkPersonJoin(QStringLiteral("a.PrintMan"), QStringLiteral("pp"))
                + QStringLiteral(" left join Department d on d.DepartID = a.DepartID"
                                 " left join SBItemValue s on s.ItemID = 33 and s.ValueOrder = a.RanyouType"
                                 " where a.DanjuType = %1")
                      .arg(checkRecord(kind).danjuType));
    q.departScope(scopes, QStringLiteral("a"));
    const bool quality = kind == CheckKind::Quality;
    // These bounds are the lengths of the two date arrays. Position 5 is CheckDate for safety; for
    // quality it is out of range, and the list then goes without a date filter instead of reading
    // past the array.
    const int dates = quality ? 5 : 6;
    if (f.dateOn && f.dateColumn >= 0 && f.dateColumn < dates)
        q.dateRange(QString::fromLatin1(quality ? kQualityDates[f.dateColumn] : kSafetyDates[f.dateColumn]), f.from, f.to);
    q.equals(QStringLiteral("a.DepartID"), f.departId, f.departId > 0);
    q.equals(QStringLiteral("a.GoodsCode"), f.goodsCode, f.goodsCode > 0);
    q.contains(QStringLiteral("a.Notes"), f.notes);
    q.contains(QStringLiteral("a.Danhao"), f.number);
    q.contains(QStringLiteral("a.InfoCode"), f.orderNumber);
    q.contains(QStringLiteral("a.FuNotes"), f.explanation);
    q.contains(QStringLiteral("a.ChuliResult"), f.result);
    q.contains(QStringLiteral("a.DanLianxiName"), f.inspector);
    q.contains(QStringLiteral("a.ChuliMan"), f.personInCharge);
    // 未打印, 已打印, 未审核, 未审核已打印, 已审核
    const lifecycle::DocKind& life = checkRecord(kind).life;
    const int printed = life.bits.printed, approved = life.bits.approved;
    // stateCondition takes the bits to look at and the value they must have. State 4 looks at both
    // bits and wants printed alone, so approved records drop out; state 2 looks at the printed bit
    // only and keeps them. State 0 adds no condition.
    switch (f.state) {
    case 1: q.where(lifecycle::stateCondition(life, printed, 0)); break;
    case 2: q.where(lifecycle::stateCondition(life, printed, printed)); break;
    case 3: q.where(lifecycle::stateCondition(life, approved, 0)); break;
    case 4: q.where(lifecycle::stateCondition(life, printed | approved, printed)); break;
    case 5: q.where(lifecycle::stateCondition(life, approved, approved)); break;
    default: break;
    }
    if (!f.person.trimmed().isEmpty() && f.personRole >= 0 && f.personRole < 4)
        q.equals(QString::fromLatin1(kCheckPersons[f.personRole]), f.person.trimmed());
    // 0 is a type that can be chosen here, so only a negative value means any, unlike the
    // department and goods filters, where 0 does.
    if (!quality) q.equals(QStringLiteral("a.RanyouType"), f.inspectionType, f.inspectionType >= 0);
    return q.orderBy(QStringLiteral("a.DanDate desc, a.FuRecNum desc"));
}

} // namespace production
