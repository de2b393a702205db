// Exact money and quantities: a signed 64-bit count of ten-thousandths.
// The database keeps the same values as numeric(19,4); doubles never carry money.
//
// Arithmetic never wraps: a sum, difference or product beyond the 64-bit range throws
// CurrencyOverflow instead of turning into a wrong amount. Amounts that people type and
// steps take stay below amountLimit() (a trillion), far inside both the database column and
// the 64-bit range, so that sums of many of them cannot reach the range either.
#pragma once

#include "Step.h"

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

// A money computation that would leave the range of Currency ("金额超出范围").
class CurrencyOverflow : public std::overflow_error {
public:
    CurrencyOverflow();
};

class Currency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(std::int64_t raw) { Currency c; c.raw_ = raw; return c; }
    static constexpr Currency fromInt(std::int64_t units)
    {
        std::int64_t raw = 0;
        if (__builtin_mul_overflow(units, Scale, &raw)) throw CurrencyOverflow();
        return fromRaw(raw);
    }

    // Whole units an amount typed into a box or taken by a step stays below (exclusive):
    // 1,000,000,000,000. Twelve digits before the point.
    static constexpr std::int64_t LimitUnits = 1'000'000'000'000LL;
    static constexpr int LimitDigits = 12;
    static constexpr Currency amountLimit() { return fromRaw(LimitUnits * Scale); }
    // Whether the amount lies strictly between −amountLimit() and amountLimit().
    constexpr bool withinLimit() const { return raw_ > -LimitUnits * Scale && raw_ < LimitUnits * Scale; }
    // The refusal of an amount beyond the limit, naming what it is:
    // "现金金额超出范围（金额的绝对值须小于1,000,000,000,000）！".
    static QString beyondLimitText(const QString& what);
    // The bound as the refusals state it: "（金额的绝对值须小于1,000,000,000,000）".
    static QString limitText();
    // The sum, or nullopt when it would leave the range (for totals shown on screen).
    static constexpr std::optional<Currency> checkedSum(Currency a, Currency b)
    {
        std::int64_t raw = 0;
        if (__builtin_add_overflow(a.raw_, b.raw_, &raw)) return std::nullopt;
        return fromRaw(raw);
    }
    // Rounds half away from zero to four decimals, as PostgreSQL's numeric does.
    static Currency fromDouble(double value);

    // Parses "-12", "12.5", "1,234.5678", " 3.14159 " (more than four decimals are rounded).
    // An exponent form ("1e3") is accepted. Empty or malformed text gives nullopt. A group
    // separator stands only between groups of three digits before the point: "1,5",
    // "12,34,5", "0,500" and "1.500,25" are no amounts (the clerk who typed them meant
    // something the separators do not say), never 15 or 12345.
    static std::optional<Currency> parse(const QString& text);
    // The sentence that tells a clerk why a text is no amount when its group separators
    // alone are at fault ("1,5"): "（逗号只能用作千位分隔符……）", to follow the form's own
    // refusal; empty for any other text.
    static QString separatorFault(const QString& text);
    // Whether text is a number written in plain digits (a sign, group separators in place, a
    // point and decimals; no exponent), whatever its size: text that parse() refuses although
    // it is such a number lies beyond the range, and is told so rather than as no number.
    static bool isPlainNumber(const QString& text);
    // A figure a person typed, read as strictly as a number box takes one: a plain number
    // (isPlainNumber) of at most four decimals (trailing zeros aside) within the 64-bit range;
    // nullopt for anything else ("1e5", "12,5", "１２", "1.2.3", "1.23456"), never another
    // figure than the one written. Steps read typed text through this or ReadTypedAmount;
    // parse() stays for what machines write (the database, a workbook's number cells).
    static std::optional<Currency> parseTyped(const QString& text);
    // A database value: numeric arrives as text under high precision, or as a number.
    static Currency fromVariant(const QVariant& v);

    constexpr std::int64_t raw() const { return raw_; }
    double toDouble() const { return double(raw_) / Scale; }
    // Whole units, truncated toward zero.
    constexpr std::int64_t units() const { return raw_ / Scale; }

    // Fixed decimals (0..4), rounded half away from zero: toString(2) == "12.35".
    QString toString(int decimals = 4) const;
    // The value as a numeric literal with all four decimals, for binding.
    QString toSqlText() const { return toString(4); }
    QVariant toVariant() const { return QVariant::fromValue(*this); }

    Currency rounded(int decimals) const;
    constexpr bool isZero() const { return raw_ == 0; }
    constexpr bool isNegative() const { return raw_ < 0; }
    constexpr Currency abs() const { return raw_ < 0 ? -*this : *this; }

    // Each throws CurrencyOverflow where the result leaves the range.
    constexpr Currency operator-() const
    {
        if (raw_ == INT64_MIN) throw CurrencyOverflow();
        return fromRaw(-raw_);
    }
    constexpr Currency operator+(Currency o) const
    {
        std::int64_t raw = 0;
        if (__builtin_add_overflow(raw_, o.raw_, &raw)) throw CurrencyOverflow();
        return fromRaw(raw);
    }
    constexpr Currency operator-(Currency o) const
    {
        std::int64_t raw = 0;
        if (__builtin_sub_overflow(raw_, o.raw_, &raw)) throw CurrencyOverflow();
        return fromRaw(raw);
    }
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }
    // Products and quotients round to four decimals, half away from zero.
    Currency operator*(Currency o) const;
    Currency operator/(Currency o) const;   // division by zero gives zero
    Currency operator*(std::int64_t n) const
    {
        std::int64_t raw = 0;
        if (__builtin_mul_overflow(raw_, n, &raw)) throw CurrencyOverflow();
        return fromRaw(raw);
    }

    constexpr auto operator<=>(const Currency&) const = default;

private:
    std::int64_t raw_ = 0;
};

Q_DECLARE_METATYPE(Currency)

// How an amount typed into a box may be signed.
enum class AmountSign {
    AnySign,
    NotNegative,
    Positive,
};

// The amount a box holds, read for a step as strictly as the step must (whatever the box
// let through, a second workstation or a caller may hand it anything): an empty box gives
// no amount. The refusals name the box by its caption and focus it (box: its object name):
// caption + "输入错误！" for text that is no amount (digits, one point, a leading sign and
// group separators in place only; "1.2.3", "1e3", "１２", "12,5" — with why, when only the
// separators are at fault) or that has more decimals than are kept (decimals, at most the
// four an amount keeps, trailing zeros aside: "1.23456" is refused "…（小数点后最多4位数字）",
// never rounded; a whole number, decimals 0, has no point: "…（只能输入整数）"),
// caption + "不能为负数！" for a negative amount (NotNegative, Positive), caption + "必须大于0！"
// for a zero (Positive), and Currency::beyondLimitText(caption) for an amount at or beyond
// the bound, however many digits it has.
Result<std::optional<Currency>> ReadTypedAmount(const QString& text, const QString& caption, const QString& box,
                                                AmountSign sign = AmountSign::NotNegative, int decimals = 4);
// The same refusals of sign and bound for an amount a step is handed already read (a box's
// value, a field of a list, a caller's figure): none is done.
StepResult CheckTypedAmount(const std::optional<Currency>& value, const QString& caption, const QString& box,
                            AmountSign sign = AmountSign::NotNegative);
