/*
 * Defines the sales, purchase and production rankings as data and runs them through one shared
 * path. Each definition lists its keys, lets buildModes derive the selectable groupings from them,
 * and then sets measures and rank choices by position. runRanking checks the cost right first,
 * turns the chosen mode and rank into a shape, adds the condition and loads the result. Since
 * modes, ranks and measures are plain indexes into parallel lists, inserting an entry shifts the
 * numbers set further down.
 */
#include "reports/RankingReports.h"

#include "db/DataSet.h"

namespace decision {

namespace {

using namespace reports;

// The goods of a line (GoodsCode), shown by folder, number, name, model, style and unit.
GroupKey goodsKey(const QString& expr)
{
    // The %1 in the join is left unfilled here and stands for the key value. The folder join reads
    // lk_goods, so it has to come second. The aliases are fixed, so a query can hold this key
    // once; buildModes adds it at most once per mode.
    GroupKey k = plainKey(expr, QStringLiteral("GoodsCode"));
    k.join = QStringLiteral(" left join GoodsInfoList lk_goods on lk_goods.GoodsCode = %1"
                            " left join GoodsMulu lk_mulu on lk_mulu.MuluID = lk_goods.MuluID");
    k.labels = {{QStringLiteral("MuluName"), QStringLiteral("lk_mulu.MuluName")},
                {QStringLiteral("LSelfCode"), QStringLiteral("lk_goods.SelfCode")},
                {QStringLiteral("LGoodsName"), QStringLiteral("lk_goods.GoodsName")},
                {QStringLiteral("LModel"), QStringLiteral("lk_goods.Model")},
                {QStringLiteral("LStyle"), QStringLiteral("lk_goods.Style")},
                {QStringLiteral("LUnit"), QStringLiteral("lk_goods.Unit")}};
    return k;
}

// A key shown as it is stored, under its own column.
GroupKey shownKey(const QString& expr, const QString& column)
{
    GroupKey k = plainKey(expr, column);
    k.labels = {{column, QStringLiteral("%1")}};
    // Label and grouped value would otherwise share a name: DesignCode is shown as DesignCode but
    // grouped as kDesignCode.
    k.column = QStringLiteral("k") + column;   // the grouped value under another name than its label
    return k;
}

// The modes of a ranking: year, year-month, day, then one per key, then goods alone, then
// each of the first ones with goods.
void buildModes(RankingKind& r, const QStringList& keyCaptions)
{
    // Relies on the goods key being the last in r.keys and on one caption for each key before it,
    // in the same order.
    const int goods = int(r.keys.size()) - 1;
    QStringList base = QString::fromUtf8("年,年月,日期").split(QLatin1Char(',')) + keyCaptions;
    QList<int> dates;
    QList<QList<int>> keys;
    for (int i = 0; i < base.size(); ++i) {
        // The first three modes group by date alone, with depths 1, 2 and 3. Later ones have depth
        // 0 and one key: mode 3 uses key 0, mode 4 key 1.
        dates << (i < 3 ? i + 1 : 0);
        keys << (i < 3 ? QList<int>{} : QList<int>{i - 3});
    }
    r.modeCaptions = base;
    r.modeDates = dates;
    r.modeKeys = keys;
    r.modeCaptions << QStringLiteral("商品");
    r.modeDates << 0;
    r.modeKeys << QList<int>{goods};
    // Repeats each base mode with goods added, after the goods-only mode. With the eight sales
    // captions the base has 11 modes, goods alone is mode 11 and the pairs are 12 to 22; mode 15
    // groups by keys 0 and 8. A date mode has no key of its own, so it gets goods only and keeps
    // its depth.
    for (int i = 0; i < base.size(); ++i) {
        r.modeCaptions << base[i] + QStringLiteral("和商品");
        r.modeDates << dates[i];
        r.modeKeys << (keys[i] + QList<int>{goods});
    }
}

// Names the result column as well as the caption. rankingShape builds its average from SumMoneyes
// and SumAmount, so each ranking has to define both.
Measure summed(const char* caption, const char* column, const QString& expr, bool money = false, bool cost = false)
{
    Measure m{QString::fromUtf8(caption), expr, money, cost};
    m.column = QLatin1String(column);
    return m;
}

} // namespace

RankingKind salesRanking()
{
    RankingKind r;
    r.caption = QStringLiteral("销售排行榜");
    r.domain = ReportDomain::Sales;
    r.keys = {partnerKey(QStringLiteral("a.ClientID")),
              storeKey(QStringLiteral("a.StoreID")),
              departKey(QStringLiteral("a.DepartID")),
              sharedPersonKey(QStringLiteral("a.SellMan"), QStringLiteral("a.SellMan2"), QStringLiteral("SellMan")),
              personKey(QStringLiteral("a.ZDMan"), QStringLiteral("ZDMan")),
              personKey(QStringLiteral("a.PrintMan"), QStringLiteral("PrintMan")),
              personKey(QStringLiteral("a.CheckMan"), QStringLiteral("CheckMan")),
              shownKey(QStringLiteral("a.Introducer"), QStringLiteral("Introducer")),
              goodsKey(QStringLiteral("b.GoodsCode"))};
    buildModes(r, QString::fromUtf8("门店,库房,部门,销售员,制单员,打印员,审核员,介绍人").split(QLatin1Char(',')));
    // Index of a.Introducer in the keys above. It affects mode 10 and its goods pair, mode 22,
    // where rankingCondition drops blank introducers.
    r.introducerKeys = {7};
    r.measures = {summed("笔数", "SumDan", QStringLiteral("1")),
                  summed("数量", "SumAmount", QStringLiteral("b.Amount")),
                  summed("金额", "SumMoneyes", QStringLiteral("b.Amount * b.SalePrice"), true),
                  summed("毛利", "Maoli", QStringLiteral("b.Amount * (b.SalePrice - coalesce(b.CBPrice, 0))"), true, true)};
    r.rankCaptions = QString::fromUtf8("笔数,数量,金额,毛利").split(QLatin1Char(','));
    r.rankMeasures = {0, 1, 2, 3};
    r.costRanks = {3};
    r.costColumns = {QStringLiteral("Maoli")};
    // 日期和商品: the pairs begin at 12 and the day is the third of them.
    r.startMode = 14;
    r.costRefusal = QStringLiteral("没有成本查看权限，不能看毛利排名！");
    return r;
}

// Sets no cost measure and no cost ranks, so runRanking does not refuse a rank here for lack of
// the cost right.
RankingKind purchaseRanking()
{
    RankingKind r;
    r.caption = QStringLiteral("采购排行榜");
    r.domain = ReportDomain::Purchase;
    r.keys = {partnerKey(QStringLiteral("a.ClientID")),
              storeKey(QStringLiteral("a.StoreID")),
              departKey(QStringLiteral("a.DepartID")),
              personKey(QStringLiteral("a.SellMan"), QStringLiteral("SellMan")),
              personKey(QStringLiteral("a.ZDMan"), QStringLiteral("ZDMan")),
              personKey(QStringLiteral("a.PrintMan"), QStringLiteral("PrintMan")),
              personKey(QStringLiteral("a.CheckMan"), QStringLiteral("CheckMan")),
              goodsKey(QStringLiteral("b.GoodsCode"))};
    buildModes(r, QString::fromUtf8("供应商,库房,部门,责任人,制单员,打印员,审核员").split(QLatin1Char(',')));
    r.measures = {summed("笔数", "SumDan", QStringLiteral("1")),
                  summed("数量", "SumAmount", QStringLiteral("b.Amount")),
                  summed("金额", "SumMoneyes", QStringLiteral("b.Amount * b.SalePrice"), true)};
    r.rankCaptions = QString::fromUtf8("笔数,数量,金额").split(QLatin1Char(','));
    r.rankMeasures = {0, 1, 2};
    // Again 日期和商品: seven captions make 10 base modes, goods alone is 10 and the pairs begin at 11.
    r.startMode = 13;
    return r;
}

RankingKind productionRanking()
{
    RankingKind r;
    r.caption = QStringLiteral("生产排行榜");
    r.domain = ReportDomain::Production;
    r.keys = {partnerKey(QStringLiteral("a.ClientID")),
              storeKey(QStringLiteral("a.StoreID")),
              departKey(QStringLiteral("a.DepartID")),
              personKey(QStringLiteral("a.SellMan"), QStringLiteral("SellMan")),
              personKey(QStringLiteral("a.InputMan"), QStringLiteral("InputMan")),
              personKey(QStringLiteral("a.PrintMan"), QStringLiteral("PrintMan")),
              personKey(QStringLiteral("a.CheckMan"), QStringLiteral("CheckMan")),
              personKey(QStringLiteral("a.SafeMan"), QStringLiteral("SafeMan")),
              personKey(QStringLiteral("a.MassMan"), QStringLiteral("MassMan")),
              personKey(QStringLiteral("a.SuccEndMan"), QStringLiteral("SuccEndMan")),
              personKey(QStringLiteral("a.CBHSMan"), QStringLiteral("CBHSMan")),
              shownKey(QStringLiteral("a.DesignCode"), QStringLiteral("DesignCode")),
              shownKey(QStringLiteral("a.MadeBaoCode"), QStringLiteral("MadeBaoCode")),
              goodsKey(QStringLiteral("a.MadeGoodscode"))};
    buildModes(r, QString::fromUtf8("门店委托,库房,部门,负责人,制单员,打印员,审核员,安全员,质检员,完工人员,成本核算员,设计单号,报价单号")
                      .split(QLatin1Char(',')));
    r.measures = {summed("笔数", "SumDan", QStringLiteral("1")),
                  summed("数量", "SumAmount", QStringLiteral("a.MadeNumber")),
                  summed("已入数量", "SuccNumber", QStringLiteral("a.SuccNumber")),
                  summed("半成品数", "BanCengNumber", QStringLiteral("a.BanCengNumber")),
                  summed("损坏数量", "SHLV", QStringLiteral("a.SHLV")),
                  summed("金额", "SumMoneyes", QStringLiteral("a.DJMoneys"), true),
                  summed("成本", "CBMoneys", QStringLiteral("a.CBMoneys"), true, true)};
    r.rankCaptions = QString::fromUtf8("笔数,数量,金额,成本").split(QLatin1Char(','));
    // Ranks skip the three middle quantities: rank 2 is measure 5, 金额, and rank 3 is measure 6,
    // 成本. costRanks below holds rank positions, not measure positions.
    r.rankMeasures = {0, 1, 5, 6};
    r.costRanks = {3};
    r.costColumns = {QStringLiteral("CBMoneys")};
    // 日期和商品 once more, 17 + 2, after 16 base modes and the goods-only mode.
    r.startMode = 19;
    r.costRefusal = QStringLiteral("没有成本查看权限，不能看成本排名！");
    return r;
}

// Lookups go through value(), so an unknown mode gives no date and no keys, and an unknown rank
// falls back to measure 1, the quantity.
reports::RankingShape rankingShape(const RankingKind& kind, int mode, int rank)
{
    reports::RankingShape s;
    s.from = reportSource(kind.domain);
    s.keys = kind.keys;
    s.dateDepth = kind.modeDates.value(mode);
    s.used = kind.modeKeys.value(mode);
    s.measures = kind.measures;
    // a cost column is summed only for an operator who may see it: the form decides
    s.orderBy = kind.rankMeasures.value(rank, 1);
    s.averageOf = QStringLiteral("SumMoneyes/SumAmount");
    return s;
}

ListQuery rankingCondition(const RankingKind& kind, int mode, const PeriodReportFilter& filter, const DataScopes& scopes)
{
    // Starts from the domain's filter and scopes; a mode then only narrows it. Null, empty and
    // all-space introducers are left out, so they form no nameless group.
    ListQuery q = reportCondition(kind.domain, filter, scopes);
    for (int key : kind.introducerKeys)
        if (kind.modeKeys.value(mode).contains(key)) q.where(QStringLiteral("trim(coalesce(a.Introducer, '')) <> ''"));
    return q;
}

bool runRanking(const Workstation& ws, const RankingKind& kind, int mode, int rank, const PeriodReportFilter& filter,
                DataSet& out)
{
    const bool cost = ws.right(Right::ViewCost);
    // Comes before any work on out, so a refusal leaves it as it was. A rank whose measure has the
    // cost flag has to be in costRanks, or the groups would be ordered by a column blanked below.
    if (kind.costRanks.contains(rank) && !cost) return false;
    reports::RankingShape s = rankingShape(kind, mode, rank);
    // Replaces the plain source from rankingShape, since the filter or the scopes may read goods
    // and the source has to match the condition built from the same two.
    s.from = reportSource(kind.domain, filterReadsGoods(filter, ws.scopes));
    // Changes the shape's own copy of the measures. The column stays in the result, so its layout
    // does not depend on the right.
    if (!cost)
        for (reports::Measure& m : s.measures)
            if (m.cost) m.expr = QStringLiteral("null");   // never read for one who may not see it
    reports::loadRanking(s, rankingCondition(kind, mode, filter, ws.scopes), out);
    return true;
}

} // namespace decision
