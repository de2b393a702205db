// Reading the server's text form of values without allocating: integers, exact numerics
// into Currency's ten-thousandths, dates and timestamps as plain numbers of the wall clock
// (no time-zone lookup per value), and the conversions between those numbers and Qt's types.
// Internal to the database layer.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cstdint>

namespace pgvalue {

constexpr std::int64_t MsPerDay = 86400000;

bool parseInt(const char* s, int len, std::int64_t& out);
// numeric text to ten-thousandths, rounded half away from zero; false for NaN, infinities
// and values beyond the range of Currency
bool parseMoney(const char* s, int len, std::int64_t& raw);
bool parseDouble(const char* s, int len, double& out);
// "YYYY-MM-DD[ BC]" to a Julian day
bool parseDate(const char* s, int len, std::int32_t& julianDay);
// "HH:MM:SS[.ffffff]" to milliseconds of the day (fractions below a millisecond dropped)
bool parseTime(const char* s, int len, std::int32_t& ms);
// "YYYY-MM-DD HH:MM:SS[.ffffff][ BC]" to wall-clock milliseconds (Julian day × a day's ms
// + ms of the day)
bool parseTimestamp(const char* s, int len, std::int64_t& wall);
// a timestamp with zone ("…+08", "…-03:30") to the wall clock of this workstation's zone
bool parseTimestampTz(const char* s, int len, std::int64_t& wall);
// bytea's hex output ("\x0a1b…") to its bytes; out must hold (len - 2) / 2 bytes
bool decodeByteaHex(const char* s, int len, char* out, int& outLen);

// One UTF-16 unit that is not half of a pair, as UTF-8 at at; returns where it ends.
inline char* utf8Unit(char* at, char16_t c)
{
    if (c < 0x80) {
        *at++ = char(c);
    } else if (c < 0x800) {
        *at++ = char(0xc0 | (c >> 6));
        *at++ = char(0x80 | (c & 0x3f));
    } else {
        *at++ = char(0xe0 | (c >> 12));
        *at++ = char(0x80 | ((c >> 6) & 0x3f));
        *at++ = char(0x80 | (c & 0x3f));
    }
    return at;
}

inline QDate dateOf(std::int32_t jd) { return QDate::fromJulianDay(jd); }
inline QTime timeOf(std::int32_t ms) { return QTime::fromMSecsSinceStartOfDay(ms); }
QDateTime dateTimeOf(std::int64_t wall);
inline std::int64_t wallOf(const QDate& d, const QTime& t)
{
    return d.toJulianDay() * MsPerDay + (t.isValid() ? t.msecsSinceStartOfDay() : 0);
}

} // namespace pgvalue
