// Exact money and quantities: a signed 64-bit count of ten-thousandths.
// The database keeps the same values as numeric(19,4); doubles never carry money.
#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

class Currency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(std::int64_t raw) { Currency c; c.raw_ = raw; return c; }
    static constexpr Currency fromInt(std::int64_t units) { return fromRaw(units * Scale); }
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
    constexpr Currency abs() const { return fromRaw(raw_ < 0 ? -raw_ : raw_); }

    constexpr Currency operator-() const { return fromRaw(-raw_); }
    constexpr Currency operator+(Currency o) const { return fromRaw(raw_ + o.raw_); }
    constexpr Currency operator-(Currency o) const { return fromRaw(raw_ - o.raw_); }
    Currency& operator+=(Currency o) { raw_ += o.raw_; return *this; }
    Currency& operator-=(Currency o) { raw_ -= o.raw_; return *this; }
    // Products and quotients round to four decimals, half away from zero.
    Currency operator*(Currency o) const;
    Currency operator/(Currency o) const;   // division by zero gives zero
    Currency operator*(std::int64_t n) const { return fromRaw(raw_ * n); }

    constexpr auto operator<=>(const Currency&) const = default;

private:
    std::int64_t raw_ = 0;
};

Q_DECLARE_METATYPE(Currency)
