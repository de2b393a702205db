/*
 * Turns the text of a spreadsheet cell into a date, an amount or a whole number, or into the fault
 * sentence to report for it. An import first asks ImportCellFault() whether the cell holds
 * anything readable, then passes its text to the check for its type; texts bound for a table are
 * measured by ImportTextWidths. The checks run in a fixed order and the first that fails supplies
 * the sentence, so moving one changes what the user is told.
 */
#include "ImportCells.h"

#include "core/ShownDates.h"
#include "docs/DocRoutines.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "sheet/Workbook.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

QString outOfRange(const QString& column, const QString& text)
{
    const QString f = QStringLiteral("yyyy-MM-dd");
    // The cell's text is added after arg() has run, so a "%1" typed in the cell is not taken for a
    // placeholder.
    return column + QStringLiteral("超出范围（%1至%2）：").arg(dates::firstShown().toString(f), dates::lastShown().toString(f)) + text;
}

// The decimals of a number as written, trailing zeros not counted and the exponent of
// "1.5e-6" moving the point. The text is one Currency::parse read.
int decimalsOf(QString t)
{
    t.remove(QLatin1Char(','));
    int exponent = 0;
    const qsizetype e = t.indexOf(QRegularExpression(QStringLiteral("[eE]")));
    if (e >= 0) {
        exponent = t.mid(e + 1).toInt();
        t.truncate(e);
    }
    const qsizetype point = t.indexOf(QLatin1Char('.'));
    QString fraction = point < 0 ? QString() : t.mid(point + 1);
    while (fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
    // "1,234.50" gives 1, "1.5e-6" gives 1 + 6 = 7, and "2e3" gives -3: a result of zero or less
    // means a whole number.
    return int(fraction.size()) - exponent;
}

// A workbook's serial day number: days since 1899-12-30, the fraction the time of day.
std::optional<QDateTime> serialDay(const QString& t)
{
    static const QRegularExpression plain(QStringLiteral("^\\d+(\\.\\d+)?$"));
    if (!plain.match(t).hasMatch()) return std::nullopt;
    // The day after the last shown one is still a valid date, so ImportDateTime() gets past its
    // validity test and reports the range instead.
    const double serial = t.toDouble();
    // beyond any day a date box holds: told as out of range, without overflowing the calendar
    if (serial > 4e6) return QDateTime(dates::lastShown().addDays(1), QTime(0, 0));
    const qint64 days = qint64(std::floor(serial));
    // Rounded to whole seconds: 45000.5 is 2023-03-15 12:00. A fraction such as .999999 rounds to
    // 86400 seconds, which addSecs() carries to the next midnight, where a QTime built from it
    // would be invalid.
    const qint64 seconds = qint64(std::llround((serial - double(days)) * 86400.0));
    return QDateTime(QDate(1899, 12, 30).addDays(days), QTime(0, 0)).addSecs(seconds);
}

} // namespace

CellValue<QDateTime> ImportDateTime(const QString& column, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    // The \2 demands the same separator twice, so "2024-3/5" is no date. Up to six year digits let
    // "20240-3-5" through as a real date, to be told as out of range. A serial such as "45000.5"
    // has a single point, fails here and goes to serialDay().
    static const QRegularExpression re(QStringLiteral(
        "^(\\d{1,6})([-/.])(\\d{1,2})\\2(\\d{1,2})(?:[ T](\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?$"));
    std::optional<QDateTime> read;
    if (const QRegularExpressionMatch m = re.match(t); m.hasMatch()) {
        const QDate d(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
        // Without seconds captured(7) is empty and toInt() makes it 0.
        const QTime time = m.capturedLength(5) ? QTime(m.captured(5).toInt(), m.captured(6).toInt(), m.captured(7).toInt())
                                               : QTime(0, 0);
        // "2024-2-30" or an hour of 25 leaves read empty and so becomes the fault for an invalid
        // date.
        if (d.isValid() && time.isValid()) read = QDateTime(d, time);
    } else {
        read = serialDay(t);
    }
    if (!read || !read->isValid()) return {std::nullopt, column + QStringLiteral("不是有效的日期：") + t};
    if (!dates::shown(read->date())) return {std::nullopt, outOfRange(column, t)};
    return {read, QString()};
}

CellValue<Currency> ImportAmount(const QString& column, const QString& text, CellSign sign)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    const std::optional<Currency> v = Currency::parse(t);
    // a number of more digits than any amount holds is told as such, not as no number
    const QString beyond = column + QStringLiteral("超出范围") + Currency::limitText() + QStringLiteral("：") + t;
    if (!v && Currency::isPlainNumber(t)) return {std::nullopt, beyond};
    if (!v) return {std::nullopt, column + QStringLiteral("不是有效的数字：") + t + Currency::separatorFault(t)};
    // The sign is tested before the limit, so a huge negative figure that could be parsed is told
    // as negative, not as too large.
    if (sign == CellSign::NotNegative && v->isNegative()) return {std::nullopt, column + QStringLiteral("不能为负数：") + t};
    if (sign == CellSign::Positive && v->isNegative()) return {std::nullopt, column + QStringLiteral("必须大于0：") + t};
    if (!v->withinLimit()) return {std::nullopt, beyond};
    // Counted in the text, because the parsed value holds four decimals at most; "1.50000" passes,
    // as trailing zeros do not count. The test for zero has to follow, or "0.00001" would be
    // called a zero.
    if (decimalsOf(t) > 4) return {std::nullopt, column + QStringLiteral("最多4位小数：") + t};
    if (sign == CellSign::Positive && v->isZero()) return {std::nullopt, column + QStringLiteral("必须大于0：") + t};
    return {v, QString()};
}

CellValue<int> ImportWholeNumber(const QString& column, const QString& text, CellSign sign)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    const std::optional<Currency> v = Currency::parse(t);
    // "5.0" and "2.50e1" (25) count as whole, "2.5" does not. The bounds are tested here because
    // the cast to int at the end would change a larger value silently.
    const bool whole = v && decimalsOf(t) <= 0 && v->units() >= std::numeric_limits<int>::min()
        && v->units() <= std::numeric_limits<int>::max();
    if (!whole) return {std::nullopt, column + QStringLiteral("不是有效的整数：") + t};
    if (sign == CellSign::NotNegative && v->isNegative()) return {std::nullopt, column + QStringLiteral("不能为负数：") + t};
    if (sign == CellSign::Positive && !(v->units() > 0)) return {std::nullopt, column + QStringLiteral("必须大于0：") + t};
    return {int(v->units()), QString()};
}

QString ImportCellFault(const sheet::Workbook& book, int row, const QString& column, const QString& caption)
{
    const QString letters = column.trimmed().toUpper();
    // The three faults below all come from cells of type Error. An unstorable text is asked for
    // first, then an error value; what remains is the formula without a result.
    if (letters.isEmpty() || book.type(row, letters) != sheet::CellType::Error) return QString();
    const QString named = caption + QStringLiteral("（%1列）").arg(letters);
    if (book.unstorable(row, letters))
        return named + QStringLiteral("含有不能保存的字符（空字符或残缺的文字），请在电子表格程序中改正后再导入");
    const QString value = book.errorValue(row, letters);
    if (!value.isEmpty()) return named + QStringLiteral("是错误值：") + value;
    return named + QStringLiteral("是公式，但没有保存计算结果（请在电子表格程序中重新计算并保存后再导入）");
}

QString ImportCellFault(const sheet::Workbook& book, int row, int column, const QString& caption)
{
    return column > 0 ? ImportCellFault(book, row, ColumnLetters(column), caption) : QString();
}

ImportTextWidths::ImportTextWidths(Connection& db, const QString& table)
{
    // Read once, so that fault() needs no query per cell. Columns without a bound are left out and
    // get width 0 from width(); a table not found in the current schema yields no rows, and then
    // no text is ever too long.
    DataSet q(db);
    q.open(QStringLiteral("SELECT lower(column_name) AS c, character_maximum_length AS n FROM information_schema.columns"
                          " WHERE table_schema = current_schema() AND table_name = lower(:t) AND character_maximum_length IS NOT NULL"),
           {{QStringLiteral(":t"), table}});
    for (int r = 0; r < q.recordCount(); ++r) widths_.insert(q.value(r, QStringLiteral("c")).toString(), q.value(r, QStringLiteral("n")).toInt());
}

int ImportTextWidths::width(const QString& column) const { return widths_.value(column.toLower(), 0); }

QString ImportTextWidths::fault(const QString& column, const QString& caption, const QString& text) const
{
    // size() counts UTF-16 units, never fewer than the characters, so a short text passes without
    // conversion. With a bound of 10, nine letters and one emoji have size 11 but 10 characters,
    // and fit.
    const int most = width(column);
    // the database counts characters, not the halves of a character beyond the basic plane
    if (most <= 0 || text.size() <= most || text.toUcs4().size() <= most) return QString();
    return caption + QStringLiteral("超过%1个字符").arg(most);
}
