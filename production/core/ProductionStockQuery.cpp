/*
 * Lists the detail lines of material receipts, material issues and production receipts, and counts
 * repeat prints of such documents. The query starts from a fixed SELECT and narrows it by the
 * filter and the operator's data scopes. The reprint step accepts the same three document types,
 * 18 to 20, and works in a transaction under a row lock.
 */
#include "ProductionStockQuery.h"

#include "db/Connection.h"
#include "db/DataSet.h"
#include "names/Rights.h"

namespace production {

namespace {

// There is one row per detail line, so document columns such as ReceMoneys repeat and must not be
// summed over the rows. CBMoneyes is filled once bit 1 is set: 3 pieces at cost 2.5 give 7.5 and a
// null cost gives 0, while without the bit it is null. Documents with bit 16 set are left out.
const QString kBase = QStringLiteral(
    "select a.InOutRecnum, a.InOutFlags, a.ReceMoneys, a.InOutType, a.InOutDate, a.InOutNo, a.YewuCode,"
    " s.TypeName as StoreName, d.DepartName, m.MuluName, c.SelfCode, c.GoodsName, c.Model, c.Style, c.Unit,"
    " b.GoodsState, b.Amount, b.SalePrice, round(b.Amount * b.SalePrice, 4) as Moneyes, b.CBPrice,"
    " case when a.InOutFlags & 1 = 1 then round(b.Amount * coalesce(b.CBPrice, 0), 4) end as CBMoneyes,"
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
    " where a.InOutFlags & 16 = 0 and a.InOutType in (18, 19, 20)");

// Unlisted kinds fall back to InOutDate, so a range that is switched on has a column to test.
QString dateColumn(int kind)
{
    switch (kind) {
    case 1: return QStringLiteral("a.PrintDate");
    case 2: return QStringLiteral("a.CheckDate");
    default: return QStringLiteral("a.InOutDate");
    }
}

QString personColumn(int role)
{
    switch (role) {
    case 1: return QStringLiteral("a.CheckMan");
    case 2: return QStringLiteral("a.ZDMan");
    case 3: return QStringLiteral("a.PrintMan");
    default: return QStringLiteral("a.SellMan");
    }
}

} // namespace

ListQuery productionStockQuery(const DataScopes& scopes, const ProductionStockFilter& f)
{
    ListQuery q(kBase);
    // Both ranges may be on at once, and a document must then meet both, even if they test
    // different dates.
    for (const ProductionStockFilter::Range* r : {&f.range1, &f.range2})
        if (r->on) q.dateRange(dateColumn(r->kind), r->from, r->to);
    q.equals(QStringLiteral("a.StoreID"), f.storeId, f.storeId > 0);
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
    // This is the same bit 1 that decides whether kBase fills CBMoneyes.
    if (f.direction == 1) q.where(QStringLiteral("a.InOutFlags & 1 = 0"));
    if (f.direction == 2) q.where(QStringLiteral("a.InOutFlags & 1 = 1"));
    // Items 1, 2 and 3 become types 18, 19 and 20; other values leave all three types in the list.
    if (f.typeItem >= 1 && f.typeItem <= 3) q.equals(QStringLiteral("a.InOutType"), 17 + f.typeItem);
    const QString person = f.person.trimmed();
    if (!person.isEmpty()) q.equals(personColumn(f.personRole), person);
    q.departScope(scopes, QStringLiteral("a")).storeScope(scopes, QStringLiteral("a"));
    q.clientScope(scopes.clients, QStringLiteral("a"));
    q.goodsFolderScope(scopes, QStringLiteral("c")).ownRecords(scopes, QStringLiteral("a.ZDMan"));
    // MXRecNum comes last, so the lines of one document stay together in a fixed order.
    return q.orderBy(QStringLiteral("a.InOutDate desc, a.InOutRecnum desc, b.MXRecNum"));
}

StepResult reprintProductionStockDocument(int InOutRecnum, const Workstation& ws)
{
    if (!ws.right(Right::ProductionStockQueryPrivilegedPrint)) return StepResult::refuse(QStringLiteral("你没有权限打印！"));
    Connection& c = ws.connection();
    Transaction t(c);
    DataSet row(c);
    // The lock keeps the flags from changing before the commit, and the type test makes other
    // store documents count as not found.
    row.open(QStringLiteral("SELECT InOutFlags FROM StoreGoodsInOut WHERE InOutRecnum = :r AND InOutType IN (18, 19, 20) FOR UPDATE"),
             {{QStringLiteral(":r"), InOutRecnum}});
    if (row.isEmpty()) return StepResult::refuse(QStringLiteral("该单号不存在！"));
    // Bit 2 must already be set by an earlier print; this step handles repeats and leaves the flag
    // as it is.
    if (!(row.asInteger(QStringLiteral("InOutFlags")) & 2)) return StepResult::refuse(QStringLiteral("该单未打印!"));
    // A null counter is taken as 0, so the first reprint makes it 1.
    c.execute(QStringLiteral("UPDATE StoreGoodsInOut SET PrintNum = coalesce(PrintNum, 0) + 1 WHERE InOutRecnum = :r"),
              {{QStringLiteral(":r"), InOutRecnum}});
    t.commit();
    return StepResult::done();
}

} // namespace production
