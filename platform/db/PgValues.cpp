/*
 * Turns the text PostgreSQL sends for a value into a plain number or bytes, and maps type OIDs to
 * field kinds. The date and time parsers share small helpers that move one index i along the text:
 * cutBc shortens the length first, then datePart and timePart read in turn. A parser succeeds only
 * when the whole text has been used, so trailing characters make it return false. Dates become
 * Julian days and timestamps become day × MsPerDay + milliseconds, which dateTimeOf splits again.
 * Nothing is kept between calls.
 */
#include "PgValues.h"

#include "FieldType.h"

#include <charconv>
#include <limits>

namespace {

// Julian day of 1970-01-01. datePart adds it to reach Qt's day count, and parseTimestampTz takes
// it off again to reach epoch milliseconds.
constexpr std::int64_t UnixEpochJulianDay = 2440588;

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Days from 1970-01-01 in the proleptic Gregorian calendar (year 0 = 1 BC).
std::int64_t daysFromCivil(std::int64_t y, int m, int d)
{
    // The year is counted from March, so a leap day falls at its end and needs no special case;
    // January and February belong to the year before.
    y -= m <= 2;
    // Division truncates towards zero, so a negative year is shifted first to round down: -1 gives
    // era -1 and yoe 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 1970-01-01 gives era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

// Reads exactly n digits at s[i].
inline bool digits(const char* s, int len, int& i, int n, int& out)
{
    // On failure neither i nor out is changed.
    if (i + n > len) return false;
    int v = 0;
    for (int k = 0; k < n; ++k) {
        const char c = s[i + k];
        if (!isDigit(c)) return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    i += n;
    return true;
}

// "YYYY-MM-DD" (four or more year digits) at s[i]; a year of the BC era when bc.
bool datePart(const char* s, int len, int& i, std::int64_t& jd, bool bc)
{
    std::int64_t y = 0;
    int n = 0;
    // Eight year digits at most keep day × MsPerDay within 64 bits; a ninth digit then fails the
    // test for '-'.
    while (i < len && isDigit(s[i]) && n < 8) {
        y = y * 10 + (s[i] - '0');
        ++i;
        ++n;
    }
    if (n < 4 || i >= len || s[i] != '-') return false;
    ++i;
    int m = 0, d = 0;
    if (!digits(s, len, i, 2, m) || i >= len || s[i] != '-') return false;
    ++i;
    if (!digits(s, len, i, 2, d)) return false;
    if (m < 1 || m > 12 || d < 1 || d > 31) return false;
    // There is no year 0 in the text, so 1 BC becomes 0 and 44 BC becomes -43.
    jd = daysFromCivil(bc ? 1 - y : y, m, d) + UnixEpochJulianDay;
    return true;
}

// "HH:MM:SS[.ffffff]" at s[i].
bool timePart(const char* s, int len, int& i, std::int32_t& ms)
{
    int h = 0, mi = 0, se = 0;
    if (!digits(s, len, i, 2, h) || i >= len || s[i] != ':') return false;
    ++i;
    if (!digits(s, len, i, 2, mi) || i >= len || s[i] != ':') return false;
    ++i;
    if (!digits(s, len, i, 2, se)) return false;
    int frac = 0;
    if (i < len && s[i] == '.') {
        ++i;
        int n = 0;
        while (i < len && isDigit(s[i])) {
            if (n < 3) frac = frac * 10 + (s[i] - '0');
            ++n;
            ++i;
        }
        if (n == 0) return false;
        // Pads a short fraction to milliseconds: ".5" becomes 500, while ".123456" has already
        // stopped at 123.
        for (; n < 3; ++n) frac *= 10;
    }
    // Hour 24 is let through, as the server can write 24:00:00; in a timestamp it carries into the
    // next day by plain addition.
    if (h > 24 || mi > 59 || se > 60) return false;
    ms = ((h * 60 + mi) * 60 + se) * 1000 + frac;
    return true;
}

// A trailing " BC" (1 BC is the astronomical year 0) is cut off the text.
bool cutBc(const char* s, int& len)
{
    if (len > 3 && s[len - 3] == ' ' && s[len - 2] == 'B' && s[len - 1] == 'C') {
        len -= 3;
        return true;
    }
    return false;
}

} // namespace

FieldType fieldTypeOfOid(unsigned oid)
{
    switch (oid) {
    case 16: return FieldType::Boolean;                        // bool
    // oid, xid and cid are unsigned 32-bit numbers and can exceed a signed int.
    case 20: case 26: case 28: case 29: return FieldType::LargeInt;   // int8, oid, xid, cid
    case 21: case 23: return FieldType::Integer;              // int2, int4
    case 700: case 701: return FieldType::Float;              // float4, float8
    case 1700: return FieldType::Money;                        // numeric: money and quantities
    case 1082: return FieldType::Date;
    case 1114: case 1184: return FieldType::DateTime;          // timestamp, timestamptz
    case 1083: return FieldType::Time;
    case 17: return FieldType::Blob;                           // bytea
    default: return FieldType::String;
    }
}

namespace pgvalue {

// Empty text, a leading '+' or space, and overflow return false. With trailing characters out may
// already be written, so use it only after true.
bool parseInt(const char* s, int len, std::int64_t& out)
{
    const auto r = std::from_chars(s, s + len, out);
    return r.ec == std::errc() && r.ptr == s + len;
}

bool parseMoney(const char* s, int len, std::int64_t& raw)
{
    int i = 0;
    const bool neg = len > 0 && s[0] == '-';
    if (neg) ++i;
    if (i >= len || !isDigit(s[i])) return false;   // NaN, Infinity
    std::int64_t whole = 0;
    for (; i < len && isDigit(s[i]); ++i) {
        // Checked before multiplying, so whole cannot overflow; the exact limit is tested once the
        // fraction is known.
        if (whole > 922337203685476LL) return false;
        whole = whole * 10 + (s[i] - '0');
    }
    std::int64_t frac = 0;
    int n = 0;
    bool roundUp = false;
    if (i < len && s[i] == '.') {
        for (++i; i < len && isDigit(s[i]); ++i) {
            if (n < 4) frac = frac * 10 + (s[i] - '0');
            else if (n == 4) roundUp = s[i] >= '5';
            ++n;
        }
    }
    if (i != len) return false;
    for (; n < 4; ++n) frac *= 10;
    const std::int64_t limit = std::numeric_limits<std::int64_t>::max();
    // The 1 leaves room for rounding up, so the sum below cannot overflow.
    if (whole > (limit - frac - 1) / 10000) return false;
    std::int64_t v = whole * 10000 + frac + (roundUp ? 1 : 0);
    // The sign comes last, so rounding works on the magnitude: -1.00005 gives 10001, then -10001.
    raw = neg ? -v : v;
    return true;
}

bool parseDouble(const char* s, int len, double& out)
{
    // from_chars ignores the locale, so the decimal separator is a point whatever the
    // workstation's settings.
    const auto r = std::from_chars(s, s + len, out);
    if (r.ec == std::errc() && r.ptr == s + len) return true;
    // out-of-range results (denormal limits) still give a usable value
    return r.ec == std::errc::result_out_of_range && r.ptr == s + len;
}

bool parseDate(const char* s, int len, std::int32_t& julianDay)
{
    int i = 0;
    std::int64_t jd = 0;
    const bool bc = cutBc(s, len);
    if (!datePart(s, len, i, jd, bc) || i != len) return false;
    // An eight-digit year can pass the 32-bit range, so the day is tested before it is narrowed.
    if (jd < std::numeric_limits<std::int32_t>::min() || jd > std::numeric_limits<std::int32_t>::max()) return false;
    julianDay = std::int32_t(jd);
    return true;
}

bool parseTime(const char* s, int len, std::int32_t& ms)
{
    int i = 0;
    return timePart(s, len, i, ms) && i == len;
}

bool parseTimestamp(const char* s, int len, std::int64_t& wall)
{
    int i = 0;
    std::int64_t jd = 0;
    std::int32_t ms = 0;
    const bool bc = cutBc(s, len);
    if (!datePart(s, len, i, jd, bc) || i >= len || s[i] != ' ') return false;
    ++i;
    if (!timePart(s, len, i, ms) || i != len) return false;
    wall = jd * MsPerDay + ms;
    return true;
}

bool parseTimestampTz(const char* s, int len, std::int64_t& wall)
{
    int i = 0;
    std::int64_t jd = 0;
    std::int32_t ms = 0;
    const bool bc = cutBc(s, len);
    if (!datePart(s, len, i, jd, bc) || i >= len || s[i] != ' ') return false;
    ++i;
    if (!timePart(s, len, i, ms) || i >= len || (s[i] != '+' && s[i] != '-')) return false;
    const int sign = s[i] == '-' ? -1 : 1;
    ++i;
    int oh = 0, om = 0, os = 0;
    if (!digits(s, len, i, 2, oh)) return false;
    if (i < len && s[i] == ':') {
        ++i;
        if (!digits(s, len, i, 2, om)) return false;
        if (i < len && s[i] == ':') {
            ++i;
            if (!digits(s, len, i, 2, os)) return false;
        }
    }
    if (i != len) return false;
    // The sign covers hours, minutes and seconds together: -03:30 is -12600000 ms. Subtracting it
    // moves UTC later, while +08 moves it earlier.
    const std::int64_t offsetMs = sign * std::int64_t((oh * 60 + om) * 60 + os) * 1000;
    const std::int64_t utc = (jd - UnixEpochJulianDay) * MsPerDay + ms - offsetMs;
    // The zone lookup happens here, for this instant, so daylight saving in force at that date is
    // applied.
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(utc);
    wall = wallOf(local.date(), local.time());
    return true;
}

bool decodeByteaHex(const char* s, int len, char* out, int& outLen)
{
    // The even length guarantees that s[i + 1] exists in the loop; a bare "\x" is a valid empty
    // value.
    if (len < 2 || s[0] != '\\' || s[1] != 'x' || (len - 2) % 2 != 0) return false;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    int n = 0;
    for (int i = 2; i < len; i += 2) {
        const int hi = nibble(s[i]), lo = nibble(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out[n++] = char(hi << 4 | lo);
    }
    // Set only on success; after a bad digit out may hold some decoded bytes.
    outLen = n;
    return true;
}

QDateTime dateTimeOf(std::int64_t wall)
{
    std::int64_t day = wall / MsPerDay, ms = wall % MsPerDay;
    // Before Julian day 0 the remainder is negative, so a day is borrowed: -1 becomes day -1 with
    // 86399999 ms.
    if (ms < 0) {
        ms += MsPerDay;
        --day;
    }
    return QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

} // namespace pgvalue
