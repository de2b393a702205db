/*
 * Supplies the setup records and the SQL behind the approval lists, first for stock documents and
 * then for orders and plans. A form takes its captions, rights and box contents from the setup,
 * and passes its filter with the operator's scopes to a list query. The id of the current row then
 * goes into a lines query. Filter values are mostly positions in the form's boxes, so the label
 * lists in the setups and the column lists in the queries have to keep the same order.
 */
#include "ApprovalLists.h"

#include "core/Utf8.h"

#include "names/Documents.h"
#include "OrderQuery.h"
#include "plans/ProductionPlanKind.h"
#include "PurchasePlanKind.h"
#include "SalesOrderKind.h"
#include "StockKind.h"

#include "db/DataSet.h"
#include "docs/LifeCycle.h"

namespace decision {

namespace {

// The header of a listed stock document with the names its grid shows (the first matching
// name of each table, as every list of the program takes them).
const QString kStockHead = QStringLiteral(
    "select a.InOutRecnum, a.InOutType, a.InOutFlags, a.PrintNum, a.EditNum, a.xmin::text as RowVersion, a.InOutDate, a.InOutNo,"
    " a.CustomCode, a.UserName, a.UserTele,"
    " a.UserAddress, a.SonghuoDate, a.OldInOutNo, a.StoreID, a.ClientID, a.DepartID, a.CheckDate, a.PrintDate,"
    " a.HuifangEnd, a.YewuHuifangResult, a.EndHuifangDate, a.Note, 0 as msgflag, a.DJMoneys, a.SYmoneys,"
    " coalesce(a.DJMoneys, 0) - coalesce(a.SYmoneys, 0) as WKmoneys, a.NextSkDate,"
    " s.TypeName as StoreName, k.ClientName, d.DepartName,"
    " (select p.C_name from DepartPeson p where p.C_code = a.ZDMan limit 1) as ZDManName,"
    " (select p.C_name from DepartPeson p where p.C_code = a.SellMan limit 1) as SellManName,"
    " (select p.C_name from DepartPeson p where p.C_code = a.SellMan2 limit 1) as SellManName2,"
    " (select p.C_name from DepartPeson p where p.C_code = a.CheckMan limit 1) as CheckManName,"
    " (select p.C_name from DepartPeson p where p.C_code = a.PrintMan limit 1) as PrintManName,"
    " (select p.C_name from DepartPeson p where p.C_code = a.EndHuifangMan limit 1) as EndHuifangManName");

// The aliases s, k and d are the ones kStockHead selects from. Left joins keep a document in the
// list even when its warehouse, partner or department has no record; the name is then null.
const QString kStockJoins = QStringLiteral(
    " from StoreGoodsInOut a"
    " left join YansecimaKf s on s.StoreID = a.StoreID"
    " left join ClientInfo k on k.ClientID = a.ClientID"
    " left join Department d on d.DepartID = a.DepartID");

// A transfer's in row (the same number and type, without the outbound bit) and its warehouse.
const QString kTransferIn = QStringLiteral(
    ", tin.InOutRecnum as InOutRecnumIn, sin.TypeName as StoreNameIn");
// The lateral subquery looks up the in row for each out row. "limit 1" with a fixed order keeps a
// transfer from appearing twice if several rows share its number, and the left join on true keeps
// a transfer that has no in row.
const QString kTransferInJoins = QStringLiteral(
    " left join lateral (select i.InOutRecnum, i.StoreID from StoreGoodsInOut i where i.InOutNo = a.InOutNo"
    " and i.InOutType = %1 and %2 order by i.InOutRecnum limit 1) tin on true"
    " left join YansecimaKf sin on sin.StoreID = tin.StoreID")
        .arg(QString::number(int(StockDocType::Transfer)), flagsClear("i.InOutFlags", stockflag::Outbound));

// The condition that makes a row belong to the list, whatever the filter says. It uses the alias a
// of kStockJoins. That CheckDate is null is not repeated here, since stockListQuery adds it for
// every list.
QString fixedCondition(StockList list)
{
    switch (list) {
    case StockList::Purchase: return QStringLiteral("a.InOutType in (%1)").arg(stockTypes({StockDocType::PurchaseReceipt, StockDocType::PurchaseReturn}));
    case StockList::Sales:
        // printed, not approved, not superseded by a batch split
        return QStringLiteral("%1 and a.InOutType in (%2) and %3")
            .arg(flagsClear("a.InOutFlags", stockflag::SplitHidden), stockTypes({StockDocType::SalesOutbound, StockDocType::SalesReturn}),
                 flagsCondition("a.InOutFlags", stockflag::Printed | stockflag::Approved, stockflag::Printed));
    case StockList::OtherIn: return QStringLiteral("a.InOutType = %1").arg(int(StockDocType::OtherIn));
    case StockList::OtherOut: return QStringLiteral("a.InOutType = %1").arg(int(StockDocType::OtherOut));
    case StockList::Transfer:
        // the out row, not approved
        return QStringLiteral("a.InOutType = %1 and %2")
            .arg(QString::number(int(StockDocType::Transfer)),
                 flagsCondition("a.InOutFlags", stockflag::Outbound | stockflag::Approved, stockflag::Outbound));
    }
    return QString();
}

// Maps the chosen date label to its column, in the order of dateItems in the setup: kind 3 is
// a.EndHuifangDate for sales but a.NextSkDate for purchases. An index out of range falls back to
// the document date.
QString stockDateColumn(StockList list, int kind)
{
    static const QStringList purchase{QStringLiteral("a.InOutDate"), QStringLiteral("a.PrintDate"), QStringLiteral("a.SonghuoDate"),
                                      QStringLiteral("a.NextSkDate")};
    static const QStringList sales{QStringLiteral("a.InOutDate"), QStringLiteral("a.PrintDate"), QStringLiteral("a.SonghuoDate"),
                                   QStringLiteral("a.EndHuifangDate"), QStringLiteral("a.NextSkDate")};
    // The lists without dates of their own use the first two purchase columns, document date and
    // print date. mid() returns a temporary, which the const reference keeps alive until the
    // function ends.
    const QStringList& cols = list == StockList::Purchase ? purchase : list == StockList::Sales ? sales : purchase.mid(0, 2);
    return kind >= 0 && kind < cols.size() ? cols[kind] : cols[0];
}

// Stock coming in is limited by the supplier scope and stock going out by the customer scope. Null
// tells stockListQuery to add no partner condition, because a transfer has no partner.
const DataScope* partnerScope(StockList list, const DataScopes& scopes)
{
    switch (list) {
    case StockList::Purchase:
    case StockList::OtherIn: return &scopes.suppliers;
    case StockList::Sales:
    case StockList::OtherOut: return &scopes.customers;
    case StockList::Transfer: return nullptr;
    }
    return nullptr;
}

} // namespace

// The records are static, and the forms keep references to them for their whole life, so they must
// not become locals or be changed later. Each is built once, on the first call.
const StockListSetup& stockListSetup(StockList list)
{
    // Three roles in the order of the role columns in stockListQuery: a.SellMan, a.ZDMan,
    // a.PrintMan.
    const QStringList others{u("责任人"), u("制单员"), u("打印员")};
    // The four date labels pair one to one with the purchase columns in stockDateColumn: document,
    // print, collection and agreed payment date.
    static const StockListSetup purchase{StockList::Purchase, u("采购入库未审核"), QStringLiteral("FrmCaigouNoCheck"),
                                         QStringLiteral("DBGrid1_CaigouNoCheckCX"), u("采购入库未审核表"),
                                         Right::ReminderPurchaseReceipt, Right::PurchaseReceiptApproval, u("供 应 商"),
                                         ComboKind::Partners, QStringLiteral(" and LeixingFlag = 0"), 0, u("采购单号"),
                                         u("拉货地址"), {u("采购日期"), u("打印日期"), u("拉货日期"), u("约定付款日期")}, 1,
                                         others, {u("采购入库单"), u("采购退货单"), u("采购调价单")}, 170, true};
    // Sales have a fifth date and a fourth role, both about the follow-up call: index 3 in either
    // list leads to an EndHuifang column.
    static const StockListSetup sales{StockList::Sales, u("销售出库未审核"), QStringLiteral("FrmSellNoCheck"),
                                      QStringLiteral("DBGrid1_SellNoCheckCX"), u("销售出库未审核信息表"),
                                      Right::ReminderSalesOutbound, Right::SalesApproval, u("门    店"), ComboKind::Partners,
                                      QStringLiteral(" and LeixingFlag = 1"), 1, u("销售单号"), u("用户地址"),
                                      {u("销售日期"), u("打印日期"), u("送货日期"), u("回访日期"), u("约定收款日期")}, 1,
                                      {u("销售员"), u("制单员"), u("打印员"), u("回访员")}, {u("销售单"), u("销售退货单")}, 170,
                                      true};
    // An empty type list means that the form creates no type box, and the filter's type keeps its
    // default. The two date labels fit the two columns stockDateColumn allows for this list.
    static const StockListSetup otherIn{StockList::OtherIn, u("其他入库未审核"), QStringLiteral("FrmOntherInNoCheck"),
                                        QStringLiteral("DBGrid1_OntherInNoCheckCX"), u("其他入库未审核表"),
                                        Right::ReminderOtherStockIn, Right::OtherStockInApprove, u("供 应 商"),
                                        ComboKind::Partners, QStringLiteral(" and LeixingFlag = 0"), 0, u("入库单号"),
                                        u("用户地址"), {u("开单日期"), u("打印日期")}, 1, others, {}, 147, true};
    static const StockListSetup otherOut{StockList::OtherOut, u("其他出库未审核"), QStringLiteral("FrmOntherOutNoCheck"),
                                         QStringLiteral("DBGrid1_OntherOutNoCheckCX"), u("其他出库未审核信息表"),
                                         Right::ReminderOtherStockOut, Right::OtherStockOutApprove, u("往来单位"),
                                         ComboKind::Partners, QStringLiteral(" and LeixingFlag = 1"), 100, u("出库单号"),
                                         u("用户地址"), {u("单据日期"), u("打印日期")}, 1, others, {}, 147, true};
    // Without a partner or address label the form hides the partner and leaves out the address
    // box. The last value is false, so there is no detail command.
    static const StockListSetup transfer{StockList::Transfer, u("调拨单未审核"), QStringLiteral("FrmDiaoboNoCheck"),
                                         QStringLiteral("DBGrid1_DiaoboNoCheckCX"), u("调拨单未审核信息表"),
                                         Right::ReminderTransfer, Right::TransferApprove, QString(), ComboKind::Partners,
                                         QString(), 0, u("调拨单号"), QString(), {u("单据日期"), u("打印日期")}, 1, others, {},
                                         124, false};
    switch (list) {
    case StockList::Purchase: return purchase;
    case StockList::Sales: return sales;
    case StockList::OtherIn: return otherIn;
    case StockList::OtherOut: return otherOut;
    case StockList::Transfer: return transfer;
    }
    return sales;
}

// Builds the list in two parts: a subquery for the goods, wrapped by nestedIn into an exists test
// on the document head, and then the document's own conditions. Filters and scopes are added to
// the same statement, so each can only narrow what fixedCondition lets through.
ListQuery stockListQuery(StockList list, const DataScopes& scopes, const StockListFilter& f)
{
    // the goods filters: one line of the document matches them all
    ListQuery goods(QStringLiteral("select 1 from StoreGoodsInOutDetail b join GoodsInfoList c on c.GoodsCode = b.GoodsCode"
                                   " where b.InOutRecnum = a.InOutRecnum"));
    goods.contains(QStringLiteral("c.SelfCode"), f.selfCode);
    goods.contains(QStringLiteral("c.GoodsName"), f.goodsName);
    goods.contains(QStringLiteral("c.Model"), f.model);
    goods.inGoodsFolder(f.folderId);
    goods.contains(QStringLiteral("b.Notes"), f.notes);

    const bool transfer = list == StockList::Transfer;
    // The goods subquery goes in at %1 and refers to the outer row through a.InOutRecnum. Even
    // with no goods filter the exists test remains, so a document needs at least one line with a
    // known article to be listed. The two transfer pieces must go in together, since the extra
    // columns come from the extra joins.
    ListQuery q = goods.nestedIn(kStockHead + (transfer ? kTransferIn : QString()) + kStockJoins
                                 + (transfer ? kTransferInJoins : QString()) + QStringLiteral(" where a.CheckDate is null and ")
                                 + fixedCondition(list) + QStringLiteral(" and exists (%1)"));
    // Both ranges may be on at once, and a document then has to satisfy both, for example a
    // document date in one and a print date in the other.
    for (const StockListFilter::Range* r : {&f.range1, &f.range2})
        if (r->on) q.dateRange(stockDateColumn(list, r->kind), r->from, r->to);
    // A transfer touches two warehouses, so choosing one finds the documents leaving it as well as
    // those arriving there. The arriving side is found by number among the in rows not yet
    // approved; the one bound value serves both places.
    if (transfer && f.storeId > 0)
        q.where(QStringLiteral("(a.StoreID = :st or a.InOutNo in (select InOutNo from StoreGoodsInOut"
                               " where InOutType = %1 and %2 and StoreID = :st))")
                    .arg(QString::number(int(StockDocType::Transfer)),
                         flagsClear("InOutFlags", stockflag::Outbound | stockflag::Approved)),
                {{QStringLiteral(":st"), f.storeId}});
    else
        q.equals(QStringLiteral("a.StoreID"), f.storeId, f.storeId > 0);
    // Transfers skip the partner even if an id comes in with the filter.
    q.equals(QStringLiteral("a.ClientID"), f.clientId, !transfer && f.clientId > 0);
    q.equals(QStringLiteral("a.DepartID"), f.departId, f.departId > 0);
    // The user boxes of a transfer are hidden, so their texts are left out of its query.
    if (!transfer) {
        q.contains(QStringLiteral("a.UserName"), f.userName);
        q.contains(QStringLiteral("a.UserTele"), f.userTele);
        q.contains(QStringLiteral("a.UserAddress"), f.userAddress);
    }
    q.contains(QStringLiteral("a.OldInOutNo"), f.orderNo);
    q.contains(QStringLiteral("a.InOutNo"), f.inOutNo);
    q.contains(QStringLiteral("a.Note"), f.note);
    const QString member = f.customCode.trimmed();
    // The customer number has to match exactly once trimmed, unlike the texts above, which match
    // on a part. Blanks alone count as no filter.
    q.equals(QStringLiteral("a.CustomCode"), member, !member.isEmpty());
    // A null YewuFlag counts as 0, so a document that never had the flag set is listed under "not
    // needed" and does not drop out of both choices.
    if (f.delivery == 1) q.where(flagsSet("coalesce(a.YewuFlag, 0)", yewuflag::NeedsDelivery));
    if (f.delivery == 2) q.where(flagsClear("coalesce(a.YewuFlag, 0)", yewuflag::NeedsDelivery));
    // Narrows further within the fixed condition. The sales list already demands printed and
    // unapproved documents, so choosing approved or unprinted there leaves no rows.
    if (f.approval == 1) q.where(flagsClear("a.InOutFlags", stockflag::Approved));
    if (f.approval == 2) q.where(flagsSet("a.InOutFlags", stockflag::Approved));
    if (f.print == 1) q.where(flagsClear("a.InOutFlags", stockflag::Printed));
    if (f.print == 2) q.where(flagsSet("a.InOutFlags", stockflag::Printed));
    if (f.type > 0 && list == StockList::Sales) q.equals(QStringLiteral("a.InOutType"), f.type == 1 ? int(StockDocType::SalesOutbound) : int(StockDocType::SalesReturn));
    // The purchase types are numbered from 11 in the order of the box, so index 1 asks for type 11
    // and index 2 for type 12.
    if (f.type > 0 && list == StockList::Purchase) q.equals(QStringLiteral("a.InOutType"), f.type + 10);
    if (list == StockList::Purchase && f.payment == 1) q.where(QStringLiteral("coalesce(a.SYmoneys, 0) = 0"));
    if (list == StockList::Purchase && f.payment == 2)
        q.where(QStringLiteral("coalesce(a.DJMoneys, 0) - coalesce(a.SYmoneys, 0) <> 0"));
    if (const QString person = f.person.trimmed(); !person.isEmpty()) {
        // A sale can have two salesmen. In the first role the person may be either of them; every
        // other role compares a single column.
        if (list == StockList::Sales && f.personRole == 0)
            q.where(QStringLiteral("(a.SellMan = :pm or a.SellMan2 = :pm)"), {{QStringLiteral(":pm"), person}});
        else {
            static const QStringList roles{QStringLiteral("a.SellMan"), QStringLiteral("a.ZDMan"), QStringLiteral("a.PrintMan"),
                                           QStringLiteral("a.EndHuifangMan")};
            // value() falls back to a.SellMan when the index lies outside the list.
            q.equals(roles.value(f.personRole, roles[0]), person);
        }
    }
    // The operator's scopes are added whatever the filter holds, so an empty filter still shows no
    // more than the scopes allow.
    q.departScope(scopes, QStringLiteral("a")).storeScope(scopes, QStringLiteral("a"));
    // Null for transfers, which are therefore limited by department, warehouse and own records
    // only.
    if (const DataScope* partners = partnerScope(list, scopes)) q.clientScope(*partners, QStringLiteral("a"));
    q.ownRecords(scopes, QStringLiteral("a.ZDMan"));
    // Newest first; the record number settles the order of documents with the same date, so a
    // refresh does not shuffle them.
    return q.orderBy(QStringLiteral("a.InOutDate desc, a.InOutRecnum desc"));
}

// Takes the state from a row of stockListQuery, whose head selects the flags, the print and edit
// counts and xmin. PostgreSQL gives each new version of a row its own xmin, so a change made after
// the list was read can be noticed.
lifecycle::SeenState stockListShown(const DataSet& list, int row)
{
    // every stock document keeps its state, print count and changes in the same columns
    return lifecycle::shown(stock::stockDocumentLife(int(StockDocType::SalesOutbound)), list, row);
}

// Reads the lines of one document. InOutRecnumIn matters for transfers only and is ignored
// otherwise.
ListQuery stockLinesQuery(StockList list, int InOutRecnum, int InOutRecnumIn)
{
    if (list == StockList::Transfer) {
        // the out lines with the in row's line of the same position
        ListQuery q(QStringLiteral(
            "select g.SelfCode, a.GoodsCode, g.ChucangCode, g.GoodsName, g.Model, g.Style, g.Unit, a.Amount, a.SalePrice,"
            " a.GoodsState, a.Notes, round(a.SalePrice * a.Amount, 4) as Moneys, c.SalePrice as InSalePrice,"
            " c.GoodsState as InGoodsState, round(c.SalePrice * a.Amount, 4) as InMoneys"
            " from (select d.*, row_number() over (order by d.MXRecNum) as n from StoreGoodsInOutDetail d"
            " where d.InOutRecnum = :out) a"
            " join GoodsInfoList g on g.GoodsCode = a.GoodsCode"
            " left join (select d.*, row_number() over (order by d.MXRecNum) as n from StoreGoodsInOutDetail d"
            " where d.InOutRecnum = :in) c on c.n = a.n where 1 = 1"));
        q.bindValue(QStringLiteral(":out"), InOutRecnum).bindValue(QStringLiteral(":in"), InOutRecnumIn);
        // Sorted by the line number the pairing used, which is the order in which the lines were
        // recorded.
        return q.orderBy(QStringLiteral("a.n"));
    }
    // Selects the discount and old price for all the remaining lists, although only the sales grid
    // has columns for them. The amount is worked out here from quantity and price, rounded to 4
    // places.
    ListQuery q(QStringLiteral("select g.SelfCode, a.GoodsCode, g.ChucangCode, g.GoodsName, g.Model, g.Style, g.Unit, a.Amount,"
                               " a.SalePrice, a.GoodsState, a.Notes, a.Discount, a.OldSalePrice,"
                               " round(a.Amount * a.SalePrice, 4) as Moneys, a.MXRecNum"
                               " from StoreGoodsInOutDetail a join GoodsInfoList g on g.GoodsCode = a.GoodsCode where 1 = 1"));
    q.equals(QStringLiteral("a.InOutRecnum"), InOutRecnum);
    return q.orderBy(QStringLiteral("a.MXRecNum"));
}

// ---------------------------------------------------------------------------- orders and plans

const orders::OrderKind& orderKind(OrderList list)
{
    // Returns the shared instance that knows the table, states and rights of one kind of order.
    // The form needs it to read the state of a row, and orderListQuery to build the statement.
    switch (list) {
    case OrderList::PurchasePlan: return purchase::PurchasePlanKind::instance();
    case OrderList::SalesOrder: return sales::SalesOrderKind::instance();
    case OrderList::ProductionPlan: return production::ProductionPlanKind::instance();
    }
    return sales::SalesOrderKind::instance();
}

// Static records held by reference in the forms, as with the stock lists. checkLauncher must be
// the name under which the approval dialog is registered, or the form's button stays disabled.
const OrderListSetup& orderListSetup(OrderList list)
{
    // Plans pick their partner from the general partner list narrowed by LeixingFlag = 0; the two
    // records below use the customer list, which needs no extra condition.
    static const OrderListSetup plans{OrderList::PurchasePlan, u("采购计划未审核"), QStringLiteral("FrmOrderInNoCheck"),
                                      QStringLiteral("DBGrid1_OrderInNoCheckCX"), u("采购计划信息表"),
                                      Right::ReminderPurchasePlan, Right::PurchasePlanApproval,
                                      QStringLiteral("ShowPurchasePlanCheck"), u("供 应 商"), ComboKind::Partners,
                                      QStringLiteral(" and LeixingFlag = 0"), 0, u("计划单号"), u("联 系 人"),
                                      u("预计到货日期"), true};
    static const OrderListSetup salesOrders{OrderList::SalesOrder, u("销售订单未审核"), QStringLiteral("FrmSellOrderNoCheck"),
                                            QStringLiteral("DBGrid1_SellOrderNoCheckCX"), u("销售订单未审核表"),
                                            Right::ReminderSalesOrder, Right::SalesOrderApproval,
                                            QStringLiteral("ShowSalesOrderCheck"), u("门    店"), ComboKind::Customers, QString(),
                                            1, u("订 单 号"), u("联 系 人"), u("预计销售日期"), false};
    static const OrderListSetup production{OrderList::ProductionPlan, u("生产计划未审核"), QStringLiteral("FrmMadePlaneNoCheck"),
                                           QStringLiteral("DBGrid1_MadePlaneNoCheck"), u("生产计划未审核表"),
                                           Right::ReminderProductionPlan, Right::ProductionPlanApproval,
                                           QStringLiteral("ShowProductionPlanCheck"), u("门    店"), ComboKind::Customers,
                                           QString(), 1, u("计划单号"), u("用户姓名"), u("计划完成日期"), false};
    switch (list) {
    case OrderList::PurchasePlan: return plans;
    case OrderList::SalesOrder: return salesOrders;
    case OrderList::ProductionPlan: return production;
    }
    return plans;
}

// Translates the form's filter into the one the shared order queries use. Most fields are copied
// as they are; the date kinds and person roles are numbered differently on the two sides and go
// through tables. The result always holds one row per order.
ListQuery orderListQuery(OrderList list, const DataScopes& scopes, const OrderListFilter& f)
{
    // the order queries' statement with the filter in their terms
    orders::OrderFilter o;
    static const int dateKinds[] = {0, 1, 2, 4};   // 制单日期, the expected date, 打印日期, 拒审日期
    // qBound keeps the index inside the table, so -1 reads as 0. The fourth label, index 3,
    // becomes kind 4, because the shared queries number the dates with a gap.
    o.range1 = {f.range1.on, dateKinds[qBound(0, f.range1.kind, 3)], f.range1.from, f.range1.to};
    o.range2 = {f.range2.on, dateKinds[qBound(0, f.range2.kind, 3)], f.range2.from, f.range2.to};
    o.storeId = f.storeId;
    o.clientId = f.clientId;
    o.departId = f.departId;
    o.selfCode = f.selfCode;
    o.goodsName = f.goodsName;
    o.model = f.model;
    o.folderId = f.folderId;
    o.userName = f.userName;
    o.userTele = f.userTele;
    o.inOutNo = f.inOutNo;
    o.note = f.note;
    o.notes = f.notes;
    o.approval = f.approval;
    o.print = f.print;
    o.person = f.person;
    static const int roles[] = {0, 2, 3, 4};   // 责任人, 拒审人, 制单员, 打印员
    // The form's second role, index 1, becomes 2 here. As with the dates, a value out of range
    // goes to the nearest end of the table.
    o.personRole = roles[qBound(0, f.personRole, 3)];
    const orders::OrderKind& kind = orderKind(list);
    // Production plans come from the list statement, which needs no reduction to one row per
    // order. Only they have an address box, so the address is copied here.
    if (list == OrderList::ProductionPlan) {
        o.userAddress = f.userAddress;
        return orders::orderListQuery(kind, scopes, o);
    }
    // Only these lists filter by goods state. Their statement returns a row per matching line, so
    // an order with three matches comes back three times until "distinct on" keeps one. PostgreSQL
    // wants that step sorted by OrderRecnum first, and so the order by date needs another layer
    // around it.
    o.goodsState = f.goodsState;
    // one row per order of the lines that match, newest first
    return orders::orderLineQuery(kind, scopes, o)
        .nestedIn(QStringLiteral("select distinct on (x.OrderRecnum) x.* from (%1) x order by x.OrderRecnum"))
        .nestedIn(QStringLiteral("select y.*, 0 as msgflag from (%1) y where 1 = 1"))
        .orderBy(QStringLiteral("y.InOutDate desc, y.OrderRecnum desc"));
}

// One statement serves all three kinds, since the lines are found by the order's record number
// alone.
ListQuery orderLinesQuery(int OrderRecnum) { return orders::orderLinesQuery(OrderRecnum); }

} // namespace decision
