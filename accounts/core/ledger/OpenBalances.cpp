/*
 * Builds the list of stock documents that still carry an unsettled amount, for sales or for
 * purchases, and the goods lines of one such document. The list starts from a fixed SELECT over
 * the open documents; each filter that is set then narrows it by a further condition, and the
 * operator's data scopes come last. The side decides the document types, the date and person
 * columns a filter index refers to, and which filters count at all. Nothing is executed here: both
 * queries are returned for the caller to run.
 */
#include "OpenBalances.h"
#include "names/Documents.h"

namespace accounts {

namespace {

// The position in these arrays is the filter's number, so reordering them changes what a chosen
// index means. Index 4 is a.EndHuifangDate for sales but a.NextSkDate for purchases.
const char* const kSalesDates[] = {"a.InOutDate", "a.PrintDate", "a.CheckDate", "a.SonghuoDate", "a.EndHuifangDate", "a.NextSkDate"};
const char* const kPurchaseDates[] = {"a.InOutDate", "a.PrintDate", "a.CheckDate", "a.SonghuoDate", "a.NextSkDate"};
// Role 0 of the sales side tests two columns and has no entry here, so role 2 reads element 1,
// a.ZDMan. The purchase array is indexed by the role itself.
const char* const kSalesPersons[] = {"a.CheckMan", "a.ZDMan", "a.PrintMan", "a.EndHuifangMan"};   // after 销售员
const char* const kPurchasePersons[] = {"a.SellMan", "a.CheckMan", "a.ZDMan", "a.PrintMan"};

void addRange(ListQuery& q, OpenSide side, const OpenBalanceFilter::Range& r)
{
    const QStringList cols = openDateColumns(side);
    // A kind outside the side's columns drops the range without an error: kind 5 filters sales but
    // has no effect on purchases.
    if (!r.on || r.kind < 0 || r.kind >= cols.size()) return;
    q.dateRange(cols.at(r.kind), r.from, r.to);
}

} // namespace

QStringList openDateColumns(OpenSide side)
{
    QStringList l;
    if (side == OpenSide::Sales)
        for (const char* c : kSalesDates) l << QLatin1String(c);
    else
        for (const char* c : kPurchaseDates) l << QLatin1String(c);
    return l;
}

ListQuery openBalanceQuery(OpenSide side, const OpenBalanceFilter& f, const DataScopes& scopes)
{
    const bool sales = side == OpenSide::Sales;
    const QString typeNames = sales ? QStringLiteral("CASE a.InOutType WHEN 16 THEN '销售单' WHEN 17 THEN '退货单' END")
                                    : QStringLiteral("CASE a.InOutType WHEN 11 THEN '入库单' WHEN 12 THEN '退货单' WHEN 13 THEN '调价单' END");
    // Opens the status text InoutName, which joins three parts: a sales document that needs
    // delivery, is printed and not approved reads 需送货已打印未审核.
    const QString need = sales ? QStringLiteral("需送货") : QStringLiteral("需拉货");
    // one row per document; the names by joins on the small tables' keys
    ListQuery q(QStringLiteral(
        "SELECT a.InOutRecnum, a.InOutType, a.InOutDate, a.InOutNo, a.CustomCode, a.UserName, a.UserTele, a.UserAddress,"
        " a.SonghuoDate, a.OldInOutNo, a.CheckDate, a.PrintDate, a.HuifangEnd, a.YewuHuifangResult, a.EndHuifangDate, a.Note,"
        " a.DJMoneys, a.SYmoneys, coalesce(a.DJMoneys, 0) - coalesce(a.SYmoneys, 0) AS WKmoneys, a.NextSkDate,"
        " a.ClientID, a.DepartID, a.StoreID, s.TypeName AS StoreName, %1 AS InOutTypeName,"
        " (CASE WHEN %3 THEN '%2' ELSE '' END)"
        " || (CASE WHEN %4 THEN '未打印' ELSE '已打印' END)"
        " || (CASE WHEN %5 THEN '未审核' ELSE '已审核' END) AS InoutName,"
        " p1.C_name AS ZDManName, p2.C_name AS SellManName, p3.C_name AS SellManName2, p4.C_name AS CheckManName,"
        " p5.C_name AS PrintManName, p6.C_name AS EndHuifangManName, k.ClientName, d.DepartName"
        " FROM StoreGoodsInOut a"
        " LEFT JOIN YansecimaKf s ON s.StoreID = a.StoreID"
        " LEFT JOIN DepartPeson p1 ON p1.C_code = a.ZDMan"
        " LEFT JOIN DepartPeson p2 ON p2.C_code = a.SellMan"
        " LEFT JOIN DepartPeson p3 ON p3.C_code = a.SellMan2"
        " LEFT JOIN DepartPeson p4 ON p4.C_code = a.CheckMan"
        " LEFT JOIN DepartPeson p5 ON p5.C_code = a.PrintMan"
        " LEFT JOIN DepartPeson p6 ON p6.C_code = a.EndHuifangMan"
        " LEFT JOIN ClientInfo k ON k.ClientID = a.ClientID"
        " LEFT JOIN Department d ON d.DepartID = a.DepartID"
        " WHERE a.SYDate IS NULL AND coalesce(a.DJMoneys, 0) - coalesce(a.SYmoneys, 0) <> 0")
                    .arg(typeNames, need, flagsSet("coalesce(a.YewuFlag, 0)", yewuflag::NeedsDelivery),
                         flagsClear("coalesce(a.InOutFlags, 0)", stockflag::Printed),
                         flagsClear("coalesce(a.InOutFlags, 0)", stockflag::Approved)));
    // The stock types are restricted here per side, because the base statement only asks for no
    // SYDate and a balance other than 0. A total of 500 with 200 settled stays in with 300, and a
    // negative balance stays in too.
    if (sales)
        // split parts only through their source
        q.where(QStringLiteral("a.InOutType IN (%1) AND (%2 OR %3)")
                    .arg(stockTypes({StockDocType::SalesOutbound, StockDocType::SalesReturn}),
                         flagsClear("a.InOutFlags", stockflag::SplitPart),
                         flagsSet("a.InOutFlags", stockflag::SplitSuperseded | stockflag::SplitHidden)));
    else
        q.where(QStringLiteral("a.InOutType IN (%1)")
                    .arg(stockTypes({StockDocType::PurchaseReceipt, StockDocType::PurchaseReturn, StockDocType::PurchasePriceChange})));
    if (f.agreedWindow >= 0) {
        // at most that many whole days from today, overdue included; the reminders count the same
        q.where(QStringLiteral("a.NextSkDate < CAST(getdate() AS date) + :aw"), {{QStringLiteral(":aw"), f.agreedWindow + 1}});
    }
    addRange(q, side, f.range1);
    addRange(q, side, f.range2);
    q.equals(QStringLiteral("a.StoreID"), f.storeId, f.storeId > 0);
    q.equals(QStringLiteral("a.ClientID"), f.clientId, f.clientId > 0);
    q.equals(QStringLiteral("a.DepartID"), f.departId, f.departId > 0);
    // a document with at least one line matching the goods and line filters (a document is
    // listed once, however many of its lines match)
    QString lineSql = QStringLiteral("EXISTS (SELECT 1 FROM StoreGoodsInOutDetail b JOIN GoodsInfoList c ON c.GoodsCode = b.GoodsCode"
                                     " WHERE b.InOutRecnum = a.InOutRecnum");
    SqlParams lp;
    // Adds the condition and its parameter together, or neither for blank text, so that the SQL
    // and lp stay in step. The conditions land in one EXISTS, so a single line has to meet them
    // all. Each call needs its own placeholder name.
    auto like = [&](const char* column, const QString& text, const char* name) {
        if (text.trimmed().isEmpty()) return;
        lineSql += QStringLiteral(" AND %1 ILIKE '%' || like_escape(%2) || '%' ESCAPE '\\'").arg(QLatin1String(column), QLatin1String(name));
        lp.add(QLatin1String(name), text.trimmed());
    };
    like("c.SelfCode", f.selfCode, ":gself");
    like("c.GoodsName", f.goodsName, ":gname");
    like("c.Model", f.model, ":gmodel");
    like("b.Notes", f.notes, ":gnotes");
    if (f.folderId > 0) {
        // The commas keep ids whole: folder 3 matches a path holding ,3, but not one holding ,13,.
        // The second test takes in the folder itself.
        lineSql += QStringLiteral(" AND c.MuluID IN (SELECT MuluID FROM GoodsMulu WHERE Paths LIKE :fp OR MuluID = :fid)");
        lp.add(QStringLiteral(":fp"), QStringLiteral("%,%1,%").arg(f.folderId)).add(QStringLiteral(":fid"), f.folderId);
    }
    // The parenthesis closes the EXISTS. It is added even without a goods filter, so a document
    // needs at least one line with known goods to be listed.
    q.where(lineSql + QLatin1Char(')'), lp);
    q.contains(QStringLiteral("a.UserName"), f.userName);
    q.contains(QStringLiteral("a.UserTele"), f.userTele);
    q.contains(QStringLiteral("a.UserAddress"), f.userAddress);
    q.contains(QStringLiteral("a.OldInOutNo"), f.oldInOutNo);
    q.contains(QStringLiteral("a.InOutNo"), f.inOutNo);
    q.contains(QStringLiteral("a.Note"), f.note);
    if (sales) q.equals(QStringLiteral("a.CustomCode"), f.customCode.trimmed(), !f.customCode.trimmed().isEmpty());
    // For delivery 1 means the flag is set, while for approval and print 1 means it is clear.
    // Other values leave the state open.
    if (f.delivery == 1) q.where(flagsSet("coalesce(a.YewuFlag, 0)", yewuflag::NeedsDelivery));
    if (f.delivery == 2) q.where(flagsClear("coalesce(a.YewuFlag, 0)", yewuflag::NeedsDelivery));
    if (f.approval == 1) q.where(flagsClear("coalesce(a.InOutFlags, 0)", stockflag::Approved));
    if (f.approval == 2) q.where(flagsSet("coalesce(a.InOutFlags, 0)", stockflag::Approved));
    if (f.print == 1) q.where(flagsClear("coalesce(a.InOutFlags, 0)", stockflag::Printed));
    if (f.print == 2) q.where(flagsSet("coalesce(a.InOutFlags, 0)", stockflag::Printed));
    // Turns the choice into the stored type: 1 and 2 become 16 and 17 for sales, 1 to 3 become 11
    // to 13 for purchases.
    if (sales && (f.typeItem == 1 || f.typeItem == 2)) q.equals(QStringLiteral("a.InOutType"), 15 + f.typeItem);
    if (!sales && f.typeItem >= 1 && f.typeItem <= 3) q.equals(QStringLiteral("a.InOutType"), 10 + f.typeItem);
    // As only open documents are listed, 1 gives those with nothing settled and 2 those settled in
    // part or beyond their total.
    if (!sales && f.payment == 1) q.where(QStringLiteral("coalesce(a.SYmoneys, 0) = 0"));
    if (!sales && f.payment == 2) q.where(QStringLiteral("coalesce(a.SYmoneys, 0) <> 0"));
    const QString person = f.person.trimmed();
    if (!person.isEmpty()) {
        if (sales && f.personRole == 0) {
            // A sales document can name two sellers, and either one matches.
            q.where(QStringLiteral("(a.SellMan = :pp OR a.SellMan2 = :pp)"), {{QStringLiteral(":pp"), person}});
        } else if (sales && f.personRole >= 1 && f.personRole <= 4) {
            q.equals(QLatin1String(kSalesPersons[f.personRole - 1]), person);
        } else if (!sales && f.personRole >= 0 && f.personRole <= 3) {
            q.equals(QLatin1String(kPurchasePersons[f.personRole]), person);
        }
    }
    q.departScope(scopes, QStringLiteral("a")).storeScope(scopes, QStringLiteral("a"));
    // The partner scope follows the side, as a.ClientID is a customer on sales and a supplier on
    // purchases.
    q.clientScope(sales ? scopes.customers : scopes.suppliers, QStringLiteral("a"));
    q.ownRecords(scopes, QStringLiteral("a.ZDMan"));
    // The record number settles the order of documents with the same date.
    return q.orderBy(QStringLiteral("a.InOutDate DESC, a.InOutRecnum DESC"));
}

ListQuery openDocumentLines(OpenSide side, int InOutRecnum)
{
    // The %1 slot adds two columns for sales and stays empty for purchases, so Moneys sits at a
    // different position on each side. The inserted text has to end in a comma.
    ListQuery q(QStringLiteral("SELECT c.SelfCode, b.GoodsCode, c.ChucangCode, c.GoodsName, c.Model, c.Style, c.Unit, b.Amount, b.SalePrice,"
                               " b.GoodsState, b.Notes, %1 b.Amount * b.SalePrice AS Moneys"
                               " FROM StoreGoodsInOutDetail b JOIN GoodsInfoList c ON c.GoodsCode = b.GoodsCode WHERE 1 = 1")
                    .arg(side == OpenSide::Sales ? QStringLiteral("b.Discount, b.OldSalePrice,") : QString()));
    q.equals(QStringLiteral("b.InOutRecnum"), InOutRecnum);
    return q.orderBy(QStringLiteral("b.MXRecNum"));
}

} // namespace accounts
