// Small building blocks of the benchmark data generator: a seeded random generator whose
// sequence is the same on every machine, calendar dates without time zones, four-decimal
// money in integers, and a writer of PostgreSQL COPY text files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

// xoshiro256** seeded through splitmix64: fast, and the same sequence for a given seed on
// every platform (unlike std::uniform_int_distribution, whose algorithm is not fixed).
class Rng {
public:
    explicit Rng(uint64_t seed)
    {
        uint64_t x = seed;
        for (auto& v : s_) v = splitmix(x);
    }

    static uint64_t splitmix(uint64_t& x)
    {
        uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    uint64_t next()
    {
        const uint64_t result = rotl(s_[1] * 5, 7) * 9;
        const uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }

    // Uniform in [0, 1).
    double real() { return double(next() >> 11) * 0x1.0p-53; }
    // Uniform integer in [lo, hi].
    int64_t range(int64_t lo, int64_t hi) { return lo + int64_t(next() % uint64_t(hi - lo + 1)); }
    bool chance(double p) { return real() < p; }
    template <class T> const T& pick(const std::vector<T>& v) { return v[size_t(range(0, int64_t(v.size()) - 1))]; }
    // Index into a cumulative weight table (last element = total).
    size_t weighted(const std::vector<double>& cumulative)
    {
        const double r = real() * cumulative.back();
        size_t lo = 0, hi = cumulative.size() - 1;
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            if (cumulative[mid] > r) hi = mid; else lo = mid + 1;
        }
        return lo;
    }

private:
    static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t s_[4];
};

// Days since 1970-01-01 (proleptic Gregorian), after Howard Hinnant's algorithms.
inline int daysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = unsigned((153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1);
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int(doe) - 719468;
}

inline void civilFromDays(int z, int& y, int& m, int& d)
{
    z += 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yoe) + era * 400 + (m <= 2);
}

// 0 Sunday … 6 Saturday.
inline int weekday(int z) { return z >= -4 ? (z + 4) % 7 : (z + 5) % 7 + 6; }
inline int monthOf(int z) { int y, m, d; civilFromDays(z, y, m, d); return m; }
inline int dayOfMonth(int z) { int y, m, d; civilFromDays(z, y, m, d); return d; }

// A local timestamp: seconds since 1970-01-01 00:00, no time zone.
using Stamp = int64_t;
inline Stamp at(int day, int minutes) { return Stamp(day) * 86400 + Stamp(minutes) * 60; }
inline int dayOf(Stamp s) { return int(s >= 0 ? s / 86400 : (s - 86399) / 86400); }

inline std::string dateText(int z)
{
    int y, m, d;
    civilFromDays(z, y, m, d);
    char b[16];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", y, m, d);
    return b;
}

inline std::string stampText(Stamp s)
{
    const int z = dayOf(s);
    const int sec = int(s - Stamp(z) * 86400);
    int y, m, d;
    civilFromDays(z, y, m, d);
    char b[32];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, sec / 3600, sec / 60 % 60, sec % 60);
    return b;
}

// Money and quantities: integers in units of 1/10000, as numeric(19,4) holds them.
using Money = int64_t;
constexpr Money kUnit = 10000;
// "No value": written as NULL.
constexpr Money kNone = INT64_MIN;
inline Money units(int64_t whole) { return whole * kUnit; }
// a × b rounded half away from zero to four decimals, as PostgreSQL's round(x, 4).
inline Money mul(Money a, Money b)
{
    const __int128 p = __int128(a) * b;
    const __int128 h = kUnit / 2;
    return Money(p >= 0 ? (p + h) / kUnit : -((-p + h) / kUnit));
}
// Rounds to a multiple of step (half away from zero).
inline Money roundTo(Money v, Money step)
{
    return v >= 0 ? (v + step / 2) / step * step : -((-v + step / 2) / step * step);
}
inline Money fromDouble(double v, Money step)
{
    const double q = v * double(kUnit) / double(step);
    return Money(q >= 0 ? q + 0.5 : q - 0.5) * step;
}
inline std::string moneyText(Money v)
{
    char b[40];
    const uint64_t a = v < 0 ? uint64_t(-v) : uint64_t(v);
    std::snprintf(b, sizeof b, "%s%llu.%04llu", v < 0 ? "-" : "", (unsigned long long)(a / kUnit),
                  (unsigned long long)(a % kUnit));
    return b;
}
// The number as people write it (no trailing zeros), for texts.
inline std::string plainNumber(Money v)
{
    std::string s = moneyText(v);
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

// One table's COPY text file. Fields are added in the column order given at creation;
// end() checks the count so that a row can never shift into the wrong columns.
class CopyTable {
public:
    CopyTable(std::string table, std::string columns, const std::string& dir)
        : table_(std::move(table)), columns_(std::move(columns))
    {
        ncols_ = 1;
        for (char c : columns_) ncols_ += c == ',';
        file_ = table_ + ".copy";
        f_ = std::fopen((dir + "/" + file_).c_str(), "wb");
        if (!f_) throw std::runtime_error("cannot write " + dir + "/" + file_);
        buf_.reserve(1 << 20);
    }
    ~CopyTable() { close(); }
    CopyTable(const CopyTable&) = delete;
    CopyTable& operator=(const CopyTable&) = delete;

    CopyTable& null() { sep(); buf_ += "\\N"; return *this; }
    CopyTable& i(int64_t v) { sep(); buf_ += std::to_string(v); return *this; }
    // An integer, NULL when negative (ids and codes that may be missing).
    CopyTable& id(int64_t v) { return v < 0 ? null() : i(v); }
    CopyTable& m(Money v) { sep(); buf_ += moneyText(v); return *this; }
    // An amount, NULL when kNone.
    CopyTable& mn(Money v) { return v == kNone ? null() : m(v); }
    CopyTable& t(const std::string& v)
    {
        sep();
        for (char c : v) {
            switch (c) {
            case '\\': buf_ += "\\\\"; break;
            case '\t': buf_ += "\\t"; break;
            case '\n': buf_ += "\\n"; break;
            case '\r': buf_ += "\\r"; break;
            default: buf_ += c;
            }
        }
        return *this;
    }
    // A text, NULL when empty.
    CopyTable& tn(const std::string& v) { return v.empty() ? null() : t(v); }
    CopyTable& ts(Stamp v) { sep(); buf_ += stampText(v); return *this; }
    // A timestamp, NULL when 0.
    CopyTable& tsn(Stamp v) { return v == 0 ? null() : ts(v); }
    CopyTable& d(int day) { sep(); buf_ += dateText(day); return *this; }
    void end()
    {
        if (fields_ != ncols_)
            throw std::logic_error(table_ + ": row with " + std::to_string(fields_) + " fields, " +
                                   std::to_string(ncols_) + " columns");
        buf_ += '\n';
        fields_ = 0;
        ++rows_;
        if (buf_.size() > (1 << 20) - 4096) flush();
    }
    void close()
    {
        if (!f_) return;
        flush();
        std::fclose(f_);
        f_ = nullptr;
    }

    const std::string& table() const { return table_; }
    const std::string& columns() const { return columns_; }
    const std::string& file() const { return file_; }
    int64_t rows() const { return rows_; }

private:
    void sep()
    {
        if (fields_++) buf_ += '\t';
    }
    void flush()
    {
        if (!buf_.empty() && std::fwrite(buf_.data(), 1, buf_.size(), f_) != buf_.size())
            throw std::runtime_error("write error on " + file_);
        buf_.clear();
    }

    std::string table_, columns_, file_;
    std::FILE* f_ = nullptr;
    std::string buf_;
    int ncols_ = 0, fields_ = 0;
    int64_t rows_ = 0;
};

} // namespace bench
