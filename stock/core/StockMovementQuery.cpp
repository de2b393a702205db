/*
 * Builds the list of stock document lines and carries out the extra print of a document chosen
 * from it. movementColumns holds the select expressions with the joins they need, movementBoxes
 * turns the filter's members into conditions, and movementQuery puts both together with the
 * operator's scopes into a statement for the caller to run. Both definitions are built once and
 * shared by later calls, so whatever varies per call has to come in through the filter, the scopes
 * or the field list.
 */
#include "StockMovementQuery.h"
#include "docs/LifeCycle.h"

#include "StockKind.h"
#include "StockTexts.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "names/Documents.h"
#include "names/Rights.h"

namespace stock {

namespace {

// The lines with their headers, the names the grid shows and the computed columns, each name
// by a join on the key of its small table, made only when the name is read. The direction is
// told for every kind (other, transfer, stocktaking, assembly, price adjustment, purchase,
// sales, production). Always read: the document's keys, type and flags the commands take, and
// what the totals sum.
ListColumns movementColumns()
{
    // %1 is the alias and %2 the header column. Each staff name has an alias of its own, p1 to p6,
    // because several of these joins can stand in one statement.
    const QString staff = QStringLiteral("left join DepartPeson %1 on %1.C_code = a.%2");
    // These inner joins decide which rows exist: a document without lines, or a line whose goods
    // is not in GoodsInfoList, does not appear. The small tables further down are left-joined, so
    // a missing name gives NULL and keeps the row.
    ListColumns c(QStringLiteral("StoreGoodsInOut a join StoreGoodsInOutDetail b on a.InOutRecnum = b.InOutRecnum"
                                 " join GoodsInfoList c on b.GoodsCode = c.GoodsCode"),
                  {QStringLiteral("InOutRecnum"), QStringLiteral("InOutNo"), QStringLiteral("InOutType"),
                   QStringLiteral("InOutFlags"), QStringLiteral("Amount"), QStringLiteral("Moneyes")});
    c.addColumnsOf(QStringLiteral("a"), {"InOutRecnum", "InOutNo", "InOutType", "InOutFlags", "InOutDate", "StoreID", "ClientID",
                                         "DepartID", "SellMan", "SellMan2", "ShiyongMan", "ZDMan", "CheckMan", "CheckDate",
                                         "PrintMan", "PrintDate", "YewuFlag", "YewuCode", "UserName", "UserTele",
                                         "UserAddress", "Note"});
    c.addColumnsOf(QStringLiteral("b"), {"MXRecNum", "GoodsCode", "GoodsState", "Amount", "SalePrice", "CBPrice", "Notes"});
    c.addColumnsOf(QStringLiteral("c"), {"SelfCode", "ChucangCode", "GoodsName", "Model", "Style", "Unit"});
    c.add(QStringLiteral("MuluName"), QStringLiteral("m.MuluName"), QStringLiteral("left join GoodsMulu m on m.MuluID = c.MuluID"));
    c.add(QStringLiteral("StoreName"), QStringLiteral("s.TypeName"), QStringLiteral("left join YansecimaKf s on s.StoreID = a.StoreID"));
    c.add(QStringLiteral("Moneyes"), QStringLiteral("round(b.Amount * b.SalePrice, 4)"));
    // Only out rows have a cost total; for in rows the case has no else and gives NULL. A missing
    // CBPrice counts as 0, so 3 pieces without a cost show 0 and 3 at 2.5 show 7.5.
    c.add(QStringLiteral("CBMoneyes"), QStringLiteral("case when %1 then round(b.Amount * coalesce(b.CBPrice, 0), 4) end")
        .arg(flagsSet("a.InOutFlags", stockflag::Outbound)));
    c.add(QStringLiteral("InOutTypeName"),
          QStringLiteral("case a.InOutType when 0 then '其他入库单' when 1 then '其他出库单' when 2 then '调拨单' when 3 then '盘点单'"
                         " when 4 then '组装拆分单' when 5 then '调价单' when 11 then '采购入库单' when 12 then '采购退货单'"
                         " when 13 then '采购调价单' when 16 then '销售出库单' when 17 then '销售退货单' when 18 then '材料入库单'"
                         " when 19 then '材料出库单' when 20 then '生产入库单' end"));
    // The text is joined from direction, delivery, print and approval. An out row with YewuFlag 1,
    // printed but not approved, reads 出库送拉货已打未审. Each case has an else, since one NULL part would
    // turn the whole || chain into NULL.
    c.add(QStringLiteral("InoutName"),
          QStringLiteral("case when a.InOutType in (0, 1, 2, 3, 4, 5, 11, 12, 13, 16, 17, 18, 19, 20)"
                         " then case when %1 then '入库' else '出库' end else '' end"
                         " || case when coalesce(a.YewuFlag, 0) & 1 = 1 then '送拉货' else '' end"
                         " || case when %2 then '未打' else '已打' end"
                         " || case when %3 then '未审' else '已审' end")
                             .arg(flagsClear("a.InOutFlags", stockflag::Outbound),
                                  flagsClear("a.InOutFlags", stockflag::Printed),
                                  flagsClear("a.InOutFlags", stockflag::Approved)));
    c.add(QStringLiteral("ZDManName"), QStringLiteral("p1.C_name"), staff.arg(QStringLiteral("p1"), QStringLiteral("ZDMan")));
    c.add(QStringLiteral("SellManName"), QStringLiteral("p2.C_name"), staff.arg(QStringLiteral("p2"), QStringLiteral("SellMan")));
    c.add(QStringLiteral("SellManName2"), QStringLiteral("p3.C_name"), staff.arg(QStringLiteral("p3"), QStringLiteral("SellMan2")));
    c.add(QStringLiteral("CheckManName"), QStringLiteral("p4.C_name"), staff.arg(QStringLiteral("p4"), QStringLiteral("CheckMan")));
    c.add(QStringLiteral("PrintManName"), QStringLiteral("p5.C_name"), staff.arg(QStringLiteral("p5"), QStringLiteral("PrintMan")));
    c.add(QStringLiteral("ShiyongManName"), QStringLiteral("p6.C_name"), staff.arg(QStringLiteral("p6"), QStringLiteral("ShiyongMan")));
    c.add(QStringLiteral("ClientName"), QStringLiteral("k.ClientName"), QStringLiteral("left join ClientInfo k on k.ClientID = a.ClientID"));
    c.add(QStringLiteral("DepartName"), QStringLiteral("d.DepartName"), QStringLiteral("left join Department d on d.DepartID = a.DepartID"));
    return c;
}

// The kinds of the items 1..14 of 单据类型, in turn.
const QList<int> kMovementItemTypes{0, 1, 2, 3, 4, 5, 11, 12, 13, 16, 17, 18, 19, 20};

// The boxes of the query, in the order the statement appends them.
const ListFilter<MovementFilter>& movementBoxes()
{
    using F = MovementFilter;
    // The boxes hold member pointers, not values, so this one object serves every filter. Print
    // state 3 tests two bits together: of Printed and Approved, only Printed may be set. Person
    // role 0 puts the same person against both salesman columns, so either one matches.
    static const ListFilter<F> boxes =
        ListFilter<F>()
            .dateRanges({&F::range1, &F::range2}, {"a.InOutDate", "a.PrintDate", "a.CheckDate"}, ListFilter<F>::OtherKinds::First)
            .id("a.StoreID", &F::storeId)
            .id("a.ClientID", &F::clientId)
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
            .contains("b.Notes", &F::notes)
            .choice(&F::direction, {{1, flagsClear("a.InOutFlags", stockflag::Outbound)}, {2, flagsSet("a.InOutFlags", stockflag::Outbound)}})
            .choice(&F::printState, {{1, flagsClear("a.InOutFlags", stockflag::Printed)},
                                     {2, flagsSet("a.InOutFlags", stockflag::Printed)},
                                     {3, flagsCondition("a.InOutFlags", stockflag::Printed | stockflag::Approved, stockflag::Printed)},
                                     {4, flagsClear("a.InOutFlags", stockflag::Approved)},
                                     {5, flagsSet("a.InOutFlags", stockflag::Approved)}})
            .choice(&F::delivery, {{1, "coalesce(a.YewuFlag, 0) & 1 = 1"}, {2, "coalesce(a.YewuFlag, 0) & 1 = 0"}})
            .itemEquals("a.InOutType", &F::typeItem, kMovementItemTypes)
            .person(&F::person, &F::personRole, {"(a.SellMan = %1 or a.SellMan2 = %1)", "a.CheckMan", "a.ZDMan", "a.PrintMan"},
                    "(a.SellMan = %1 or a.SellMan2 = %1)");
    return boxes;
}

} // namespace

int movementTypeOfItem(int item)
{
    // Items count from 1 and the list from 0: item 7 reads index 6, which is type 11. None is -1
    // because 0 is a real kind, 其他入库单.
    return item >= 1 && item <= kMovementItemTypes.size() ? kMovementItemTypes.at(item - 1) : -1;
}

Right movementEditRight(int inOutType)
{
    // The cases are InOutType values, not item numbers of the filter box: 4 is the assembly here,
    // while item 4 stands for type 3.
    switch (inOutType) {
    case 0: return Right::OtherStockIn;
    case 1: return Right::OtherStockOut;
    case 2: return Right::Transfer;
    case 4: return Right::Assembly;
    default: return Right{};
    }
}

ListQuery movementQuery(const DataScopes& scopes, const MovementFilter& f, const QStringList& fields)
{
    static const ListColumns columns = movementColumns();
    // Rows with the SplitHidden bit are shut out in the base condition, so no choice in the filter
    // can bring them back.
    ListQuery q(columns, QStringLiteral("a.InOutFlags & %1 = 0").arg(stockflag::SplitHidden));
    q.readFields(fields);
    movementBoxes().apply(q, f);
    q.documentScopes(scopes, PartnerKind::Any, QStringLiteral("a.ZDMan"));
    // MXRecNum comes last and ascending, so the lines of a document keep a fixed order while the
    // documents run from new to old.
    return q.orderBy(QStringLiteral("a.InOutDate desc, a.InOutRecnum desc, b.MXRecNum"));
}

StepResult reprintStockDocument(int InOutRecnum, const Workstation& env)
{
    // The right is tested before the document is read, so an operator without it is not told
    // whether the document exists.
    if (!env.right(Right::StockMovementQueryPrivilegedPrint)) return StepResult::refuse(stocktext::NoRightPrint);
    const QVariant type = env.connection().scalar(QStringLiteral("SELECT InOutType FROM StoreGoodsInOut WHERE InOutRecnum = :r"),
                                                  {{QStringLiteral(":r"), InOutRecnum}});
    // toInt() would turn a missing row or a NULL type into 0, the code of other stock-in, and the
    // wrong life cycle would be used below.
    if (!type.isValid() || type.isNull()) return StepResult::refuse(stocktext::NoDocument);
    // both rows of a pair, and no other document that happens to share the number
    const Result<lifecycle::KindRow> r = lifecycle::markReprinted(stockDocumentLife(type.toInt()), InOutRecnum, env);
    // A refusal from markReprinted goes to the caller unchanged; the row it returns on success is
    // not needed.
    return r ? StepResult::done() : r.refusal();
}

} // namespace stock
