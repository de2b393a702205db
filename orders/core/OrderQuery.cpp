/*
 * Builds the SELECT statements behind the order lists. A query starts from a fixed base text,
 * orderConditions adds the kind, the shared filter boxes and the operator's scopes, and the two
 * list functions then add the condition on notes that suits their rows and the sort order. The
 * shared boxes name columns by alias, so both base texts must keep a for the order and c for the
 * goods. The reprint stands apart: it loads the order into a fresh OrderDocument and runs that
 * document's step.
 */
#include "OrderQuery.h"

#include "OrderTexts.h"

#include "names/Documents.h"

namespace orders {

namespace {

// One row per order line. The inner joins drop an order without lines and a line whose goods are
// not in GoodsInfoList, while the left joins keep a row whose names are missing. A null quantity
// counts as 0 in SyFHAmount: Amount 10 with FHAmount null leaves 10. The two arg texts fill %1 and
// %2, the tests for a clear printed and a clear approved bit, so InoutName joins the print state
// and the approval state.
const QString kBase = QStringLiteral(
    "select a.OrderRecnum, a.InOutNo, a.InOutType, a.InOutFlags, a.InOutDate, a.StoreID, a.ClientID, a.DepartID,"
    " a.SellMan, a.ZDMan, a.UserName, a.UserTele, a.UserAddress, a.DaohuoDate, a.Note, a.DJMoneys,"
    " a.PrintMan, a.PrintNum, a.PrintDate, a.CheckMan, a.CheckDate, a.ReslutMan, a.ReslutDate, a.ReslutNote,"
    " b.MXRecNum, b.GoodsCode, b.GoodsState, b.Amount, b.FHAmount, b.SalePrice, b.Notes,"
    " coalesce(b.Amount, 0) - coalesce(b.FHAmount, 0) as SyFHAmount,"
    " c.SelfCode, c.ChucangCode, c.GoodsName, c.Model, c.Style, c.Unit, m.MuluName, s.TypeName as StoreName,"
    " round(b.Amount * b.SalePrice, 4) as Moneyes,"
    " case when %1 then '未打印' else '已打印' end"
    " || case when %2 then '未审核' else '已审核' end as InoutName,"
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
    " where 1 = 1").arg(flagsClear("a.InOutFlags", orderflag::Printed), flagsClear("a.InOutFlags", orderflag::Approved));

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

// What the line list and the per-order list filter alike: the dates, the header's boxes, the
// product or goods, the states and the person. The line notes and the goods state differ (a
// line's own, or any line of the order): each list adds those.
const ListFilter<OrderFilter>& orderBoxes()
{
    using F = OrderFilter;
    // Built once, as it holds only columns and member pointers; the operator's values come in with
    // apply. The positions in the column lists are the item numbers of the boxes: personRole 2
    // picks a.ReslutMan, and date kind 1 picks a.DaohuoDate. Reordering a list would silently
    // filter another column. Approval choices 3 and 4 look at ReslutMan, not at a bit of
    // InOutFlags.
    static const ListFilter<F> boxes =
        ListFilter<F>()
            .dateRanges({&F::range1, &F::range2}, {"a.InOutDate", "a.DaohuoDate", "a.PrintDate", "a.CheckDate", "a.ReslutDate"},
                        ListFilter<F>::OtherKinds::First)
            .id("a.StoreID", &F::storeId)
            .id("a.ClientID", &F::clientId)
            .id("a.DepartID", &F::departId)
            .contains("c.SelfCode", &F::selfCode)
            .contains("c.GoodsName", &F::goodsName)
            .contains("c.Model", &F::model)
            .equalsText("a.UserAddress", &F::userAddress)
            .goodsFolder(&F::folderId)
            .contains("a.UserName", &F::userName)
            .contains("a.UserTele", &F::userTele)
            .contains("a.InOutNo", &F::inOutNo)
            .contains("a.Note", &F::note)
            .choice(&F::approval, {{1, flagsClear("a.InOutFlags", orderflag::Approved)},
                                   {2, flagsSet("a.InOutFlags", orderflag::Approved)},
                                   {3, "a.ReslutMan is null"},
                                   {4, "a.ReslutMan is not null"}})
            .choice(&F::print, {{1, flagsClear("a.InOutFlags", orderflag::Printed)}, {2, flagsSet("a.InOutFlags", orderflag::Printed)}})
            .person(&F::person, &F::personRole, {"a.SellMan", "a.CheckMan", "a.ReslutMan", "a.ZDMan", "a.PrintMan"}, "a.SellMan");
    return boxes;
}

// The kind's orders by the shared boxes, within the operator's scopes.
void orderConditions(ListQuery& q, const OrderKind& kind, const DataScopes& scopes, const OrderFilter& f)
{
    // All kinds share OrderInOut, so without this condition the orders of the other kinds would
    // appear too.
    q.equals(QStringLiteral("a.InOutType"), kind.inOutType());
    orderBoxes().apply(q, f);
    // The kind says whose scope limits the partners, and ZDMan is the column that tells whose
    // record an order is.
    q.documentScopes(scopes, kind.partners(), QStringLiteral("a.ZDMan"));
}

} // namespace

ListQuery orderLineQuery(const OrderKind& kind, const DataScopes& scopes, const OrderFilter& f)
{
    ListQuery q(kBase);
    orderConditions(q, kind, scopes, f);
    // These boxes name alias b, which only the line statement has, so they cannot move into the
    // shared set.
    static const ListFilter<OrderFilter> lineBoxes =
        ListFilter<OrderFilter>().equalsText("b.GoodsState", &OrderFilter::goodsState).contains("b.Notes", &OrderFilter::notes);
    lineBoxes.apply(q, f);
    // OrderRecnum separates orders of the same date, so the lines of one order stay together.
    return q.orderBy(QStringLiteral("a.InOutDate desc, a.OrderRecnum desc, b.MXRecNum"));
}

ListQuery orderListQuery(const OrderKind& kind, const DataScopes& scopes, const OrderFilter& f)
{
    ListQuery q(kListBase);
    orderConditions(q, kind, scopes, f);
    // the orders with a line whose notes hold the text
    static const ListFilter<OrderFilter> orderNotes = ListFilter<OrderFilter>().textCondition(
        &OrderFilter::notes, "a.OrderRecnum in (select OrderRecnum from OrderInOutDetail"
                             " where Notes ILIKE '%' || like_escape(%1) || '%' ESCAPE '\\')");
    // The subselect keeps one row per order even when three of its lines match; a join to the
    // lines would repeat the order.
    orderNotes.apply(q, f);
    return q.orderBy(QStringLiteral("a.InOutDate desc, a.OrderRecnum desc"));
}

ListQuery orderLinesQuery(int OrderRecnum)
{
    // The aliases differ from the lists above: a is the line here and b the goods. Moneys is
    // rounded to four places, so 10 at 8.125 gives 81.25.
    ListQuery q(QStringLiteral("select b.SelfCode, a.GoodsCode, b.ChucangCode, b.GoodsName, b.Model, b.Style, b.Unit, a.Amount,"
                               " a.SalePrice, a.GoodsState, a.Notes, round(a.Amount * a.SalePrice, 4) as Moneys, a.MXRecNum"
                               " from OrderInOutDetail a join GoodsInfoList b on a.GoodsCode = b.GoodsCode where 1 = 1"));
    q.equals(QStringLiteral("a.OrderRecnum"), OrderRecnum);
    return q.orderBy(QStringLiteral("a.MXRecNum"));
}

StepResult reprintOrder(const OrderKind& kind, int OrderRecnum, const Workstation& env)
{
    OrderDocument d(kind, env);
    // A number that cannot be loaded as an order of this kind ends here, before the print step is
    // tried.
    if (!d.load(OrderRecnum)) return StepResult::refuse(ordertext::NoOrder);
    return d.privilegedPrint();
}

} // namespace orders
