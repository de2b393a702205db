/*
 * Proposes price and discount for a sales line, reads its stock figures, and converts between
 * discount and price as typed texts. The two readers need a workstation with a connection; the two
 * text rules are static and use no database. Each rule derives one value from the list price and
 * the other value, so the caller must run the one that fits the box just left.
 */
#include "SalesPricing.h"

#include "db/Connection.h"
#include "names/SysParams.h"

#include <algorithm>

namespace sales {

SalesPricing::SalesPricing(Workstation env) : env_(std::move(env)) {}

SalesPrice SalesPricing::propose(int clientId, int memberId, int goodsCode, const QDateTime& date) const
{
    Q_ASSERT(env_.db);
    SalesPrice p;
    // A workstation without a parameter reader prices under mode 0.
    const int mode = env_.param ? env_.param(int(SysParam::SalesPriceMode)) : 0;
    // the document's date decides which price list and promotion hold
    SqlResult r = env_.db->run(QStringLiteral("SELECT coalesce(g.SalePrice, 0), dbo.fn_GetSellPrice(:c, :m, g.GoodsCode,"
                                              " coalesce(:d::timestamp, localtimestamp), :mode)"
                                              " FROM GoodsInfoList g WHERE g.GoodsCode = :g"),
                               {{QStringLiteral(":c"), clientId},
                                {QStringLiteral(":m"), memberId},
                                {QStringLiteral(":g"), goodsCode},
                                {QStringLiteral(":d"), date.isValid() ? QVariant(date) : QVariant()},
                                {QStringLiteral(":mode"), mode}});
    // An unknown goods number is no error: the prices keep their defaults and only the discount is
    // set.
    if (!r.next()) {
        p.discount = Currency::fromInt(1);
        return p;
    }
    p.listPrice = Currency::fromVariant(r.value(0));
    const Currency special = Currency::fromVariant(r.value(1));
    // A price of 0 from the function counts as no customer price, and the list price is proposed.
    p.special = !special.isZero();
    p.price = p.special ? special : p.listPrice;
    // List price 80 and customer price 60 give 0.75; the test for 0 prevents a division by zero.
    p.discount = p.listPrice.isZero() ? Currency::fromInt(1) : p.price / p.listPrice;
    return p;
}

StockFigures SalesPricing::stock(int storeId, int goodsCode, const QString& goodsState) const
{
    Q_ASSERT(env_.db);
    StockFigures f;
    SqlResult r = env_.db->run(QStringLiteral("SELECT coalesce((SELECT CurrNumber FROM StoreGoodsShu WHERE StoreID = :s"
                                              " AND GoodsCode = :g AND GoodsState = :st), 0),"
                                              " dbo.fn_StoreNumber_KD(:s, :g, :st, 1)"),
                               {{QStringLiteral(":s"), storeId}, {QStringLiteral(":g"), goodsCode}, {QStringLiteral(":st"), goodsState}});
    if (r.next()) {
        f.current = Currency::fromVariant(r.value(0));
        f.available = Currency::fromVariant(r.value(1));
    }
    return f;
}

namespace {
// A box's text as the save reads it: "9e-1" or "0,9" is no amount here either.
std::optional<Currency> typed(const QString& text)
{
    const Result<std::optional<Currency>> v = ReadTypedAmount(text, QString(), QString(), AmountSign::AnySign);
    return v ? *v : std::nullopt;
}
} // namespace

QString SalesPricing::discountText(const QString& listPrice, const QString& price)
{
    const auto l = typed(listPrice);
    const auto p = typed(price);
    if (!l || !p || l->isZero()) return QStringLiteral("1");
    // Price 45 on list price 60 gives "0.7500".
    return (*p / *l).toString(4);
}

QString SalesPricing::priceText(const QString& listPrice, const QString& discount, int decimals)
{
    const auto l = typed(listPrice);
    const auto d = typed(discount);
    if (!l || !d) return listPrice;
    // Discount 0.75 on list price 60 with two decimals gives "45.00".
    return (*d * *l).toString(std::clamp(decimals, 0, 4));
}

} // namespace sales
