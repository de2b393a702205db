/*
 * Builds the list queries for outsourcing payments and for orders with an open balance, and marks
 * payments as reconciled or takes the mark back. Each list starts from a fixed SELECT whose WHERE
 * sets its limits, then adds the filter's conditions, the operator's data scopes and a sort order.
 * Date and person columns come from small switch functions, so a filter's number chooses among
 * fixed column names. The batch update repeats the payment list's type conditions.
 */
#include "OutsourcingQueries.h"

#include "db/Connection.h"

namespace production {

namespace {

// A number outside 1 to 3, including 0, falls back to SyDate, so an unset kind still yields valid
// SQL.
QString paymentDateColumn(int kind)
{
    switch (kind) {
    case 1: return QStringLiteral("a.InputDate");
    case 2: return QStringLiteral("a.PrintDate");
    case 3: return QStringLiteral("a.DuizhangDate");
    default: return QStringLiteral("a.SyDate");
    }
}

QString paymentPersonColumn(int kind)
{
    switch (kind) {
    case 1: return QStringLiteral("a.InputMan");
    case 2: return QStringLiteral("a.PrintMan");
    case 3: return QStringLiteral("a.DuizhangMan");
    default: return QStringLiteral("a.SyMan");
    }
}

QString balanceDateColumn(int kind)
{
    switch (kind) {
    case 1: return QStringLiteral("a.PrintDate");
    case 2: return QStringLiteral("a.CheckDate");
    case 3: return QStringLiteral("a.SuccEndDate");
    case 4: return QStringLiteral("a.NextSkDate");
    default: return QStringLiteral("a.InOutDate");
    }
}

// These numbers differ from those of paymentPersonColumn: 1 is MassMan here but InputMan there, so
// a role can't be carried from one list to the other.
QString balancePersonColumn(int role)
{
    switch (role) {
    case 1: return QStringLiteral("a.MassMan");
    case 2: return QStringLiteral("a.InputMan");
    case 3: return QStringLiteral("a.PrintMan");
    case 4: return QStringLiteral("a.CheckMan");
    default: return QStringLiteral("a.SellMan");
    }
}

} // namespace

ListQuery outsourcingPaymentsQuery(const DataScopes& scopes, const OutsourcingPaymentFilter& f)
{
    // Names are looked up with left joins, so a payment with a missing reference still appears.
    // CanshuInit is joined four times: KemuFlag 2 goes with CashID and 3 with the three bank
    // columns.
    ListQuery q(QStringLiteral(
        "select a.*, p1.C_name as InputManName, p2.C_name as SyManName, p3.C_name as PrintManName,"
        " p4.C_name as DuizhangManName, d.DepartName, k.ClientName, c0.KemuName as CashIDName,"
        " b1.KemuName as BankIDName, b2.KemuName as BankIDName2, b3.KemuName as BankIDName3"
        " from FinSyInfo a"
        " left join DepartPeson p1 on p1.C_code = a.InputMan"
        " left join DepartPeson p2 on p2.C_code = a.SyMan"
        " left join DepartPeson p3 on p3.C_code = a.PrintMan"
        " left join DepartPeson p4 on p4.C_code = a.DuizhangMan"
        " left join Department d on d.DepartID = a.DepartID"
        " left join ClientInfo k on k.ClientID = a.ClientID"
        " left join CanshuInit c0 on c0.KemuID = a.CashID and c0.KemuFlag = 2"
        " left join CanshuInit b1 on b1.KemuID = a.BankID and b1.KemuFlag = 3"
        " left join CanshuInit b2 on b2.KemuID = a.BankID2 and b2.KemuFlag = 3"
        " left join CanshuInit b3 on b3.KemuID = a.BankID3 and b3.KemuFlag = 3"
        " where a.SyType = 13 and a.SyInout = 1"));
    q.departScope(scopes, QStringLiteral("a")).partnerScope(scopes, PartnerKind::Supplier, QStringLiteral("a"));
    // The operator counts as owner when named in either column. The parentheses keep the or from
    // reaching beyond this condition.
    if (scopes.ownRecordsOnly)
        q.where(QStringLiteral("(a.InputMan = :ownop or a.SyMan = :ownop)"), {{QStringLiteral(":ownop"), scopes.operatorId}});
    if (f.dated) q.dateRange(paymentDateColumn(f.dateKind), f.from, f.to);
    const QString person = f.person.trimmed();
    q.equals(paymentPersonColumn(f.personKind), person, !person.isEmpty());
    // States 1 and 2 look at printing, 3 and 4 at reconciliation, judged by whether the date is
    // null; other values add no condition.
    switch (f.state) {
    case 1: q.where(QStringLiteral("a.PrintDate is null")); break;
    case 2: q.where(QStringLiteral("a.PrintDate is not null")); break;
    case 3: q.where(QStringLiteral("a.DuizhangDate is null")); break;
    case 4: q.where(QStringLiteral("a.DuizhangDate is not null")); break;
    default: break;
    }
    q.equals(QStringLiteral("a.DepartID"), f.departId, f.departId > 0);
    q.equals(QStringLiteral("a.ClientID"), f.clientId, f.clientId > 0);
    q.contains(QStringLiteral("a.CarCode"), f.orderNo);
    q.contains(QStringLiteral("a.DanJucode"), f.paymentNo);
    q.contains(QStringLiteral("a.OnthName"), f.otherName);
    q.contains(QStringLiteral("a.Notes"), f.notes);
    q.equals(QStringLiteral("a.CashID"), f.cashId, f.cashId > 0);
    if (f.bankId > 0)
        q.where(QStringLiteral("(a.BankID = :bank or a.BankID2 = :bank or a.BankID3 = :bank)"), {{QStringLiteral(":bank"), f.bankId}});
    return q.orderBy(QStringLiteral("a.SyDate desc, a.SyRecnum desc"));
}

// The right is checked before the empty list, so an operator without it is refused even with
// nothing selected. With the right, an empty list gives 0 and no update runs.
Result<int> postOutsourcingPayments(const Workstation& ws, const QList<int>& ids, bool post)
{
    if (!ws.right(post ? Right::OutsourcingPaymentQueryBatchReconcile : Right::OutsourcingPaymentQueryBatchUnreconcile))
        return Result<int>::refuse(post ? QStringLiteral("你没有权限对账！") : QStringLiteral("你没有权限反对账！"));
    if (ids.isEmpty()) return 0;
    QStringList list;
    for (int id : ids) list << QString::number(id);
    // This is a PostgreSQL array literal, bound as one parameter: ids 3, 7 and 12 become {3,7,12},
    // which the ::int[] cast reads back.
    const QString keys = QStringLiteral("{") + list.join(QLatin1Char(',')) + QLatin1Char('}');
    Connection& c = ws.connection();
    // SyType and SyInout are tested again so that an id belonging to another kind of FinSyInfo row
    // changes nothing.
    if (post)
        return c.execute(QStringLiteral("UPDATE FinSyInfo SET DuizhangMan = :op, DuizhangDate = getdate()"
                                        " WHERE SyRecnum = any(:ids::int[]) AND SyType = 13 AND SyInout = 1"),
                         {{QStringLiteral(":op"), ws.operatorId}, {QStringLiteral(":ids"), keys}});
    return c.execute(QStringLiteral("UPDATE FinSyInfo SET DuizhangMan = NULL, DuizhangDate = NULL"
                                    " WHERE SyRecnum = any(:ids::int[]) AND SyType = 13 AND SyInout = 1"),
                     {{QStringLiteral(":ids"), keys}});
}

// An empty dueDays sets no limit, which differs from 0: with 0 the list keeps orders whose
// NextSkDate falls before tomorrow, with 3 those up to three days ahead, overdue ones included.
// Orders without a NextSkDate drop out as soon as a limit is given.
ListQuery outsourcingBalancesQuery(const DataScopes& scopes, const OutsourcingBalanceFilter& f, std::optional<int> dueDays)
{
    // WKmoneys is DJMoneys less SYmoneys, with null taken as 0: 500 and 200 give 300. WHERE
    // repeats the expression because it can't refer to a select alias. Testing <> 0 also keeps
    // negative balances, such as 500 against 620. The inner join to GoodsInfoList drops orders
    // whose product row is missing.
    ListQuery q(QStringLiteral(
        "select a.ScRecNum, a.InOutDate, a.InOutNo, a.InOutFlags, a.MadeGoodscode, c.SelfCode, c.GoodsName, c.Model, c.Style,"
        " a.MadeNumber, a.SuccNumber, a.MadePrice, a.DJMoneys, a.SYmoneys,"
        " coalesce(a.DJMoneys, 0) - coalesce(a.SYmoneys, 0) as WKmoneys, a.NextSkDate,"
        " s.TypeName as StoreName, k.ClientName, d.DepartName, a.UserName, a.UserTele, a.UserAddress,"
        " a.BeginDate, a.EndDate, a.SuccEndDate, p1.C_name as SellManName, p2.C_name as MassManName,"
        " p3.C_name as ZDManName, p4.C_name as CheckManName, a.CheckDate, a.PrintDate, a.Notes,"
        " a.OldInOutNo, a.MadeBaoCode, a.DesignCode"
        " from MadeInfoMaster a"
        " join GoodsInfoList c on a.MadeGoodscode = c.GoodsCode"
        " left join YansecimaKf s on s.StoreID = a.StoreID"
        " left join ClientInfo k on k.ClientID = a.ClientID"
        " left join Department d on d.DepartID = a.DepartID"
        " left join DepartPeson p1 on p1.C_code = a.SellMan"
        " left join DepartPeson p2 on p2.C_code = a.MassMan"
        " left join DepartPeson p3 on p3.C_code = a.InputMan"
        " left join DepartPeson p4 on p4.C_code = a.CheckMan"
        " where a.InOutType = 1 and a.SYDate is null and coalesce(a.DJMoneys, 0) - coalesce(a.SYmoneys, 0) <> 0"));
    // DATEDIFF(day, today, NextSkDate) <= days, written so that the date index serves it
    if (dueDays) q.where(QStringLiteral("a.NextSkDate < localtimestamp::date + :duedays + 1"), {{QStringLiteral(":duedays"), *dueDays}});
    for (const OutsourcingBalanceFilter::Range* r : {&f.range1, &f.range2})
        if (r->on) q.dateRange(balanceDateColumn(r->kind), r->from, r->to);
    q.equals(QStringLiteral("a.StoreID"), f.storeId, f.storeId > 0);
    q.equals(QStringLiteral("a.ClientID"), f.clientId, f.clientId > 0);
    q.equals(QStringLiteral("a.DepartID"), f.departId, f.departId > 0);
    q.contains(QStringLiteral("c.SelfCode"), f.selfCode);
    q.contains(QStringLiteral("c.GoodsName"), f.goodsName);
    q.contains(QStringLiteral("c.Model"), f.model);
    // Paths is searched for the id between commas, so folder 12 matches ",12," but not ",112,".
    // The MuluID test takes in the folder itself even if its own path doesn't name it.
    if (f.folderId > 0)
        q.where(QStringLiteral("c.MuluID in (select MuluID from GoodsMulu where Paths like :mf or MuluID = :mi)"),
                {{QStringLiteral(":mf"), QStringLiteral("%,%1,%").arg(f.folderId)}, {QStringLiteral(":mi"), f.folderId}});
    q.contains(QStringLiteral("a.UserName"), f.userName);
    q.contains(QStringLiteral("a.UserTele"), f.userTele);
    // Unlike the name and telephone, the address is compared as a whole, after trimming.
    q.equals(QStringLiteral("a.UserAddress"), f.userAddress.trimmed(), !f.userAddress.trimmed().isEmpty());
    q.contains(QStringLiteral("a.InOutNo"), f.inOutNo);
    q.contains(QStringLiteral("a.MadeBaoCode"), f.quotationNo);
    q.contains(QStringLiteral("a.DesignCode"), f.designNo);
    q.contains(QStringLiteral("a.OldInOutNo"), f.planNo);
    q.contains(QStringLiteral("a.Notes"), f.note);
    // This filter searches the rows of MadeInfo_Stuff, whereas f.note above searches the order's
    // own Notes. The subquery keeps an order to one row even if several of its rows there match.
    if (const QString notes = f.notes.trimmed(); !notes.isEmpty())
        q.where(QStringLiteral("a.ScRecNum in (select ScRecNum from MadeInfo_Stuff"
                               " where Notes ILIKE '%' || like_escape(:stuffnotes) || '%' ESCAPE '\\')"),
                {{QStringLiteral(":stuffnotes"), notes}});
    // PostgreSQL binds & tighter than =, unlike C++, so this reads (InOutFlags & 4) = 0. Flags of
    // 6 satisfy choice 2 of both approval and print.
    if (f.approval == 1) q.where(QStringLiteral("a.InOutFlags & 4 = 0"));
    if (f.approval == 2) q.where(QStringLiteral("a.InOutFlags & 4 = 4"));
    if (f.print == 1) q.where(QStringLiteral("a.InOutFlags & 2 = 0"));
    if (f.print == 2) q.where(QStringLiteral("a.InOutFlags & 2 = 2"));
    if (f.payment == 1) q.where(QStringLiteral("coalesce(a.SYmoneys, 0) = 0"));
    if (f.payment == 2) q.where(QStringLiteral("coalesce(a.SYmoneys, 0) <> 0"));
    const QString person = f.person.trimmed();
    q.equals(balancePersonColumn(f.personRole), person, !person.isEmpty());
    q.departScope(scopes, QStringLiteral("a")).storeScope(scopes, QStringLiteral("a"));
    q.partnerScope(scopes, PartnerKind::Supplier, QStringLiteral("a")).goodsFolderScope(scopes, QStringLiteral("c"));
    // Ownership rests on InputMan alone here, while the payment list also accepts SyMan.
    q.ownRecords(scopes, QStringLiteral("a.InputMan"));
    return q.orderBy(QStringLiteral("a.InOutDate desc, a.ScRecNum desc"));
}

} // namespace production
