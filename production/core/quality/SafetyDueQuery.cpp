/*
 * Assembles the select behind the list of production orders whose next inspection is due and hands
 * it back as a ListQuery. The base statement joins in the goods, store, customer, department and
 * staff names; then come the due limit, the operator's filters, his data scopes and the sort
 * order, each condition narrowing the one result. The arrays of column names run parallel to the
 * caption functions, so an index chosen from a caption list picks its SQL column here.
 */
#include "SafetyDueQuery.h"

namespace production {

namespace {

// The alias must be one that dueJoin has joined for the same column. A null column, or a code
// without a staff row, gives a null name; 'Admin' in mixed case is not caught by the case and goes
// to the join.
QString dueName(const QString& column, const QString& alias)
{
    return QStringLiteral("(case when %1 in ('admin', 'ADMIN') then '管理员' else %2.C_name end)").arg(column, alias);
}

// A left join, so an order without a printer or approver yet keeps its row. The alias fills %1
// although it is the second parameter.
QString dueJoin(const QString& column, const QString& alias)
{
    return QStringLiteral(" left join DepartPeson %1 on %1.C_code = %2").arg(alias, column);
}

// Same order as safetyDueDateColumns(); index 3, the filter's default, is the next inspection
// date.
const char* const kSafetyDueDates[] = {"a.InOutDate", "a.PrintDate", "a.CheckDate", "a.NexCkeckDate"};
// Same order as safetyDuePersonRoles(): role 0 reads SellMan, role 4 reads PrintMan. A new role
// needs an entry in both lists and a higher bound in safetyDueQuery.
const char* const kSafetyDuePersons[] = {"a.SellMan", "a.SafeMan", "a.MassMan", "a.InputMan", "a.PrintMan", "a.CheckMan"};

} // namespace

QStringList safetyDueDateColumns()
{
    return {QStringLiteral("制单日期"), QStringLiteral("打印日期"), QStringLiteral("审核日期"), QStringLiteral("巡检日期")};
}

QStringList safetyDuePersonRoles()
{
    return {QStringLiteral("总负责人"), QStringLiteral("总安全员"), QStringLiteral("总质检员"),
            QStringLiteral("制单员"),   QStringLiteral("打印员"),   QStringLiteral("审核人")};
}

// With days 3 on 10 June the bound value is 4, so the next date must lie before 14 June 00:00 and
// any hour of 13 June still counts. A negative days is taken as 0, which leaves today and the
// overdue.
ListQuery safetyDueQuery(const SafetyDueFilter& f, const DataScopes& scopes, int days)
{
    // The goods join is an inner one: an order whose product has no GoodsInfoList row does not
    // appear. The other joins are left joins and only leave their names null.
    ListQuery q(QStringLiteral("select a.*, c.SelfCode, c.ChucangCode, c.GoodsName, c.Model, c.Style, st.TypeName as StoreName, ")
                + dueName(QStringLiteral("a.InputMan"), QStringLiteral("pz")) + QStringLiteral(" as ZDManName, ")
                + dueName(QStringLiteral("a.SellMan"), QStringLiteral("ps")) + QStringLiteral(" as SellManName, ")
                + dueName(QStringLiteral("a.PrintMan"), QStringLiteral("pp")) + QStringLiteral(" as PrintManName, ")
                + dueName(QStringLiteral("a.MassMan"), QStringLiteral("pm")) + QStringLiteral(" as MassManName, ")
                + dueName(QStringLiteral("a.SafeMan"), QStringLiteral("pa")) + QStringLiteral(" as SafeManName, ")
                + dueName(QStringLiteral("a.CheckMan"), QStringLiteral("pc")) + QStringLiteral(" as CheckManName, ")
                + QStringLiteral("cl.ClientName, d.DepartName from MadeInfoMaster a join GoodsInfoList c on a.MadeGoodscode = c.GoodsCode"
                                 " left join YansecimaKf st on st.StoreID = a.StoreID")
                + dueJoin(QStringLiteral("a.InputMan"), QStringLiteral("pz")) + dueJoin(QStringLiteral("a.SellMan"), QStringLiteral("ps"))
                + dueJoin(QStringLiteral("a.PrintMan"), QStringLiteral("pp")) + dueJoin(QStringLiteral("a.MassMan"), QStringLiteral("pm"))
                + dueJoin(QStringLiteral("a.SafeMan"), QStringLiteral("pa")) + dueJoin(QStringLiteral("a.CheckMan"), QStringLiteral("pc"))
                + QStringLiteral(" left join ClientInfo cl on cl.ClientID = a.ClientID"
                                 " left join Department d on d.DepartID = a.DepartID"
                                 " where a.SuccEndDate is null and a.NexCkeckDate is not null and a.InOutType = 0"));
    // due within days whole days from the server's today: before the start of day days + 1
    q.where(QStringLiteral("a.NexCkeckDate < CAST(getdate() AS date) + :days"), {{QStringLiteral(":days"), std::max(0, days) + 1}});
    // An index outside 0 to 3 drops the date filter instead of reading past the array. The range
    // is added to the due limit, so it cannot bring in orders due later.
    if (f.dateOn && f.dateColumn >= 0 && f.dateColumn < 4)
        q.dateRange(QString::fromLatin1(kSafetyDueDates[f.dateColumn]), f.from, f.to);
    q.equals(QStringLiteral("a.StoreID"), f.storeId, f.storeId > 0);
    q.equals(QStringLiteral("a.ClientID"), f.clientId, f.clientId > 0);
    q.equals(QStringLiteral("a.DepartID"), f.departId, f.departId > 0);
    q.contains(QStringLiteral("c.SelfCode"), f.selfCode);
    q.contains(QStringLiteral("c.GoodsName"), f.goodsName);
    q.contains(QStringLiteral("c.Model"), f.model);
    q.inGoodsFolder(f.folderId);
    q.contains(QStringLiteral("a.UserName"), f.userName);
    q.contains(QStringLiteral("a.UserTele"), f.userTele);
    // Compared whole, so a blank box must be skipped here or it would ask for an empty address.
    if (!f.userAddress.trimmed().isEmpty()) q.equals(QStringLiteral("a.UserAddress"), f.userAddress.trimmed());
    q.contains(QStringLiteral("a.InOutNo"), f.orderNumber);
    q.contains(QStringLiteral("a.MadeBaoCode"), f.quotationNumber);
    q.contains(QStringLiteral("a.DesignCode"), f.designNumber);
    q.contains(QStringLiteral("a.OldInOutNo"), f.planNumber);
    q.contains(QStringLiteral("a.Notes"), f.notes);
    if (!f.person.trimmed().isEmpty() && f.personRole >= 0 && f.personRole < 6)
        q.equals(QString::fromLatin1(kSafetyDuePersons[f.personRole]), f.person.trimmed());
    // The scopes apply whatever the filter holds. Goods folders are tested on c, the goods table;
    // the others on the order itself.
    q.departScope(scopes, QStringLiteral("a"))
        .storeScope(scopes, QStringLiteral("a"))
        .clientScope(scopes.clients, QStringLiteral("a"))
        .ownRecords(scopes, QStringLiteral("a.InputMan"))
        .goodsFolderScope(scopes, QStringLiteral("c"));
    // ScRecNum settles the order of rows with the same InOutDate.
    return q.orderBy(QStringLiteral("a.InOutDate desc, a.ScRecNum desc"));
}

} // namespace production
