/*
 * Supplies the goods and stock figures used while a stock line is entered. Two functions return
 * only statement text, whose :code or :pattern the caller binds; three run at once on the main
 * connection; the last two build a ListQuery for the caller to run.
 */
#include "StockLookups.h"

#include "db/Connection.h"

namespace stock {

namespace {
// Shared by both statements below, so a goods found by number and one picked from the suggestions
// carry the same fields.
const QString kGoodsColumns = QStringLiteral(
    "GoodsCode, SelfCode, GoodsName, Model, Style, Unit, GoodsFlag, ChucangCode, BuyPrice, SalePrice");
} // namespace

QString goodsLookupSql()
{
    // There is no LIMIT: numbers that differ only in case, such as ab1 and AB1, both come back,
    // and the reader of the rows has to tell one from two.
    return QStringLiteral("SELECT ") + kGoodsColumns
        + QStringLiteral(" FROM GoodsInfoList WHERE GoodsFlag & 1 = 0 AND lower(SelfCode) = lower(:code)");
}

QString goodsSuggestionSql()
{
    // ILIKE gets :pattern as it is bound, so the caller must put the percent signs around the
    // typed text.
    return QStringLiteral("SELECT ") + kGoodsColumns
        + QStringLiteral(" FROM GoodsInfoList WHERE GoodsFlag & 1 = 0 AND (SelfCode ILIKE :pattern OR GoodsName ILIKE :pattern"
                         " OR Model ILIKE :pattern OR ChucangCode ILIKE :pattern OR Style ILIKE :pattern)"
                         " ORDER BY SelfCode LIMIT 100");
}

std::optional<Currency> currentStock(int storeId, int goodsCode, const QString& state)
{
    SqlResult r = Connection::main().run(
        QStringLiteral("SELECT CurrNumber FROM StoreGoodsShu WHERE StoreID = :s AND GoodsCode = :g AND GoodsState = :st"),
        {{QStringLiteral(":s"), storeId}, {QStringLiteral(":g"), goodsCode}, {QStringLiteral(":st"), state}});
    if (!r.next()) return std::nullopt;
    return Currency::fromVariant(r.value(0));
}

std::optional<StockBalance> stockBalance(int storeId, int goodsCode, const QString& state)
{
    SqlResult r = Connection::main().run(
        QStringLiteral("SELECT CurrNumber, AvePrice FROM StoreGoodsShu WHERE StoreID = :s AND GoodsCode = :g AND GoodsState = :st"),
        {{QStringLiteral(":s"), storeId}, {QStringLiteral(":g"), goodsCode}, {QStringLiteral(":st"), state}});
    if (!r.next()) return std::nullopt;
    StockBalance b;
    b.quantity = Currency::fromVariant(r.value(0));
    // A NULL average leaves the optional empty, so an unknown price can't pass for a price of 0.
    if (!r.isNull(1)) b.averagePrice = Currency::fromVariant(r.value(1));
    return b;
}

Currency openForIssue(int storeId, int goodsCode, const QString& state)
{
    return Currency::fromVariant(Connection::main().scalar(QStringLiteral("SELECT dbo.fn_StoreNumber_KD(:s, :g, :st, 1)"),
                                                           {{QStringLiteral(":s"), storeId}, {QStringLiteral(":g"), goodsCode},
                                                            {QStringLiteral(":st"), state}}));
}

ListQuery goodsOfFolder(int muluId)
{
    ListQuery q(QStringLiteral("select *, Memos::varchar(500) as Note from GoodsInfoList where 1 = 1"));
    q.equals(QStringLiteral("MuluID"), muluId);
    return q.orderBy(QStringLiteral("SelfCode"));
}

ListQuery goodsSearch(const QString& selfCode, const QString& goodsName, const QString& chucangCode, const QString& model)
{
    ListQuery q(QStringLiteral("select *, null::varchar as Note from GoodsInfoList where 1 = 1"));
    const std::pair<const char*, QString> boxes[] = {
        {"SelfCode", selfCode}, {"GoodsName", goodsName}, {"ChucangCode", chucangCode}, {"Model", model}};
    int i = 0;
    for (const auto& [column, text] : boxes) {
        const QString t = text.trimmed();
        if (t.isEmpty()) continue;
        // Blank boxes use up no number: with only GoodsName 12 and Model A filled, the markers are
        // :s0 and :s1, bound to %12% and %A%.
        const QString name = QStringLiteral(":s%1").arg(i++);
        q.where(QLatin1String(column) + QStringLiteral(" ILIKE ") + name, {{name, QLatin1Char('%') + t + QLatin1Char('%')}});
    }
    return q.orderBy(QStringLiteral("SelfCode"));
}

} // namespace stock
