/*
 * Finds the production order a floor form works on and reads its header. The look-up by number and
 * the scope test share one base query, so both see the same orders. The look-up narrows by number
 * and state flag, then has orderReadyFor decide on the order found. The header query tests no
 * scopes and relies on a record number that has passed one of the two.
 */
#include "ProgressOrder.h"
#include "orders/MadeOrderKind.h"
#include "names/Documents.h"

#include "orders/MadeTexts.h"
#include "RowScope.h"
#include "db/Connection.h"

namespace production {

// Completion has its own sentence, as an approved order can still fail it by being completed
// already. The privileged edit looks for printed orders, and the other steps share the sentence
// for orders not approved.
QString orderRefusalFor(HubStep step)
{
    switch (step) {
    case HubStep::Completion: return madetext::NotApprovedOrCompleted;
    case HubStep::PrivilegedEdit: return NotPrintedText;
    default: return madetext::NotApproved;
    }
}

const ScopeColumns& productionOrderScopes()
{
    // The goods folder column carries its alias, so a query using these scopes must join the goods
    // as "c"; the other columns are bare and get the alias passed to scopes.
    static const ScopeColumns c{QStringLiteral("DepartID"), QStringLiteral("StoreID"), QStringLiteral("ClientID"),
                                PartnerKind::SupplierOrCustomer, QStringLiteral("InputMan"), QStringLiteral("c.MuluID")};
    return c;
}

namespace {

// The orders of the product catalogue within the operator's scopes, as the forms find them.
ListQuery ordersInScope(const Workstation& ws)
{
    // The inner join leaves out orders whose product is not in the catalogue. The condition 1 = 1
    // lets the later ones all be appended alike.
    ListQuery q(QStringLiteral("select a.ScRecNum from MadeInfoMaster a join GoodsInfoList c on c.GoodsCode = a.MadeGoodscode"
                               " where 1 = 1"));
    return q.scopes(ws.scopes, productionOrderScopes(), QStringLiteral("a"));
}

} // namespace

StepResult orderInScope(const Workstation& ws, int ScRecNum)
{
    ListQuery q = ordersInScope(ws);
    q.equals(QStringLiteral("a.ScRecNum"), ScRecNum);
    const QVariant id = ws.connection().scalar(q.sql() + QStringLiteral(" limit 1"), q.params());
    // An order that does not exist and one outside the scopes both give no row, and so the same
    // refusal.
    if (!id.isValid() || id.isNull()) return StepResult::refuse(OutsideScopeText);
    return StepResult::done();
}

Result<int> findOrderForStep(const Workstation& ws, const QString& number, HubStep step)
{
    const QString no = number.trimmed();
    if (no.isEmpty()) return Result<int>::refuse(QString());
    const QString refusal = orderRefusalFor(step);
    ListQuery q = ordersInScope(ws);
    q.equals(QStringLiteral("a.InOutNo"), no);
    q.where(step == HubStep::PrivilegedEdit ? flagsSet("a.InOutFlags", madeflag::Printed)
                                            : flagsSet("a.InOutFlags", madeflag::Approved));
    // Should several orders bear the number, the lowest record number is taken.
    q.orderBy(QStringLiteral("a.ScRecNum"));
    const QVariant id = ws.connection().scalar(q.sql() + QStringLiteral(" limit 1"), q.params());
    if (!id.isValid() || id.isNull()) return Result<int>::refuse(refusal, QStringLiteral("InOutNoCode"));
    // The flag test above only narrows the search; a failure here gives the same sentence and
    // focus as no order found.
    const StepResult ready = orderReadyFor(ws.connection(), id.toInt(), step);
    if (!ready) return Result<int>::refuse(refusal, QStringLiteral("InOutNoCode"));
    return id.toInt();
}

ListQuery orderHeaderQuery(int ScRecNum)
{
    // The left joins keep the order listed when a name is missing. Null quantities count 0: 100 to
    // make and none completed leaves 100.
    ListQuery q(QStringLiteral(
        "select a.*, coalesce(a.MadeNumber, 0) - coalesce(a.SuccNumber, 0) as NoSuccNumber,"
        " s.TypeName as StoreName, k.ClientName, d.DepartName, p1.C_name as SellManName, p2.C_name as InputManName,"
        " p3.C_name as CheckManName, c.SelfCode, c.GoodsName, c.Model, c.Style,"
        " coalesce(c.GoodsName, '') || coalesce(c.Model, '') || coalesce(c.Style, '') as GoodsTitle,"
        " dbo.fn_GetMadeTypeSetID(a.MadeGoodscode) as GXID, a.xmin::text as RowVersion"
        " from MadeInfoMaster a"
        " left join GoodsInfoList c on c.GoodsCode = a.MadeGoodscode"
        " left join YansecimaKf s on s.StoreID = a.StoreID"
        " left join ClientInfo k on k.ClientID = a.ClientID"
        " left join Department d on d.DepartID = a.DepartID"
        " left join DepartPeson p1 on p1.C_code = a.SellMan"
        " left join DepartPeson p2 on p2.C_code = a.InputMan"
        " left join DepartPeson p3 on p3.C_code = a.CheckMan"
        " where 1 = 1"));
    q.equals(QStringLiteral("a.ScRecNum"), ScRecNum);
    return q;
}

} // namespace production
