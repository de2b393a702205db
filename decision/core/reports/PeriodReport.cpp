/*
 * Turns a period report's filter boxes and the operator's scopes into a table source and a bound
 * condition, and runs them as a pivot. For each domain a fixed list of box conditions is built
 * once and applied to whichever filter comes in. reportCondition puts the domain's base condition
 * before the boxes and the scopes after them. runPeriodReport takes the pivot's shape, checks the
 * cost right, chooses the joins and loads the result. The condition text names the table aliases
 * a, b and c, so source and condition must be built for the same domain and filter.
 */
#include "reports/PeriodReport.h"

#include "db/DataSet.h"
#include "names/Documents.h"
#include "orders/MadeOrderKind.h"

namespace decision {

namespace {

// The literals hold Chinese text, so they are decoded as UTF-8 before the split; the separator is
// the ASCII comma, not the full-width one.
QStringList split(const char* items) { return QString::fromUtf8(items).split(QLatin1Char(',')); }

} // namespace

QStringList dateColumns(ReportDomain domain)
{
    // Positions matter: an item of the date box selects the column at the same index, and
    // dateCaptions lists its texts in this order. Production appends its two columns, so items 0
    // to 2 mean the same column in every domain.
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
    // The order must match the condition lists given to person() in periodBoxesOf. For purchasing,
    // item 1 is 审核人 and the second condition there is a.CheckMan; moving one without the other
    // would search the wrong staff column.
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

bool filterReadsGoods(const PeriodReportFilter& f, const DataScopes&)
{
    // These are the boxes that need the goods table. A new box on a column of c has to be added
    // here too, or a stock report would name a table its source has not joined. The goods state is
    // not among them because it is a column of the line, b. The scopes play no part, since
    // reportCondition adds no goods-folder scope.
    return !f.selfCode.trimmed().isEmpty() || !f.goodsName.trimmed().isEmpty() || !f.model.trimmed().isEmpty() || f.folderId > 0;
}

namespace {

// The filter boxes of a domain, in the order the condition appends them: 2. 3. the date
// ranges, 4. warehouse, partner, department, 5. goods, 6. the folder and every folder below
// it, 7. the domain's texts and states, 8. the person in the chosen role.
ListFilter<PeriodReportFilter> periodBoxesOf(ReportDomain domain)
{
    using F = PeriodReportFilter;
    using Boxes = ListFilter<F>;
    const bool production = domain == ReportDomain::Production;
    Boxes b;
    b.dateRanges({&F::range1, &F::range2}, dateColumns(domain), Boxes::OtherKinds::Nearest)
        .id("a.StoreID", &F::storeId)
        .id("a.ClientID", &F::clientId)
        .id("a.DepartID", &F::departId)
        .contains("c.SelfCode", &F::selfCode)
        .contains("c.GoodsName", &F::goodsName)
        .contains("c.Model", &F::model);
    // the state as typed
    if (!production)
        b.clause([](ListQuery& q, const F& f) {
            // Trimming only decides whether the box is empty: a box holding just spaces adds no
            // condition, while any other text is passed on untrimmed. The column belongs to b,
            // which the production source does not have, hence the domain test.
            q.equals(QStringLiteral("b.GoodsState"), f.goodsState, !f.goodsState.trimmed().isEmpty());
        });
    b.goodsFolder(&F::folderId).contains("a.UserName", &F::userName).contains("a.UserTele", &F::userTele);
    if (production) {
        // the whole stored address
        b.equalsText("a.UserAddress", &F::userAddress)
            .contains("a.InOutNo", &F::inOutNo)
            .contains("a.MadeBaoCode", &F::madeBaoCode)
            .contains("a.DesignCode", &F::designCode)
            .contains("a.OldInOutNo", &F::oldInOutNo)
            .contains("a.Notes", &F::note)
            .containsIn(&F::otherNotesKind, {"a.SuccEndNote", "a.CBNote"}, &F::otherNotes)
            .textCondition(&F::stuffNotes, "a.ScRecNum in (select ScRecNum from MadeInfo_Stuff where Notes ILIKE '%' || "
                                           "like_escape(%1) || '%' ESCAPE '\\')")
            .choice(&F::checkState, {{1, flagsClear("a.InOutFlags", ::production::madeflag::Approved)},
                                     {2, flagsSet("a.InOutFlags", ::production::madeflag::Approved)},
                                     {3, flagsSet("a.InOutFlags", ::production::madeflag::Approved) + QStringLiteral(" and a.SuccEndDate is null")},
                                     {4, QStringLiteral("a.SuccEndDate is not null")}});
    } else {
        // The stock documents keep their remark in a.Note and a separate one on each line in
        // b.Notes, whereas a production order has a.Notes. The address is searched by part here,
        // not compared whole.
        b.contains("a.UserAddress", &F::userAddress)
            .contains("a.OldInOutNo", &F::oldInOutNo)
            .contains("a.InOutNo", &F::inOutNo)
            .contains("a.Note", &F::note)
            .contains("b.Notes", &F::notes)
            .choice(&F::delivery, {{1, flagsSet("a.YewuFlag", yewuflag::NeedsDelivery)}, {2, flagsClear("a.YewuFlag", yewuflag::NeedsDelivery)}})
            .choice(&F::checkState, {{1, flagsClear("a.InOutFlags", stockflag::Approved)}, {2, flagsSet("a.InOutFlags", stockflag::Approved)}});
    }
    // Stock documents and production orders define their flag bits separately, so the printed bit
    // has to come from the constants of the domain being read.
    const int printed = production ? ::production::madeflag::Printed : stockflag::Printed;
    b.choice(&F::printState, {{1, flagsClear("a.InOutFlags", printed)}, {2, flagsSet("a.InOutFlags", printed)}});
    switch (domain) {
    case ReportDomain::Sales:
        // The first role looks at both salesman columns: a document with SellMan A and SellMan2 B
        // is found for A and for B. Its lines are then selected whole; this condition does no
        // halving.
        b.itemEquals("a.InOutType", &F::docType, {int(StockDocType::SalesOutbound), int(StockDocType::SalesReturn)})
            .person(&F::person, &F::personRole, {"(a.SellMan = %1 or a.SellMan2 = %1)", "a.CheckMan", "a.ZDMan", "a.PrintMan"},
                    "", Boxes::NoRole::AsFirst);
        break;
    case ReportDomain::Purchase:
        // These are the same three types that the base condition in reportCondition admits, so a
        // chosen type narrows the report and can never widen it.
        b.itemEquals("a.InOutType", &F::docType,
                    {int(StockDocType::PurchaseReceipt), int(StockDocType::PurchaseReturn), int(StockDocType::PurchasePriceChange)})
            .person(&F::person, &F::personRole, {"a.SellMan", "a.CheckMan", "a.ZDMan", "a.PrintMan"}, "", Boxes::NoRole::AsFirst);
        break;
    case ReportDomain::Production:
        b.itemEquals("a.InOutType", &F::docType, {0, 1})
            .person(&F::person, &F::personRole,
                    {"a.SellMan", "a.SafeMan", "a.MassMan", "a.InputMan", "a.PrintMan", "a.CheckMan", "a.SuccEndMan", "a.CBHSMan"},
                    "", Boxes::NoRole::AsFirst);
        break;
    }
    return b;
}

const ListFilter<PeriodReportFilter>& periodBoxes(ReportDomain domain)
{
    // Each list is built on the first call and then shared by every report. That works because it
    // holds pointers to filter members, not values; the values are read from the filter passed to
    // apply. A domain value outside the enum falls through to the sales list.
    static const ListFilter<PeriodReportFilter> sales = periodBoxesOf(ReportDomain::Sales);
    static const ListFilter<PeriodReportFilter> purchase = periodBoxesOf(ReportDomain::Purchase);
    static const ListFilter<PeriodReportFilter> production = periodBoxesOf(ReportDomain::Production);
    switch (domain) {
    case ReportDomain::Sales: return sales;
    case ReportDomain::Purchase: return purchase;
    case ReportDomain::Production: return production;
    }
    return sales;
}

} // namespace

// Sales flags, by the bit values 8, 16 and 32: a document with 0 counts, one with 32 is left out
// as a split part, one with 40 is still left out because only bit 8 of the pair is set, and one
// with 56 (32 + 16 + 8) counts. Production gets no base condition, so orders of both types are
// read unless the type box chooses one.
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
    periodBoxes(domain).apply(q, f);
    // 9. the scopes of the document, as its list and every summary report take them (a
    // document counts whole: the goods folders choose goods, not the documents that carry them)
    q.departScope(scopes, QStringLiteral("a"));
    q.storeScope(scopes, QStringLiteral("a"));
    // a.ClientID holds the partner whatever the domain, so the list of permitted partners must be
    // chosen to suit it: customers for sales, suppliers for purchasing, and the general client
    // list for production orders.
    q.clientScope(domain == ReportDomain::Sales      ? scopes.customers
                  : domain == ReportDomain::Purchase ? scopes.suppliers
                                                     : scopes.clients,
                  QStringLiteral("a"));
    // 10. own records
    q.ownRecords(scopes, production ? QStringLiteral("a.InputMan") : QStringLiteral("a.ZDMan"));
    return q;
}

reports::PivotShape periodPivot(const PeriodReportKind& kind, int dimension, int measure)
{
    reports::PivotShape s;
    s.from = reportSource(kind.domain);
    s.unit = kind.unit;
    // An index outside the list yields an empty optional, which stands for the plain period rows.
    // An unknown measure index falls back to the first measure.
    s.key = kind.dimensions.value(dimension);
    s.measure = kind.measures.value(measure, kind.measures.value(0));
    return s;
}

bool runPeriodReport(const Workstation& ws, const PeriodReportKind& kind, int dimension, int measure,
                     const PeriodReportFilter& filter, DataSet& out)
{
    reports::PivotShape s = periodPivot(kind, dimension, measure);
    // The test is made on the measure actually chosen, after periodPivot's fallback, and before
    // any data is read, so a refusal leaves out as it was.
    if (s.measure.cost && !ws.right(Right::ViewCost)) return false;
    // Replaces the source from periodPivot, which joins the goods by default, with one that joins
    // them only for a goods filter. The filter given here must be the one given to
    // reportCondition, because that condition may name c.
    s.from = reportSource(kind.domain, filterReadsGoods(filter, ws.scopes));
    reports::loadPivot(ws.connection(), s, reportCondition(kind.domain, filter, ws.scopes), out);
    return true;
}

} // namespace decision
