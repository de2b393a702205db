/*
 * Computes the preview figures of an asset from the raw texts of the boxes, without touching the
 * database. Each text goes through typed, which applies the reading rules of the save, the
 * calculation runs on the parsed amounts, and the result comes back as text with two decimals. The
 * functions share no state and may be called in any order.
 */
#include "AssetPreview.h"

#include "Routines.h"
#include "core/Currency.h"

#include <cfenv>
#include <cmath>

namespace AssetPreview {

namespace {

QString twoDecimals(long double v) { return QString::asprintf("%0.2f", double(v)); }

long double asLong(const Currency& c) { return static_cast<long double>(c.raw()) / Currency::Scale; }

// A box's text as the save reads it: "1e5" is no amount here either, never 100000.
std::optional<Currency> typed(const QString& text)
{
    // Caption and box name stay empty because a refusal is dropped here and turned into no amount.
    const Result<std::optional<Currency>> v = ReadTypedAmount(text, QString(), QString(), AmountSign::AnySign);
    return v ? *v : std::nullopt;
}

} // namespace

QString netValue(const QString& sumMoneys, const QString& yiZheMoneys)
{
    const auto sum = typed(sumMoneys);
    const auto done = typed(yiZheMoneys);
    if (sum && done) return (*sum - *done).toString(2);
    if (sum) return sumMoneys;
    return QString();
}

QString monthRate(const QString& sumMonth)
{
    if (!IsInteger(sumMonth)) return QString();
    // toInt gives 0 for a number too large for an int, so such a text also ends in the empty
    // result below.
    const int months = sumMonth.trimmed().toInt();
    if (months == 0) return QString();
    return twoDecimals(100.0L / months);
}

QString monthAmount(const QString& sumMoneys, const QString& rate, const QString& residualRate)
{
    const auto sum = typed(sumMoneys);
    const auto r = typed(rate);
    if (!sum || !r) return QString();
    // the rate as the box shows it, two decimals
    const long double shownRate = std::round(asLong(*r) * 100.0L) / 100.0L;
    long double v = asLong(*sum) * shownRate / 100.0L;
    if (const auto lv = typed(residualRate)) v = asLong(*sum) * (1.0L - asLong(*lv) / 100.0L) * shownRate / 100.0L;
    // to four decimals, ties to even
    const int mode = std::fegetround();
    // nearbyint follows the current rounding mode, so the mode is set for this one call and put
    // back afterwards.
    std::fesetround(FE_TONEAREST);
    const long double four = std::nearbyint(v * 10000.0L) / 10000.0L;
    std::fesetround(mode);
    return twoDecimals(four);
}

} // namespace AssetPreview
