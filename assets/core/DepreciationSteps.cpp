#include "DepreciationSteps.h"

#include "AssetSteps.h"

#include <QStringList>

namespace DepreciationSteps {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

SqlParams period(int year, int month)
{
    return {{QStringLiteral(":y"), year}, {QStringLiteral(":m"), month}};
}

QString idArray(const QList<int>& ids)
{
    QStringList out;
    for (int id : ids) out << QString::number(id);
    return QLatin1Char('{') + out.join(QLatin1Char(',')) + QLatin1Char('}');
}

// The assets of :ids a run may book: in service, with a method, within the operator's
// departments (the list shows no others).
QString bookable(const Workstation& ws)
{
    return QStringLiteral(" FROM FixedListInfo a WHERE a.FixID = ANY(CAST(:ids AS integer[])) AND (a.FixFlag & 1) = 0"
                          " AND coalesce(a.ZheOldType, '') <> ''")
        + ws.scopes.departs.condition(QStringLiteral("a"));
}

} // namespace

StepResult ensureWorkloadRows(int year, int month, const Workstation& ws)
{
    if (!ws.right(Right::AssetWorkload)) return StepResult::refuse(AssetSteps::NoRightText);
    Connection& db = ws.connection();
    db.execute(QStringLiteral("INSERT INTO Fixed_WorkValue (FixID, LYear, LMonth)"
                              " SELECT a.FixID, :y, :m FROM FixedListInfo a"
                              " WHERE (a.FixFlag & 1) = 0 AND a.ZheOldType = :method"
                              " ON CONFLICT (FixID, LYear, LMonth) DO NOTHING"),
               {{QStringLiteral(":y"), year}, {QStringLiteral(":m"), month}, {QStringLiteral(":method"), S("工作量法")}});
    return StepResult::done();
}

ListQuery workloadQuery(const DataScopes& scopes, int year, int month)
{
    ListQuery q(QStringLiteral(
        "select c.FixClassName, d.DepartName, a.FixID, a.FixCode, a.FixName, a.FixModel, a.FixUnit, a.WorkValue,"
        " a.YiWorkValue, b.WorkValues, b.WorkValues as ShownWorkValues"
        " from FixedListInfo a join Fixed_WorkValue b on b.FixID = a.FixID and b.LYear = :y and b.LMonth = :m"
        " left join FixedClass c on c.FixClassID = a.FixClassID left join Department d on d.DepartID = a.DepartID"
        " where (a.FixFlag & 1) = 0 and a.ZheOldType = :method"));
    q.bindValue(QStringLiteral(":y"), year).bindValue(QStringLiteral(":m"), month).bindValue(QStringLiteral(":method"), S("工作量法"));
    q.departScope(scopes, QStringLiteral("a"));
    return q.orderBy(QStringLiteral("a.FixCode, a.FixName"));
}

StepResult saveWorkload(int year, int month, const QVector<WorkloadEntry>& entries, const Workstation& ws)
{
    if (!ws.right(Right::AssetWorkload)) return StepResult::refuse(AssetSteps::NoRightText);
    Connection& db = ws.connection();
    // only the assets of the operator's departments, as the list shows them
    const QString mine = QStringLiteral(" AND EXISTS (SELECT 1 FROM FixedListInfo a WHERE a.FixID = :id")
        + ws.scopes.departs.condition(QStringLiteral("a")) + QLatin1Char(')');
    const auto amount = [](const std::optional<Currency>& c) { return c ? c->toVariant() : QVariant(); };
    Transaction t(db);
    for (const WorkloadEntry& e : entries) {
        if (e.typed == e.shown) continue;
        SqlParams p = period(year, month);
        p.add(QStringLiteral(":id"), e.fixId);
        p.add(QStringLiteral(":shown"), amount(e.shown));
        // each row only over the workload the grid read: another workstation's entry stays
        const QString seen = QStringLiteral(" AND WorkValues IS NOT DISTINCT FROM CAST(:shown AS numeric)");
        int written = 0;
        if (!e.typed) {
            written = db.execute(QStringLiteral("UPDATE Fixed_WorkValue SET WorkValues = NULL, InputMan = NULL, InputDate = NULL"
                                                " WHERE LYear = :y AND LMonth = :m AND FixID = :id")
                                     + seen + mine,
                                 p);
        } else {
            p.add(QStringLiteral(":v"), e.typed->toVariant());
            p.add(QStringLiteral(":op"), ws.operatorId);
            written = db.execute(QStringLiteral("UPDATE Fixed_WorkValue SET WorkValues = :v, InputMan = :op, InputDate = localtimestamp"
                                                " WHERE LYear = :y AND LMonth = :m AND FixID = :id")
                                     + seen + mine,
                                 p);
        }
        if (written == 1) continue;
        const bool listed = db.scalar(QStringLiteral("SELECT 1 FROM Fixed_WorkValue WHERE LYear = :y AND LMonth = :m AND FixID = :id") + mine,
                                      p)
                                .isValid();
        return StepResult::refuse((listed ? WorkloadChanged : WorkloadGone).arg(e.code.trimmed()));
    }
    t.commit();
    return StepResult::done();
}

ListQuery depreciationQuery(const DataScopes& scopes, int year, int month)
{
    ListQuery q(QStringLiteral(
        "select c.FixClassName, d.DepartName, a.*, w.WorkValues, v.DepValue as YZMonthMoneys,"
        " dbo.fn_GetDepMoney(a.FixID, :y, :m) as MonthMoneys"
        " from FixedListInfo a"
        " left join Fixed_WorkValue w on w.FixID = a.FixID and w.LYear = :y and w.LMonth = :m"
        " left join Fixed_DepValue v on v.FixID = a.FixID and v.LYear = :y and v.LMonth = :m"
        " left join FixedClass c on c.FixClassID = a.FixClassID left join Department d on d.DepartID = a.DepartID"
        " where (a.FixFlag & 1) = 0 and coalesce(a.ZheOldType, '') <> ''"));
    q.bindValue(QStringLiteral(":y"), year).bindValue(QStringLiteral(":m"), month);
    q.departScope(scopes, QStringLiteral("a"));
    return q.orderBy(QStringLiteral("a.FixCode, a.FixName"));
}

Result<int> runDepreciation(int year, int month, const QList<int>& fixIds, const Workstation& ws)
{
    if (!ws.right(Right::AssetDepreciation)) return Result<int>::refuse(AssetSteps::NoRightText);
    Connection& db = ws.connection();
    SqlParams p = period(year, month);
    p.add(QStringLiteral(":ids"), idArray(fixIds));
    p.add(QStringLiteral(":op"), ws.operatorId);
    p.add(QStringLiteral(":method"), AssetSteps::WorkloadMethod);
    Transaction t(db);
    db.execute(QStringLiteral("INSERT INTO Fixed_DepValue (FixID, LYear, LMonth)"
                              " SELECT a.FixID, :y, :m FROM FixedListInfo a"
                              " WHERE (a.FixFlag & 1) = 0 AND coalesce(a.ZheOldType, '') <> ''"
                              " ON CONFLICT (FixID, LYear, LMonth) DO NOTHING"),
               period(year, month));
    // the assets are locked first, so that the amounts below are computed from their figures
    // as a run of another workstation that committed meanwhile left them
    db.execute(QStringLiteral("SELECT a.FixID") + bookable(ws) + QStringLiteral(" ORDER BY a.FixID FOR UPDATE OF a"), p);
    // each asset whose month is not booked yet (here or at another workstation) and whose
    // amount is above 0 (not at the end of its life, a workload entered) gets its amount and,
    // depreciated by workload, the month's workload; its running figures advance once
    const int booked = db.execute(
        QStringLiteral("WITH x AS MATERIALIZED (SELECT a.FixID, dbo.fn_GetDepMoney(a.FixID, :y, :m) AS amount,"
                       " CASE WHEN a.ZheOldType = :method THEN coalesce((SELECT w.WorkValues FROM Fixed_WorkValue w"
                       " WHERE w.FixID = a.FixID AND w.LYear = :y AND w.LMonth = :m), 0) ELSE 0 END AS work")
            + bookable(ws)
            + QStringLiteral("), b AS (UPDATE Fixed_DepValue v SET DepValue = x.amount, WorkValues = x.work, InputMan = :op,"
                             " InputDate = localtimestamp FROM x"
                             " WHERE v.FixID = x.FixID AND v.LYear = :y AND v.LMonth = :m AND v.DepValue IS NULL AND x.amount > 0"
                             " RETURNING v.FixID, x.amount, x.work)"
                             " UPDATE FixedListInfo a SET YiMonth = coalesce(a.YiMonth, 0) + 1,"
                             " YiZheMoneys = coalesce(a.YiZheMoneys, 0) + b.amount, SyuMoneys = coalesce(a.SyuMoneys, 0) - b.amount,"
                             " YiWorkValue = CASE WHEN b.work <> 0 THEN coalesce(a.YiWorkValue, 0) + b.work ELSE a.YiWorkValue END"
                             " FROM b WHERE a.FixID = b.FixID"),
        p);
    t.commit();
    return booked;
}

Result<int> undoDepreciation(int year, int month, const QList<int>& fixIds, const Workstation& ws)
{
    if (!ws.right(Right::AssetDepreciation)) return Result<int>::refuse(AssetSteps::NoRightText);
    Connection& db = ws.connection();
    SqlParams p = period(year, month);
    p.add(QStringLiteral(":ids"), idArray(fixIds));
    Transaction t(db);
    // the booked month rows go, and each asset's figures go back by the amount and the
    // workload its row kept
    const int undone = db.execute(
        QStringLiteral("WITH d AS (DELETE FROM Fixed_DepValue v USING FixedListInfo a"
                       " WHERE v.FixID = a.FixID AND a.FixID = ANY(CAST(:ids AS integer[]))")
            + ws.scopes.departs.condition(QStringLiteral("a"))
            + QStringLiteral(" AND v.LYear = :y AND v.LMonth = :m AND v.DepValue IS NOT NULL RETURNING v.FixID, v.DepValue, v.WorkValues)"
                             " UPDATE FixedListInfo a SET YiMonth = coalesce(a.YiMonth, 0) - 1,"
                             " YiZheMoneys = coalesce(a.YiZheMoneys, 0) - d.DepValue, SyuMoneys = coalesce(a.SyuMoneys, 0) + d.DepValue,"
                             " YiWorkValue = CASE WHEN coalesce(d.WorkValues, 0) <> 0 THEN coalesce(a.YiWorkValue, 0) - d.WorkValues"
                             " ELSE a.YiWorkValue END FROM d WHERE a.FixID = d.FixID"),
        p);
    t.commit();
    return undone;
}

} // namespace DepreciationSteps
