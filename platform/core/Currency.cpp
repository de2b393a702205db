#include "Currency.h"

#include <QChar>
#include <cmath>

namespace {

// Rounds num/den to the nearest integer, half away from zero (den > 0).
std::int64_t roundDiv(__int128 num, __int128 den)
{
    const bool neg = num < 0;
    if (neg) num = -num;
    __int128 q = num / den;
    const __int128 r = num % den;
    if (r * 2 >= den) ++q;
    return std::int64_t(neg ? -q : q);
}

} // namespace

Currency Currency::fromDouble(double value)
{
    return fromRaw(std::int64_t(std::llround(value * double(Scale))));
}

namespace {

bool asciiDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// Group separators only between groups of three digits before the point: a first group of
// one to three digits that does not start with 0, then ",ddd" groups; none in the decimals
// or the exponent.
bool separatorsInPlace(const QString& text)
{
    if (!text.contains(QLatin1Char(','))) return true;
    qsizetype start = 0;
    if (!text.isEmpty() && (text[0] == QLatin1Char('+') || text[0] == QLatin1Char('-'))) start = 1;
    qsizetype end = start;
    while (end < text.size() && (asciiDigit(text[end]) || text[end] == QLatin1Char(','))) ++end;
    if (text.indexOf(QLatin1Char(','), end) >= 0) return false;   // in the decimals or the exponent
    const QList<QStringView> groups = QStringView(text).mid(start, end - start).split(QLatin1Char(','));
    const QStringView first = groups.first();
    if (first.isEmpty() || first.size() > 3 || first[0] == QLatin1Char('0')) return false;
    for (qsizetype i = 1; i < groups.size(); ++i)
        if (groups[i].size() != 3) return false;
    return true;
}

} // namespace

QString Currency::separatorFault(const QString& text)
{
    const QString t = text.trimmed();
    if (!t.contains(QLatin1Char(',')) || parse(t)) return QString();
    QString bare = t;
    bare.remove(QLatin1Char(','));
    if (!parse(bare)) return QString();
    return QStringLiteral("（逗号只能用作千位分隔符，放在小数点前、每三位数字之间，如 1,500.25）");
}

std::optional<Currency> Currency::parse(const QString& input)
{
    QString text = input.trimmed();
    if (!separatorsInPlace(text))
        return std::nullopt;
    text.remove(QLatin1Char(','));
    if (text.isEmpty())
        return std::nullopt;

    int pos = 0;
    bool neg = false;
    if (text[pos] == QLatin1Char('+') || text[pos] == QLatin1Char('-')) {
        neg = text[pos] == QLatin1Char('-');
        ++pos;
    }
    __int128 digits = 0;      // all significant digits read so far
    int fraction = 0;         // how many of them stand after the point
    bool any = false, point = false;
    for (; pos < text.size(); ++pos) {
        const QChar c = text[pos];
        if (c.isDigit() && c.unicode() < 128) {
            any = true;
            if (digits > (__int128(1) << 100)) return std::nullopt;
            digits = digits * 10 + (c.unicode() - '0');
            if (point) ++fraction;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!any) return std::nullopt;
    int exponent = 0;
    if (pos < text.size()) {
        if (text[pos] != QLatin1Char('e') && text[pos] != QLatin1Char('E')) return std::nullopt;
        bool ok = false;
        exponent = text.mid(pos + 1).toInt(&ok);
        if (!ok || exponent > 30 || exponent < -30) return std::nullopt;
    }
    // value = digits * 10^(exponent - fraction); we want value * 10^4
    int shift = exponent - fraction + 4;
    __int128 raw;
    if (shift >= 0) {
        raw = digits;
        for (int i = 0; i < shift; ++i) {
            raw *= 10;
            if (raw > __int128(INT64_MAX)) return std::nullopt;
        }
    } else {
        __int128 den = 1;
        for (int i = 0; i < -shift; ++i) {
            den *= 10;
            if (den > (__int128(1) << 120)) { den = 0; break; }
        }
        raw = den == 0 ? 0 : roundDiv(digits, den);
    }
    if (raw > __int128(INT64_MAX)) return std::nullopt;
    return fromRaw(neg ? -std::int64_t(raw) : std::int64_t(raw));
}

namespace {
// The common form a database sends ("-1234.5678"): parsed without allocating.
bool parsePlain(QStringView t, std::int64_t& raw)
{
    const qsizetype n = t.size();
    if (n == 0 || n > 24) return false;
    qsizetype i = 0;
    const bool neg = t[0] == QLatin1Char('-');
    if (neg) ++i;
    if (i == n) return false;
    std::int64_t whole = 0;
    for (; i < n && t[i] != QLatin1Char('.'); ++i) {
        const char16_t c = t[i].unicode();
        if (c < '0' || c > '9' || whole > 922337203685477LL) return false;
        whole = whole * 10 + (c - '0');
    }
    std::int64_t frac = 0;
    int digits = 0;
    if (i < n) {
        for (++i; i < n; ++i) {
            const char16_t c = t[i].unicode();
            if (c < '0' || c > '9' || digits == 4) return false;
            frac = frac * 10 + (c - '0');
            ++digits;
        }
    }
    for (; digits < 4; ++digits) frac *= 10;
    raw = whole * Currency::Scale + frac;
    if (neg) raw = -raw;
    return true;
}
} // namespace

Currency Currency::fromVariant(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return {};
    if (v.metaType() == QMetaType::fromType<Currency>()) return v.value<Currency>();
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt:
    case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::Bool:
        return fromInt(v.toLongLong());
    case QMetaType::Double: case QMetaType::Float:
        return fromDouble(v.toDouble());
    case QMetaType::QString: {
        std::int64_t raw = 0;
        if (parsePlain(*static_cast<const QString*>(v.constData()), raw)) return fromRaw(raw);
        return parse(v.toString()).value_or(Currency());
    }
    default:
        return parse(v.toString()).value_or(Currency());
    }
}

QString Currency::toString(int decimals) const
{
    if (decimals < 0) decimals = 0;
    if (decimals > 4) decimals = 4;
    const Currency r = rounded(decimals);
    std::int64_t v = r.raw_;
    const bool neg = v < 0;
    std::uint64_t a = neg ? std::uint64_t(-(v + 1)) + 1 : std::uint64_t(v);
    const std::uint64_t whole = a / Scale;
    std::uint64_t frac = a % Scale;
    QString out = QString::number(whole);
    if (decimals > 0) {
        for (int i = decimals; i < 4; ++i) frac /= 10;
        out += QLatin1Char('.') + QString::number(frac).rightJustified(decimals, QLatin1Char('0'));
    }
    if (neg && r.raw_ != 0) out.prepend(QLatin1Char('-'));
    return out;
}

Currency Currency::rounded(int decimals) const
{
    if (decimals >= 4) return *this;
    if (decimals < 0) decimals = 0;
    std::int64_t unit = 1;
    for (int i = decimals; i < 4; ++i) unit *= 10;
    return fromRaw(roundDiv(raw_, unit) * unit);
}

Currency Currency::operator*(Currency o) const
{
    return fromRaw(roundDiv(__int128(raw_) * o.raw_, Scale));
}

Currency Currency::operator/(Currency o) const
{
    if (o.raw_ == 0) return {};
    __int128 num = __int128(raw_) * Scale;
    __int128 den = o.raw_;
    if (den < 0) { num = -num; den = -den; }
    return fromRaw(roundDiv(num, den));
}
