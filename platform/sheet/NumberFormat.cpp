/*
 * Turns a number format into a kind and a serial number into date text. A format code goes through
 * classifyFormat, a bare id through builtinFormat; dateCell maps the resulting kind to the type
 * serialToDateText is asked for. That type is only a wish, so callers must use *actual. No state
 * is shared between the functions.
 */
#include "NumberFormat.h"

#include <QDateTime>
#include <QTime>
#include <cmath>

namespace sheet::wire {

NumberKind classifyFormat(std::string_view code)
{
    bool date = false, time = false, month = false;
    bool quoted = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (quoted) {
            if (c == '"') quoted = false;
            continue;
        }
        switch (c) {
        case '"': quoted = true; break;
        // The character after these is skipped too: in 0\d the d is literal, so the code stays
        // Plain.
        case '\\':
        case '_':
        case '*': ++i; break;
        case ';': i = code.size(); break;
        case '[': {
            const std::size_t end = code.find(']', i);
            if (end == std::string_view::npos) return NumberKind::Plain;
            // [h], [mm], [ss]: elapsed time
            const std::string_view inner = code.substr(i + 1, end - i - 1);
            // Without the empty check, [] would pass as elapsed time, since nothing in it fails
            // the search.
            if (!inner.empty() && inner.find_first_not_of("hHmMsS") == std::string_view::npos) time = true;
            i = end;
            break;
        }
        case 'y': case 'Y': case 'd': case 'D': date = true; break;
        case 'h': case 'H': case 's': case 'S': time = true; break;
        case 'm': case 'M': month = true; break;
        default: break;
        }
    }
    if (month && !time) date = true;   // "m" beside hours or seconds are minutes
    if (date && time) return NumberKind::DateTime;
    if (date) return NumberKind::Date;
    if (time) return NumberKind::Time;
    return NumberKind::Plain;
}

// 27 to 36 and 50 to 58 are the dates and times of the Chinese versions.
NumberKind builtinFormat(std::size_t id)
{
    switch (id) {
    case 14: case 15: case 16: case 17:
    case 27: case 28: case 29: case 30: case 31: case 36:
    case 50: case 51: case 52: case 53: case 54: case 57: case 58:
        return NumberKind::Date;
    case 22:
        return NumberKind::DateTime;
    case 18: case 19: case 20: case 21: case 32: case 33: case 34: case 35:
    case 45: case 46: case 47: case 55: case 56:
        return NumberKind::Time;
    default:
        return NumberKind::Plain;
    }
}

bool serialToDateText(double serial, const QDate& origin, Cell wanted, Cell* actual, QByteArray* text)
{
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466 || !origin.isValid()) return false;
    double days = std::floor(serial);
    qint64 secs = qRound64((serial - days) * 86400.0);
    // Rounding can fill the day: 0.999999 gives 86399.91, so 86400 seconds. Uncarried, addSecs
    // would wrap to midnight of the same day.
    if (secs >= 86400) {
        days += 1;
        secs -= 86400;
    }
    const QTime time = QTime(0, 0).addSecs(int(secs));
    // A time alone cannot hold whole days: 0.5 gives 12:00:00, but 1.5 falls through to a
    // date-time.
    if (wanted == CellTime && days == 0) {
        *actual = CellTime;
        *text = time.toString(QStringLiteral("HH:mm:ss")).toUtf8();
        return true;
    }
    const QDate date = origin.addDays(qint64(days));
    // A date with seconds left over becomes a date-time, so its time of day is kept.
    if (wanted == CellDate && secs == 0) {
        *actual = CellDate;
        *text = date.toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
        return true;
    }
    *actual = CellDateTime;
    *text = QDateTime(date, time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
    return true;
}

} // namespace sheet::wire
