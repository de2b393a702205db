#include "OrderQuery.h"

#include "OrderTexts.h"

#include "names/Documents.h"

namespace orders {

namespace {

const QString kBase = QStringLiteral(
    "select a.OrderRecnum, a.InOutNo, a.InOutType, a.InOutFlags, a.InOutDate, a.StoreID, a.ClientID, a.DepartID,"
    " a.SellMan, a.ZDMan, a.UserName, a.UserTele, a.UserAddress, a.DaohuoDate, a.Note, a.DJMoneys,"
    " a.PrintMan, a.PrintNum, a.PrintDate, a.CheckMan, a.CheckDate, a.ReslutMan, a.ReslutDate, a.ReslutNote,"
    " b.MXRecNum, b.GoodsCode, b.GoodsState, b.Amount, b.FHAmount, b.SalePrice, b.Notes,"
    " coalesce(b.Amount, 0) - coalesce(b.FHAmount, 0) as SyFHAmount,"
    " c.SelfCode, c.ChucangCode, c.GoodsName, c.Model, c.Style, c.Unit, m.MuluName, s.TypeName as StoreName,"
    " round(b.Amount * b.SalePrice, 4) as Moneyes,"
    " case when a.InOutFlags & 2 = 0 then '未打印' else '已打印' end"
    " || case when a.InOutFlags & 4 = 0 then '未审核' else '已审核' end as InoutName,"
    " p1.C_name as ZDManName, p2.C_name as SellManName, p3.C_name as CheckManName, p4.C_name as PrintManName,"
    " p5.C_name as ReslutManName, k.ClientName, d.DepartName"
    " from OrderInOut a"
    " join OrderInOutDetail b on a.OrderRecnum = b.OrderRecnum"
    " join GoodsInfoList c on b.GoodsCode = c.GoodsCode"
    " left join GoodsMulu m on m.MuluID = c.MuluID"
    " left join YansecimaKf s on s.StoreID = a.StoreID"
    " left join DepartPeson p1 on p1.C_code = a.ZDMan"
    " left join DepartPeson p2 on p2.C_code = a.SellMan"
    " left join DepartPeson p3 on p3.C_code = a.CheckMan"
    " left join DepartPeson p4 on p4.C_code = a.PrintMan"
    " left join DepartPeson p5 on p5.C_code = a.ReslutMan"
    " left join ClientInfo k on k.ClientID = a.ClientID"
    " left join Department d on d.DepartID = a.DepartID"
    " where 1 = 1");

// The orders of a kind that plans a product, one row each, with the product and the names.
const QString kListBase = QStringLiteral(
    "select a.*, c.SelfCode, c.GoodsCode, c.ChucangCode, c.GoodsName, c.Model, c.Style,"
    " s.TypeName as StoreName, p1.C_name as ZDManName, p2.C_name as SellManName, p4.C_name as PrintManName,"
    " p5.C_name as ReslutManName, p3.C_name as CheckManName, k.ClientName, d.DepartName"
    " from OrderInOut a"
    " join GoodsInfoList c on a.PlanGoodscode = c.GoodsCode"
    " left join YansecimaKf s on s.StoreID = a.StoreID"
    " left join DepartPeson p1 on p1.C_code = a.ZDMan"
    " left join DepartPeson p2 on p2.C_code = a.SellMan"
    " left join DepartPeson p3 on p3.C_code = a.CheckMan"
    " left join DepartPeson p4 on p4.C_code = a.PrintMan"
    " left join DepartPeson p5 on p5.C_code = a.ReslutMan"
    " left join ClientInfo k on k.ClientID = a.ClientID"
    " left join Department d on d.DepartID = a.DepartID"
    " where 1 = 1");

QString dateColumn(int kind)
{
    switch (kind) {
    case 1: return QStringLiteral("a.DaohuoDate");
    case 2: return QStringLiteral("a.PrintDate");
    case 3: return QStringLiteral("a.CheckDate");
    case 4: return QStringLiteral("a.ReslutDate");
    default: return QStringLiteral("a.InOutDate");
    }
}

QString personColumn(int role)
{
    switch (role) {
    case 1: return QStringLiteral("a.CheckMan");
    case 2: return QStringLiteral("a.ReslutMan");
    case 3: return QStringLiteral("a.ZDMan");
    case 4: return QStringLiteral("a.PrintMan");
    default: return QStringLiteral("a.SellMan");
    }
}

// What the line list and the per-order list filter alike: the type, the dates, the header's
// boxes, the product or goods, the states and the person, then the operator's scopes. The
// line notes and the goods state differ (a line's own, or any line of the order), so each
// caller adds those.
void orderConditions(ListQuery& q, const OrderKind& kind, const DataScopes& scopes, const OrderFilter& f)
{
    q.equals(QStringLiteral("a.InOutType"), kind.inOutType());
    for (const OrderFilter::Range* r : {&f.range1, &f.range2})
        if (r->on) q.dateRange(dateColumn(r->kind), r->from, r->to);
    q.equals(QStringLiteral("a.StoreID"), f.storeId, f.storeId > 0);
    q.equals(QStringLiteral("a.ClientID"), f.clientId, f.clientId > 0);
    q.equals(QStringLiteral("a.DepartID"), f.departId, f.departId > 0);
    q.contains(QStringLiteral("c.SelfCode"), f.selfCode);
    q.contains(QStringLiteral("c.GoodsName"), f.goodsName);
    q.contains(QStringLiteral("c.Model"), f.model);
    q.equals(QStringLiteral("a.UserAddress"), f.userAddress.trimmed(), !f.userAddress.trimmed().isEmpty());
    if (f.folderId > 0)
        q.where(QStringLiteral("c.MuluID in (select MuluID from GoodsMulu where Paths like :mf or MuluID = :mi)"),
                {{QStringLiteral(":mf"), QStringLiteral("%,%1,%").arg(f.folderId)}, {QStringLiteral(":mi"), f.folderId}});
    q.contains(QStringLiteral("a.UserName"), f.userName);
    q.contains(QStringLiteral("a.UserTele"), f.userTele);
    q.contains(QStringLiteral("a.InOutNo"), f.inOutNo);
    q.contains(QStringLiteral("a.Note"), f.note);
    switch (f.approval) {
    case 1: q.where(QStringLiteral("a.InOutFlags & 4 = 0")); break;
    case 2: q.where(QStringLiteral("a.InOutFlags & 4 = 4")); break;
    case 3: q.where(QStringLiteral("a.ReslutMan is null")); break;
    case 4: q.where(QStringLiteral("a.ReslutMan is not null")); break;
    default: break;
    }
    if (f.print == 1) q.where(QStringLiteral("a.InOutFlags & 2 = 0"));
    if (f.print == 2) q.where(QStringLiteral("a.InOutFlags & 2 = 2"));
    const QString person = f.person.trimmed();
    q.equals(personColumn(f.personRole), person, !person.isEmpty());
    q.departScope(scopes, QStringLiteral("a")).storeScope(scopes, QStringLiteral("a"));
    q.partnerScope(scopes, kind.partners(), QStringLiteral("a"));
    q.goodsFolderScope(scopes, QStringLiteral("c")).ownRecords(scopes, QStringLiteral("a.ZDMan"));
}

} // namespace

ListQuery orderLineQuery(const OrderKind& kind, const DataScopes& scopes, const OrderFilter& f)
{
    ListQuery q(kBase);
    orderConditions(q, kind, scopes, f);
    q.equals(QStringLiteral("b.GoodsState"), f.goodsState.trimmed(), !f.goodsState.trimmed().isEmpty());
    q.contains(QStringLiteral("b.Notes"), f.notes);
    return q.orderBy(QStringLiteral("a.InOutDate desc, a.OrderRecnum desc, b.MXRecNum"));
}

ListQuery orderListQuery(const OrderKind& kind, const DataScopes& scopes, const OrderFilter& f)
{
    ListQuery q(kListBase);
    orderConditions(q, kind, scopes, f);
    // the orders with a line whose notes hold the text
    if (const QString notes = f.notes.trimmed(); !notes.isEmpty())
        q.where(QStringLiteral("a.OrderRecnum in (select OrderRecnum from OrderInOutDetail"
                               " where Notes ILIKE '%' || like_escape(:notes) || '%' ESCAPE '\\')"),
                {{QStringLiteral(":notes"), notes}});
    return q.orderBy(QStringLiteral("a.InOutDate desc, a.OrderRecnum desc"));
}

ListQuery orderLinesQuery(int OrderRecnum)
{
    ListQuery q(QStringLiteral("select b.SelfCode, a.GoodsCode, b.ChucangCode, b.GoodsName, b.Model, b.Style, b.Unit, a.Amount,"
                               " a.SalePrice, a.GoodsState, a.Notes, round(a.Amount * a.SalePrice, 4) as Moneys, a.MXRecNum"
                               " from OrderInOutDetail a join GoodsInfoList b on a.GoodsCode = b.GoodsCode where 1 = 1"));
    q.equals(QStringLiteral("a.OrderRecnum"), OrderRecnum);
    return q.orderBy(QStringLiteral("a.MXRecNum"));
}

StepResult reprintOrder(const OrderKind& kind, int OrderRecnum, const Workstation& env)
{
    OrderDocument d(kind, env);
    if (!d.load(OrderRecnum)) return StepResult::refuse(ordertext::NoOrder);
    return d.privilegedPrint();
}

} // namespace orders
