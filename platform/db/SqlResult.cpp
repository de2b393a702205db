/*
 * Wraps one libpq answer and turns its text fields into Qt values. The answer is held by a shared
 * pointer that clears it when the last copy goes, while each copy steps through the rows with its
 * own position. Reads by name find the column first, then go through valueAt, which checks the
 * bounds and converts by the column's type. The integer, text and currency readers take a shortcut
 * for the types they know and fall back to that same conversion for the rest.
 */
#include "SqlResult.h"

#include "PgValues.h"

#include <QByteArray>
#include <libpq-fe.h>

namespace {

// Deleter for the shared pointer: libpq allocated the answer, so PQclear must free it, not delete.
// PQclear accepts null, so a result built from a null pointer is fine too.
void clearResult(pg_result* r) { PQclear(r); }

} // namespace

SqlResult::SqlResult(pg_result* res) : res_(res, clearResult) {}

int SqlResult::size() const { return res_ ? PQntuples(res_.get()) : 0; }

int SqlResult::rowsAffected() const
{
    // PQcmdTuples gives the count as text, and an empty text for a statement that has none, such
    // as CREATE TABLE; both that and a missing answer count as 0.
    if (!res_) return 0;
    const char* n = PQcmdTuples(res_.get());
    return n && *n ? QByteArray(n).toInt() : 0;
}

bool SqlResult::next()
{
    // Past the last row the position parks at size(), so further calls stay false and the value
    // readers see no row. With 3 rows the position goes -1, 0, 1, 2, then 3 with false.
    if (row_ + 1 >= size()) {
        row_ = size();
        return false;
    }
    ++row_;
    return true;
}

bool SqlResult::seek(int row)
{
    if (row < 0 || row >= size()) {
        // A negative row puts the position before the first row, so seek(-1) returns false but
        // rewinds: the next next() stands on row 0. Too large a row parks it after the last.
        row_ = row < 0 ? -1 : size();
        return false;
    }
    row_ = row;
    return true;
}

int SqlResult::columnCount() const { return res_ ? PQnfields(res_.get()) : 0; }

QString SqlResult::columnName(int col) const
{
    // Without an answer columnCount() is 0, so this range check also keeps a null res_ from
    // reaching libpq.
    if (col < 0 || col >= columnCount()) return QString();
    return QString::fromUtf8(PQfname(res_.get(), col));
}

namespace {

// Whether the server's column name (UTF-8) is name, ignoring case. Names are ASCII almost
// always: those are compared byte by byte, folding A-Z, and most columns differ at their first
// letter; a name with any other letter is compared by Qt's full case folding.
bool sameColumnName(const char* column, const QString& name)
{
    const QChar* n = name.constData();
    const qsizetype len = name.size();
    qsizetype i = 0;
    for (; i < len; ++i) {
        const unsigned char b = static_cast<unsigned char>(column[i]);
        const char16_t u = n[i].unicode();
        // One letter outside ASCII on either side hands both whole names to Qt, since bytes of
        // UTF-8 and UTF-16 units no longer line up by index.
        if (b >= 0x80 || u >= 0x80) return QAnyStringView::compare(QUtf8StringView(column), name, Qt::CaseInsensitive) == 0;
        // The column's name ended before the one looked for, as "id" does against "id_no".
        // Returning here also keeps the loop from reading past the terminator.
        if (b == 0) return false;
        const auto lower = [](unsigned c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
        if (lower(b) != lower(u)) return false;
    }
    // All of name matched; the column's name must end here too, or "id" would match "id_no".
    return column[i] == 0;
}

} // namespace

int SqlResult::columnIndex(const QString& name) const
{
    // compared where they stand: a step looks up a dozen names in a result of twenty columns,
    // most of which an ASCII name tells apart by their length alone
    const int n = columnCount();
    // Filled once, at the first look-up. The text pointers belong to the answer in res_ and stay
    // valid as long as it is held; a copy of this object takes them along with its share of it.
    if (names_.empty() && n > 0) {
        names_.reserve(size_t(n));
        for (int c = 0; c < n; ++c) {
            const char* text = PQfname(res_.get(), c);
            int length = 0;
            bool ascii = true;
            for (; text[length]; ++length) ascii = ascii && static_cast<unsigned char>(text[length]) < 0x80;
            names_.push_back({text, length, ascii});
        }
    }
    bool asciiName = true;
    for (const QChar c : name) asciiName = asciiName && c.unicode() < 0x80;
    for (int c = 0; c < n; ++c) {
        const Name& column = names_[size_t(c)];
        // Lengths compare only when both names are ASCII: column.length counts bytes and
        // name.size() UTF-16 units, which differ for other letters.
        if (asciiName && column.ascii && column.length != name.size()) continue;
        // When two columns carry the same name, as a join can give, the leftmost one is found.
        if (sameColumnName(column.text, name)) return c;
    }
    return -1;
}

unsigned SqlResult::columnOid(int col) const
{
    // 0 is no valid type OID, so it marks a column out of range.
    return col >= 0 && col < columnCount() ? PQftype(res_.get(), col) : 0;
}

FieldType SqlResult::columnType(int col) const { return fieldTypeOfOid(columnOid(col)); }

int SqlResult::columnSize(int col) const
{
    const unsigned oid = columnOid(col);
    if (oid != 1043 && oid != 1042) return 0;   // varchar, char
    // The server stores the declared length plus 4 as the type modifier: varchar(20) has 24,
    // giving 20. Without a declared length it is -1, giving 0.
    const int mod = PQfmod(res_.get(), col);
    return mod > 4 ? mod - 4 : 0;
}

bool SqlResult::isNull(int col) const
{
    // No current row or no such column reads as NULL, in line with valueAt, which gives an invalid
    // QVariant there.
    if (row_ < 0 || row_ >= size() || col < 0 || col >= columnCount()) return true;
    return PQgetisnull(res_.get(), row_, col);
}

QVariant SqlResult::value(int col) const { return valueAt(row_, col); }

namespace {

// A numeric as the server writes one that needs no more than Currency's places and range
// ("-1234.5678", "12.5"); false for anything else, which is read as any value is.
bool plainAmount(const char* s, int len, std::int64_t& raw)
{
    int i = 0;
    const bool negative = len > 0 && s[0] == '-';
    if (negative) ++i;
    std::int64_t whole = 0;
    int digits = 0;
    for (; i < len && s[i] != '.'; ++i, ++digits) {
        // A fifteenth whole digit refuses the text, and so does any other character, such as the
        // first letter of "NaN".
        if (s[i] < '0' || s[i] > '9' || digits == 14) return false;
        whole = whole * 10 + (s[i] - '0');
    }
    if (digits == 0) return false;
    std::int64_t fraction = 0;
    int places = 0;
    if (i < len) {
        for (++i; i < len; ++i, ++places) {
            // A fifth decimal is refused even when it is 0, so nothing is rounded here.
            if (s[i] < '0' || s[i] > '9' || places == 4) return false;
            fraction = fraction * 10 + (s[i] - '0');
        }
        if (places == 0) return false;
    }
    // Pads the fraction to four places: "12.5" has fraction 5 after one place, which becomes 5000.
    for (; places < 4; ++places) fraction *= 10;
    // fourteen whole digits at most: well inside the 64-bit range of ten-thousandths
    raw = (whole * Currency::Scale + fraction) * (negative ? -1 : 1);
    return true;
}

} // namespace

int SqlResult::integer(int col) const
{
    if (res_ && row_ >= 0 && row_ < size() && col >= 0 && col < columnCount()) {
        pg_result* r = res_.get();
        const unsigned oid = PQftype(r, col);
        if (oid == 23 || oid == 21) {   // int4, int2
            // Same answer as the slow way, where an invalid QVariant turns into 0.
            if (PQgetisnull(r, row_, col)) return 0;
            std::int64_t v = 0;
            if (pgvalue::parseInt(PQgetvalue(r, row_, col), PQgetlength(r, row_, col), v)) return int(v);
        }
    }
    return value(col).toInt();
}

QString SqlResult::text(int col) const
{
    if (res_ && row_ >= 0 && row_ < size() && col >= 0 && col < columnCount()) {
        pg_result* r = res_.get();
        const unsigned oid = PQftype(r, col);
        if (oid == 1043 || oid == 25) {   // varchar, text
            if (PQgetisnull(r, row_, col)) return QString();
            return QString::fromUtf8(PQgetvalue(r, row_, col), PQgetlength(r, row_, col));
        }
    }
    return value(col).toString();
}

Currency SqlResult::currency(int col) const
{
    // Only a numeric that is not NULL takes the shortcut; whatever plainAmount refuses goes
    // through fromVariant below.
    if (res_ && row_ >= 0 && row_ < size() && col >= 0 && col < columnCount() && PQftype(res_.get(), col) == 1700
        && !PQgetisnull(res_.get(), row_, col)) {
        std::int64_t raw = 0;
        if (plainAmount(PQgetvalue(res_.get(), row_, col), PQgetlength(res_.get(), row_, col), raw)) return Currency::fromRaw(raw);
    }
    return Currency::fromVariant(value(col));
}

// An unknown name becomes column -1, which valueAt answers with an invalid QVariant.
QVariant SqlResult::value(const QString& name) const { return value(columnIndex(name)); }

QVariant SqlResult::valueAt(int row, int col) const
{
    if (!res_ || row < 0 || row >= size() || col < 0 || col >= columnCount()) return QVariant();
    pg_result* r = res_.get();
    // Must come before the text is looked at: libpq hands out an empty string for NULL, which
    // could not be told from an empty text.
    if (PQgetisnull(r, row, col)) return QVariant();
    const char* s = PQgetvalue(r, row, col);
    const int len = PQgetlength(r, row, col);
    const unsigned oid = PQftype(r, col);
    switch (fieldTypeOfOid(oid)) {
    case FieldType::Integer: {
        std::int64_t v = 0;
        // A number the parser refuses leaves the switch and is returned as its text, so the caller
        // still sees what the server sent.
        if (pgvalue::parseInt(s, len, v)) return int(v);
        break;
    }
    case FieldType::LargeInt: {
        std::int64_t v = 0;
        if (pgvalue::parseInt(s, len, v)) return qlonglong(v);
        break;
    }
    case FieldType::Float: {
        double v = 0;
        if (pgvalue::parseDouble(s, len, v)) return v;
        break;
    }
    case FieldType::Boolean:
        return len > 0 && s[0] == 't';
    case FieldType::Date: {
        std::int32_t jd = 0;
        // Unlike the numbers, a date, time or timestamp that cannot be parsed gives an invalid
        // value of its own type, not the text.
        if (pgvalue::parseDate(s, len, jd)) return pgvalue::dateOf(jd);
        return QDate();
    }
    case FieldType::Time: {
        std::int32_t ms = 0;
        if (pgvalue::parseTime(s, len, ms)) return pgvalue::timeOf(ms);
        return QTime();
    }
    case FieldType::DateTime: {
        std::int64_t wall = 0;
        // 1184 is timestamptz, whose text carries a zone offset and so needs its own parser; a
        // plain timestamp has none.
        const bool ok = oid == 1184 ? pgvalue::parseTimestampTz(s, len, wall) : pgvalue::parseTimestamp(s, len, wall);
        if (ok) return pgvalue::dateTimeOf(wall);
        return QDateTime();
    }
    case FieldType::Blob: {
        // The hex form is "\x" and two digits a byte: "\x4142" is 6 characters, so (6 - 2) / 2 = 2
        // bytes. The buffer is left uncleared because the decoder fills it.
        QByteArray out(len > 2 ? (len - 2) / 2 : 0, Qt::Uninitialized);
        int n = 0;
        if (pgvalue::decodeByteaHex(s, len, out.data(), n)) return out;
        // Not in hex form: the characters are handed over as they came, copied so that they
        // outlive the answer.
        return QByteArray(s, len);
    }
    default:
        break;
    }
    // numeric stays exact text; everything else is text
    return QString::fromUtf8(s, len);
}
