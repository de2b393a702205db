#include "DepreciationSteps.h"

#include "db/DataSet.h"

namespace DepreciationSteps {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

SqlParams period(int year, int month)
{
    return {{QStringLiteral(":y"), year}, {QStringLiteral(":m"), month}};
}

} // namespace

void ensureWorkloadRows(int year, int month, Connection& db)
{
    db.execute(QStringLiteral("INSERT INTO Fixed_WorkValue (FixID, LYear, LMonth)"
                              " SELECT a.FixID, :y, :m FROM FixedListInfo a"
                              " WHERE (a.FixFlag & 1) = 0 AND a.ZheOldType = :method"
                              " ON CONFLICT (FixID, LYear, LMonth) DO NOTHING"),
               {{QStringLiteral(":y"), year}, {QStringLiteral(":m"), month}, {QStringLiteral(":method"), S("工作量法")}});
}

ListQuery workloadQuery(const DataScopes& scopes, int year, int month)
{
    ListQuery q(QStringLiteral(
        "select c.FixClassName, d.DepartName, a.FixID, a.FixCode, a.FixName, a.FixModel, a.FixUnit, a.WorkValue,"
        " a.YiWorkValue, b.WorkValues"
        " from FixedListInfo a join Fixed_WorkValue b on b.FixID = a.FixID and b.LYear = :y and b.LMonth = :m"
        " left join FixedClass c on c.FixClassID = a.FixClassID left join Department d on d.DepartID = a.DepartID"
        " where (a.FixFlag & 1) = 0 and a.ZheOldType = :method"));
    q.bindValue(QStringLiteral(":y"), year).bindValue(QStringLiteral(":m"), month).bindValue(QStringLiteral(":method"), S("工作量法"));
    q.departScope(scopes, QStringLiteral("a"));
    return q.orderBy(QStringLiteral("a.FixCode, a.FixName"));
}

StepResult saveWorkload(int year, int month, const QVector<std::pair<int, std::optional<Currency>>>& values,
                        const Workstation& ws)
{
    Connection& db = ws.connection();
    Transaction t(db);
    for (const auto& [fixId, value] : values) {
        SqlParams p = period(year, month);
        p.add(QStringLiteral(":id"), fixId);
        if (!value) {
            db.execute(QStringLiteral("UPDATE Fixed_WorkValue SET WorkValues = NULL, InputMan = NULL, InputDate = NULL"
                                      " WHERE LYear = :y AND LMonth = :m AND FixID = :id"),
                       p);
        } else {
            p.add(QStringLiteral(":v"), value->toVariant());
            p.add(QStringLiteral(":op"), ws.operatorId);
            db.execute(QStringLiteral("UPDATE Fixed_WorkValue SET WorkValues = :v, InputMan = :op, InputDate = localtimestamp"
                                      " WHERE LYear = :y AND LMonth = :m AND FixID = :id"),
                       p);
        }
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
    Connection& db = ws.connection();
    Transaction t(db);
    db.execute(QStringLiteral("INSERT INTO Fixed_DepValue (FixID, LYear, LMonth)"
                              " SELECT a.FixID, :y, :m FROM FixedListInfo a"
                              " WHERE (a.FixFlag & 1) = 0 AND coalesce(a.ZheOldType, '') <> ''"
                              " ON CONFLICT (FixID, LYear, LMonth) DO NOTHING"),
               period(year, month));
    int booked = 0;
    for (int fixId : fixIds) {
        SqlParams p = period(year, month);
        p.add(QStringLiteral(":id"), fixId);
        // the asset's figures stay as read until the commit; a disposed asset is not booked
        DataSet a(db);
        a.open(QStringLiteral("SELECT ZheOldType FROM FixedListInfo WHERE FixID = :id AND (FixFlag & 1) = 0"
                              " AND coalesce(ZheOldType, '') <> '' FOR UPDATE"),
               {{QStringLiteral(":id"), fixId}});
        if (a.isEmpty()) continue;
        const bool workload = a.asString(QStringLiteral("ZheOldType")) == S("工作量法");
        // the month's row, locked; booked already (here or at another workstation): nothing
        DataSet row(db);
        row.open(QStringLiteral("SELECT DepValue FROM Fixed_DepValue WHERE FixID = :id AND LYear = :y AND LMonth = :m FOR UPDATE"), p);
        if (row.isEmpty() || !row.isNull(QStringLiteral("DepValue"))) continue;
        DataSet amount(db);
        amount.open(QStringLiteral("SELECT dbo.fn_GetDepMoney(:id, :y, :m) AS m,"
                                   " (SELECT WorkValues FROM Fixed_WorkValue WHERE FixID = :id AND LYear = :y AND LMonth = :m) AS w"),
                    p);
        const Currency m = amount.asCurrency(QStringLiteral("m"));
        const Currency w = workload ? amount.asCurrency(QStringLiteral("w")) : Currency();
        // nothing to book (the life is over, no workload): the month stays open
        if (m <= Currency()) continue;
        p.add(QStringLiteral(":amount"), m.toVariant());
        p.add(QStringLiteral(":work"), w.toVariant());
        p.add(QStringLiteral(":op"), ws.operatorId);
        const int n = db.execute(QStringLiteral("UPDATE Fixed_DepValue SET DepValue = :amount, WorkValues = :work, InputMan = :op,"
                                                " InputDate = localtimestamp"
                                                " WHERE FixID = :id AND LYear = :y AND LMonth = :m AND DepValue IS NULL"),
                                 p);
        if (n != 1) continue;
        db.execute(QStringLiteral("UPDATE FixedListInfo SET YiMonth = coalesce(YiMonth, 0) + 1,"
                                  " YiZheMoneys = coalesce(YiZheMoneys, 0) + :amount, SyuMoneys = coalesce(SyuMoneys, 0) - :amount,"
                                  " YiWorkValue = CASE WHEN :work <> 0 THEN coalesce(YiWorkValue, 0) + :work ELSE YiWorkValue END"
                                  " WHERE FixID = :id"),
                   p);
        ++booked;
    }
    t.commit();
    return booked;
}

Result<int> undoDepreciation(int year, int month, const QList<int>& fixIds, const Workstation& ws)
{
    Connection& db = ws.connection();
    Transaction t(db);
    int undone = 0;
    for (int fixId : fixIds) {
        SqlParams p = period(year, month);
        p.add(QStringLiteral(":id"), fixId);
        db.execute(QStringLiteral("SELECT 1 FROM FixedListInfo WHERE FixID = :id FOR UPDATE"), {{QStringLiteral(":id"), fixId}});
        DataSet row(db);
        row.open(QStringLiteral("DELETE FROM Fixed_DepValue WHERE FixID = :id AND LYear = :y AND LMonth = :m AND DepValue IS NOT NULL"
                                " RETURNING DepValue, WorkValues"),
                 p);
        if (row.isEmpty()) continue;
        p.add(QStringLiteral(":amount"), row.asCurrency(QStringLiteral("DepValue")).toVariant());
        p.add(QStringLiteral(":work"), row.asCurrency(QStringLiteral("WorkValues")).toVariant());
        db.execute(QStringLiteral("UPDATE FixedListInfo SET YiMonth = coalesce(YiMonth, 0) - 1,"
                                  " YiZheMoneys = coalesce(YiZheMoneys, 0) - :amount, SyuMoneys = coalesce(SyuMoneys, 0) + :amount,"
                                  " YiWorkValue = CASE WHEN :work <> 0 THEN coalesce(YiWorkValue, 0) - :work ELSE YiWorkValue END"
                                  " WHERE FixID = :id"),
                   p);
        ++undone;
    }
    t.commit();
    return undone;
}

} // namespace DepreciationSteps
