#include "SalesQuery.h"

#include "names/Documents.h"
#include "SalesKinds.h"
#include "SalesReversal.h"
#include "StockTexts.h"

#include "db/Connection.h"
#include "names/Rights.h"

namespace sales {

namespace {

const char* const kDateColumns[] = {"a.InOutDate",      "a.PrintDate",  "a.CheckDate", "a.SonghuoDate",
                                    "a.EndHuifangDate", "a.NextSkDate", "a.SYDate"};
const char* const kPersonColumns[] = {"a.SellMan", "a.CheckMan", "a.ZDMan", "a.PrintMan", "a.EndHuifangMan"};

void addRange(ListQuery& q, const SalesFilter::Range& r)
{
    if (!r.on || r.kind < 0 || r.kind > 6) return;
    q.dateRange(QLatin1String(kDateColumns[r.kind]), r.from, r.to);
}

// The columns the list can show, each name by a join on the key of its small table (each
// key unique), made only when the name is read, so that a month of lines costs one pass over
// the lines and not a look-up per line and name. Always read: the document and line keys the
// commands and the picker take, and what the totals sum.
ListColumns salesColumns()
{
    const QString staff = QStringLiteral("LEFT JOIN DepartPeson %1 ON %1.C_code = a.%2");
    ListColumns c(QStringLiteral("StoreGoodsInOut a JOIN StoreGoodsInOutDetail b ON b.InOutRecnum = a.InOutRecnum"
                                 " JOIN GoodsInfoList c ON c.GoodsCode = b.GoodsCode"),
                  {QStringLiteral("InOutRecnum"), QStringLiteral("InOutNo"), QStringLiteral("InOutType"),
                   QStringLiteral("InOutFlags"), QStringLiteral("Amount"), QStringLiteral("Moneyes")});
    c.addColumnsOf(QStringLiteral("a"), {"InOutRecnum", "InOutNo", "InOutType", "InOutFlags", "InOutDate", "CheckDate",
                                         "PrintDate", "OldInOutNo", "CustomCode", "UserName", "UserTele", "UserAddress",
                                         "SonghuoDate", "DJMoneys", "SYmoneys", "NextSkDate", "SYDate", "YewuHuifangResult",
                                         "EndHuifangDate", "HuifangEnd", "Introducer", "Note"});
    c.addColumnsOf(QStringLiteral("b"), {"MXRecNum", "GoodsCode", "GoodsState", "Amount", "SalePrice", "CBPrice", "Notes"});
    c.addColumnsOf(QStringLiteral("c"), {"SelfCode", "ChucangCode", "GoodsName", "Model", "Style", "Unit"});
    c.add(QStringLiteral("MuluName"), QStringLiteral("m.MuluName"), QStringLiteral("LEFT JOIN GoodsMulu m ON m.MuluID = c.MuluID"));
    c.add(QStringLiteral("StoreName"), QStringLiteral("s.TypeName"), QStringLiteral("LEFT JOIN YansecimaKf s ON s.StoreID = a.StoreID"));
    c.add(QStringLiteral("Moneyes"), QStringLiteral("b.Amount * b.SalePrice"));
    c.add(QStringLiteral("CBMoneyes"), QStringLiteral("CASE WHEN a.InOutFlags & 1 = 1 THEN b.Amount * coalesce(b.CBPrice, 0) END"));
    c.add(QStringLiteral("WKmoneys"), QStringLiteral("coalesce(a.DJMoneys, 0) - coalesce(a.SYmoneys, 0)"));
    c.add(QStringLiteral("InOutTypeName"), QStringLiteral("CASE a.InOutType WHEN 16 THEN '销售单' WHEN 17 THEN '退货单' END"));
    c.add(QStringLiteral("InoutName"), QStringLiteral("(CASE WHEN coalesce(a.YewuFlag, 0) & 1 = 1 THEN '需送货' ELSE '' END)"
                                                      " || (CASE WHEN a.InOutFlags & 2 = 0 THEN '未打印' ELSE '已打印' END)"
                                                      " || (CASE WHEN a.InOutFlags & 4 = 0 THEN '未审核' ELSE '已审核' END)"));
    c.add(QStringLiteral("ZDManName"), QStringLiteral("p1.C_name"), staff.arg(QStringLiteral("p1"), QStringLiteral("ZDMan")));
    c.add(QStringLiteral("SellManName"), QStringLiteral("p2.C_name"), staff.arg(QStringLiteral("p2"), QStringLiteral("SellMan")));
    c.add(QStringLiteral("CheckManName"), QStringLiteral("p3.C_name"), staff.arg(QStringLiteral("p3"), QStringLiteral("CheckMan")));
    c.add(QStringLiteral("PrintManName"), QStringLiteral("p4.C_name"), staff.arg(QStringLiteral("p4"), QStringLiteral("PrintMan")));
    c.add(QStringLiteral("ShiyongManName"), QStringLiteral("p5.C_name"), staff.arg(QStringLiteral("p5"), QStringLiteral("ShiyongMan")));
    c.add(QStringLiteral("EndHuifangManName"), QStringLiteral("p6.C_name"),
          staff.arg(QStringLiteral("p6"), QStringLiteral("EndHuifangMan")));
    c.add(QStringLiteral("SellManName2"), QStringLiteral("p7.C_name"), staff.arg(QStringLiteral("p7"), QStringLiteral("SellMan2")));
    c.add(QStringLiteral("ClientName"), QStringLiteral("k.ClientName"), QStringLiteral("LEFT JOIN ClientInfo k ON k.ClientID = a.ClientID"));
    c.add(QStringLiteral("DepartName"), QStringLiteral("d.DepartName"), QStringLiteral("LEFT JOIN Department d ON d.DepartID = a.DepartID"));
    return c;
}

} // namespace

ListQuery salesQuery(const DataScopes& scopes, const SalesFilter& f, const QStringList& fields)
{
    static const ListColumns columns = salesColumns();
    ListQuery q(columns, QStringLiteral("a.InOutType IN (16, 17)"));
    q.readFields(fields);
    if (!f.withSplitSources) q.where(QStringLiteral("a.InOutFlags & 16 = 0"));
    if (f.receiptPicker) q.where(QStringLiteral("(a.InOutFlags & 32 = 0 OR a.InOutFlags & 24 = 24)"));
    addRange(q, f.range1);
    addRange(q, f.range2);
    q.equals(QStringLiteral("a.StoreID"), f.storeId, f.storeId > 0);
    q.equals(QStringLiteral("a.ClientID"), f.clientId, f.clientId > 0);
    q.equals(QStringLiteral("a.DepartID"), f.departId, f.departId > 0);
    q.contains(QStringLiteral("c.SelfCode"), f.selfCode);
    q.contains(QStringLiteral("c.GoodsName"), f.goodsName);
    q.contains(QStringLiteral("c.Model"), f.model);
    q.equals(QStringLiteral("b.GoodsState"), f.goodsState.trimmed(), !f.goodsState.trimmed().isEmpty());
    if (f.folderId > 0)
        q.where(QStringLiteral("c.MuluID IN (SELECT MuluID FROM GoodsMulu WHERE Paths LIKE :fp OR MuluID = :fid)"),
                {{QStringLiteral(":fp"), QStringLiteral("%,%1,%").arg(f.folderId)}, {QStringLiteral(":fid"), f.folderId}});
    q.contains(QStringLiteral("a.UserName"), f.userName);
    q.contains(QStringLiteral("a.UserTele"), f.userTele);
    q.contains(QStringLiteral("a.UserAddress"), f.userAddress);
    q.contains(QStringLiteral("a.OldInOutNo"), f.oldInOutNo);
    q.contains(QStringLiteral("a.InOutNo"), f.inOutNo);
    q.contains(QStringLiteral("a.Note"), f.note);
    q.contains(QStringLiteral("b.Notes"), f.notes);
    q.equals(QStringLiteral("a.CustomCode"), f.customCode.trimmed(), !f.customCode.trimmed().isEmpty());
    q.contains(QStringLiteral("a.Invoice"), f.invoice);
    if (f.delivery == 1) q.where(QStringLiteral("coalesce(a.YewuFlag, 0) & 1 = 1"));
    if (f.delivery == 2) q.where(QStringLiteral("coalesce(a.YewuFlag, 0) & 1 = 0"));
    switch (f.state) {
    case 1: q.where(QStringLiteral("a.InOutFlags & 4 = 0")); break;
    case 2: q.where(QStringLiteral("a.InOutFlags & 4 = 4")); break;
    case 3: q.where(QStringLiteral("a.InOutFlags & 2 = 0")); break;
    case 4: q.where(QStringLiteral("a.InOutFlags & 2 = 2")); break;
    case 5: q.where(QStringLiteral("a.InOutFlags & 6 = 2")); break;
    default: break;
    }
    switch (f.payment) {
    case 1: q.where(QStringLiteral("coalesce(a.SYmoneys, 0) = 0 AND coalesce(a.DJMoneys, 0) <> 0")); break;
    case 2: q.where(QStringLiteral("coalesce(a.DJMoneys, 0) - coalesce(a.SYmoneys, 0) <> 0 AND coalesce(a.DJMoneys, 0) <> 0")); break;
    case 3: q.where(QStringLiteral("a.SYDate IS NULL AND coalesce(a.DJMoneys, 0) <> 0")); break;
    case 4: q.where(QStringLiteral("(a.SYDate IS NOT NULL OR coalesce(a.DJMoneys, 0) = 0)")); break;
    default: break;
    }
    switch (f.typeItem) {
    case 1: q.where(QStringLiteral("a.InOutType = 16")); break;
    case 2: q.where(QStringLiteral("a.InOutType = 17")); break;
    case 3: q.where(QStringLiteral("a.InOutType = 16 AND a.InOutFlags & 24 = 24")); break;
    case 4: q.where(QStringLiteral("a.InOutType = 16 AND a.InOutFlags & 32 = 32")); break;
    default: break;
    }
    const QString person = f.person.trimmed();
    if (!person.isEmpty()) {
        if (f.personRole == 0)
            q.where(QStringLiteral("(a.SellMan = :pm OR a.SellMan2 = :pm)"), {{QStringLiteral(":pm"), person}});
        else if (f.personRole >= 1 && f.personRole <= 4)
            q.equals(QLatin1String(kPersonColumns[f.personRole]), person);
        else
            q.where(QStringLiteral(":pm IN (a.SellMan, a.SellMan2, a.CheckMan, a.ZDMan, a.PrintMan, a.EndHuifangMan)"),
                    {{QStringLiteral(":pm"), person}});
    }
    // a recorded follow-up is bit 64 (bit 32 marks the parts of a batch split)
    if (f.visited == 1) q.where(QStringLiteral("a.InOutFlags & 64 = 64"));
    if (f.visited == 2) q.where(QStringLiteral("a.InOutFlags & 64 = 0"));
    if (!f.visitResult.trimmed().isEmpty())
        q.where(QStringLiteral("(a.HuifangEnd = :vr OR a.YewuHuifangResult = :vr)"), {{QStringLiteral(":vr"), f.visitResult.trimmed()}});
    q.departScope(scopes, QStringLiteral("a")).storeScope(scopes, QStringLiteral("a"));
    q.clientScope(scopes.customers, QStringLiteral("a"));
    q.goodsFolderScope(scopes, QStringLiteral("c"));
    q.ownRecords(scopes, QStringLiteral("a.ZDMan"));
    return q.orderBy(QStringLiteral("a.InOutDate DESC, a.InOutRecnum DESC, b.MXRecNum"));
}

PickerMode pickerMode(int mode)
{
    PickerMode m;
    switch (mode) {
    case 1: m.state = 1; break;
    case 2: m.state = 2; m.typeItem = 1; break;
    case 5: m.state = 5; m.typeItem = 1; break;
    case 100:
        m.state = 4;
        m.payment = 3;
        m.withSplitSources = true;
        m.receiptPicker = true;
        break;
    default: break;
    }
    return m;
}

RowCommands rowCommands(int type, int flags, bool separateApproval, const Workstation& ws)
{
    auto right = [&ws](Right r) { return ws.right(r); };
    RowCommands c;
    const bool sale = type == int(StockDocType::SalesOutbound), ret = type == int(StockDocType::SalesReturn);
    if (!sale && !ret) return c;
    const bool printed = flags & 2, approved = flags & 4;
    const bool changeable = separateApproval ? !approved : !printed;
    if (changeable) c.edit = right(sale ? Right::SalesOutboundEdit : Right::SalesReturnEdit);
    c.reprint = printed && right(Right::SalesQueryPrivilegedPrint);
    c.approve = printed && !approved && right(Right::SalesApproval);
    c.returnGoods = sale && approved && right(Right::SalesReturn);
    c.privilegedEdit = right(Right::SalesPrivilegedEdit);
    c.remove = !approved && right(Right::SalesQueryPrivilegedDelete);
    return c;
}

namespace {

// The stored sale or return with the query's sales kind.
std::unique_ptr<stock::StockDocument> loadForQuery(int InOutRecnum, const Workstation& env)
{
    const int type = env.db->scalar(QStringLiteral("SELECT InOutType FROM StoreGoodsInOut WHERE InOutRecnum = :r"),
                                    {{QStringLiteral(":r"), InOutRecnum}})
                         .toInt();
    const SalesOutKind* kind = SalesQueryKindOf(type);
    if (!kind) return nullptr;
    auto doc = std::make_unique<stock::StockDocument>(*kind, env);
    if (!doc->load(InOutRecnum)) return nullptr;
    return doc;
}

} // namespace

StepResult checkSalesDelete(int InOutRecnum, const Workstation& env)
{
    SqlResult r = env.db->run(QStringLiteral("SELECT InOutNo, InOutFlags, coalesce(DepartID, 0) FROM StoreGoodsInOut"
                                             " WHERE InOutRecnum = :r AND InOutType IN (16, 17)"),
                              {{QStringLiteral(":r"), InOutRecnum}});
    if (!r.next()) return StepResult::refuse(stocktext::NoDocument);
    DeletedSale sale;
    sale.InOutRecnum = InOutRecnum;
    sale.InOutNo = r.value(0).toString().trimmed();
    sale.InOutFlags = r.value(1).toInt();
    sale.DepartID = r.value(2).toInt();
    return checkSaleDeletable(*env.db, sale);
}

StepResult deleteSalesDocument(int InOutRecnum, const Workstation& env)
{
    auto doc = loadForQuery(InOutRecnum, env);
    return doc ? doc->remove() : StepResult::refuse(stocktext::NoDocument);
}

StepResult reprintSalesDocument(int InOutRecnum, const Workstation& env)
{
    auto doc = loadForQuery(InOutRecnum, env);
    return doc ? doc->privilegedPrint() : StepResult::refuse(stocktext::NoDocument);
}

} // namespace sales
