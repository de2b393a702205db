/*
 * Lists the stock lines that production writes and reprints one of their documents. The query
 * starts from a fixed statement, gets a condition for each filter box in use, then the operator's
 * scopes and last the sort order. The reprint first reads the document's type, limited to the same
 * three types, and leaves the marking to the shared life cycle under this list's own right.
 */
#include "ProductionStockQuery.h"
#include "docs/LifeCycle.h"
#include "StockKind.h"

#include "StockTexts.h"

#include "db/Connection.h"
#include "db/DataSet.h"
#include "names/Documents.h"
#include "names/Rights.h"

namespace production {

namespace {

// Header and line are joined to the goods by inner joins, so a line whose goods are gone is not
// listed; the names come by left joins and may be null. The cost amount is filled for outbound
// documents only: 3 pieces at cost 2.5 show 7.5 on an issue and null on a receipt. The text ends
// inside its where clause, so that further conditions can follow.
const QString kBase = QStringLiteral(
    "select a.InOutRecnum, a.InOutFlags, a.ReceMoneys, a.InOutType, a.InOutDate, a.InOutNo, a.YewuCode,"
    " s.TypeName as StoreName, d.DepartName, m.MuluName, c.SelfCode, c.GoodsName, c.Model, c.Style, c.Unit,"
    " b.GoodsState, b.Amount, b.SalePrice, round(b.Amount * b.SalePrice, 4) as Moneyes, b.CBPrice,"
    " case when %1 then round(b.Amount * coalesce(b.CBPrice, 0), 4) end as CBMoneyes,"
    " case a.InOutType when 18 then '材料入库单' when 19 then '材料出库单' when 20 then '生产入库单' end as InOutTypeName,"
    " p1.C_name as ZDManName, p2.C_name as SellManName, a.UserName, a.UserTele, a.UserAddress, a.Note"
    " from StoreGoodsInOut a"
    " join StoreGoodsInOutDetail b on a.InOutRecnum = b.InOutRecnum"
    " join GoodsInfoList c on b.GoodsCode = c.GoodsCode"
    " left join GoodsMulu m on m.MuluID = c.MuluID"
    " left join YansecimaKf s on s.StoreID = a.StoreID"
    " left join Department d on d.DepartID = a.DepartID"
    " left join DepartPeson p1 on p1.C_code = a.ZDMan"
    " left join DepartPeson p2 on p2.C_code = a.SellMan"
    " where %2 and a.InOutType in (18, 19, 20)")
        .arg(flagsSet("a.InOutFlags", stockflag::Outbound), flagsClear("a.InOutFlags", stockflag::SplitHidden));

// The boxes of the query, in the order the statement appends them.
const ListFilter<ProductionStockFilter>& productionStockBoxes()
{
    using F = ProductionStockFilter;
    // Built once and shared, as it holds member pointers and not a filter's values. The type list
    // is read by place: item 1 is the receipt, 2 the issue, 3 the intake, so its order must match
    // the form's box.
    static const ListFilter<F> boxes =
        ListFilter<F>()
            .dateRanges({&F::range1, &F::range2}, {"a.InOutDate", "a.PrintDate", "a.CheckDate"}, ListFilter<F>::OtherKinds::First)
            .id("a.StoreID", &F::storeId)
            .id("a.DepartID", &F::departId)
            .contains("c.SelfCode", &F::selfCode)
            .contains("c.GoodsName", &F::goodsName)
            .contains("c.Model", &F::model)
            .equalsText("b.GoodsState", &F::goodsState)
            .goodsFolder(&F::folderId)
            .contains("a.UserName", &F::userName)
            .contains("a.UserTele", &F::userTele)
            .contains("a.UserAddress", &F::userAddress)
            .contains("a.YewuCode", &F::yewuCode)
            .contains("a.InOutNo", &F::inOutNo)
            .contains("a.Note", &F::note)
            .choice(&F::direction, {{1, flagsClear("a.InOutFlags", stockflag::Outbound)}, {2, flagsSet("a.InOutFlags", stockflag::Outbound)}})
            .itemEquals("a.InOutType", &F::typeItem,
                        {int(StockDocType::MaterialIn), int(StockDocType::MaterialOut), int(StockDocType::ProductionIntake)})
            .person(&F::person, &F::personRole, {"a.SellMan", "a.CheckMan", "a.ZDMan", "a.PrintMan"}, "a.SellMan");
    return boxes;
}

} // namespace

ListQuery productionStockQuery(const DataScopes& scopes, const ProductionStockFilter& f)
{
    ListQuery q(kBase);
    productionStockBoxes().apply(q, f);
    // The scopes are added whatever the filter holds, so no choice in the boxes takes their place.
    q.documentScopes(scopes, PartnerKind::SupplierOrCustomer, QStringLiteral("a.ZDMan"));
    // Documents of the same moment are parted by record number, and the line key keeps the lines
    // of one document together in a steady order.
    return q.orderBy(QStringLiteral("a.InOutDate desc, a.InOutRecnum desc, b.MXRecNum"));
}

StepResult reprintProductionStockDocument(int InOutRecnum, const Workstation& ws)
{
    // Tested before the database is read, so an operator without the right is not told whether the
    // document exists.
    if (!ws.right(Right::ProductionStockQueryPrivilegedPrint)) return StepResult::refuse(stocktext::NoRightPrint);
    // the kind of the row, among the production floor's documents
    const int type = ws.connection()
                         .scalar(QStringLiteral("SELECT InOutType FROM StoreGoodsInOut WHERE InOutRecnum = :r AND InOutType IN (:a, :b, :c)"),
                                 {{QStringLiteral(":r"), InOutRecnum}, {QStringLiteral(":a"), int(StockDocType::MaterialIn)},
                                  {QStringLiteral(":b"), int(StockDocType::MaterialOut)}, {QStringLiteral(":c"), int(StockDocType::ProductionIntake)}})
                         .toInt();
    // No row gives an invalid value, which toInt turns into 0; a document that is gone and one of
    // another type end here alike.
    if (type == 0) return StepResult::refuse(stocktext::NoDocument);
    // A copy of the type's life cycle, so the right changed on the next line holds for this call
    // only.
    lifecycle::DocKind life = stock::stockDocumentLife(type);
    life.rights.reprint = Right::ProductionStockQueryPrivilegedPrint;
    const Result<lifecycle::KindRow> r = lifecycle::markReprinted(life, InOutRecnum, ws);
    return r ? StepResult::done() : r.refusal();
}

} // namespace production
