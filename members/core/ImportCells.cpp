#include "ImportCells.h"

#include "core/ShownDates.h"

#include <algorithm>

namespace members {

namespace {

// The digits after the point that carry a value, of a number as typed or read from a cell
// ("12.50" 1, "1.23456e2" 3, "1200" 0); -1 when the text is no plain number.
int significantDecimals(const QString& cell)
{
    QString t = cell.trimmed();
    t.remove(QLatin1Char(','));
    if (t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-'))) t.remove(0, 1);
    int exponent = 0;
    const qsizetype e = t.indexOf(QLatin1Char('e'), 0, Qt::CaseInsensitive);
    if (e >= 0) {
        bool ok = false;
        exponent = t.mid(e + 1).toInt(&ok);
        if (!ok) return -1;
        t.truncate(e);
    }
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    QString digits = t;
    qsizetype scale = 0;
    if (point >= 0) {
        digits.remove(point, 1);
        scale = t.size() - point - 1;
    }
    scale -= exponent;
    // trailing zeros carry nothing
    while (scale > 0 && digits.endsWith(QLatin1Char('0'))) {
        digits.chop(1);
        --scale;
    }
    return int(std::max<qsizetype>(scale, 0));
}

} // namespace

Result<QDate> importDate(const QString& caption, const QString& cell)
{
    const QString t = cell.trimmed().left(10);
    for (const char* fmt : {"yyyy-MM-dd", "yyyy/M/d", "yyyy-M-d", "yyyy.M.d", "yyyyMMdd"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(fmt));
        if (!d.isValid()) continue;
        if (!dates::shown(d)) {
            const QString f = QStringLiteral("yyyy-MM-dd");
            return Result<QDate>::refuse(caption
                                         + QStringLiteral("超出范围（%1至%2）：").arg(dates::firstShown().toString(f),
                                                                                    dates::lastShown().toString(f))
                                         + cell.trimmed());
        }
        return d;
    }
    return Result<QDate>::refuse(caption + QStringLiteral("不是日期"));
}

Result<Currency> importPositiveAmount(const QString& caption, const QString& cell)
{
    const std::optional<Currency> amount = Currency::parse(cell);
    // decimals first: 0.00001 is a figure the program would round to nothing, not a zero typed
    if (amount && significantDecimals(cell) > 4)
        return Result<Currency>::refuse(caption + QStringLiteral("超过4位小数：") + cell.trimmed());
    if (!amount || !(*amount > Currency())) return Result<Currency>::refuse(caption + QStringLiteral("不是大于0的金额"));
    return *amount;
}

} // namespace members
