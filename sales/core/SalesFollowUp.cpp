/*
 * Builds the SQL for the follow-up list and for its line grid, and returns the queries without
 * running them. The list starts from one fixed select over sales and returns, and each filter in
 * use adds a condition, so all of them must hold together. Filters on goods or line texts become a
 * single exists test on the document's lines, which keeps one row per document. The operator's
 * scopes and the order come last.
 */
#include "SalesFollowUp.h"

#include "names/Documents.h"

namespace sales {

namespace {

// One row per document; the names as the sales query shows them.
const QString kList = QStringLiteral(
    "select a.InOutRecnum, a.InOutType, a.InOutFlags, a.InOutDate, a.InOutNo, a.CustomCode,"
    " a.UserName, a.UserTele, a.UserAddress, a.SonghuoDate, a.OldInOutNo,"
    " a.CheckDate, a.PrintDate, a.HuifangEnd, a.YewuHuifangResult, a.EndHuifangDate, a.Note, a.msgflag,"
    " a.StoreID, a.ClientID, a.DepartID, s.TypeName as StoreName,"
    " case a.InOutType when 16 then '销售单' when 17 then '退货单' end as InOutTypeName,"
    " case when a.YewuFlag & 1 = 1 then '需送货' else '' end"
    " || case when %1 then '未打印' else '已打印' end"
    " || case when %2 then '未审核' else '已审核' end as InoutName,"
    " p1.C_name as ZDManName, p2.C_name as SellManName, p3.C_name as SellManName2, p4.C_name as CheckManName,"
    " p5.C_name as PrintManName, p6.C_name as EndHuifangManName, k.ClientName, d.DepartName"
    " from StoreGoodsInOut a"
    " left join YansecimaKf s on s.StoreID = a.StoreID"
    " left join DepartPeson p1 on p1.C_code = a.ZDMan"
    " left join DepartPeson p2 on p2.C_code = a.SellMan"
    " left join DepartPeson p3 on p3.C_code = a.SellMan2"
    " left join DepartPeson p4 on p4.C_code = a.CheckMan"
    " left join DepartPeson p5 on p5.C_code = a.PrintMan"
    " left join DepartPeson p6 on p6.C_code = a.EndHuifangMan"
    " left join ClientInfo k on k.ClientID = a.ClientID"
    " left join Department d on d.DepartID = a.DepartID"
    " where a.InOutType in (16, 17)").arg(flagsClear("a.InOutFlags", stockflag::Printed), flagsClear("a.InOutFlags", stockflag::Approved));

// The goods and line filters select documents by their lines; the document is still one
// row, and its line grid shows all its lines.
const QString kLineTest = QStringLiteral(
    "select 1 from StoreGoodsInOutDetail b join GoodsInfoList c on c.GoodsCode = b.GoodsCode"
    " where b.InOutRecnum = a.InOutRecnum");

// Kind 0 and every unlisted kind fall back to the document date, so a range that is on always has
// a column.
QString dateColumn(int kind)
{
    switch (kind) {
    case 1: return QStringLiteral("a.PrintDate");
    case 2: return QStringLiteral("a.CheckDate");
    case 3: return QStringLiteral("a.SonghuoDate");
    case 4: return QStringLiteral("a.EndHuifangDate");
    default: return QStringLiteral("a.InOutDate");
    }
}

// The empty result is a signal: followUpQuery then tests both salesman columns instead of one.
QString personColumn(int role)
{
    switch (role) {
    case 1: return QStringLiteral("a.CheckMan");
    case 2: return QStringLiteral("a.ZDMan");
    case 3: return QStringLiteral("a.PrintMan");
    case 4: return QStringLiteral("a.EndHuifangMan");
    default: return QString();   // either salesman
    }
}

// Blank text counts as no filter. The caller needs this test because the exists condition, even
// with no filter inside, would drop documents without lines from the list.
bool hasLineFilter(const FollowUpFilter& f)
{
    for (const QString* t : {&f.selfCode, &f.goodsName, &f.model, &f.notes})
        if (!t->trimmed().isEmpty()) return true;
    return f.folderId > 0;
}

} // namespace

// A document passes when the part bit is clear or when both superseded bits are set. With the bits
// 32, 8 and 16, flags 32 fail, 40 fail too (40 & 24 is 8, not 24), and 56 pass (56 & 24 is 24).
// The outer parentheses keep the "or" together when other conditions are added. An empty alias
// gives bare column names.
QString notSplitPartCondition(const QString& alias)
{
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    return QStringLiteral("((%1InOutFlags & %2) = 0 or (%1InOutFlags & %3) = %3)")
        .arg(a)
        .arg(stockflag::SplitPart)
        .arg(stockflag::SplitSuperseded | stockflag::SplitHidden);
}

ListQuery followUpQuery(const DataScopes& scopes, FollowUpList list, const FollowUpFilter& f)
{
    const bool notVisited = list == FollowUpList::NotVisited;
    ListQuery q;
    // q is assigned as a whole in both branches, so this choice must come before any condition is
    // added to it; a where placed above would be lost.
    if (hasLineFilter(f)) {
        ListQuery lines(kLineTest);
        lines.contains(QStringLiteral("c.SelfCode"), f.selfCode);
        lines.contains(QStringLiteral("c.GoodsName"), f.goodsName);
        lines.contains(QStringLiteral("c.Model"), f.model);
        lines.inGoodsFolder(f.folderId);
        lines.contains(QStringLiteral("b.Notes"), f.notes);
        // The marks in kList were filled when it was built, so the one %1 left is the place of the
        // line query. All line filters sit in the same exists: one single line has to meet them
        // all, not one line the name and another the model.
        q = lines.nestedIn(kList + QStringLiteral(" and exists (%1)"));
    } else {
        q = ListQuery(kList);
    }
    const int followedUp = stockflag::FollowedUp;
    if (notVisited) q.where(QStringLiteral("(a.InOutFlags & %1) = 0").arg(followedUp));
    if (!f.withSplitParts) q.where(notSplitPartCondition());
    // When both ranges are on, a document must lie in both, even if they use the same date column.
    for (const FollowUpFilter::Range* r : {&f.range1, &f.range2})
        if (r->on) q.dateRange(dateColumn(r->kind), r->from, r->to);
    q.equals(QStringLiteral("a.StoreID"), f.storeId, f.storeId > 0);
    q.equals(QStringLiteral("a.ClientID"), f.clientId, f.clientId > 0);
    q.equals(QStringLiteral("a.DepartID"), f.departId, f.departId > 0);
    q.contains(QStringLiteral("a.UserName"), f.userName);
    q.contains(QStringLiteral("a.UserTele"), f.userTele);
    q.contains(QStringLiteral("a.UserAddress"), f.userAddress);
    q.contains(QStringLiteral("a.OldInOutNo"), f.oldInOutNo);
    q.contains(QStringLiteral("a.InOutNo"), f.inOutNo);
    q.contains(QStringLiteral("a.Note"), f.note);
    const QString member = f.customCode.trimmed();
    if (!member.isEmpty())
        q.where(QStringLiteral("lower(a.CustomCode) = lower(:fucc)"), {{QStringLiteral(":fucc"), member}});
    if (f.delivery == 1) q.where(QStringLiteral("a.YewuFlag & 1 = 1"));
    if (f.delivery == 2) q.where(QStringLiteral("a.YewuFlag & 1 = 0"));
    if (f.approval == 1) q.where(QStringLiteral("%1").arg(flagsClear("a.InOutFlags", stockflag::Approved)));
    if (f.approval == 2) q.where(QStringLiteral("%1").arg(flagsSet("a.InOutFlags", stockflag::Approved)));
    if (f.print == 1) q.where(QStringLiteral("%1").arg(flagsClear("a.InOutFlags", stockflag::Printed)));
    if (f.print == 2) q.where(QStringLiteral("%1").arg(flagsSet("a.InOutFlags", stockflag::Printed)));
    // Both bits together mark a superseded source, hence the comparison with the whole mask below;
    // a test for "not 0" would also take documents that carry just one of them.
    const int superseded = stockflag::SplitSuperseded | stockflag::SplitHidden;
    switch (f.docType) {
    case 1: q.where(QStringLiteral("a.InOutType = 16")); break;
    case 2: q.where(QStringLiteral("a.InOutType = 17")); break;
    case 3: q.where(QStringLiteral("a.InOutType = 16 and (a.InOutFlags & %1) = %1").arg(superseded)); break;
    case 4: q.where(QStringLiteral("a.InOutType = 16 and (a.InOutFlags & %1) = %1").arg(stockflag::SplitPart)); break;
    default: break;
    }
    const QString person = f.person.trimmed();
    if (!person.isEmpty()) {
        const QString column = personColumn(f.personRole);
        // No single column means either salesman will do; one bound value serves both comparisons.
        if (column.isEmpty())
            q.where(QStringLiteral("(a.SellMan = :fuman or a.SellMan2 = :fuman)"), {{QStringLiteral(":fuman"), person}});
        else
            q.equals(column, person);
    }
    // On the not-visited list, visit = 1 would contradict the cleared bit demanded above and the
    // list would come back empty, so these filters are skipped there.
    if (!notVisited) {
        if (f.visit == 1) q.where(QStringLiteral("(a.InOutFlags & %1) = %1").arg(followedUp));
        if (f.visit == 2) q.where(QStringLiteral("(a.InOutFlags & %1) = 0").arg(followedUp));
        const QString result = f.result.trimmed();
        if (!result.isEmpty())
            q.where(QStringLiteral("(a.HuifangEnd = :furesult or a.YewuHuifangResult = :furesult)"),
                    {{QStringLiteral(":furesult"), result}});
    }
    q.departScope(scopes, QStringLiteral("a")).storeScope(scopes, QStringLiteral("a"));
    if (notVisited)
        q.clientScope(scopes.clients, QStringLiteral("a"));
    else
        q.clientScope(scopes.customers, QStringLiteral("a"));
    q.ownRecords(scopes, QStringLiteral("a.ZDMan"));
    // The record number settles the order of documents with equal dates, the higher one first.
    return q.orderBy(QStringLiteral("a.InOutDate desc, a.InOutRecnum desc"));
}

ListQuery followUpLines(int InOutRecnum)
{
    // The "where 1 = 1" gives the condition added below something to attach to. The inner join
    // means that a line whose goods record is gone does not appear. Moneys is worked out per line
    // and rounded to four decimals, so 3 at 1.25 shows 3.75.
    ListQuery q(QStringLiteral(
        "select c.SelfCode, b.GoodsCode, c.ChucangCode, c.GoodsName, c.Model, c.Style, c.Unit, b.Amount, b.SalePrice,"
        " b.GoodsState, b.Notes, b.Discount, b.OldSalePrice, round(b.Amount * b.SalePrice, 4) as Moneys"
        " from StoreGoodsInOutDetail b join GoodsInfoList c on c.GoodsCode = b.GoodsCode where 1 = 1"));
    q.equals(QStringLiteral("b.InOutRecnum"), InOutRecnum);
    return q.orderBy(QStringLiteral("b.MXRecNum"));
}

} // namespace sales
