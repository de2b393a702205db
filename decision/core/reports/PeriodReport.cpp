#include "reports/PeriodReport.h"

#include "db/DataSet.h"
#include "names/Documents.h"

namespace decision {

namespace {

QString text(const char* s) { return QString::fromUtf8(s); }

QStringList split(const char* items) { return QString::fromUtf8(items).split(QLatin1Char(',')); }

void range(ListQuery& q, ReportDomain domain, const PeriodReportFilter::Range& r)
{
    if (!r.on) return;
    const QStringList cols = dateColumns(domain);
    const QString col = cols.value(std::clamp(r.kind, 0, int(cols.size()) - 1));
    q.dateRange(col, r.from, r.to);
}

} // namespace

QStringList dateColumns(ReportDomain domain)
{
    QStringList cols{QStringLiteral("a.InOutDate"), QStringLiteral("a.PrintDate"), QStringLiteral("a.CheckDate")};
    if (domain == ReportDomain::Production) cols << QStringLiteral("a.SuccEndDate") << QStringLiteral("a.CBHSDate");
    return cols;
}

QStringList dateCaptions(ReportDomain domain)
{
    switch (domain) {
    case ReportDomain::Sales: return split("销售日期,打印日期,审核日期");
    case ReportDomain::Purchase: return split("制单日期,打印日期,审核日期");
    case ReportDomain::Production: return split("制单日期,打印日期,审核日期,完工日期,成本核算日期");
    }
    return {};
}

QStringList personRoles(ReportDomain domain)
{
    switch (domain) {
    case ReportDomain::Sales: return split("销售员,审核人,制单员,打印员");
    case ReportDomain::Purchase: return split("责任人,审核人,制单员,打印员");
    case ReportDomain::Production: return split("总负责人,总安全员,总质检员,制单员,打印员,审核人,完工人员,成本核算员");
    }
    return {};
}

QString reportSource(ReportDomain domain, bool withGoods)
{
    // an order may name no product, and the orders are few: always with their goods
    if (domain == ReportDomain::Production)
        return QStringLiteral("MadeInfoMaster a join GoodsInfoList c on a.MadeGoodscode = c.GoodsCode");
    // a document line's goods cannot be deleted while the line exists: the join drops nothing
    return QStringLiteral("StoreGoodsInOut a join StoreGoodsInOutDetail b on a.InOutRecnum = b.InOutRecnum")
        + (withGoods ? QStringLiteral(" join GoodsInfoList c on b.GoodsCode = c.GoodsCode") : QString());
}

bool filterReadsGoods(const PeriodReportFilter& f, const DataScopes& scopes)
{
    return !f.selfCode.trimmed().isEmpty() || !f.goodsName.trimmed().isEmpty() || !f.model.trimmed().isEmpty()
        || f.folderId > 0 || scopes.goodsFolders.isLimited();
}

ListQuery reportCondition(ReportDomain domain, const PeriodReportFilter& f, const DataScopes& scopes)
{
    ListQuery q;
    const bool production = domain == ReportDomain::Production;
    // 1. what the domain reads
    if (domain == ReportDomain::Sales) {
        // a part of a batch split is left out (its source counts), unless it was split again
        q.where(QStringLiteral("a.InOutType in (%1, %2) and (a.InOutFlags & %3 = 0 or a.InOutFlags & %4 = %4)")
                    .arg(int(StockDocType::SalesOutbound))
                    .arg(int(StockDocType::SalesReturn))
                    .arg(stockflag::SplitPart)
                    .arg(stockflag::SplitSuperseded | stockflag::SplitHidden));
    } else if (domain == ReportDomain::Purchase) {
        q.where(QStringLiteral("a.InOutType in (%1, %2, %3)")
                    .arg(int(StockDocType::PurchaseReceipt))
                    .arg(int(StockDocType::PurchaseReturn))
                    .arg(int(StockDocType::PurchasePriceChange)));
    }
    // 2. 3. the date ranges
    range(q, domain, f.range1);
    range(q, domain, f.range2);
    // 4. warehouse, partner, department
    q.equals(QStringLiteral("a.StoreID"), f.storeId, f.storeId > 0);
    q.equals(QStringLiteral("a.ClientID"), f.clientId, f.clientId > 0);
    q.equals(QStringLiteral("a.DepartID"), f.departId, f.departId > 0);
    // 5. goods
    q.contains(QStringLiteral("c.SelfCode"), f.selfCode);
    q.contains(QStringLiteral("c.GoodsName"), f.goodsName);
    q.contains(QStringLiteral("c.Model"), f.model);
    if (!production) q.equals(QStringLiteral("b.GoodsState"), f.goodsState, !f.goodsState.trimmed().isEmpty());
    // 6. the folder and every folder below it
    if (f.folderId > 0)
        q.where(QStringLiteral("c.MuluID in (select MuluID from GoodsMulu where Paths like :rfolderpath or MuluID = :rfolder)"),
                {{QStringLiteral(":rfolderpath"), QStringLiteral("%,") + QString::number(f.folderId) + QStringLiteral(",%")},
                 {QStringLiteral(":rfolder"), f.folderId}});
    // 7. the domain's texts and states
    q.contains(QStringLiteral("a.UserName"), f.userName);
    q.contains(QStringLiteral("a.UserTele"), f.userTele);
    if (production) {
        // the whole stored address
        q.equals(QStringLiteral("a.UserAddress"), f.userAddress.trimmed(), !f.userAddress.trimmed().isEmpty());
        q.contains(QStringLiteral("a.InOutNo"), f.inOutNo);
        q.contains(QStringLiteral("a.MadeBaoCode"), f.madeBaoCode);
        q.contains(QStringLiteral("a.DesignCode"), f.designCode);
        q.contains(QStringLiteral("a.OldInOutNo"), f.oldInOutNo);
        q.contains(QStringLiteral("a.Notes"), f.note);
        q.contains(f.otherNotesKind == 1 ? QStringLiteral("a.CBNote") : QStringLiteral("a.SuccEndNote"), f.otherNotes);
        if (!f.stuffNotes.trimmed().isEmpty())
            q.where(QStringLiteral("a.ScRecNum in (select ScRecNum from MadeInfo_Stuff where Notes ILIKE '%' || "
                                   "like_escape(:rstuff) || '%' ESCAPE '\\')"),
                    {{QStringLiteral(":rstuff"), f.stuffNotes.trimmed()}});
    } else {
        q.contains(QStringLiteral("a.UserAddress"), f.userAddress);
        q.contains(QStringLiteral("a.OldInOutNo"), f.oldInOutNo);
        q.contains(QStringLiteral("a.InOutNo"), f.inOutNo);
        q.contains(QStringLiteral("a.Note"), f.note);
        q.contains(QStringLiteral("b.Notes"), f.notes);
        if (f.delivery == 1) q.where(QStringLiteral("a.YewuFlag & 1 = 1"));
        if (f.delivery == 2) q.where(QStringLiteral("a.YewuFlag & 1 = 0"));
    }
    switch (f.checkState) {
    case 1: q.where(QStringLiteral("a.InOutFlags & 4 = 0")); break;
    case 2: q.where(QStringLiteral("a.InOutFlags & 4 = 4")); break;
    case 3: if (production) q.where(QStringLiteral("a.InOutFlags & 4 = 4 and a.SuccEndDate is null")); break;
    case 4: if (production) q.where(QStringLiteral("a.SuccEndDate is not null")); break;
    default: break;
    }
    if (f.printState == 1) q.where(QStringLiteral("a.InOutFlags & 2 = 0"));
    if (f.printState == 2) q.where(QStringLiteral("a.InOutFlags & 2 = 2"));
    if (f.docType > 0) {
        int type = -1;
        if (domain == ReportDomain::Sales && f.docType <= 2) type = f.docType == 1 ? int(StockDocType::SalesOutbound) : int(StockDocType::SalesReturn);
        if (domain == ReportDomain::Purchase && f.docType <= 3) type = 10 + f.docType;
        if (production && f.docType <= 2) type = f.docType - 1;
        if (type >= 0) q.equals(QStringLiteral("a.InOutType"), type);
    }
    // 8. the person in the chosen role
    const QString person = f.person.trimmed();
    if (!person.isEmpty()) {
        static const char* sales[] = {"", "a.CheckMan", "a.ZDMan", "a.PrintMan"};
        static const char* purchase[] = {"a.SellMan", "a.CheckMan", "a.ZDMan", "a.PrintMan"};
        static const char* made[] = {"a.SellMan", "a.SafeMan", "a.MassMan", "a.InputMan",
                                     "a.PrintMan", "a.CheckMan", "a.SuccEndMan", "a.CBHSMan"};
        const int role = std::max(0, f.personRole);
        if (domain == ReportDomain::Sales && role == 0)
            q.where(QStringLiteral("(a.SellMan = :rperson or a.SellMan2 = :rperson)"), {{QStringLiteral(":rperson"), person}});
        else if (domain == ReportDomain::Sales && role < 4)
            q.equals(QLatin1String(sales[role]), person);
        else if (domain == ReportDomain::Purchase && role < 4)
            q.equals(QLatin1String(purchase[role]), person);
        else if (production && role < 8)
            q.equals(QLatin1String(made[role]), person);
    }
    // 9. the scopes
    q.departScope(scopes, QStringLiteral("a"));
    q.storeScope(scopes, QStringLiteral("a"));
    q.clientScope(domain == ReportDomain::Sales      ? scopes.customers
                  : domain == ReportDomain::Purchase ? scopes.suppliers
                                                     : scopes.clients,
                  QStringLiteral("a"));
    q.goodsFolderScope(scopes, QStringLiteral("c"));
    // 10. own records
    q.ownRecords(scopes, production ? QStringLiteral("a.InputMan") : QStringLiteral("a.ZDMan"));
    return q;
}

reports::PivotShape periodPivot(const PeriodReportKind& kind, int dimension, int measure)
{
    reports::PivotShape s;
    s.from = reportSource(kind.domain);
    s.unit = kind.unit;
    s.key = kind.dimensions.value(dimension);
    s.measure = kind.measures.value(measure, kind.measures.value(0));
    return s;
}

bool runPeriodReport(const Workstation& ws, const PeriodReportKind& kind, int dimension, int measure,
                     const PeriodReportFilter& filter, DataSet& out)
{
    reports::PivotShape s = periodPivot(kind, dimension, measure);
    if (s.measure.cost && !ws.right(Right::ViewCost)) return false;
    s.from = reportSource(kind.domain, filterReadsGoods(filter, ws.scopes));
    reports::loadPivot(ws.connection(), s, reportCondition(kind.domain, filter, ws.scopes), out);
    return true;
}

} // namespace decision
