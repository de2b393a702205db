#include "StockMovementQuery.h"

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
    const QString staff = QStringLiteral("left join DepartPeson %1 on %1.C_code = a.%2");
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
    c.add(QStringLiteral("CBMoneyes"), QStringLiteral("case when a.InOutFlags & 1 = 1 then round(b.Amount * coalesce(b.CBPrice, 0), 4) end"));
    c.add(QStringLiteral("InOutTypeName"),
          QStringLiteral("case a.InOutType when 0 then '其他入库单' when 1 then '其他出库单' when 2 then '调拨单' when 3 then '盘点单'"
                         " when 4 then '组装拆分单' when 5 then '调价单' when 11 then '采购入库单' when 12 then '采购退货单'"
                         " when 13 then '采购调价单' when 16 then '销售出库单' when 17 then '销售退货单' when 18 then '材料入库单'"
                         " when 19 then '材料出库单' when 20 then '生产入库单' end"));
    c.add(QStringLiteral("InoutName"),
          QStringLiteral("case when a.InOutType in (0, 1, 2, 3, 4, 5, 11, 12, 13, 16, 17, 18, 19, 20)"
                         " then case when a.InOutFlags & 1 = 0 then '入库' else '出库' end else '' end"
                         " || case when coalesce(a.YewuFlag, 0) & 1 = 1 then '送拉货' else '' end"
                         " || case when a.InOutFlags & 2 = 0 then '未打' else '已打' end"
                         " || case when a.InOutFlags & 4 = 0 then '未审' else '已审' end"));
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

QString dateColumn(int kind)
{
    switch (kind) {
    case 1: return QStringLiteral("a.PrintDate");
    case 2: return QStringLiteral("a.CheckDate");
    default: return QStringLiteral("a.InOutDate");
    }
}

} // namespace

int movementTypeOfItem(int item)
{
    if (item >= 1 && item <= 6) return item - 1;
    if (item >= 7 && item <= 9) return item + 4;
    if (item >= 10 && item <= 14) return item + 6;
    return -1;
}

Right movementEditRight(int inOutType)
{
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
    ListQuery q(columns, QStringLiteral("a.InOutFlags & 16 = 0"));
    q.readFields(fields);
    for (const MovementFilter::Range* r : {&f.range1, &f.range2})
        if (r->on) q.dateRange(dateColumn(r->kind), r->from, r->to);
    q.equals(QStringLiteral("a.StoreID"), f.storeId, f.storeId > 0);
    q.equals(QStringLiteral("a.ClientID"), f.clientId, f.clientId > 0);
    q.equals(QStringLiteral("a.DepartID"), f.departId, f.departId > 0);
    q.contains(QStringLiteral("c.SelfCode"), f.selfCode);
    q.contains(QStringLiteral("c.GoodsName"), f.goodsName);
    q.contains(QStringLiteral("c.Model"), f.model);
    q.equals(QStringLiteral("b.GoodsState"), f.goodsState.trimmed(), !f.goodsState.trimmed().isEmpty());
    if (f.folderId > 0)
        q.where(QStringLiteral("c.MuluID in (select MuluID from GoodsMulu where Paths like :mf or MuluID = :mi)"),
                {{QStringLiteral(":mf"), QStringLiteral("%,%1,%").arg(f.folderId)}, {QStringLiteral(":mi"), f.folderId}});
    q.contains(QStringLiteral("a.UserName"), f.userName);
    q.contains(QStringLiteral("a.UserTele"), f.userTele);
    q.contains(QStringLiteral("a.UserAddress"), f.userAddress);
    q.contains(QStringLiteral("a.YewuCode"), f.yewuCode);
    q.contains(QStringLiteral("a.InOutNo"), f.inOutNo);
    q.contains(QStringLiteral("a.Note"), f.note);
    q.contains(QStringLiteral("b.Notes"), f.notes);
    if (f.direction == 1) q.where(QStringLiteral("a.InOutFlags & 1 = 0"));
    if (f.direction == 2) q.where(QStringLiteral("a.InOutFlags & 1 = 1"));
    switch (f.printState) {
    case 1: q.where(QStringLiteral("a.InOutFlags & 2 = 0")); break;
    case 2: q.where(QStringLiteral("a.InOutFlags & 2 = 2")); break;
    case 3: q.where(QStringLiteral("a.InOutFlags & 6 = 2")); break;
    case 4: q.where(QStringLiteral("a.InOutFlags & 4 = 0")); break;
    case 5: q.where(QStringLiteral("a.InOutFlags & 4 = 4")); break;
    default: break;
    }
    if (f.delivery == 1) q.where(QStringLiteral("coalesce(a.YewuFlag, 0) & 1 = 1"));
    if (f.delivery == 2) q.where(QStringLiteral("coalesce(a.YewuFlag, 0) & 1 = 0"));
    const int type = movementTypeOfItem(f.typeItem);
    q.equals(QStringLiteral("a.InOutType"), type, type >= 0);
    const QString person = f.person.trimmed();
    if (!person.isEmpty()) {
        switch (f.personRole) {
        case 1: q.equals(QStringLiteral("a.CheckMan"), person); break;
        case 2: q.equals(QStringLiteral("a.ZDMan"), person); break;
        case 3: q.equals(QStringLiteral("a.PrintMan"), person); break;
        default:
            q.where(QStringLiteral("(a.SellMan = :pm or a.SellMan2 = :pm)"), {{QStringLiteral(":pm"), person}});
            break;
        }
    }
    q.departScope(scopes, QStringLiteral("a")).storeScope(scopes, QStringLiteral("a"));
    q.clientScope(scopes.anyClients, QStringLiteral("a"));
    q.goodsFolderScope(scopes, QStringLiteral("c")).ownRecords(scopes, QStringLiteral("a.ZDMan"));
    return q.orderBy(QStringLiteral("a.InOutDate desc, a.InOutRecnum desc, b.MXRecNum"));
}

StepResult reprintStockDocument(int InOutRecnum, const Workstation& env)
{
    if (!env.right(Right::StockMovementQueryPrivilegedPrint)) return StepResult::refuse(stocktext::NoRightPrint);
    Connection& c = *env.db;
    Transaction t(c);
    DataSet row(c);
    row.open(QStringLiteral("SELECT InOutRecnum, InOutNo, InOutType, InOutFlags FROM StoreGoodsInOut WHERE InOutRecnum = :r FOR UPDATE"),
             {{QStringLiteral(":r"), InOutRecnum}});
    if (row.isEmpty()) return StepResult::refuse(stocktext::NoDocument);
    if (!(row.asInteger(QStringLiteral("InOutFlags")) & 2)) return StepResult::refuse(stocktext::NotPrinted);
    const int type = row.asInteger(QStringLiteral("InOutType"));
    const QString number = row.asString(QStringLiteral("InOutNo"));
    if (IsPairedStockDoc(StockDocType(type)) && !number.isEmpty()) {
        // both rows of the pair, and no other document that happens to share the number
        c.execute(QStringLiteral("UPDATE StoreGoodsInOut SET PrintNum = coalesce(PrintNum, 0) + 1"
                                 " WHERE InOutRecnum IN (SELECT InOutRecnum FROM StoreGoodsInOut"
                                 " WHERE InOutNo = :no AND InOutType = :t ORDER BY InOutRecnum FOR UPDATE)"),
                  {{QStringLiteral(":no"), number}, {QStringLiteral(":t"), type}});
    } else {
        c.execute(QStringLiteral("UPDATE StoreGoodsInOut SET PrintNum = coalesce(PrintNum, 0) + 1 WHERE InOutRecnum = :r"),
                  {{QStringLiteral(":r"), InOutRecnum}});
    }
    t.commit();
    return StepResult::done();
}

} // namespace stock
