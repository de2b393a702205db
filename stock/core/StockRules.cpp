#include "StockRules.h"

#include <cstdint>

namespace stock {

namespace {

constexpr std::int64_t kMaxValueRaw = 10'000'000'000LL * Currency::Scale;          // 1e10
// a line's money and a document's total keep the bound of every amount of the program, so
// that a payment can settle them and a partner's sums of many documents stay readable
constexpr std::int64_t kMaxMoneyRaw = Currency::amountLimit().raw();                 // 1e12

__int128 abs128(__int128 v) { return v < 0 ? -v : v; }

} // namespace

const QStringList& goodsStates()
{
    static const QStringList states{QStringLiteral("成品"), QStringLiteral("半成品"), QStringLiteral("样品")};
    return states;
}

bool isGoodsState(const QString& text) { return goodsStates().contains(text); }

bool valueInRange(Currency value) { return value.raw() > -kMaxValueRaw && value.raw() < kMaxValueRaw; }

std::optional<Currency> lineMoney(Currency amount, Currency price)
{
    const __int128 n = __int128(amount.raw()) * price.raw();
    __int128 q = n / Currency::Scale;
    const __int128 r = n % Currency::Scale;
    if (2 * abs128(r) >= Currency::Scale) q += n < 0 ? -1 : 1;
    if (abs128(q) >= kMaxMoneyRaw) return std::nullopt;
    return Currency::fromRaw(std::int64_t(q));
}

bool addMoney(Currency& sum, Currency add)
{
    const __int128 s = __int128(sum.raw()) + add.raw();
    if (abs128(s) >= kMaxMoneyRaw) return false;
    sum = Currency::fromRaw(std::int64_t(s));
    return true;
}

} // namespace stock
