/*
 * Builds calls to the database functions behind the summary reports, with the values bound by
 * name. Small helpers first bring the input into one form: invalid dates become today, ids that
 * are not positive become -1, and a blank person becomes null. Department, client, customer and
 * totals calls hand the operator to the function, while the two staff calls filter the returned
 * rows by department scope instead. The caption lists at the end name the measures of the three
 * sum reports.
 */
#include "SummaryProcedures.h"

#include <QDateTime>

namespace decisionreports {

namespace {

QVariant day(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(QDate::currentDate()); }
// Moves the end one day on, so a last day of 31 March is passed as 1 April. An invalid date gives
// tomorrow.
QVariant nextDay(const QDate& d) { return (d.isValid() ? d : QDate::currentDate()).addDays(1); }
int idOrNone(int id) { return id > 0 ? id : -1; }
QVariant personOrNull(const QString& p)
{
    // The null is typed as a string, and the callers also cast the placeholder to varchar, so the
    // function's argument type is clear even without a person.
    const QString t = p.trimmed();
    return t.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(t);
}

// Binds each listed value under its placeholder, so the names in the SQL and in the list have to
// match.
ListQuery call(const QString& sql, const SqlParams& params)
{
    ListQuery q(sql);
    for (const auto& [n, v] : params.items()) q.bindValue(n, v);
    return q;
}

} // namespace

ListQuery departSumCall(const SummaryRange& r, int departId, int measure, const QString& operatorId)
{
    return call(QStringLiteral("select * from dbo.P_RepSearch_DepartIDSum(:kind, :from, :to, :depart, :measure, :op)"),
                {{QStringLiteral(":kind"), r.dateKind}, {QStringLiteral(":from"), day(r.from)}, {QStringLiteral(":to"), nextDay(r.to)},
                 {QStringLiteral(":depart"), idOrNone(departId)}, {QStringLiteral(":measure"), measure},
                 {QStringLiteral(":op"), operatorId}});
}

ListQuery clientSumCall(const SummaryRange& r, int clientId, int measure, const QString& operatorId)
{
    return call(QStringLiteral("select * from dbo.P_RepSearch_ClientIDSum(:kind, :from, :to, :client, :measure, :op)"),
                {{QStringLiteral(":kind"), r.dateKind}, {QStringLiteral(":from"), day(r.from)}, {QStringLiteral(":to"), nextDay(r.to)},
                 {QStringLiteral(":client"), idOrNone(clientId)}, {QStringLiteral(":measure"), measure},
                 {QStringLiteral(":op"), operatorId}});
}

// Blank code, name and phone go in as empty text, not as null as the person does in the staff
// calls. The non-member switch is sent as -1 for with and 1 for without.
ListQuery customSumCall(const SummaryRange& r, const CustomSumArgs& a, const QString& operatorId)
{
    return call(QStringLiteral("select * from dbo.P_RepSearch_CustomSum(:kind, :from, :to, :depart, :client, :type,"
                               " CAST(:code AS varchar), CAST(:name AS varchar), CAST(:tel AS varchar), :nonmember, :measure, :op)"),
                {{QStringLiteral(":kind"), r.dateKind}, {QStringLiteral(":from"), day(r.from)}, {QStringLiteral(":to"), nextDay(r.to)},
                 {QStringLiteral(":depart"), idOrNone(a.departId)}, {QStringLiteral(":client"), idOrNone(a.clientId)},
                 {QStringLiteral(":type"), idOrNone(a.memberType)}, {QStringLiteral(":code"), a.code.trimmed()},
                 {QStringLiteral(":name"), a.name.trimmed()}, {QStringLiteral(":tel"), a.tel.trimmed()},
                 {QStringLiteral(":nonmember"), a.withNonMembers ? -1 : 1}, {QStringLiteral(":measure"), a.measure},
                 {QStringLiteral(":op"), operatorId}});
}

// The staff member's department within the scope.
static QString staffInScope(const DataScope& departs)
{
    // Looks the department up by staff code and gives that subquery to the scope in place of a
    // column. It refers to p, so a caller has to give its function that alias.
    return departs.condition(QString(), QStringLiteral("(select x.DepartID from DepartPeson x where x.C_code = p.C_code)"));
}

// The scope is applied outside the function, to the rows it returns; where 1 = 1 lets the scope
// text follow as a further condition.
ListQuery personSumCall(const QDate& from, const QDate& to, int departId, const QString& person, const DataScope& departs)
{
    return call(QStringLiteral("select p.* from dbo.P_RepSearch_Penson(:from, :to, :depart, CAST(:person AS varchar)) p where 1 = 1")
                    + staffInScope(departs),
                {{QStringLiteral(":from"), day(from)}, {QStringLiteral(":to"), nextDay(to)},
                 {QStringLiteral(":depart"), idOrNone(departId)}, {QStringLiteral(":person"), personOrNull(person)}});
}

ListQuery huifangSumCall(const QDate& from, const QDate& to, int departId, const QString& person, int mode,
                         const DataScope& departs)
{
    return call(QStringLiteral("select p.* from dbo.P_RepSell_Huifang(:from, :to, :depart, CAST(:person AS varchar), :mode) p"
                               " where 1 = 1")
                    + staffInScope(departs),
                {{QStringLiteral(":from"), day(from)}, {QStringLiteral(":to"), nextDay(to)},
                 {QStringLiteral(":depart"), idOrNone(departId)}, {QStringLiteral(":person"), personOrNull(person)},
                 {QStringLiteral(":mode"), mode}});
}

// Both boxes ticked and none ticked give the same mode 0; only a single choice narrows, to 1 or 2.
int huifangMode(bool deliveryMen, bool salesmen)
{
    if (deliveryMen && !salesmen) return 1;
    if (salesmen && !deliveryMen) return 2;
    return 0;
}

QString totalsProcedure(TotalsFamily family, int reportType)
{
    static const char* const grains[] = {"Day", "Month", "Year", "DepartID"};
    // A type outside 0 to 3 falls back to the daily function. Profit with type 2 gives
    // P_RepSearch_LirunYearSum.
    const int t = reportType < 0 || reportType > 3 ? 0 : reportType;
    return QStringLiteral("P_RepSearch_%1%2Sum")
        .arg(family == TotalsFamily::Turnover ? QStringLiteral("Yingye") : QStringLiteral("Lirun"), QLatin1String(grains[t]));
}

// Both dates go in as given, without the extra day the other calls add to the end. The function
// name is part of the SQL text, since an identifier cannot be bound.
ListQuery totalsCall(TotalsFamily family, int reportType, const QDate& from, const QDate& to, int departId,
                     const QString& operatorId, bool withCost)
{
    // Without the cost right, profit rows keep their column names but cost and margin come as
    // numeric nulls. The list is explicit, so a column added to the function stays out of this
    // form until it is named here. Turnover reads all columns whatever withCost says.
    const QString columns = family == TotalsFamily::Profit && !withCost
        ? QStringLiteral("DangqianDate, SellSum, SellAmount, SumMoneys, CaigouSum, CaigouAmount, CaigouMoneys, MadeSum, MadeAmount,"
                         " MadeWT, MadeWTMoney, null::numeric as MadeCBMoneys, null::numeric as CBSumMoney,"
                         " null::numeric as MaoliMoney, null::numeric as MaoliLv, SkMoneys, FKMoneys, CYMoneys, DKMoneys,"
                         " DJQMoney, SFKCY, OnthSkMoneys, OnthFKMoneys, OnthCYMoneys, FeeSkMoneys, FeeFKMoneys, FeeCYMoneys,"
                         " CarFuzhuFee, SelfFee")
        : QStringLiteral("*");
    return call(QStringLiteral("select %1 from dbo.%2(:from, :to, :depart, :op)").arg(columns, totalsProcedure(family, reportType)),
                {{QStringLiteral(":from"), day(from)}, {QStringLiteral(":to"), day(to)},
                 {QStringLiteral(":depart"), idOrNone(departId)}, {QStringLiteral(":op"), operatorId}});
}

QStringList departSumMeasures()
{
    // The literals join into one string before the split, so the comma ending the first line keeps
    // 销售欠款 and 新增会员 apart.
    return QStringLiteral("业务笔数,会员笔数,生产数量,采购数量,采购金额,采购已付,采购未付,销售数量,销售金额,销售已收,销售欠款,"
                          "新增会员,会员总数,兑换数量,充值提现,余额抵扣,代金券额,收款金额,付款金额,收付差额")
        .split(QLatin1Char(','));
}

// Positions differ between the lists: 销售数量 is 7 for departments, 11 here and 1 for customers, so
// an index from one list does not fit another.
QStringList clientSumMeasures()
{
    return QStringLiteral("业务笔数,会员笔数,生产数量,委托笔数,委托金额,委托已付,委托未付,采购数量,采购金额,采购已付,采购未付,"
                          "销售数量,销售金额,销售已收,销售欠款,上期应付,应付货款,付款金额,应付余额,上期应收,应收货款,收款金额,应收余额")
        .split(QLatin1Char(','));
}

QStringList customSumMeasures()
{
    return QStringLiteral("笔数,销售数量,销售金额,已收款,欠款,上期余额,充值提现,余额调整,余额抵扣,当期余额,当前余额,上期积分,获得积分,"
                          "兑换数量,兑换积分,当期积分,当前积分")
        .split(QLatin1Char(','));
}

} // namespace decisionreports
