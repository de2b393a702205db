/*
 * Builds the SQL for two lists, outsourcing payments and outsourcing orders with an open balance,
 * and marks or unmarks a batch of payments as reconciled. The two query functions run nothing:
 * each starts a ListQuery from a fixed select, narrows it by the operator's scopes and the filter,
 * and returns it ordered. Column names come from fixed text chosen by the filter's kind numbers,
 * while filter values travel as bound parameters. The batch function alone writes, and the
 * DuizhangDate it sets or clears is what the payment list's state filter tests.
 */
#include "OutsourcingQueries.h"
#include "orders/MadeOrderKind.h"
#include "names/Documents.h"

#include "db/Connection.h"

namespace production {

namespace {

// Maps the filter's date kind to a column; 0 and any number outside 1 to 3 fall back to the
// payment date, so the result is a usable column for every input.
QString paymentDateColumn(int kind)
{
    switch (kind) {
    case 1: return QStringLiteral("a.InputDate");
    case 2: return QStringLiteral("a.PrintDate");
    case 3: return QStringLiteral("a.DuizhangDate");
    default: return QStringLiteral("a.SyDate");
    }
}

// Uses the same numbering as paymentDateColumn, so kind 2 is PrintDate there and PrintMan here;
// unknown kinds fall back to the payer.
QString paymentPersonColumn(int kind)
{
    switch (kind) {
    case 1: return QStringLiteral("a.InputMan");
    case 2: return QStringLiteral("a.PrintMan");
    case 3: return QStringLiteral("a.DuizhangMan");
    default: return QStringLiteral("a.SyMan");
    }
}

// The boxes of the balance list, in the order the statement appends them.
const ListFilter<OutsourcingBalanceFilter>& balanceBoxes()
{
    using F = OutsourcingBalanceFilter;
    // Built once and shared by all calls, since it holds only member pointers and SQL text; the
    // filter's values come in at apply. The order of each column list is its numbering: date kind
    // 4 is a.NextSkDate and person role 1 is a.MassMan, so inserting a column in the middle would
    // shift the meaning of stored numbers.
    static const ListFilter<F> boxes =
        ListFilter<F>()
            .dateRanges({&F::range1, &F::range2}, {"a.InOutDate", "a.PrintDate", "a.CheckDate", "a.SuccEndDate", "a.NextSkDate"},
                        ListFilter<F>::OtherKinds::First)
            .id("a.StoreID", &F::storeId)
            .id("a.ClientID", &F::clientId)
            .id("a.DepartID", &F::departId)
            .contains("c.SelfCode", &F::selfCode)
            .contains("c.GoodsName", &F::goodsName)
            .contains("c.Model", &F::model)
            .goodsFolder(&F::folderId)
            .contains("a.UserName", &F::userName)
            .contains("a.UserTele", &F::userTele)
            .equalsText("a.UserAddress", &F::userAddress)
            .contains("a.InOutNo", &F::inOutNo)
            .contains("a.MadeBaoCode", &F::quotationNo)
            .contains("a.DesignCode", &F::designNo)
            .contains("a.OldInOutNo", &F::planNo)
            .contains("a.Notes", &F::note)
            .textCondition(&F::notes, "a.ScRecNum in (select ScRecNum from MadeInfo_Stuff"
                                      " where Notes ILIKE '%' || like_escape(%1) || '%' ESCAPE '\\')")
            .choice(&F::approval, {{1, QStringLiteral("%1").arg(flagsClear("a.InOutFlags", madeflag::Approved))}, {2, QStringLiteral("%1")
                .arg(flagsSet("a.InOutFlags", madeflag::Approved))}})
            .choice(&F::print, {{1, QStringLiteral("%1").arg(flagsClear("a.InOutFlags", madeflag::Printed))}, {2, QStringLiteral("%1")
                .arg(flagsSet("a.InOutFlags", madeflag::Printed))}})
            .choice(&F::payment, {{1, "coalesce(a.SYmoneys, 0) = 0"}, {2, "coalesce(a.SYmoneys, 0) <> 0"}})
            .person(&F::person, &F::personRole, {"a.SellMan", "a.MassMan", "a.InputMan", "a.PrintMan", "a.CheckMan"}, "a.SellMan");
    return boxes;
}

} // namespace

// Scopes and filter boxes are all added as further conditions to the fixed where clause, so a
// filter can only narrow what the scopes allow.
ListQuery outsourcingPaymentsQuery(const DataScopes& scopes, const OutsourcingPaymentFilter& f)
{
    // CanshuInit is joined once per account column because one payment can name a cash account and
    // three bank accounts; KemuFlag 2 or 3 keeps each join to its own kind of account. The left
    // joins keep a payment in the list when a name or account is absent.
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
    if (scopes.ownRecordsOnly)
        q.where(QStringLiteral("(a.InputMan = :ownop or a.SyMan = :ownop)"), {{QStringLiteral(":ownop"), scopes.operatorId}});
    // Without the tick, from and to are ignored even when they hold dates.
    if (f.dated) q.dateRange(paymentDateColumn(f.dateKind), f.from, f.to);
    // Trimmed first, so a person of blanks only counts as empty and adds no condition.
    const QString person = f.person.trimmed();
    q.equals(paymentPersonColumn(f.personKind), person, !person.isEmpty());
    // States 1 and 2 look at printing, 3 and 4 at reconciling; a null date means not done.
    // Unposting clears DuizhangDate, which brings a payment back under state 3.
    switch (f.state) {
    case 1: q.where(QStringLiteral("a.PrintDate is null")); break;
    case 2: q.where(QStringLiteral("a.PrintDate is not null")); break;
    case 3: q.where(QStringLiteral("a.DuizhangDate is null")); break;
    case 4: q.where(QStringLiteral("a.DuizhangDate is not null")); break;
    default: break;
    }
    // Zero or a negative id means no choice was made and adds no condition.
    q.equals(QStringLiteral("a.DepartID"), f.departId, f.departId > 0);
    q.equals(QStringLiteral("a.ClientID"), f.clientId, f.clientId > 0);
    q.contains(QStringLiteral("a.CarCode"), f.orderNo);
    q.contains(QStringLiteral("a.DanJucode"), f.paymentNo);
    q.contains(QStringLiteral("a.OnthName"), f.otherName);
    q.contains(QStringLiteral("a.Notes"), f.notes);
    q.equals(QStringLiteral("a.CashID"), f.cashId, f.cashId > 0);
    // One bound value serves all three columns, and the parentheses keep the alternatives together
    // beside the conditions joined by and.
    if (f.bankId > 0)
        q.where(QStringLiteral("(a.BankID = :bank or a.BankID2 = :bank or a.BankID3 = :bank)"), {{QStringLiteral(":bank"), f.bankId}});
    // SyRecnum settles the order of payments with equal SyDate.
    return q.orderBy(QStringLiteral("a.SyDate desc, a.SyRecnum desc"));
}

// Returns the rows updated, which can be fewer than the ids given: an id given twice updates its
// row once, and an id that is no payment of SyType 13 and SyInout 1 updates nothing.
Result<int> postOutsourcingPayments(const Workstation& ws, const QList<int>& ids, bool post)
{
    // Tested before the empty list, so an operator without the right is refused even when nothing
    // is ticked.
    if (!ws.right(post ? Right::OutsourcingPaymentQueryBatchReconcile : Right::OutsourcingPaymentQueryBatchUnreconcile))
        return Result<int>::refuse(post ? QStringLiteral("你没有权限对账！") : QStringLiteral("你没有权限反对账！"));
    // An empty batch opens no transaction and leaves no log line.
    if (ids.isEmpty()) return 0;
    QStringList list;
    for (int id : ids) list << QString::number(id);
    // Ids 4, 7 and 9 become the array text {4,7,9}, bound as one parameter and cast to int[];
    // integers need no quoting inside it.
    const QString keys = QStringLiteral("{") + list.join(QLatin1Char(',')) + QLatin1Char('}');
    Connection& c = ws.connection();
    Transaction t(c);
    // Neither branch tests the present state: posting a posted payment replaces its operator and
    // time, and the row still counts as changed.
    const int changed =
        post ? c.execute(QStringLiteral("UPDATE FinSyInfo SET DuizhangMan = :op, DuizhangDate = getdate()"
                                        " WHERE SyRecnum = any(:ids::int[]) AND SyType = 13 AND SyInout = 1"),
                         {{QStringLiteral(":op"), ws.operatorId}, {QStringLiteral(":ids"), keys}})
             : c.execute(QStringLiteral("UPDATE FinSyInfo SET DuizhangMan = NULL, DuizhangDate = NULL"
                                        " WHERE SyRecnum = any(:ids::int[]) AND SyType = 13 AND SyInout = 1"),
                         {{QStringLiteral(":ids"), keys}});
    // a line per ticked payment and one for the batch, committed with it
    const QString text = post ? paymentquerytext::BatchPosted : paymentquerytext::BatchUnposted;
    // The inclusive bound gives the extra batch line: three ids write four lines. The count
    // follows the ids ticked, not the rows changed.
    for (int i = 0; i <= ids.size(); ++i) ws.writeLog(paymentquerytext::Menu, text);
    t.commit();
    return changed;
}

// With dueDays 3 on the 10th, the condition is NextSkDate before the 14th, so the whole of the
// 13th is included; an order without an agreed date drops out. Without dueDays such orders stay
// in.
ListQuery outsourcingBalancesQuery(const DataScopes& scopes, const OutsourcingBalanceFilter& f, std::optional<int> dueDays)
{
    // Null amounts count as zero: DJMoneys 1000 with SYmoneys null leaves 1000 open, and with
    // SYmoneys 300 leaves 700. The product is an inner join, so an order whose MadeGoodscode is
    // not in GoodsInfoList is not listed, while the other names may be absent.
    ListQuery q(QStringLiteral(
        "select a.ScRecNum, a.InOutDate, a.InOutNo, a.InOutType, a.InOutFlags, a.MadeGoodscode, c.SelfCode, c.GoodsName, c.Model, c.Style,"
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
    // A default filter still narrows the list, because its approval starts at 2, approved orders
    // only.
    balanceBoxes().apply(q, f);
    // Partner kind and maker column are the ones OutsourcingPayment uses to look up an order, so
    // list and payment judge scope alike.
    q.documentScopes(scopes, PartnerKind::Supplier, QStringLiteral("a.InputMan"));
    return q.orderBy(QStringLiteral("a.InOutDate desc, a.ScRecNum desc"));
}

} // namespace production
