#include "Currency.h"

#include "Step.h"
#include "Variants.h"

#include <QChar>
#include <algorithm>
#include <cmath>

CurrencyOverflow::CurrencyOverflow() : std::overflow_error("金额超出范围") {}

QString Currency::limitText() { return QStringLiteral("（金额的绝对值须小于1,000,000,000,000）"); }

QString Currency::beyondLimitText(const QString& what) { return what + QStringLiteral("超出范围") + limitText() + QStringLiteral("！"); }

namespace {

// Rounds num/den to the nearest integer, half away from zero (den > 0).
__int128 roundDiv128(__int128 num, __int128 den)
{
    const bool neg = num < 0;
    if (neg) num = -num;
    __int128 q = num / den;
    const __int128 r = num % den;
    if (r * 2 >= den) ++q;
    return neg ? -q : q;
}

bool fitsRaw(__int128 v) { return v <= __int128(INT64_MAX) && v >= __int128(INT64_MIN); }

// The same within the 64-bit range; a result beyond it throws CurrencyOverflow.
std::int64_t roundDiv(__int128 num, __int128 den)
{
    const __int128 q = roundDiv128(num, den);
    if (!fitsRaw(q)) throw CurrencyOverflow();
    return std::int64_t(q);
}

} // namespace

Currency Currency::fromDouble(double value)
{
    const double scaled = std::round(value * double(Scale));
    // 2^63 is exactly representable; anything at or beyond it (or not a number) has no raw value
    if (!(scaled < 9223372036854775808.0 && scaled >= -9223372036854775808.0)) throw CurrencyOverflow();
    return fromRaw(std::int64_t(scaled));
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

bool Currency::isPlainNumber(const QString& input)
{
    const QString text = input.trimmed();
    if (!separatorsInPlace(text)) return false;
    qsizetype i = !text.isEmpty() && (text[0] == QLatin1Char('+') || text[0] == QLatin1Char('-')) ? 1 : 0;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (asciiDigit(c)) digits = true;
        else if (c == QLatin1Char('.') && !point) point = true;
        else if (c != QLatin1Char(',') || point) return false;
    }
    return digits;
}

namespace {

// The decimals of a plain number as written, trailing zeros not counted.
int writtenDecimals(const QString& plain)
{
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    if (point < 0) return 0;
    qsizetype end = plain.size();
    while (end > point + 1 && plain[end - 1] == QLatin1Char('0')) --end;
    return int(end - point - 1);
}

} // namespace

std::optional<Currency> Currency::parseTyped(const QString& input)
{
    // the form nearly every figure takes ("12.5", "-3", "0.9615": no blanks, separators or more
    // than four decimals, fourteen whole digits at most) read at once; any other the long way
    {
        const qsizetype n = input.size();
        const QChar* s = input.constData();
        qsizetype i = n > 0 && (s[0] == QLatin1Char('-') || s[0] == QLatin1Char('+')) ? 1 : 0;
        const bool negative = i == 1 && s[0] == QLatin1Char('-');
        std::int64_t whole = 0, fraction = 0;
        int wholeDigits = 0, places = 0;
        bool point = false, plain = true;
        for (; i < n && plain; ++i) {
            const char16_t c = s[i].unicode();
            if (c >= '0' && c <= '9' && point) {
                plain = ++places <= 4;
                fraction = fraction * 10 + (c - '0');
            } else if (c >= '0' && c <= '9') {
                plain = ++wholeDigits <= 14;
                whole = whole * 10 + (c - '0');
            } else if (c == '.' && !point) {
                point = true;
            } else {
                plain = false;
            }
        }
        if (plain && wholeDigits + places > 0) {
            for (int k = places; k < 4; ++k) fraction *= 10;
            return fromRaw((whole * Scale + fraction) * (negative ? -1 : 1));
        }
    }
    const QString text = input.trimmed();
    if (!isPlainNumber(text) || writtenDecimals(text) > 4) return std::nullopt;
    return parse(text);
}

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
        raw = den == 0 ? 0 : roundDiv128(digits, den);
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
    const __int128 r = (__int128(whole) * Currency::Scale + frac) * (neg ? -1 : 1);
    if (!fitsRaw(r)) return false;
    raw = std::int64_t(r);
    return true;
}

// A number as the database writes one ("-1234.5678"), whatever its size.
bool plainNumber(const QString& t)
{
    qsizetype i = t.startsWith(QLatin1Char('-')) ? 1 : 0;
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c >= '0' && c <= '9') digits = true;
        else if (c == '.' && !point) point = true;
        else return false;
    }
    return digits;
}
} // namespace

Currency Currency::fromVariant(const QVariant& v)
{
    if (isNullValue(v)) return {};
    const QMetaType type = typeOf(v);
    if (type == QMetaType::fromType<Currency>()) return *static_cast<const Currency*>(v.constData());
    switch (type.id()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::Short: case QMetaType::Bool:
        return fromInt(v.toLongLong());
    case QMetaType::ULongLong:
        if (v.toULongLong() > std::uint64_t(INT64_MAX)) throw CurrencyOverflow();
        return fromInt(v.toLongLong());
    case QMetaType::Double: case QMetaType::Float:
        return fromDouble(v.toDouble());
    case QMetaType::QString: {
        std::int64_t raw = 0;
        const QString& text = *static_cast<const QString*>(v.constData());
        if (parsePlain(text, raw)) return fromRaw(raw);
        const std::optional<Currency> parsed = parse(text);
        // a sum the database made beyond the range is no zero
        if (!parsed && plainNumber(text.trimmed())) throw CurrencyOverflow();
        return parsed.value_or(Currency());
    }
    default:
        return parse(v.toString()).value_or(Currency());
    }
}

QString Currency::toString(int decimals) const
{
    if (decimals < 0) decimals = 0;
    if (decimals > 4) decimals = 4;
    // rounded in 128 bits: the largest amounts round up beyond the 64-bit range and still show
    std::int64_t unit = 1;
    for (int i = decimals; i < 4; ++i) unit *= 10;
    const __int128 v = roundDiv128(raw_, unit) * unit;
    const bool neg = v < 0;
    const unsigned __int128 a = neg ? (unsigned __int128)(-v) : (unsigned __int128)v;
    const std::uint64_t whole = std::uint64_t(a / Scale);
    std::uint64_t frac = std::uint64_t(a % Scale);
    QString out = QString::number(whole);
    if (decimals > 0) {
        for (int i = decimals; i < 4; ++i) frac /= 10;
        out += QLatin1Char('.') + QString::number(frac).rightJustified(decimals, QLatin1Char('0'));
    }
    if (neg) out.prepend(QLatin1Char('-'));
    return out;
}

Currency Currency::rounded(int decimals) const
{
    if (decimals >= 4) return *this;
    if (decimals < 0) decimals = 0;
    std::int64_t unit = 1;
    for (int i = decimals; i < 4; ++i) unit *= 10;
    const __int128 v = roundDiv128(raw_, unit) * unit;
    if (!fitsRaw(v)) throw CurrencyOverflow();
    return fromRaw(std::int64_t(v));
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

Result<std::optional<Currency>> ReadTypedAmount(const QString& text, const QString& caption, const QString& box, AmountSign sign,
                                                int decimals)
{
    using Read = Result<std::optional<Currency>>;
    const QString t = text.trimmed();
    if (t.isEmpty()) return Read(std::optional<Currency>());
    // what a number box lets one type: a sign, digits, group separators in place and a point
    if (!Currency::isPlainNumber(t)) return Read::refuse(caption + QStringLiteral("输入错误！") + Currency::separatorFault(t), box);
    // with no more decimals than are kept (more would be rounded away); a whole number has no
    // point at all, as every reader of a count takes it
    const int most = std::clamp(decimals, 0, 4);
    if (most == 0 ? t.contains(QLatin1Char('.')) : writtenDecimals(t) > most) {
        const QString why = most == 0 ? QStringLiteral("（只能输入整数）") : QStringLiteral("（小数点后最多%1位数字）").arg(most);
        return Read::refuse(caption + QStringLiteral("输入错误！") + why, box);
    }
    const std::optional<Currency> v = Currency::parse(t);
    // a plain number that parse() cannot hold lies beyond the range, however many digits it has
    if (!v) return Read::refuse(Currency::beyondLimitText(caption), box);
    if (StepResult r = CheckTypedAmount(v, caption, box, sign); !r) return r;
    return Read(v);
}

StepResult CheckTypedAmount(const std::optional<Currency>& v, const QString& caption, const QString& box, AmountSign sign)
{
    if (!v) return StepResult::done();
    if (sign != AmountSign::AnySign && v->isNegative()) return StepResult::refuse(caption + QStringLiteral("不能为负数！"), box);
    if (!v->withinLimit()) return StepResult::refuse(Currency::beyondLimitText(caption), box);
    if (sign == AmountSign::Positive && v->isZero()) return StepResult::refuse(caption + QStringLiteral("必须大于0！"), box);
    return StepResult::done();
}
