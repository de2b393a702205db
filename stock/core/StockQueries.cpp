/*
 * Builds the statements for stock on hand, limit alarms, stock spread over warehouses and the
 * in/out summary, with small helpers for the rows they return. The four builders share a pattern:
 * balances or document lines are summed in an inner select, goods and names are joined to it, then
 * filters, scopes and order are added. The ListQuery they return is not run here;
 * enabledWarehouses alone reads the database. sumOf, marginRate and showNonZero work on figures
 * already fetched.
 */
#include "StockQueries.h"
#include "names/Documents.h"

#include "db/Connection.h"
#include "db/DataSet.h"

namespace stock::queries {

namespace {

// The three states and the column prefixes of the stock query.
struct StateColumns {
    const char* state;
    // Start of the state's three result columns: WH gives WHNumber, WHAvePrice and WHMoney.
    const char* prefix;
};
constexpr StateColumns kStates[] = {{"成品", "WH"}, {"半成品", "PS"}, {"样品", "YP"}};

// The goods filters on the goods table under alias, and the operator's goods-folder scope.
void goodsConditions(ListQuery& q, const DataScopes& scopes, const GoodsFilter& g, const QString& alias)
{
    const QString a = alias + QLatin1Char('.');
    q.contains(a + QStringLiteral("SelfCode"), g.SelfCode)
        .contains(a + QStringLiteral("GoodsName"), g.GoodsName)
        .contains(a + QStringLiteral("Model"), g.Model);
    // The folder itself is matched by its key, its sub-folders by Paths. The commas around the
    // number keep folder 2 from matching a path that holds only 12. arg() replaces a percent sign
    // followed by a digit, so the '%,' and ',%' of the LIKE pattern stay as they are.
    if (g.Folder > 0)
        q.where(QStringLiteral("(%1MuluID = CAST(:goodsfolder AS integer) or %1MuluID in (select XX.MuluID from GoodsMulu XX"
                               " where XX.Paths like '%,' || CAST(:goodsfolder AS integer) || ',%'))")
                    .arg(a),
                {{QStringLiteral(":goodsfolder"), g.Folder}});
    q.goodsFolderScope(scopes, alias);
}

QString costOr(bool withCost, const QString& expression, const QString& name)
{
    // The NULL keeps the column's name and a numeric type, so the result has the same fields with
    // and without cost and the caller needs no second layout.
    return (withCost ? expression : QStringLiteral("NULL::numeric")) + QStringLiteral(" as ") + name;
}

// Needs the alias a for GoodsInfoList and m for GoodsMulu in the statement around it.
const QString kGoodsColumns = QStringLiteral("m.MuluName, a.SelfCode, a.ChucangCode, a.GoodsName, a.Model, a.Style, a.Unit");

} // namespace

// Gives one row for each goods and enabled warehouse, with the three states side by side. The
// cross join makes the row even where no balance exists; quantities and money then show 0, while
// the average stays NULL because none is known. A goods with 5 成品 and 2 样品 in a warehouse gives
// WHNumber 5, PSNumber 0 and YPNumber 2.
ListQuery stockQuery(const DataScopes& scopes, const GoodsFilter& goods, int store, bool withCost)
{
    QString inner = QStringLiteral("select StoreID, GoodsCode");
    QString columns = kGoodsColumns + QStringLiteral(", b.TypeName");
    for (const StateColumns& s : kStates) {
        const QString st = QString::fromUtf8(s.state), p = QString::fromLatin1(s.prefix);
        const QString when = QStringLiteral(" filter (where GoodsState = '") + st + QStringLiteral("')");
        inner += QStringLiteral(", sum(CurrNumber)") + when + QStringLiteral(" as ") + p + QStringLiteral("Number");
        // With one balance row per state, max() just carries its average through the grouping.
        inner += QStringLiteral(", max(AvePrice)") + when + QStringLiteral(" as ") + p + QStringLiteral("AvePrice");
        inner += QStringLiteral(", sum(SPMoney)") + when + QStringLiteral(" as ") + p + QStringLiteral("Money");
        columns += QStringLiteral(", coalesce(s.%1Number, 0) as %1Number, ").arg(p)
            + costOr(withCost, QStringLiteral("s.%1AvePrice").arg(p), p + QStringLiteral("AvePrice")) + QStringLiteral(", ")
            + costOr(withCost, QStringLiteral("coalesce(s.%1Money, 0)").arg(p), p + QStringLiteral("Money"));
    }
    inner += QStringLiteral(" from StoreGoodsShu group by StoreID, GoodsCode");
    columns += QStringLiteral(", ") + costOr(withCost, QStringLiteral("a.BuyPrice"), QStringLiteral("BuyPrice"))
        + QStringLiteral(", a.SalePrice, a.GoodsCode, b.StoreID");
    // The conditions stay on a and b: testing a column of s in the where would drop the goods
    // without a balance and undo the left join.
    ListQuery q(QStringLiteral("select ") + columns
                + QStringLiteral(" from GoodsInfoList a cross join YansecimaKf b"
                                 " left join GoodsMulu m on m.MuluID = a.MuluID"
                                 " left join (")
                + inner
                + QStringLiteral(") s on s.StoreID = b.StoreID and s.GoodsCode = a.GoodsCode"
                                 " where b.ZTFlags = 0 and b.TypeFlags = 2"));
    goodsConditions(q, scopes, goods, QStringLiteral("a"));
    q.equals(QStringLiteral("b.StoreID"), store, store > 0);
    q.storeScope(scopes, QStringLiteral("b"));
    return q.orderBy(QStringLiteral("a.SelfCode, b.TypeName, b.StoreID"));
}

// The lateral select has no group by, so it returns exactly one row, with 0 for a goods without a
// balance; such a goods can therefore fall under its minimum. With a blank state all states are
// summed. A limit of 0 or NULL counts as not set: its difference is NULL, and goods with neither
// limit are left out.
ListQuery alarmQuery(const DataScopes& scopes, const GoodsFilter& goods, int store, const QString& state, AlarmTest test)
{
    const QString st = state.trimmed();
    ListQuery q(QStringLiteral("select ") + kGoodsColumns
                + QStringLiteral(", b.TypeName, k.WHNumber, a.MaxNumber,"
                                 " case when coalesce(a.MaxNumber, 0) <> 0 then k.WHNumber - a.MaxNumber end as MaxChayi,"
                                 " a.MinNumber,"
                                 " case when coalesce(a.MinNumber, 0) <> 0 then k.WHNumber - a.MinNumber end as MinChayi,"
                                 " a.GoodsCode, b.StoreID"
                                 " from GoodsInfoList a cross join YansecimaKf b"
                                 " left join GoodsMulu m on m.MuluID = a.MuluID"
                                 " cross join lateral (select coalesce(sum(s.CurrNumber), 0) as WHNumber from StoreGoodsShu s"
                                 "   where s.StoreID = b.StoreID and s.GoodsCode = a.GoodsCode")
                + (st.isEmpty() ? QString() : QStringLiteral(" and s.GoodsState = :alarmstate"))
                + QStringLiteral(") k"
                                 " where (coalesce(a.MaxNumber, 0) <> 0 or coalesce(a.MinNumber, 0) <> 0)"
                                 " and b.ZTFlags = 0 and b.TypeFlags = 2"));
    if (!st.isEmpty()) q.bindValue(QStringLiteral(":alarmstate"), st);
    goodsConditions(q, scopes, goods, QStringLiteral("a"));
    q.equals(QStringLiteral("b.StoreID"), store, store > 0);
    q.storeScope(scopes, QStringLiteral("b"));
    // Reaching a limit already counts: with a maximum of 100, a stock of 100 is listed with
    // difference 0 and 120 with 20. In the same way a minimum of 10 lists a stock of 10 with 0 and
    // 4 with -6.
    const QString over = QStringLiteral("(coalesce(a.MaxNumber, 0) <> 0 and k.WHNumber - a.MaxNumber >= 0)");
    const QString under = QStringLiteral("(coalesce(a.MinNumber, 0) <> 0 and k.WHNumber - a.MinNumber <= 0)");
    switch (test) {
    // The outer brackets hold the two tests together; without them the or would also loosen the
    // conditions added before.
    case AlarmTest::Either: q.where(QLatin1Char('(') + over + QStringLiteral(" or ") + under + QLatin1Char(')')); break;
    case AlarmTest::MaxOnly: q.where(over); break;
    case AlarmTest::MinOnly: q.where(under); break;
    }
    return q.orderBy(QStringLiteral("a.SelfCode, b.TypeName, b.StoreID"));
}

QVector<Warehouse> enabledWarehouses(Connection& db, const std::optional<DataScopes>& scopes)
{
    QVector<Warehouse> out;
    // Without scopes all enabled warehouses are returned. If the list goes on to
    // distributionQuery, its order sets the numbers of the Amount columns.
    SqlResult r = db.run(QStringLiteral("select StoreID, TypeName from YansecimaKf where ZTFlags = 0 and TypeFlags = 2")
                         + (scopes ? scopes->stores.condition(QString(), QStringLiteral("StoreID")) : QString())
                         + QStringLiteral(" order by TypeName, StoreID"));
    while (r.next()) out.push_back({r.value(0).toInt(), r.value(1).toString()});
    return out;
}

// Gives one row per goods, with the total over the warehouses in scope and one Amount column for
// each entry of columns, numbered from 1: the third entry is Amount3. The caller needs the same
// list to head the columns.
ListQuery distributionQuery(const DataScopes& scopes, const GoodsFilter& goods, const QString& state, const QVector<Warehouse>& columns, bool withCost)
{
    const QString st = state.trimmed();
    QString inner = QStringLiteral("select GoodsCode, sum(CurrNumber) as WHNumber, sum(SPMoney) as WHMoney,"
                                   " avg(AvePrice) as AveOfAverages");
    QString perStore;
    for (int n = 0; n < columns.size(); ++n) {
        inner += QStringLiteral(", sum(CurrNumber) filter (where StoreID = %1) as Amount%2").arg(columns[n].StoreID).arg(n + 1);
        perStore += QStringLiteral(", coalesce(s.Amount%1, 0) as Amount%1").arg(n + 1);
    }
    // The scope has to be applied in here, as the warehouses are summed away afterwards. A
    // warehouse in columns but outside the scope therefore shows 0.
    inner += QStringLiteral(" from StoreGoodsShu where 1 = 1") + scopes.stores.condition(QString(), QStringLiteral("StoreID"))
        + (st.isEmpty() ? QString() : QStringLiteral(" and GoodsState = :fenbustate"))
        + QStringLiteral(" group by GoodsCode");
    // The average is weighted by quantity: money 250 over 100 pieces gives 2.5. With a quantity of
    // 0 there is nothing to divide by, so the plain mean of the stored averages stands in; a goods
    // without a balance keeps NULL.
    ListQuery q(QStringLiteral("select ") + kGoodsColumns + QStringLiteral(", coalesce(s.WHNumber, 0) as WHNumber, ")
                + costOr(withCost,
                         QStringLiteral("case when s.WHNumber <> 0 then round(s.WHMoney / s.WHNumber, 4)"
                                        " else round(s.AveOfAverages, 4) end"),
                         QStringLiteral("WHAvePrice"))
                + QStringLiteral(", ") + costOr(withCost, QStringLiteral("coalesce(s.WHMoney, 0)"), QStringLiteral("WHMoney"))
                + perStore
                + QStringLiteral(", a.GoodsCode from GoodsInfoList a"
                                 " left join GoodsMulu m on m.MuluID = a.MuluID"
                                 " left join (")
                + inner + QStringLiteral(") s on s.GoodsCode = a.GoodsCode where 1 = 1"));
    if (!st.isEmpty()) q.bindValue(QStringLiteral(":fenbustate"), st);
    goodsConditions(q, scopes, goods, QStringLiteral("a"));
    return q.orderBy(QStringLiteral("a.SelfCode"));
}

// The query named lines is not run by itself; its text becomes the inner select of q. Price
// adjustments, types 5 and 13, are left out: a type 5 pair would count the same goods once as
// taken in and once as given out. For 10 pieces given out at 8 with a cost of 6, CKMoneyes is 80,
// CKCBMoneyes 60, Maoli 20 and MaoliLv 25.
ListQuery summaryQuery(const DataScopes& scopes, const SummaryFilter& f, bool withCost)
{
    // the documents' lines of the period, grouped by goods and warehouse
    ListQuery lines(QStringLiteral(
        "select b.GoodsCode, a.StoreID,"
        " coalesce(sum(b.Amount) filter (where %1), 0) as RKAmount,"
        " coalesce(round(sum(b.Amount * b.SalePrice) filter (where %1), 4), 0) as RKMoneyes,"
        " coalesce(sum(b.Amount) filter (where %2), 0) as CKAmount,"
        " coalesce(round(sum(b.Amount * b.SalePrice) filter (where %2), 4), 0) as CKMoneyes,"
        " coalesce(round(sum(b.Amount * coalesce(b.CBPrice, 0)) filter (where %2), 4), 0) as CKCBMoneyes,"
        " coalesce(round(sum(b.Amount * (b.SalePrice - coalesce(b.CBPrice, 0))) filter (where %2), 4), 0)"
        "   as Maoli"
        " from StoreGoodsInOut a"
        " join StoreGoodsInOutDetail b on b.InOutRecnum = a.InOutRecnum"
        " join GoodsInfoList c on c.GoodsCode = b.GoodsCode"
        " where a.InOutType not in (5, 13)")
            // %1 the lines taken in, %2 those given out
            .arg(flagsClear("a.InOutFlags", stockflag::Outbound), flagsSet("a.InOutFlags", stockflag::Outbound)));
    // The period goes by the approval date, not by the document date InOutDate.
    lines.dateRange(QStringLiteral("a.CheckDate"), f.From, f.To);
    lines.equals(QStringLiteral("a.StoreID"), f.StoreID, f.StoreID > 0)
        .equals(QStringLiteral("a.ClientID"), f.ClientID, f.ClientID > 0)
        .equals(QStringLiteral("a.DepartID"), f.DepartID, f.DepartID > 0);
    lines.contains(QStringLiteral("c.SelfCode"), f.goods.SelfCode)
        .contains(QStringLiteral("c.GoodsName"), f.goods.GoodsName)
        .contains(QStringLiteral("c.Model"), f.goods.Model);
    const QString st = f.GoodsState.trimmed();
    lines.equals(QStringLiteral("b.GoodsState"), st, !st.isEmpty());
    // The same test as in goodsConditions, written for the alias c; a change to one belongs in the
    // other.
    if (f.goods.Folder > 0)
        lines.where(QStringLiteral("(c.MuluID = CAST(:goodsfolder AS integer) or c.MuluID in (select XX.MuluID from GoodsMulu XX"
                                   " where XX.Paths like '%,' || CAST(:goodsfolder AS integer) || ',%'))"),
                    {{QStringLiteral(":goodsfolder"), f.goods.Folder}});
    lines.departScope(scopes, QStringLiteral("a")).storeScope(scopes, QStringLiteral("a"));
    lines.clientScope(scopes.anyClients, QStringLiteral("a"));
    lines.goodsFolderScope(scopes, QStringLiteral("c"));
    lines.ownRecords(scopes, QStringLiteral("a.ZDMan"));

    // the current stock of each group: one look-up by key
    const QString stock = QStringLiteral(
        " left join lateral (select sum(s.CurrNumber) as DQNumber, sum(s.SPMoney) as DQMoney, avg(s.AvePrice) as AveOfAverages"
        "   from StoreGoodsShu s where s.StoreID = t.StoreID and s.GoodsCode = t.GoodsCode")
        + (st.isEmpty() ? QString() : QStringLiteral(" and s.GoodsState = :sumstate")) + QStringLiteral(") k on true");
    // The DQ columns show the stock at the time of the query, not at the end of the period. The
    // group by is written straight after lines.sql(), so lines must carry no order of its own.
    ListQuery q(QStringLiteral("select y.TypeName as StoreName, m.MuluName, c.SelfCode, c.GoodsName, c.Model, c.Style, c.Unit,"
                               " t.RKAmount, t.RKMoneyes, t.CKAmount, t.CKMoneyes, ")
                + costOr(withCost, QStringLiteral("t.CKCBMoneyes"), QStringLiteral("CKCBMoneyes")) + QStringLiteral(", ")
                + costOr(withCost, QStringLiteral("t.Maoli"), QStringLiteral("Maoli")) + QStringLiteral(", ")
                + costOr(withCost, QStringLiteral("case when t.CKMoneyes <> 0 then round(t.Maoli * 100.0 / t.CKMoneyes, 4) end"),
                         QStringLiteral("MaoliLv"))
                + QStringLiteral(", coalesce(k.DQNumber, 0) as DQNumber, ")
                + costOr(withCost,
                         QStringLiteral("case when k.DQNumber <> 0 then round(k.DQMoney / k.DQNumber, 4)"
                                        " else round(k.AveOfAverages, 4) end"),
                         QStringLiteral("DQAvePrice"))
                + QStringLiteral(", ") + costOr(withCost, QStringLiteral("coalesce(k.DQMoney, 0)"), QStringLiteral("DQMoney"))
                + QStringLiteral(", t.GoodsCode, t.StoreID from (") + lines.sql()
                + QStringLiteral(" group by b.GoodsCode, a.StoreID) t"
                                 " join GoodsInfoList c on c.GoodsCode = t.GoodsCode"
                                 " left join GoodsMulu m on m.MuluID = c.MuluID"
                                 " left join YansecimaKf y on y.StoreID = t.StoreID")
                + stock + QStringLiteral(" where 1 = 1"));
    // The inner text brings its markers along but not their values, so these are copied to q. A
    // condition added to lines after its text was taken would be missing from the statement.
    for (const auto& [name, value] : lines.params().items()) q.bindValue(name, value);
    if (!st.isEmpty()) q.bindValue(QStringLiteral(":sumstate"), st);
    return q.orderBy(QStringLiteral("c.SelfCode, c.GoodsName, c.Model, c.Style, c.Unit, m.MuluName, y.TypeName, t.GoodsCode"));
}

Currency sumOf(const DataSet& rows, const QString& field)
{
    Currency sum;
    const int col = rows.fieldIndex(field);
    // A field the rows do not have counts as 0.
    if (col < 0) return sum;
    // Each value is rounded to four decimals before it is added, so the total is the sum of the
    // rounded figures.
    for (int r = 0; r < rows.recordCount(); ++r) sum += Currency::fromVariant(rows.value(r, col)).rounded(4);
    return sum;
}

Currency sumOf(const DataSet& rows, const QStringList& fields)
{
    Currency sum;
    for (const QString& f : fields) sum += sumOf(rows, f);
    return sum;
}

std::optional<Currency> marginRate(Currency margin, Currency outMoney)
{
    // One raw unit or less, of either sign, counts as nothing given out, which also keeps 0 out of
    // the division. A larger negative sum still gets a rate.
    if (outMoney.abs() <= Currency::fromRaw(1)) return std::nullopt;
    // Multiplied first, so that the rounding of the quotient is not enlarged a hundredfold: 20 on
    // 80 is 2000 / 80 = 25.
    return (margin * Currency::fromInt(100)) / outMoney;
}

void showNonZero(DataSet& rows, const QStringList& fields, bool on)
{
    if (!on) {
        rows.clearFilter();
        return;
    }
    QVector<int> cols;
    // The positions are looked up once, and the filter keeps its own copy of them, so it does not
    // depend on this local list after the return.
    for (const QString& f : fields) cols << rows.fieldIndex(f);
    rows.setFilter([cols](const DataSet& ds, int p) {
        // One non-zero column is enough, and the columns are not added up: 5 and -5 keep the row.
        for (int c : cols)
            if (!Currency::fromVariant(ds.rawValue(p, c)).isZero()) return true;
        // Also reached with an empty field list, which then hides every row.
        return false;
    });
}

} // namespace stock::queries
