#include "Connection.h"

#include "PgValues.h"
#include "SqlText.h"
#include "ValueBytes.h"

#include "core/Currency.h"
#include "core/Variants.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QLocale>
#include <QTime>
#include <QRegularExpression>
#include <QUuid>
#include <QVarLengthArray>
#include <chrono>
#include <cerrno>
#include <climits>
#include <cstring>
#include <cmath>
#include <exception>
#include <optional>
#include <libpq-fe.h>
#include <poll.h>
#include <thread>
#include <vector>

namespace {

Connection* g_main = nullptr;

Connection::LostCommitNote& lostCommitNote()
{
    static Connection::LostCommitNote note;
    return note;
}

constexpr Oid UnknownOid = 0;
constexpr Oid BoolIntOid = 23;   // flags are integers in this schema
constexpr Oid Int4Oid = 23;
constexpr Oid Int8Oid = 20;
constexpr Oid TextOid = 25;
constexpr Oid NumericOid = 1700;
constexpr Oid DateOid = 1082;
constexpr Oid TimeOid = 1083;
constexpr Oid TimestampOid = 1114;
constexpr Oid ByteaOid = 17;
constexpr Oid JsonOid = 114;

// One value as it goes to the server: its bytes are at offset in the statement's buffer of
// values (Connection::Statement::bytes), followed by a NUL, as libpq reads a value in text form.
struct Encoded {
    Oid oid = UnknownOid;
    qsizetype offset = 0, length = 0;
    bool null = false;
    bool binary = false;
};

void appendBytes(ValueBytes& out, const char* data, size_t n) { out.append(data, n); }

[[noreturn]] void refuse(const QString& name, const QString& why, const QString& sql)
{
    throw DbError(DbError::BadValue, QStringLiteral("the value of :%1 %2").arg(name, why), QString(), sql);
}

// The texts of numbers, dates and times as the server reads them, written into a buffer of
// their own: every step sends a dozen of them.
char* digits(char* at, std::uint64_t n, int width = 1)
{
    // two digits a division
    static constexpr char pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                    "8081828384858687888990919293949596979899";
    char tmp[24];
    char* end = tmp + sizeof tmp;
    char* p = end;
    while (n >= 100) {
        const unsigned r = unsigned(n % 100);
        n /= 100;
        *--p = pairs[2 * r + 1];
        *--p = pairs[2 * r];
    }
    if (n >= 10) {
        *--p = pairs[2 * n + 1];
        *--p = pairs[2 * n];
    } else {
        *--p = char('0' + n);
    }
    while (end - p < width) *--p = '0';
    const size_t len = size_t(end - p);
    std::memcpy(at, p, len);
    return at + len;
}

char* integerInto(char* at, qint64 n)
{
    if (n < 0) *at++ = '-';
    return digits(at, n < 0 ? 0 - std::uint64_t(n) : std::uint64_t(n));
}

char* dateInto(char* at, const QDate& d)
{
    const int y = d.year();
    at = digits(at, std::uint64_t(y < 0 ? -y : y), 4);
    *at++ = '-';
    at = digits(at, std::uint64_t(d.month()), 2);
    *at++ = '-';
    return digits(at, std::uint64_t(d.day()), 2);
}

char* timeInto(char* at, const QTime& t)
{
    at = digits(at, std::uint64_t(t.hour()), 2);
    *at++ = ':';
    at = digits(at, std::uint64_t(t.minute()), 2);
    *at++ = ':';
    at = digits(at, std::uint64_t(t.second()), 2);
    *at++ = '.';
    return digits(at, std::uint64_t(t.msec()), 3);
}

// A date, a time or both, with " BC" for a year before the common era.
char* dateTimeInto(char* at, const QDate* d, const QTime* t)
{
    if (d) at = dateInto(at, *d);
    if (d && t) *at++ = ' ';
    if (t) at = timeInto(at, *t);
    if (d && d->year() < 0) {
        std::memcpy(at, " BC", 3);
        at += 3;
    }
    return at;
}

// An amount with its four decimals ("-12.5000").
char* currencyInto(char* at, const Currency& c)
{
    const std::int64_t raw = c.raw();
    const std::uint64_t a = raw < 0 ? 0 - std::uint64_t(raw) : std::uint64_t(raw);
    if (raw < 0) *at++ = '-';
    at = digits(at, a / std::uint64_t(Currency::Scale));
    *at++ = '.';
    return digits(at, a % std::uint64_t(Currency::Scale), 4);
}

// Text as UTF-8 at the end of out, with the NUL that ends it. The text is refused where the
// database could not keep it (a NUL character, half of a surrogate pair); a text with a NUL is
// refused for that first.
void utf8Into(ValueBytes& out, QStringView s, const QString& name, const QString& sql)
{
    char* at = out.extend(size_t(s.size()) * 3 + 1);   // the most a UTF-16 unit takes (a pair takes 4 for 2)
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i].unicode();
        if (c == 0) refuse(name, QStringLiteral("contains a NUL character, which database text cannot hold"), sql);
        if (QChar::isSurrogate(c)) {
            if (!QChar::isHighSurrogate(c) || i + 1 >= n || !QChar::isLowSurrogate(s[i + 1].unicode())) {
                if (s.contains(QChar(0))) refuse(name, QStringLiteral("contains a NUL character, which database text cannot hold"), sql);
                refuse(name, QStringLiteral("contains broken Unicode text"), sql);
            }
            const char32_t u = QChar::surrogateToUcs4(c, s[++i].unicode());
            *at++ = char(0xf0 | (u >> 18));
            *at++ = char(0x80 | ((u >> 12) & 0x3f));
            *at++ = char(0x80 | ((u >> 6) & 0x3f));
            *at++ = char(0x80 | (u & 0x3f));
        } else {
            at = pgvalue::utf8Unit(at, c);
        }
    }
    *at++ = '\0';
    out.truncate(size_t(at - out.data()));
}

// Encodes v at the end of out, each value written straight into the statement's one buffer.
Encoded encode(ValueBytes& out, const QVariant& v, const QString& name, const QString& sql)
{
    Encoded e;
    if (isNullValue(v)) {
        e.null = true;
        return e;
    }
    e.offset = qsizetype(out.size());
    // a number, date or time: written into a buffer of its own first, then appended
    char buf[64];
    char* at = nullptr;
    const QMetaType type = typeOf(v);
    if (type == QMetaType::fromType<Currency>()) {
        e.oid = NumericOid;
        at = currencyInto(buf, *static_cast<const Currency*>(v.constData()));
    } else if (type == QMetaType::fromType<SqlJson>()) {
        e.oid = JsonOid;
        const QByteArray& text = static_cast<const SqlJson*>(v.constData())->text;
        appendBytes(out, text.constData(), size_t(text.size()));
        out.push_back('\0');
        e.length = text.size();
        return e;
    } else {
        switch (type.id()) {
        case QMetaType::Bool:
            e.oid = BoolIntOid;
            buf[0] = v.toBool() ? '1' : '0';
            at = buf + 1;
            break;
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort:
        case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar: case QMetaType::Long:
        case QMetaType::LongLong: {
            const qint64 n = type.id() == QMetaType::Int ? qint64(*static_cast<const int*>(v.constData())) : v.toLongLong();
            e.oid = n >= INT_MIN && n <= INT_MAX ? Int4Oid : Int8Oid;
            at = integerInto(buf, n);
            break;
        }
        case QMetaType::ULong: case QMetaType::ULongLong: {
            const quint64 n = v.toULongLong();
            e.oid = n <= quint64(INT_MAX) ? Int4Oid : (n <= quint64(LLONG_MAX) ? Int8Oid : NumericOid);
            at = digits(buf, n);
            break;
        }
        case QMetaType::Double: case QMetaType::Float: {
            const double d = v.toDouble();
            if (!std::isfinite(d)) refuse(name, QStringLiteral("is not a finite number (NaN or infinity)"), sql);
            // numeric, as a number written in the statement would be
            e.oid = NumericOid;
            const QByteArray text = QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
            appendBytes(out, text.constData(), size_t(text.size()) + 1);   // with its NUL
            e.length = text.size();
            return e;
        }
        case QMetaType::QDate: {
            const QDate d = v.toDate();
            if (!d.isValid()) {
                e.null = true;
                return e;
            }
            e.oid = DateOid;
            at = dateTimeInto(buf, &d, nullptr);
            break;
        }
        case QMetaType::QDateTime: {
            // the wall-clock time the value shows, as the timestamp columns hold it
            const QDateTime dt = v.toDateTime();
            if (!dt.isValid()) {
                e.null = true;
                return e;
            }
            e.oid = TimestampOid;
            const QDate d = dt.date();
            const QTime t = dt.time();
            at = dateTimeInto(buf, &d, &t);
            break;
        }
        case QMetaType::QTime: {
            const QTime t = v.toTime();
            if (!t.isValid()) {
                e.null = true;
                return e;
            }
            e.oid = TimeOid;
            at = dateTimeInto(buf, nullptr, &t);
            break;
        }
        case QMetaType::QByteArray: {
            e.oid = ByteaOid;
            e.binary = true;
            const QByteArray& bytes = *static_cast<const QByteArray*>(v.constData());
            appendBytes(out, bytes.constData(), size_t(bytes.size()));
            out.push_back('\0');
            e.length = bytes.size();
            return e;
        }
        case QMetaType::QString:
            // text of no declared type: the server reads it as the type its place needs
            utf8Into(out, *static_cast<const QString*>(v.constData()), name, sql);
            e.length = qsizetype(out.size()) - e.offset - 1;
            return e;
        case QMetaType::QChar:
            break;
        default:
            if (!v.canConvert<QString>())
                refuse(name, QStringLiteral("has a type that cannot be sent to the database (%1)")
                                 .arg(QString::fromLatin1(type.name())), sql);
            break;
        }
    }
    if (at) {
        e.length = at - buf;
        *at++ = '\0';
        appendBytes(out, buf, size_t(at - buf));
        return e;
    }
    // text of no declared type: the server reads it as the type its place needs
    utf8Into(out, v.toString(), name, sql);
    e.length = qsizetype(out.size()) - e.offset - 1;
    return e;
}

constexpr char hexDigits[] = "0123456789abcdef";

// The n bytes at p written at out as the characters of a JSON string (without its quotes):
// quotes, backslashes and control characters escaped. out has room for 6 bytes a byte; the
// end of what was written is returned.
char* jsonStringInto(char* out, const char* p, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (c >= 0x20 && c != '"' && c != '\\') {
            *out++ = char(c);
        } else if (c == '"' || c == '\\') {
            *out++ = '\\';
            *out++ = char(c);
        } else {
            const char esc[6] = {'\\', 'u', '0', '0', hexDigits[c >> 4], hexDigits[c & 15]};
            std::memcpy(out, esc, 6);
            out += 6;
        }
    }
    return out;
}

bool isIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool isIdent(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// After a placeholder at j: "IS [NOT] NULL", "ISNULL" or "NOTNULL".
bool nullTestFollows(const QString& s, qsizetype j)
{
    const qsizetype n = s.size();
    auto skipBlank = [&] { while (j < n && s[j].isSpace()) ++j; };
    auto word = [&](QLatin1String w) {
        if (j + w.size() > n || QStringView(s).mid(j, w.size()).compare(w, Qt::CaseInsensitive) != 0) return false;
        if (j + w.size() < n && (isIdent(s[j + w.size()]) || s[j + w.size()] == QLatin1Char('$'))) return false;
        j += w.size();
        return true;
    };
    skipBlank();
    if (word(QLatin1String("ISNULL")) || word(QLatin1String("NOTNULL"))) return true;
    if (!word(QLatin1String("IS"))) return false;
    skipBlank();
    if (word(QLatin1String("NOT"))) skipBlank();
    return word(QLatin1String("NULL"));
}

// The server's primary message without the values it may quote: data errors
// (invalid input syntax, out of range, …) repeat the offending value in double quotes.
QString withoutQuotedValue(const QString& primary, const QString& state)
{
    if (!state.startsWith(QLatin1String("22"))) return primary;
    const qsizetype a = primary.indexOf(QLatin1Char('"'));
    const qsizetype b = primary.lastIndexOf(QLatin1Char('"'));
    if (a < 0 || b <= a) return primary;
    return primary.left(a + 1) + QStringLiteral("…") + primary.mid(b);
}

// The first line of a libpq message, without its severity prefix.
QString clientMessage(const char* text)
{
    QString m = QString::fromUtf8(text).trimmed();
    for (const char* prefix : {"ERROR:", "FATAL:", "PANIC:"})
        if (m.startsWith(QLatin1String(prefix))) m = m.mid(int(qstrlen(prefix))).trimmed();
    return m;
}

bool isBrokenState(const QString& state)
{
    return state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") || state == QLatin1String("57P02")
        || state == QLatin1String("57P03") || state == QLatin1String("25P03");
}

} // namespace

// A statement ready to send: its text with $n placeholders and the values beside it, their
// bytes one after the other in one buffer (a statement sends dozens of them).
struct Connection::Statement {
    QByteArray text;
    size_t textHash = 0;   // qHash of text where translate knew it; 0: not worked out
    bool simple = false;   // no parameters: the simple protocol, as the text stands
    ValueBytes bytes;      // the values' bytes (Encoded)
    QVarLengthArray<Oid, 16> types;
    QVarLengthArray<qsizetype, 16> offsets;   // of each value in bytes; -1: NULL
    QVarLengthArray<const char*, 16> values;
    QVarLengthArray<int, 16> lengths;
    QVarLengthArray<int, 16> formats;

    Statement() = default;
    // values point into bytes: a copy points into its own (a move takes the buffer along)
    Statement(const Statement& o)
        : text(o.text), textHash(o.textHash), simple(o.simple), bytes(o.bytes), types(o.types), offsets(o.offsets),
          lengths(o.lengths), formats(o.formats)
    {
        if (!o.values.isEmpty()) finish();
    }
    Statement& operator=(const Statement& o)
    {
        if (this != &o) {
            Statement copy(o);
            *this = std::move(copy);
        }
        return *this;
    }
    Statement(Statement&&) = default;
    Statement& operator=(Statement&&) = default;

    void reserve(qsizetype n)
    {
        types.reserve(n);
        offsets.reserve(n);
        lengths.reserve(n);
        formats.reserve(n);
        bytes.reserve(size_t(n) * 16);
    }
    int add(const Encoded& e)
    {
        types.push_back(e.oid);
        offsets.push_back(e.null ? -1 : e.offset);
        lengths.push_back(e.null ? 0 : int(e.length));
        formats.push_back(e.binary ? 1 : 0);
        return int(types.size());
    }
    // The values' formats for libpq: none where every value is text (as most statements'
    // are), which sends one code for all instead of one a value.
    const int* formatsOrNone() const
    {
        for (const int f : formats)
            if (f != 0) return formats.data();
        return nullptr;
    }
    // Once every value is in: where each one's bytes are.
    void finish()
    {
        values.resize(offsets.size());
        for (qsizetype i = 0; i < offsets.size(); ++i) values[i] = offsets[i] < 0 ? nullptr : bytes.data() + offsets[i];
    }
};

struct Connection::Deferred {
    int depth = 0;
    QString sql;
    Statement st;
    std::shared_ptr<AheadAnswer> answer;   // runAhead: its rows are kept there
};

namespace {

// A statement's text as translate() reads it: the text between its placeholders (UTF-8) and,
// for each placeholder, its name (lower case) and whether it stands alone before IS [NOT]
// NULL. Read once per text and thread: steps send the same texts again and again.
struct TextTemplate {
    std::vector<QByteArray> text;   // one more than the placeholders
    qsizetype length = 0;           // of all the text
    struct Placeholder {
        QString name;
        QString written;            // as the text wrote it, for the message of a missing value
        bool aloneBeforeNullTest = false;
    };
    std::vector<Placeholder> placeholders;
    bool anyNullTest = false;       // a placeholder stands alone before a null test
    // The last rendering for one list of value names (the same step sends the same names in
    // the same order): for each placeholder the value it takes, and the text with $n. Only
    // where no placeholder stands before a null test (there the text depends on the values).
    struct Rendering {
        std::vector<QString> names;
        std::vector<int> itemOf;
        QByteArray text;
        size_t textHash = 0;
    };
    mutable std::optional<Rendering> last;
};

std::shared_ptr<const TextTemplate> readTemplate(const QString& sql)
{
    auto t = std::make_shared<TextTemplate>();
    QString out;
    out.reserve(sql.size() + 16);
    const qsizetype n = sql.size();
    qsizetype i = 0;
    QChar lastSig;   // the last character of code copied (not blank, not a comment)
    QString lastWord;   // the last keyword or name copied, when it is the last code
    // "x BETWEEN a AND :v IS NULL" means "(x BETWEEN a AND :v) IS NULL": after AND the
    // placeholder stands alone only where no BETWEEN can be open
    const bool hasBetween = sql.contains(QLatin1String("between"), Qt::CaseInsensitive);
    auto copy = [&](qsizetype from, qsizetype to) {
        out += QStringView(sql).mid(from, to - from);
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // quoted text or identifier; E'…' text escapes with backslashes
            const bool escapes = c == QLatin1Char('\'') && i > 0 && (sql[i - 1] == QLatin1Char('E') || sql[i - 1] == QLatin1Char('e'))
                && (i < 2 || !isIdent(sql[i - 2]));
            const qsizetype start = i++;
            while (i < n) {
                if (escapes && sql[i] == QLatin1Char('\\')) {
                    i += 2;
                    continue;
                }
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            i = std::min(i, n);
            copy(start, i);
            lastSig = c;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            const qsizetype start = i;
            while (i < n && sql[i] != QLatin1Char('\n')) ++i;
            copy(start, i);
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            // block comments nest
            const qsizetype start = i;
            int depth = 0;
            while (i < n) {
                if (sql[i] == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
                    ++depth;
                    i += 2;
                } else if (sql[i] == QLatin1Char('*') && i + 1 < n && sql[i + 1] == QLatin1Char('/')) {
                    i += 2;
                    if (--depth == 0) break;
                } else {
                    ++i;
                }
            }
            copy(start, i);
        } else if (c == QLatin1Char('$') && i + 1 < n && (i == 0 || !isIdent(sql[i - 1]))
                   && (sql[i + 1] == QLatin1Char('$') || isIdentStart(sql[i + 1]))) {
            // dollar quoting: $tag$ … $tag$
            qsizetype j = i + 1;
            while (j < n && isIdent(sql[j])) ++j;
            if (j < n && sql[j] == QLatin1Char('$')) {
                const QString tag = sql.mid(i, j - i + 1);
                const qsizetype end = sql.indexOf(tag, j + 1);
                const qsizetype stop = end < 0 ? n : end + tag.size();
                copy(i, stop);
                i = stop;
                lastSig = QLatin1Char('$');
            } else {
                out += c;
                ++i;
                lastSig = c;
            }
        } else if (c == QLatin1Char(':') && i + 1 < n && sql[i + 1] == QLatin1Char(':')) {
            out += QLatin1String("::");
            i += 2;
            lastSig = c;
        } else if (c == QLatin1Char(':') && i + 1 < n && isIdentStart(sql[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && isIdent(sql[j])) ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            // the whole left side of a null test: after an opening parenthesis, a comma, or a
            // keyword that binds less tightly than IS (not after an operator, LIKE, …)
            static const QSet<QString> before = {
                QStringLiteral("SELECT"), QStringLiteral("WHERE"), QStringLiteral("OR"), QStringLiteral("NOT"),
                QStringLiteral("WHEN"), QStringLiteral("THEN"), QStringLiteral("ELSE"), QStringLiteral("ON"),
                QStringLiteral("HAVING"), QStringLiteral("BY"), QStringLiteral("RETURNING"), QStringLiteral("DISTINCT")};
            const bool standsAlone = lastSig.isNull() || lastSig == QLatin1Char('(') || lastSig == QLatin1Char(',')
                || (isIdentStart(lastSig)
                    && (before.contains(lastWord) || (lastWord == QLatin1String("AND") && !hasBetween)));
            t->text.push_back(out.toUtf8());
            out.clear();
            t->placeholders.push_back({name.toLower(), name, standsAlone && nullTestFollows(sql, j)});
            i = j;
            lastSig = QLatin1Char('0');
        } else if (isIdentStart(c) && (i == 0 || !isIdent(sql[i - 1]))) {
            qsizetype j = i + 1;
            while (j < n && (isIdent(sql[j]) || sql[j] == QLatin1Char('$'))) ++j;
            copy(i, j);
            lastWord = sql.mid(i, j - i).toUpper();
            lastSig = c;
            i = j;
        } else {
            out += c;
            if (!c.isSpace()) lastSig = c;
            ++i;
        }
    }
    t->text.push_back(out.toUtf8());
    for (const QByteArray& part : t->text) t->length += part.size();
    for (const TextTemplate::Placeholder& ph : t->placeholders) t->anyNullTest = t->anyNullTest || ph.aloneBeforeNullTest;
    return t;
}

// The template of a text, read once per thread (at most a few thousand kept).
const TextTemplate& templateOf(const QString& sql)
{
    thread_local QHash<QString, std::shared_ptr<const TextTemplate>> read;
    // The same text as the last times (a constant, or a text its step built once and keeps)
    // is found by where its characters lie, without reading them: the entry keeps the text,
    // and a text kept by more than one holder is never changed in place, so the characters
    // there stay these.
    struct Placed {
        QString text;
        const TextTemplate* t;
    };
    thread_local QHash<const QChar*, Placed> placed;
    if (const auto it = placed.constFind(sql.constData()); it != placed.constEnd() && it->text.size() == sql.size()) return *it->t;
    if (read.size() >= 4000) {
        read.clear();
        placed.clear();
    }
    auto it = read.constFind(sql);
    if (it == read.constEnd()) it = read.insert(sql, readTemplate(sql));
    if (placed.size() >= 4000) placed.clear();
    placed.insert(sql.constData(), {sql, it->get()});
    return **it;
}

} // namespace

// Replaces every :name outside quoted text, comments, dollar quotes and "::" casts with a
// positional parameter ($1, $2, …; one per name) and encodes its value. A placeholder
// that stands alone before IS [NOT] NULL and holds text or NULL gets a parameter of type
// text of its own for that test, because the server cannot tell the type of an untyped
// value from a null test alone (and the test only asks whether the value is there).
void Connection::translate(const QString& sql, const SqlParams& params, Statement& st, const SqlParams* tail)
{
    if (params.isEmpty() && (!tail || tail->isEmpty())) {
        st.simple = true;
        st.text = sql.toUtf8();
        return;
    }
    const TextTemplate& t = templateOf(sql);
    // the values of params, then those of tail
    const auto& head = params.items();
    const qsizetype headSize = qsizetype(head.size());
    const qsizetype n = headSize + (tail ? qsizetype(tail->items().size()) : 0);
    auto item = [&](qsizetype i) -> const SqlParams::Item& { return i < headSize ? head[size_t(i)] : tail->items()[size_t(i - headSize)]; };
    st.reserve(n);

    // the same names as the last time: the same values in the same places, each encoded once
    if (t.last && t.last->names.size() == size_t(n)) {
        bool same = true;
        for (qsizetype i = 0; same && i < n; ++i) same = sameText(t.last->names[size_t(i)], item(i).first);
        if (same) {
            QVarLengthArray<int, 32> number(n, 0);
            for (size_t k = 0; k < t.placeholders.size(); ++k) {
                const int at = t.last->itemOf[k];
                if (!number[at]) number[at] = st.add(encode(st.bytes, item(at).second, t.placeholders[k].written, sql));
            }
            st.text = t.last->text;
            st.textHash = t.last->textHash;
            st.finish();
            return;
        }
    }

    // each value encoded once, when a placeholder first needs it (its bytes stay in the
    // statement's buffer, also where only its null test's probe is sent)
    std::vector<std::optional<Encoded>> encoded(static_cast<size_t>(n));
    auto encodedOf = [&](int at, const TextTemplate::Placeholder& ph) -> const Encoded& {
        std::optional<Encoded>& e = encoded[size_t(at)];
        if (!e) e = encode(st.bytes, item(at).second, ph.written, sql);
        return *e;
    };
    // the value of a name: the last one given under it
    std::vector<QStringView> names(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        const QString& name = item(i).first;
        names[size_t(i)] = name.startsWith(QLatin1Char(':')) ? QStringView(name).mid(1) : QStringView(name);
    }
    auto itemOf = [&names](const QString& name) {
        for (size_t i = names.size(); i-- > 0;)
            if (names[i].size() == name.size() && names[i].compare(name, Qt::CaseInsensitive) == 0) return int(i);
        return -1;
    };
    struct Slot {
        int number = 0, probe = 0;
    };
    std::vector<Slot> values(static_cast<size_t>(n));
    std::vector<int> placeOf(t.placeholders.size());
    QByteArray out = t.text[0];
    out.reserve(t.length + qsizetype(t.placeholders.size()) * 4);
    for (size_t k = 0; k < t.placeholders.size(); ++k) {
        const TextTemplate::Placeholder& ph = t.placeholders[k];
        const int at = itemOf(ph.name);
        if (at < 0) throw DbError(DbError::Statement, QStringLiteral("no value for parameter :") + ph.written, QString(), sql);
        placeOf[k] = at;
        Slot& slot = values[size_t(at)];
        const Encoded& e = encodedOf(at, ph);
        int pos;
        if (e.oid == UnknownOid && ph.aloneBeforeNullTest) {
            if (!slot.probe) {
                // empty text (the NUL after the value's bytes), or NULL: the test asks no more
                Encoded probe;
                probe.oid = TextOid;
                probe.null = e.null;
                probe.offset = e.offset + e.length;
                slot.probe = st.add(probe);
            }
            pos = slot.probe;
        } else {
            if (!slot.number) slot.number = st.add(e);
            pos = slot.number;
        }
        out += '$';
        out += QByteArray::number(pos);
        out += t.text[k + 1];
    }
    st.text = out;
    st.finish();
    if (!t.anyNullTest) {
        TextTemplate::Rendering r;
        r.names.reserve(size_t(n));
        for (qsizetype i = 0; i < n; ++i) r.names.push_back(item(i).first);
        r.itemOf = std::move(placeOf);
        r.text = st.text;
        r.textHash = st.textHash = qHash(st.text);
        t.last = std::move(r);
    }
}

SqlRows::SqlRows(const QStringList& columns)
{
    // the keys of the last column lists met: a kind's lines bring the same columns every time
    using Keys = std::vector<std::string>;
    thread_local std::vector<std::pair<QStringList, std::shared_ptr<const Keys>>> made;
    for (const auto& [names, keys] : made)
        if (sameTexts(names, columns)) {
            keys_ = keys;
            break;
        }
    if (!keys_) {
        auto keys = std::make_shared<Keys>();
        for (const QString& c : columns) {
            const QByteArray name = c.toLower().toUtf8();
            std::string key(size_t(name.size()) * 6 + 3, '\0');
            char* at = key.data();
            *at++ = '"';
            at = jsonStringInto(at, name.constData(), size_t(name.size()));
            *at++ = '"';
            *at++ = ':';
            key.resize(size_t(at - key.data()));
            keys->push_back(std::move(key));
        }
        if (made.size() >= 32) made.clear();
        made.emplace_back(columns, keys);
        keys_ = std::move(keys);
    }
    text_.push_back('[');
}

void SqlRows::add(const QVariant* values, qsizetype count)
{
    const std::vector<std::string>& keys = *keys_;
    if (count != qsizetype(keys.size()))
        throw DbError(DbError::Statement, QStringLiteral("a row of %1 values for %2 columns").arg(count).arg(keys.size()));
    thread_local ValueBytes scratch;
    const size_t start = text_.size();
    try {
        if (rows_) text_.push_back(',');
        text_.push_back('{');
        for (qsizetype i = 0; i < count; ++i) {
            const std::string& key = keys[size_t(i)];
            scratch.truncate(0);
            const Encoded e = encode(scratch, values[i], QString(), QString());
            const char* bytes = scratch.data() + e.offset;
            // the most the value takes: its key, a comma, quotes, and 6 bytes a byte escaped
            // (bytes as hex: 2 a byte after "\\x")
            char* at = text_.extend(key.size() + 8 + size_t(e.null ? 4 : e.length * 6));
            if (i) *at++ = ',';
            std::memcpy(at, key.data(), key.size());
            at += key.size();
            if (e.null) {
                std::memcpy(at, "null", 4);
                at += 4;
            } else if (e.binary) {
                // bytes as the server reads bytea from text
                std::memcpy(at, "\"\\\\x", 4);
                at += 4;
                for (qsizetype b = 0; b < e.length; ++b) {
                    const unsigned char c = static_cast<unsigned char>(bytes[b]);
                    *at++ = hexDigits[c >> 4];
                    *at++ = hexDigits[c & 15];
                }
                *at++ = '"';
            } else {
                *at++ = '"';
                at = jsonStringInto(at, bytes, size_t(e.length));
                *at++ = '"';
            }
            text_.truncate(size_t(at - text_.data()));   // what was not written
        }
        text_.push_back('}');
    } catch (const DbError&) {
        text_.truncate(start);
        // refused again, now with the value's column and row
        for (qsizetype i = 0; i < count; ++i) {
            scratch.truncate(0);
            const std::string& key = keys[size_t(i)];
            encode(scratch, values[i], QString::fromUtf8(key.data() + 1, qsizetype(key.size()) - 3) + QStringLiteral(" of row %1").arg(rows_ + 1),
                   QString());
        }
        throw;
    }
    ++rows_;
}

QVariant SqlRows::toVariant() const
{
    QByteArray text(qsizetype(text_.size()) + 1, Qt::Uninitialized);
    if (text_.size()) std::memcpy(text.data(), text_.data(), text_.size());
    text[qsizetype(text_.size())] = ']';
    return QVariant::fromValue(SqlJson{std::move(text)});
}

QString SqlParams::numbered(const char* name, int i)
{
    auto make = [name, i] {
        char digits[12];
        int n = 0;
        unsigned v = i < 0 ? 0u - unsigned(i) : unsigned(i);
        do digits[n++] = char('0' + v % 10); while ((v /= 10) != 0);
        if (i < 0) digits[n++] = '-';
        const QLatin1StringView stem(name);
        QString s(1 + stem.size() + n, Qt::Uninitialized);
        QChar* out = s.data();
        *out++ = QLatin1Char(':');
        for (const char c : stem) *out++ = QLatin1Char(c);
        while (n > 0) *out++ = QLatin1Char(digits[--n]);
        return s;
    };
    constexpr int kept = 1024;   // per stem; a longer list's further names are made each time
    if (i < 0 || i >= kept) return make();
    // the stems met, each under every address its callers name it by (one literal a place)
    struct Stem {
        QByteArray text;
        std::vector<QString> names;
    };
    thread_local std::vector<std::unique_ptr<Stem>> stems;
    thread_local std::vector<std::pair<const char*, Stem*>> places;
    thread_local std::pair<const char*, Stem*> last{nullptr, nullptr};   // a list names its values in a row
    Stem* stem = last.first == name ? last.second : nullptr;
    if (!stem)
        for (const auto& [at, s] : places)
            if (at == name) {
                stem = s;
                break;
            }
    if (!stem) {
        for (const auto& s : stems)
            if (qstrcmp(s->text.constData(), name) == 0) {
                stem = s.get();
                break;
            }
        if (!stem) stem = stems.emplace_back(std::make_unique<Stem>(Stem{QByteArray(name), {}})).get();
        places.emplace_back(name, stem);
    }
    last = {name, stem};
    if (size_t(i) >= stem->names.size()) stem->names.resize(size_t(i) + 1);
    QString& made = stem->names[size_t(i)];
    if (made.isNull()) made = make();
    return made;
}

Connection::Connection(QString name) : name_(std::move(name)) {}

Connection::~Connection()
{
    if (g_main == this) g_main = nullptr;
    close();
}

Connection& Connection::main()
{
    if (!g_main)
        throw DbError(DbError::NotConnected, QStringLiteral("no database connection"));
    return *g_main;
}

bool Connection::hasMain() { return g_main != nullptr; }
void Connection::setMain(Connection* c) { g_main = c; }

bool Connection::open(const ConnectionSettings& s, QString* error)
{
    close();
    settings_ = s;
    configured_ = false;
    try {
        connectNow();
    } catch (const DbError& e) {
        if (error) *error = e.message();
        return false;
    }
    configured_ = true;
    return true;
}

void Connection::connectNow()
{
    const ConnectionSettings& s = settings_;
    QByteArray app;
    for (const QChar c : s.applicationName)
        if (c.unicode() > 0x20 && c.unicode() < 0x7f) app += char(c.unicode());
    if (app.isEmpty()) app = "brixel";
    app.truncate(63);
    std::vector<std::pair<const char*, QByteArray>> options = {
        {"host", s.host.toUtf8()},
        {"port", QByteArray::number(s.port)},
        {"dbname", s.catalog.toUtf8()},
        {"user", s.user.toUtf8()},
        {"password", s.password.toUtf8()},
        {"application_name", app},
        {"client_encoding", "UTF8"},
        {"connect_timeout", QByteArray::number(s.connectTimeoutSeconds)},
        {"keepalives", "1"},
        {"keepalives_idle", QByteArray::number(s.keepAliveIdleSeconds)},
        {"keepalives_interval", QByteArray::number(s.keepAliveIntervalSeconds)},
        {"keepalives_count", QByteArray::number(s.keepAliveCount)},
        {"tcp_user_timeout", QByteArray::number(s.tcpUserTimeoutMs)},
    };
    std::vector<const char*> keys, values;
    for (const auto& [k, v] : options) {
        if (v.isEmpty()) continue;
        keys.push_back(k);
        values.push_back(v.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* c = PQconnectdbParams(keys.data(), values.data(), 0);
    for (auto& [k, v] : options)
        if (qstrcmp(k, "password") == 0) v.fill('\0');   // the only copy of its bytes
    if (!c || PQstatus(c) != CONNECTION_OK) {
        const QString msg = c ? clientMessage(PQerrorMessage(c)) : QStringLiteral("out of memory");
        if (c) PQfinish(c);
        throw DbError(DbError::ConnectionLost, msg);
    }
    // Notices are not shown. But a server that ends the session while the connection idles
    // inside a transaction (an idle cut-off, an administrator) says why before it closes, and
    // libpq hands that over as a notice: it is kept as the reason the transaction was lost.
    PQsetNoticeReceiver(
        c,
        [](void* self, const PGresult* r) {
            auto* me = static_cast<Connection*>(self);
            const char* severity = PQresultErrorField(r, PG_DIAG_SEVERITY_NONLOCALIZED);
            const bool ending = severity && (qstrcmp(severity, "FATAL") == 0 || qstrcmp(severity, "PANIC") == 0);
            if (ending && me->depth_ > 0 && !me->txLost_)
                me->lostState_ = QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
        },
        this);
    if (conn_) PQfinish(conn_);
    conn_ = c;
    lost_ = false;
    txLost_ = false;
    depth_ = 0;
    beginPending_ = false;
    savepoints_.clear();
    lostState_.clear();
    localStatementLimits_.clear();
    transactionId_.clear();
    transactionIdUnasked_ = false;
    appended_.clear();
    // a new server session keeps none of the statements the last one kept
    prepared_.clear();
    questionPrepared_ = false;
    ownSession_ = false;
    try {
        applySessionSettings();
    } catch (const DbError&) {
        if (conn_) PQfinish(conn_);
        conn_ = nullptr;
        throw;
    }
    canceller_->reset(conn_);
}

// The forms the program reads values in, and its limits. They are the catalog's defaults, so
// that every server session of it has them: a transaction-mode pooler may run each transaction on
// another server session, where a SET of this connection's session would be missing, or
// stay behind for another client. So the connection only reads them, in the round trip that
// would have set them, and sets for its session just what differs from them (a catalog
// installed before they were its defaults, a role with settings of its own, a test's limits).
void Connection::applySessionSettings()
{
    struct Wanted {
        const char* name;   // as pg_settings names it
        QByteArray value;   // as pg_settings shows it (limits in ms)
        QByteArray literal; // as SET takes it
    };
    const QByteArray lock = QByteArray::number(std::max(0, settings_.lockTimeoutMs));
    const QByteArray statement = QByteArray::number(std::max(0, settings_.statementTimeoutMs));
    const Wanted wanted[] = {
        {"lock_timeout", lock, lock},
        {"statement_timeout", statement, statement},
        {"standard_conforming_strings", "on", "on"},
        {"DateStyle", "ISO, YMD", "'ISO, YMD'"},
        {"IntervalStyle", "postgres", "'postgres'"},
        {"bytea_output", "hex", "'hex'"},
    };
    // with them, in the same round trip, the session's time zone and the catalog's own (which
    // dates the documents: the caller decides whether a catalog without one may be used)
    QByteArray read = "SELECT name, setting FROM pg_settings WHERE name IN ('TimeZone'";
    for (const Wanted& w : wanted) read += QByteArray(", '") + w.name + '\'';
    read += ") UNION ALL SELECT 'database ' || lower(split_part(c, '=', 1)), substr(c, strpos(c, '=') + 1) "
            "FROM pg_db_role_setting s, unnest(s.setconfig) c WHERE s.setrole = 0 "
            "AND s.setdatabase = (SELECT oid FROM pg_database WHERE datname = current_database())";
    // and the server process of the session: the one the connection was told when it
    // connected on a direct connection; a pooler tells a number of its own
    read += " UNION ALL SELECT 'pid', pg_backend_pid()::text";
    Statement st;
    st.simple = true;
    st.text = read;
    PGresult* r = exec(st, QString::fromLatin1(read));
    QHash<QByteArray, QByteArray> has;
    for (int i = 0; i < PQntuples(r); ++i) has.insert(PQgetvalue(r, i, 0), PQgetvalue(r, i, 1));
    PQclear(r);
    sessionZone_ = QString::fromUtf8(has.value("TimeZone"));
    databaseZone_ = QString::fromUtf8(has.value("database timezone"));
    ownSession_ = PQbackendPID(conn_) > 0 && has.value("pid") == QByteArray::number(PQbackendPID(conn_));
    QByteArray set;
    for (const Wanted& w : wanted)
        if (has.value(w.name) != w.value) set += QByteArray(set.isEmpty() ? "" : "; ") + "SET " + w.name + " = " + w.literal;
    if (!set.isEmpty()) execControl(set.constData());
}

void Connection::close()
{
    canceller_->reset(nullptr);
    if (conn_) PQfinish(conn_);
    conn_ = nullptr;
    lost_ = false;
    txLost_ = false;
    depth_ = 0;
    beginPending_ = false;
    savepoints_.clear();
    lostState_.clear();
    localStatementLimits_.clear();
    transactionId_.clear();
    transactionIdUnasked_ = false;
    appended_.clear();
    prepared_.clear();
    questionPrepared_ = false;
    ownSession_ = false;
}

bool Connection::isOpen() const { return conn_ && !lost_ && PQstatus(conn_) == CONNECTION_OK; }

DbError Connection::lostTransactionError(const QString& sql) const
{
    // every later failure tells why the transaction went, as the first one did
    if (lostState_ == QLatin1String("25P03"))
        return DbError(DbError::ConnectionLost,
                       QStringLiteral("the server ended the transaction, idle for too long, and its session; nothing of "
                                      "it was saved, and nothing more runs until it is rolled back here"),
                       lostState_, sql)
            .setNothingSaved();
    return DbError(DbError::ConnectionLost,
                   QStringLiteral("the connection to the server broke inside a transaction; the server has rolled it back "
                                  "and nothing more runs until it is rolled back here"),
                   lostState_.isEmpty() ? QStringLiteral("08006") : lostState_, sql)
        .setNothingSaved();
}

void Connection::failLostTransaction(const QString& sql) const { throw lostTransactionError(sql); }

void Connection::markLost()
{
    canceller_->reset(nullptr);
    if (conn_) PQfinish(conn_);
    conn_ = nullptr;
    prepared_.clear();
    questionPrepared_ = false;
    lost_ = true;
    if (depth_ > 0) txLost_ = true;
}

void Connection::ensureUsable(const QString& sql)
{
    if (txLost_) failLostTransaction(sql);
    if (conn_ && !lost_ && PQstatus(conn_) == CONNECTION_OK) return;
    if (!configured_) throw DbError(DbError::NotConnected, QStringLiteral("not connected"), QString(), sql);
    if (beginPending_) {
        // nothing of the transaction has reached the server: it starts on a new session
        reconnectBeforeBegin();
        return;
    }
    if (depth_ > 0) {
        // the transaction believed open went with the broken session: no reconnect now
        markLost();
        failLostTransaction(sql);
    }
    connectNow();
}

void Connection::reconnectBeforeBegin()
{
    // what the transaction keeps to send survives the new session; nothing else of it exists
    const int depth = depth_;
    QVector<Appended> appended = std::move(appended_);
    std::vector<Deferred> deferred = std::move(deferred_);
    connectNow();
    depth_ = depth;
    beginPending_ = true;
    appended_ = std::move(appended);
    deferred_ = std::move(deferred);
}

void Connection::beginNow()
{
    if (!beginPending_) return;
    // a new session where the last one is gone; the deferred writes go, with BEGIN before them
    readyToSend(QStringLiteral("BEGIN"));
    if (!beginPending_) return;
    beginPending_ = false;
    if (!PQsendQuery(conn_, "BEGIN")) fail(nullptr, QStringLiteral("BEGIN"));
    PQclear(awaitResult(QStringLiteral("BEGIN")));
}

QByteArray Connection::withBegin(const QByteArray& text)
{
    if (!beginPending_ || depth_ <= 0) return text;
    beginPending_ = false;
    return "BEGIN; " + text;
}

PGresult* Connection::exec(const Statement& st, const QString& sql)
{
    send(st, sql);
    return awaitResult(sql);
}

void Connection::send(const Statement& st, const QString& sql)
{
    readyToSend(sql);
    if (beginPending_ && !st.simple) beginNow();
    const int sent = st.simple ? PQsendQuery(conn_, withBegin(st.text).constData())
                               : PQsendQueryParams(conn_, st.text.constData(), int(st.types.size()), st.types.data(),
                                                   st.values.data(), st.lengths.data(), st.formatsOrNone(), 0);
    if (!sent) fail(nullptr, sql);
}

void Connection::readyToSend(const QString& sql)
{
    // what the transaction deferred goes first, in the order it was kept
    if (!deferred_.empty()) flushDeferred();
    if (beginPending_ && conn_ && !lost_) {
        // a session the server ended while the connection idled (a restart, an administrator)
        // is noticed before the transaction's first statement, which then goes to a new one
        pollfd p{PQsocket(conn_), POLLIN, 0};
        if (p.fd >= 0 && ::poll(&p, 1, 0) > 0) {
            const bool read = PQconsumeInput(conn_);
            PQisBusy(conn_);   // parses it: the server's last word comes as a notice
            if (!read || !lostState_.isEmpty() || PQstatus(conn_) == CONNECTION_BAD) lost_ = true;
            lostState_.clear();
        }
    }
    ensureUsable(sql);
    if (depth_ > 0 && !beginPending_) {
        // The server may have ended the session while the transaction idled, and said why:
        // read that before sending, so the reason reaches the operator, not a pooler's own
        // later message about the closed connection, which would take its place.
        pollfd p{PQsocket(conn_), POLLIN, 0};
        if (p.fd >= 0 && ::poll(&p, 1, 0) > 0) {
            PQconsumeInput(conn_);   // a failure shows in the status below
            PQisBusy(conn_);         // parses it: an error while idle comes as a notice
            if (!lostState_.isEmpty() || PQstatus(conn_) == CONNECTION_BAD) {
                markLost();
                failLostTransaction(sql);
            }
        }
    }
}

// A statement of a transaction that has not shown its id yet goes with the question for the id
// in one pipeline: both answers come back in the one round trip the statement costs, and once
// the transaction has written (and so has an id), its statements go alone again. The id is
// what a commit whose answer is lost is settled by (settleLostCommit).
bool Connection::asksTransactionId(const Statement& st)
{
    if (depth_ <= 0 || txLost_ || !transactionId_.isEmpty()) return false;
    // a text without values goes as it stands (it may hold several statements): the id is
    // asked for before COMMIT instead
    if (st.simple) transactionIdUnasked_ = true;
    return !st.simple;
}

struct Connection::Queued {
    QString sql;
    QByteArray name;   // the name the session keeps it under; empty: unnamed
    PreparedKey key;
    bool preparing = false;
    std::shared_ptr<AheadAnswer> answer;   // its rows are kept there
};

// What sendStatement sent, for receiveStatement to read back.
struct Connection::Sent {
    bool begun = false;       // the transaction's BEGIN went first
    std::vector<Queued> ahead;   // the deferred writes sent ahead of the statement
    bool pipeline = false;    // a pipeline was opened (its end is read after the answer)
    bool asked = false;       // the question for the transaction's id follows the statement
    bool askPreparing = false;   // … prepared first (the session keeps it too)
    bool preparing = false;   // the statement is prepared under name first
    QByteArray name;          // the name the session keeps it under; empty: unnamed
    PreparedKey key;
};

// The name the session keeps st under (its text and its values' types are its key), or a new
// one to prepare it under while the session keeps fewer than kPreparedLimit; an empty name
// past that: the statement goes unnamed.
void Connection::choosePrepared(const Statement& st, PreparedKey& key, QByteArray& name, bool& preparing)
{
    key.text = st.text;
    key.types = QByteArray(reinterpret_cast<const char*>(st.types.data()), qsizetype(st.types.size() * sizeof(Oid)));
    key.hash = (st.textHash ? st.textHash : qHash(st.text)) ^ qHash(key.types);
    if (const auto it = prepared_.constFind(key); it != prepared_.constEnd()) {
        name = *it;
    } else if (depth_ == 0 && (prepared_.size() >= kPreparedLimit / 2 || !seenOnce_.contains(key))) {
        // outside a transaction a statement is kept from its second time on, and only in the
        // first half of the places, so that the steps' statements always find one
        if (seenOnce_.size() >= kSeenOnceLimit) seenOnce_.clear();
        seenOnce_.insert(key);
        key = PreparedKey();
    } else if (prepared_.size() < kPreparedLimit) {
        seenOnce_.remove(key);
        name = "brixel_s" + QByteArray::number(++preparedSeq_);
        preparing = true;
    }
}

bool Connection::queue(const Statement& st, const QString& sql, Queued& into)
{
    into.sql = sql;
    if (ownSession_) choosePrepared(st, into.key, into.name, into.preparing);
    const int n = int(st.types.size());
    if (into.preparing && !PQsendPrepare(conn_, into.name.constData(), st.text.constData(), n, st.types.data())) return false;
    return into.name.isEmpty() ? PQsendQueryParams(conn_, st.text.constData(), n, st.types.data(), st.values.data(), st.lengths.data(),
                                                   st.formatsOrNone(), 0)
                               : PQsendQueryPrepared(conn_, into.name.constData(), n, st.values.data(), st.lengths.data(),
                                                     st.formatsOrNone(), 0);
}

void Connection::collectQueued(const std::vector<Queued>& queued, Deadline deadline, PGresult*& failure, QString& failedSql)
{
    auto keepFirst = [&](PGresult* r, const Queued& q) {
        if (!failure) {
            failure = r;
            failedSql = q.sql;
        } else {
            PQclear(r);
        }
    };
    for (const Queued& q : queued) {
        bool failed = false;
        if (q.preparing) {
            PGresult* p = collectResult(q.sql, deadline, failed);
            if (failed) {
                keepFirst(p, q);
            } else {
                // none when skipped behind an earlier failure: then it was not prepared
                if (p) prepared_.insert(q.key, q.name);
                PQclear(p);
            }
        }
        PGresult* r = collectResult(q.sql, deadline, failed);
        if (!failed) {
            if (q.answer && r) q.answer->rows_.emplace(r);
            else PQclear(r);
            continue;
        }
        // a kept statement the server no longer takes as it was prepared: prepared afresh next time
        if (!q.name.isEmpty() && r && qstrcmp(PQresultErrorField(r, PG_DIAG_SQLSTATE), "0A000") == 0) prepared_.remove(q.key);
        keepFirst(r, q);
    }
}

Connection::Sent Connection::sendStatement(const Statement& st, const QString& sql, bool askTransactionId, bool mayPrepare, bool ahead)
{
    // the transaction's deferred writes go in this statement's pipeline, ahead of it (a text
    // without values cannot join one: they go first on their own, as readyToSend sends them)
    std::vector<Deferred> writes;
    if (ahead && !st.simple && depth_ > 0 && !txLost_) writes.swap(deferred_);
    readyToSend(sql);
    Sent s;
    // the transaction's BEGIN, where nothing of it has gone yet, opens the pipeline (a text
    // without values takes it in front of its own statements)
    const bool begin = beginPending_ && !st.simple;
    s.asked = askTransactionId && asksTransactionId(st);
    // A statement of a transaction, on a session of its own, is kept prepared: the next step
    // that sends it again is not planned again; outside a transaction, one sent a second time
    // (choosePrepared). Its values' types are part of it.
    if (mayPrepare && !st.simple && ownSession_) choosePrepared(st, s.key, s.name, s.preparing);
    if (begin || s.asked || s.preparing || !writes.empty()) {
        s.pipeline = PQenterPipelineMode(conn_) == 1;
        if (!s.pipeline) {
            if (s.asked) transactionIdUnasked_ = true;
            s.asked = false;
            if (s.preparing) s.name.clear();
            s.preparing = false;
            // no pipeline: BEGIN and the deferred writes first, each on its own
            if (begin) beginNow();
            if (!writes.empty()) {
                deferred_.swap(writes);
                flushDeferred();
            }
        }
    }
    if (s.pipeline && begin) {
        beginPending_ = false;
        s.begun = true;
        if (!PQsendQueryParams(conn_, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0)) failPipeline(nullptr, sql);
    }
    for (const Deferred& d : writes) {
        s.ahead.emplace_back();
        s.ahead.back().answer = d.answer;
        if (!queue(d.st, d.sql, s.ahead.back())) failPipeline(nullptr, sql);
    }
    const int n = int(st.types.size());
    int sent = 1;
    if (s.preparing) sent = PQsendPrepare(conn_, s.name.constData(), st.text.constData(), n, st.types.data());
    if (sent)
        sent = st.simple ? PQsendQuery(conn_, withBegin(st.text).constData())
               : s.name.isEmpty()
                   ? PQsendQueryParams(conn_, st.text.constData(), n, st.types.data(), st.values.data(), st.lengths.data(),
                                       st.formatsOrNone(), 0)
                   : PQsendQueryPrepared(conn_, s.name.constData(), n, st.values.data(), st.lengths.data(), st.formatsOrNone(), 0);
    if (!sent) {
        if (s.pipeline && (s.begun || s.preparing || !s.ahead.empty())) failPipeline(nullptr, sql);
        if (s.pipeline) PQexitPipelineMode(conn_);   // nothing queued yet
        fail(nullptr, sql);
    }
    if (s.asked) {
        static const char* const question = "SELECT pg_current_xact_id_if_assigned()";
        // the question too is kept prepared in a session of the connection's own
        s.askPreparing = ownSession_ && !questionPrepared_;
        if ((s.askPreparing && !PQsendPrepare(conn_, "brixel_xid", question, 0, nullptr))
            || !(ownSession_ ? PQsendQueryPrepared(conn_, "brixel_xid", 0, nullptr, nullptr, nullptr, 0)
                             : PQsendQueryParams(conn_, question, 0, nullptr, nullptr, nullptr, nullptr, 0)))
            failPipeline(nullptr, sql);
    }
    if (s.pipeline && !PQpipelineSync(conn_)) failPipeline(nullptr, sql);
    return s;
}

PGresult* Connection::receiveStatement(const Sent& s, const QString& sql, bool& failed)
{
    const Deadline deadline = answerDeadline();
    // BEGIN and the deferred writes sent ahead: the first that failed is the statement's
    // failure (the rest of the pipeline, the statement too, was skipped)
    PGresult* aheadFailure = nullptr;
    QString aheadSql;
    if (s.begun) {
        bool failed = false;
        PGresult* r = collectResult(QStringLiteral("BEGIN"), deadline, failed);
        if (failed) {
            aheadFailure = r;
            aheadSql = QStringLiteral("BEGIN");
        } else {
            PQclear(r);
        }
    }
    collectQueued(s.ahead, deadline, aheadFailure, aheadSql);
    PGresult* answer = nullptr;
    failed = false;
    bool answered = false;
    if (s.preparing) {
        bool refused = false;
        PGresult* prepared = collectResult(sql, deadline, refused);
        if (refused || !prepared) {
            // the preparation's failure is the statement's; the statement itself was skipped
            answer = prepared;
            failed = true;
            answered = true;
            bool skipped = false;
            PQclear(collectResult(sql, deadline, skipped));
        } else {
            PQclear(prepared);
            prepared_.insert(s.key, s.name);
        }
    }
    if (!answered) answer = collectResult(sql, deadline, failed);
    // a kept statement the server no longer takes as it was prepared (a table it reads was
    // changed): it is prepared afresh next time
    if (failed && !s.name.isEmpty() && answer && qstrcmp(PQresultErrorField(answer, PG_DIAG_SQLSTATE), "0A000") == 0)
        prepared_.remove(s.key);
    if (aheadFailure) {
        try {
            if (s.pipeline) finishPipeline(s.asked, s.askPreparing, nullptr, sql, deadline);
        } catch (const DbError&) {
            PQclear(answer);
            PQclear(aheadFailure);
            throw;
        }
        PQclear(answer);
        fail(aheadFailure, aheadSql);
    }
    if (s.pipeline) finishPipeline(s.asked, s.askPreparing, answer, sql, deadline);
    return answer;
}

// After the answer of a pipeline's statement (answer: its result or failure, kept for the
// caller): the transaction's id where it was asked for, then the end of the pipeline.
void Connection::finishPipeline(bool asked, bool askPreparing, PGresult* answer, const QString& sql, Deadline deadline)
{
    if (PQstatus(conn_) == CONNECTION_BAD) fail(answer, sql);
    auto next = [&] {
        awaitReady(sql, deadline);
        return PQgetResult(conn_);
    };
    // none after a failed statement: the pipeline skips the question
    QByteArray xid;
    if (asked && askPreparing) {
        bool prepared = false;
        while (PGresult* r = next()) {
            prepared = prepared || PQresultStatus(r) == PGRES_COMMAND_OK;
            PQclear(r);
        }
        questionPrepared_ = questionPrepared_ || prepared;
    }
    if (asked) {
        while (PGresult* r = next()) {
            if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1 && !PQgetisnull(r, 0, 0)) xid = PQgetvalue(r, 0, 0);
            PQclear(r);
        }
    }
    bool synced = false;
    for (int i = 0; i < 4 && !synced && PQstatus(conn_) != CONNECTION_BAD; ++i) {
        PGresult* r = next();
        if (!r) break;
        synced = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
        PQclear(r);
    }
    if (PQstatus(conn_) == CONNECTION_BAD) fail(answer, sql);
    if (!synced || !PQexitPipelineMode(conn_)) failPipeline(answer, sql);
    if (asked) transactionId_ = xid;
}

void Connection::failPipeline(PGresult* answer, const QString& sql)
{
    PQclear(answer);
    markLost();
    DbError lost(DbError::ConnectionLost, QStringLiteral("the connection to the server broke"), QStringLiteral("08006"), sql);
    if (depth_ > 0) lost.setNothingSaved();
    throw lost;
}

Connection::Deadline Connection::answerDeadline() const
{
    const int limitMs = statementLimitMs();
    if (limitMs <= 0) return answerLimit_;
    return std::min(answerLimit_, std::chrono::steady_clock::now() + std::chrono::milliseconds(qint64(limitMs) + settings_.answerGraceMs));
}

void Connection::awaitReady(const QString& sql, Deadline deadline)
{
    using namespace std::chrono;
    while (PQisBusy(conn_)) {
        const int sock = PQsocket(conn_);
        if (sock < 0) break;
        int wait = -1;
        if (deadline != Deadline::max()) {
            const qint64 left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
            if (left <= 0) {
                // the server's own timeout would have answered by now: it is frozen or gone
                markLost();
                throw DbError(DbError::Timeout,
                              QStringLiteral("the server did not answer within %1 s; the connection was closed")
                                  .arg((statementLimitMs() + settings_.answerGraceMs) / 1000.0),
                              QString(), sql);
            }
            wait = int(std::min<qint64>(left, INT_MAX));
        }
        pollfd p{sock, POLLIN, 0};
        const int rc = ::poll(&p, 1, wait);
        if (rc < 0 && errno != EINTR) break;
        if (rc > 0 && !PQconsumeInput(conn_)) break;
    }
}

PGresult* Connection::awaitResult(const QString& sql)
{
    bool error = false;
    PGresult* keep = collectResult(sql, answerDeadline(), error);
    if (!keep || error) fail(keep, sql);
    return keep;
}

// The answer of one statement: its last result, or its first failure (failed).
PGresult* Connection::collectResult(const QString& sql, Deadline deadline, bool& failed)
{
    awaitReady(sql, deadline);
    PGresult* keep = nullptr;
    bool error = false;
    while (PGresult* r = PQgetResult(conn_)) {
        const ExecStatusType s = PQresultStatus(r);
        const bool bad = s == PGRES_FATAL_ERROR || s == PGRES_BAD_RESPONSE;
        if (error || (!bad && s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK && s != PGRES_EMPTY_QUERY)) {
            PQclear(r);
            continue;
        }
        PQclear(keep);
        keep = r;
        error = bad;
    }
    failed = error;
    return keep;
}

void Connection::fail(PGresult* res, const QString& sql)
{
    QString state, primary, constraint;
    if (res) {
        state = QString::fromLatin1(PQresultErrorField(res, PG_DIAG_SQLSTATE));
        primary = QString::fromUtf8(PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY));
        constraint = QString::fromUtf8(PQresultErrorField(res, PG_DIAG_CONSTRAINT_NAME));
        PQclear(res);
    }
    if (primary.isEmpty()) primary = conn_ ? clientMessage(PQerrorMessage(conn_)) : QStringLiteral("no connection");
    if (!conn_ || PQstatus(conn_) == CONNECTION_BAD || isBrokenState(state)) {
        const bool inTransaction = depth_ > 0;
        if (inTransaction && !txLost_) lostState_ = state;
        markLost();
        DbError lost(DbError::ConnectionLost, primary, state, sql);
        // a transaction without its COMMIT is rolled back by the server: nothing of it stays
        if (inTransaction) lost.setNothingSaved();
        throw lost;
    }
    if (state == QLatin1String("55P03")) throw DbError(DbError::LockTimeout, primary, state, sql);
    if (state == QLatin1String("57014")) throw DbError(DbError::Timeout, primary, state, sql);
    throw DbError(DbError::Statement, withoutQuotedValue(primary, state), state, sql).setConstraint(constraint);
}

void Connection::execControl(const char* sql)
{
    Statement st;
    st.simple = true;
    st.text = sql;
    PQclear(exec(st, QString::fromLatin1(sql)));
}

PGresult* Connection::runStatement(const Statement& st, const QString& sql)
{
    const Sent sent = sendStatement(st, sql, true, true);
    bool failed = false;
    PGresult* answer = receiveStatement(sent, sql, failed);
    if (!answer || failed) fail(answer, sql);
    return answer;
}

SqlResult Connection::run(const QString& sql, const SqlParams& params)
{
    Statement st;
    translate(sql, params, st);
    return SqlResult(runStatement(st, sql));
}

void Connection::stream(const QString& sql, const SqlParams& params, RowReceiver& into)
{
    Statement st;
    translate(sql, params, st);
    const Deadline deadline = answerDeadline();
    // rows one by one are the answer of the first statement of a pipeline: BEGIN goes before
    if (beginPending_) beginNow();
    // a list's rows come unnamed: what a step sends again is kept prepared, not a list
    const Sent sent = sendStatement(st, sql, true, false, false);
    PQsetSingleRowMode(conn_);
    // The answer is read to its end whatever happens on the way, so that the connection is
    // free for the next statement; the server's failure comes first, as run() reports it.
    PGresult* failed = nullptr;
    std::exception_ptr refused;
    bool rowsOpen = false;   // a statement's rows have begun and not yet ended
    bool answered = false;   // the server gave any result
    for (;;) {
        awaitReady(sql, deadline);
        PGresult* r = PQgetResult(conn_);
        if (!r) break;
        answered = true;
        const ExecStatusType s = PQresultStatus(r);
        if (s == PGRES_FATAL_ERROR || s == PGRES_BAD_RESPONSE) {
            if (failed) PQclear(r);
            else failed = r;
            continue;
        }
        if (!failed && !refused) {
            try {
                switch (s) {
                case PGRES_SINGLE_TUPLE:
                    if (!rowsOpen) into.start(SqlResult(PQcopyResult(r, PG_COPYRES_ATTRS)));
                    rowsOpen = true;
                    into.add(r);
                    break;
                case PGRES_TUPLES_OK:   // the end of a statement's rows (all of them, had the mode been refused)
                    if (!rowsOpen) into.start(SqlResult(PQcopyResult(r, PG_COPYRES_ATTRS)));
                    if (PQntuples(r) > 0) into.add(r);
                    rowsOpen = false;
                    break;
                case PGRES_COMMAND_OK:
                case PGRES_EMPTY_QUERY:
                    into.start(SqlResult(PQcopyResult(r, PG_COPYRES_ATTRS)));
                    rowsOpen = false;
                    break;
                default:
                    break;
                }
            } catch (...) {
                refused = std::current_exception();
            }
        }
        PQclear(r);
    }
    if (sent.pipeline) finishPipeline(sent.asked, sent.askPreparing, failed, sql, deadline);
    if (failed || !answered) fail(failed, sql);   // no answer at all: the connection failed
    if (refused) std::rethrow_exception(refused);
}

void Connection::readByKey(const QString& sql, const SqlParams& params, RowReceiver& into)
{
    const SqlResult r = [&] {
        try {
            return run(sql, params);
        } catch (const DbError& e) {
            // "cached plan must not change result type": runStatement has forgotten the kept
            // statement, and a read outside a transaction can be sent again as it stands
            if (depth_ > 0 || e.sqlState() != QLatin1String("0A000")) throw;
            return run(sql, params);
        }
    }();
    into.start(SqlResult(PQcopyResult(r.handle(), PG_COPYRES_ATTRS)));
    if (r.size() > 0) into.add(r.handle());
}

int Connection::execute(const QString& sql, const SqlParams& params) { return run(sql, params).rowsAffected(); }

QVariant Connection::scalar(const QString& sql, const SqlParams& params)
{
    const SqlResult r = run(sql, params);
    return r.size() > 0 ? r.valueAt(0, 0) : QVariant();
}

// Ends the innermost level: committed (kept) or rolled back.
void Connection::popLevel(bool kept)
{
    if (depth_ <= 0) return;
    // a limit set at this level goes with it, or on to the level around it (as SET LOCAL does
    // on the server when a savepoint is rolled back or released)
    for (qsizetype i = localStatementLimits_.size() - 1; i >= 0 && localStatementLimits_[i].depth >= depth_; --i) {
        if (kept) localStatementLimits_[i].depth = depth_ - 1;
        else localStatementLimits_.removeAt(i);
    }
    // the rows kept for the commit at this level go with it, or on to the level around it
    for (qsizetype i = appended_.size() - 1; i >= 0 && appended_[i].depth >= depth_; --i) {
        if (kept) appended_[i].depth = depth_ - 1;
        else appended_.removeAt(i);
    }
    for (size_t i = deferred_.size(); i-- > 0 && deferred_[i].depth >= depth_;) {
        if (kept) deferred_[i].depth = depth_ - 1;
        else deferred_.erase(deferred_.begin() + qsizetype(i));
    }
    if (--depth_ == 0) {
        txLost_ = false;
        beginPending_ = false;
        transactionId_.clear();
        transactionIdUnasked_ = false;
        lostState_.clear();
        savepoints_.clear();
        localStatementLimits_.clear();
        appended_.clear();
        deferred_.clear();
    } else if (!savepoints_.isEmpty()) {
        savepoints_.removeLast();
    }
}

int Connection::statementLimitMs() const
{
    return localStatementLimits_.isEmpty() ? settings_.statementTimeoutMs : localStatementLimits_.last().ms;
}

void Connection::setTransactionLimit(const char* name, int ms)
{
    const QByteArray sql = "SET LOCAL " + QByteArray(name) + " = " + QByteArray::number(std::max(0, ms));
    if (depth_ <= 0)
        throw DbError(DbError::Statement, QStringLiteral("a limit for the transaction needs an open transaction"),
                      QString(), QString::fromLatin1(sql));
    if (txLost_) failLostTransaction(QString::fromLatin1(sql));
    execControl(sql.constData());
}

void Connection::setTransactionStatementTimeout(int ms)
{
    setTransactionLimit("statement_timeout", ms);
    localStatementLimits_.push_back({depth_, std::max(0, ms)});
}

void Connection::setTransactionLockTimeout(int ms) { setTransactionLimit("lock_timeout", ms); }

void Connection::BeginTrans()
{
    if (depth_ == 0) {
        // BEGIN goes with the first statement, in its round trip
        beginPending_ = true;
    } else {
        if (txLost_) failLostTransaction(QStringLiteral("SAVEPOINT"));
        const QByteArray sp = "brixel_sp_" + QByteArray::number(++savepointSeq_);
        execControl(("SAVEPOINT " + sp).constData());
        savepoints_.push_back(sp);
    }
    ++depth_;
}

void Connection::CommitTrans()
{
    if (depth_ <= 0)
        throw DbError(DbError::CommitFailed, QStringLiteral("no transaction is open"));
    if (txLost_) {
        const DbError lost = lostTransactionError(QStringLiteral("COMMIT"));
        popLevel(false);
        throw lost;
    }
    if (depth_ > 1) {
        const QByteArray sp = savepoints_.isEmpty() ? QByteArray() : savepoints_.last();
        // the level's deferred writes go before it is released: a failure of one is the
        // level's, which is rolled back
        if (!deferred_.empty()) {
            try {
                flushDeferred();
            } catch (const DbError&) {
                RollbackTrans();
                throw;
            }
        }
        popLevel(true);
        execControl(("RELEASE SAVEPOINT " + sp).constData());
        return;
    }
    // The deferred writes and the rows kept for the commit: one that cannot be written fails
    // the commit, and the transaction is rolled back with everything it kept. Where the
    // transaction's id is known (a step has written before), they go in the one round trip of
    // COMMIT (commitWithRows); else first, on their own, and the id is asked for after them.
    // Whatever fails before COMMIT goes out (a write, a value that cannot be sent) ends the
    // transaction here, rolled back and its level closed: the next step starts clean, and no
    // server session is left holding the rows.
    std::vector<Statement> rows;
    QStringList rowSql;
    QByteArray xid;
    bool together = false;
    try {
        const bool pending = !appended_.isEmpty() || !deferred_.empty();
        if (beginPending_) {
            // nothing of the transaction went to the server: there is nothing to commit, unless
            // it kept rows for the commit, which then go after a BEGIN of their own
            if (!pending) {
                popLevel(true);
                return;
            }
            beginNow();
        }
        const bool inTransaction = isOpen() && PQtransactionStatus(conn_) == PQTRANS_INTRANS;
        together = pending && !transactionId_.isEmpty() && inTransaction;
        if (pending && !together && inTransaction) {
            flushDeferred();
            writeAppended();
        }
        // The transaction's id, known before COMMIT goes out: should its answer be lost, the
        // server can still be asked what became of the transaction. As a rule it came with the
        // statement that wrote first; it is asked for now only after a statement that went
        // without the question. None: the transaction has written nothing.
        xid = transactionId_;
        if (xid.isEmpty() && transactionIdUnasked_ && isOpen() && PQtransactionStatus(conn_) == PQTRANS_INTRANS) {
            try {
                xid = readTransactionId();
            } catch (const DbError& e) {
                // a refused statement leaves the transaction failed, which is rolled back below
                if (e.isConnectionLost() || lost_ || txLost_) throw;
            }
        }
        if (together) {
            for (Deferred& d : deferred_) {
                rows.push_back(std::move(d.st));
                rowSql << d.sql;
            }
            deferred_.clear();
            appendedStatements(rows, rowSql);
        }
    } catch (...) {
        RollbackTrans();   // never throws
        throw;
    }
    popLevel(true);
    if (!isOpen()) {
        markLost();
        throw DbError(DbError::ConnectionLost, QStringLiteral("the connection to the server broke; nothing was committed"),
                      QStringLiteral("08006"), QStringLiteral("COMMIT"))
            .setNothingSaved();
    }
    if (together) {
        commitWithRows(rows, rowSql, xid);
        return;
    }
    // A transaction that failed earlier answers COMMIT with ROLLBACK: libpq knows the state.
    if (PQtransactionStatus(conn_) == PQTRANS_INERROR) {
        try {
            execControl("ROLLBACK");
        } catch (const DbError& e) {
            if (e.isConnectionLost()) throw;
        }
        throw DbError(DbError::CommitFailed, QStringLiteral("the transaction had failed and was rolled back"),
                      QStringLiteral("25P02"), QStringLiteral("COMMIT"));
    }
    sendCommit(xid);
}

// COMMIT on its own (the transaction's level is closed already; its id is xid): a failure of
// the server's is CommitFailed, as is an answer of ROLLBACK (the transaction had failed); a
// connection that breaks once COMMIT has gone out is settled by asking the server again.
void Connection::sendCommit(const QByteArray& xid)
{
    Statement st;
    st.simple = true;
    st.text = "COMMIT";
    PGresult* r = nullptr;
    try {
        r = exec(st, QStringLiteral("COMMIT"));
    } catch (const DbError& e) {
        if (!e.isConnectionLost() && !lost_)
            throw DbError(DbError::CommitFailed, e.message(), e.sqlState(), QStringLiteral("COMMIT"));
        // the connection broke with COMMIT sent: the server may have committed or not
        settleLostCommit(xid, e);
        return;
    }
    const bool rolledBack = qstrcmp(PQcmdStatus(r), "ROLLBACK") == 0;
    PQclear(r);
    if (rolledBack)
        throw DbError(DbError::CommitFailed, QStringLiteral("the transaction had failed and was rolled back"),
                      QStringLiteral("25P02"), QStringLiteral("COMMIT"));
}

QByteArray Connection::readTransactionId()
{
    Statement st;
    st.simple = true;
    st.text = "SELECT pg_current_xact_id_if_assigned()";
    PGresult* r = exec(st, QString::fromLatin1(st.text));
    QByteArray xid;
    if (PQntuples(r) == 1 && !PQgetisnull(r, 0, 0)) xid = PQgetvalue(r, 0, 0);
    PQclear(r);
    return xid;
}

// Ends session pid (in state, waiting on waitEvent) where it waits for this connection's next
// message and never gets it: idle in its transaction, or still inside the round trip that was
// to carry COMMIT (what went before COMMIT arrived, COMMIT did not), where it counts as active,
// reading from its client. A session that has COMMIT is never reading from its client while
// its transaction is in progress: it is writing it out, or waiting for a lock of its own. True
// when it was ended (waiting at most leftMs for it); a failure to ask goes to lastFailure.
bool Connection::endSessionWaitingForClient(int pid, const QString& state, const QString& waitEvent, qint64 leftMs, QString& lastFailure)
{
    const bool waitsForClient = state.startsWith(QLatin1String("idle in transaction"))
        || (state == QLatin1String("active") && waitEvent == QLatin1String("ClientRead"));
    if (pid <= 0 || !waitsForClient) return false;
    try {
        return scalar(QStringLiteral("SELECT pg_terminate_backend(:p, :w)"),
                      {{QStringLiteral(":p"), pid}, {QStringLiteral(":w"), std::min<qint64>(leftMs, 5000)}})
            .toBool();
    } catch (const DbError& e) {
        lastFailure = e.message();
        return false;
    }
}

// The answer to COMMIT was lost. The server knows the outcome of every transaction by its id
// (pg_xact_status), also after this connection's session is gone: the connection connects
// again, as after any break, and asks until it hears "committed" or "aborted", or its time is
// up. A transaction still "in progress" is one of two things. Its session may still be
// committing (a slow disk, a trigger at commit): it is waited for. Or COMMIT never reached it,
// and the session waits idle for a next statement that will never come, until the server
// notices the broken connection (which may take minutes, while the transaction holds its
// rows): that session is ended, which rolls the transaction back, and the server is asked
// again (should COMMIT have arrived meanwhile after all, the server says "committed").
void Connection::settleLostCommit(const QByteArray& xid, const DbError& lost)
{
    if (xid.isEmpty())
        throw DbError(DbError::ConnectionLost,
                      QStringLiteral("the connection broke at the commit of a transaction that had written nothing; "
                                     "nothing was saved"),
                      lost.sqlState(), QStringLiteral("COMMIT"))
            .setNothingSaved();
    using namespace std::chrono;
    const Deadline deadline = steady_clock::now() + milliseconds(std::max(0, settings_.commitOutcomeWaitMs));
    struct Limit {
        Deadline& limit;
        ~Limit() { limit = Deadline::max(); }
    } bounded{answerLimit_};
    answerLimit_ = deadline;
    const SqlParams id{{QStringLiteral(":x"), QString::fromLatin1(xid)}};
    milliseconds pause(10);
    QString lastFailure;
    for (;;) {
        QString status, state, waitEvent;
        int holder = 0;
        try {
            // run() connects again first, as every statement after a break does
            SqlResult r = run(QStringLiteral("SELECT pg_xact_status(v.x), a.pid, a.state, a.wait_event FROM (SELECT :x::xid8 AS x) v"
                                             " LEFT JOIN pg_stat_activity a ON a.backend_xid = xid(v.x)"),
                              id);
            if (r.next()) {
                status = r.value(0).toString();
                holder = r.value(1).toInt();
                state = r.value(2).toString();
                waitEvent = r.value(3).toString();
            }
        } catch (const DbError& e) {
            lastFailure = e.message();   // no server to ask yet
        }
        if (status == QLatin1String("committed")) {
            if (lostCommitNote()) lostCommitNote()(lost);
            return;
        }
        if (status == QLatin1String("aborted"))
            throw DbError(DbError::ConnectionLost,
                          QStringLiteral("the connection broke at COMMIT, and the server says the transaction did not "
                                         "commit; nothing was saved"),
                          lost.sqlState(), QStringLiteral("COMMIT"))
                .setNothingSaved();
        const qint64 left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
        if (left <= 0) break;
        // a session still waiting for the COMMIT that never came is ended
        if (endSessionWaitingForClient(holder, state, waitEvent, left, lastFailure)) continue;
        std::this_thread::sleep_for(std::min(pause, milliseconds(left)));
        pause = std::min(pause * 2, milliseconds(500));
    }
    throw DbError(DbError::CommitUnknown,
                  QStringLiteral("the connection broke after COMMIT was sent, and the server could not tell in time "
                                 "whether the transaction committed")
                      + (lastFailure.isEmpty() ? QString() : QStringLiteral(" (") + lastFailure + QLatin1Char(')')),
                  lost.sqlState(), QStringLiteral("COMMIT"));
}

// ---- a commit in the round trip of its last statement

QString Connection::stepGuard(const QString& condition)
{
    return QStringLiteral("step_guard(") + condition + QLatin1Char(')');
}

namespace {

// The write of a connection's fence row at its commit :fence_n (Connection::addFenceParams).
const QString& fenceUpsert()
{
    static const QString text = QStringLiteral("INSERT INTO CommitFence (Token, Last) VALUES (CAST(:fence_t AS uuid), :fence_n)"
                                               " ON CONFLICT (Token) DO UPDATE SET Last = EXCLUDED.Last, Touched = localtimestamp");
    return text;
}

// The statement with the fence row in front of it, where it can take a WITH there (one
// statement the fewer for the server); else null, and the fence row goes in a statement of its
// own after the rows kept for the commit. Made once per text and thread: a step sends the same
// text again and again, and the one made keeps its characters where they are, so that the
// statement's template is found by their address (templateOf).
QString fencedText(const QString& sql)
{
    struct Made {
        QString sql, fenced;
    };
    thread_local QHash<const QChar*, Made> placed;   // by where the text's characters lie
    thread_local QHash<QString, QString> byText;
    if (const auto it = placed.constFind(sql.constData()); it != placed.constEnd() && it->sql.size() == sql.size()) return it->fenced;
    auto it = byText.constFind(sql);
    if (it == byText.constEnd()) {
        static const QRegularExpression plain(QStringLiteral("^\\s*(SELECT|INSERT|UPDATE|DELETE)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression with(QStringLiteral("^\\s*WITH\\s+(?!RECURSIVE\\b)"),
                                             QRegularExpression::CaseInsensitiveOption);
        const QString fenceWith = QStringLiteral("WITH commit_fence AS (") + fenceUpsert() + QLatin1Char(')');
        QString fenced;
        if (const QRegularExpressionMatch m = with.match(sql); m.hasMatch()) fenced = fenceWith + QStringLiteral(", ") + sql.mid(m.capturedEnd());
        else if (plain.match(sql).hasMatch()) fenced = fenceWith + QLatin1Char(' ') + sql;
        if (byText.size() >= 1000) {
            byText.clear();
            placed.clear();
        }
        it = byText.insert(sql, fenced);
    }
    if (placed.size() >= 1000) placed.clear();
    placed.insert(sql.constData(), {sql, *it});
    return *it;
}

} // namespace

// The connection's fence row at commit n; with sweep, rows no commit has written for a week
// (connections long gone) are deleted first, those another transaction holds left alone.
void Connection::fenceStatement(qint64 n, bool sweep, Statement& st)
{
    const QString sql = sweep ? QStringLiteral("WITH swept AS (DELETE FROM CommitFence WHERE Token IN (SELECT Token FROM CommitFence"
                                               " WHERE Touched < localtimestamp - interval '7 days' AND Token <> CAST(:fence_t AS uuid)"
                                               " FOR UPDATE SKIP LOCKED)) ")
                                    + fenceUpsert()
                              : fenceUpsert();
    SqlParams p;
    addFenceParams(p, n);
    translate(sql, p, st);
}

void Connection::addFenceParams(SqlParams& p, qint64 n) const
{
    p.reserve(qsizetype(p.items().size()) + 2);
    p.add(QStringLiteral(":fence_t"), fenceToken_).add(QStringLiteral(":fence_n"), n);
}


SqlResult Connection::commitWith(const QString& sql, const SqlParams& params)
{
    using namespace std::chrono;
    if (depth_ <= 0) throw DbError(DbError::CommitFailed, QStringLiteral("no transaction is open"), QString(), sql);
    if (txLost_) {
        const DbError lost = lostTransactionError(sql);
        popLevel(false);
        throw lost;
    }
    if (fenceToken_.isEmpty()) {
        fenceToken_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
        fenceMade_ = false;
        fenceSeq_ = 0;
    }
    const bool outermost = depth_ == 1;
    if (!outermost || !beginPending_ || !fenceMade_ || steady_clock::now() - fenceTouched_ > hours(24)) {
        // Two round trips: the statement (with the transaction's id), then COMMIT. The fence
        // row goes with the statement, so that the connection's next commits may go in one.
        std::optional<qint64> writing;
        if (outermost) {
            Deferred d;
            d.depth = depth_;
            d.sql = QStringLiteral("INSERT INTO CommitFence");
            writing = ++fenceSeq_;
            fenceStatement(*writing, true, d.st);
            deferred_.push_back(std::move(d));
        }
        SqlResult r;
        try {
            r = run(sql, params);
        } catch (...) {
            RollbackTrans();
            throw;
        }
        CommitTrans();
        if (writing) {
            fenceMade_ = true;
            fenceTouched_ = steady_clock::now();
        }
        return r;
    }

    // One round trip. What cannot be sent fails here, before anything goes, and rolls the
    // transaction back.
    const QString commit = QStringLiteral("COMMIT");
    Statement st, fence;
    std::vector<Statement> rows;
    QStringList rowSql;
    std::vector<Deferred> writes;
    const qint64 n = fenceSeq_ + 1;
    const QString fenced = fencedText(sql);
    try {
        if (fenced.isEmpty()) {
            translate(sql, params, st);
            fenceStatement(n, false, fence);
        } else {
            SqlParams fenceValues;
            addFenceParams(fenceValues, n);
            translate(fenced, params, st, &fenceValues);
        }
        writes.swap(deferred_);
        readyToSend(sql);   // a session the server ended meanwhile is replaced here
        appendedStatements(rows, rowSql);
    } catch (...) {
        RollbackTrans();
        throw;
    }
    if (!PQenterPipelineMode(conn_)) {
        RollbackTrans();
        throw DbError(DbError::Statement, QStringLiteral("the connection could not send the commit in one round trip"), QString(), sql);
    }
    fenceSeq_ = n;
    std::vector<Queued> queued(writes.size() + rows.size() + (fenced.isEmpty() ? 2 : 1));
    size_t at = 0;
    for (const Deferred& d : writes) queued[at++].answer = d.answer;
    const size_t statementAt = at;
    std::shared_ptr<AheadAnswer> answer(new AheadAnswer(*this, sql));
    queued[statementAt].answer = answer;
    bool sent = PQsendQueryParams(conn_, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    at = 0;
    for (const Deferred& d : writes)
        if (sent) sent = queue(d.st, d.sql, queued[at++]);
    at = statementAt;
    if (sent) sent = queue(st, sql, queued[at++]);
    for (size_t i = 0; i < rows.size() && sent; ++i) sent = queue(rows[i], rowSql[int(i)], queued[at++]);
    if (sent && fenced.isEmpty()) sent = queue(fence, QStringLiteral("INSERT INTO CommitFence"), queued[at++]);
    if (sent) sent = PQsendQueryParams(conn_, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0) == 1 && PQpipelineSync(conn_) == 1;
    // the level ends here, whatever the server answers (its statements were queued inside it,
    // and so are kept prepared as a transaction's are)
    popLevel(true);
    if (!sent) {
        // some of it may have gone with what was flushed
        const DbError lost(DbError::ConnectionLost, QStringLiteral("the connection to the server broke"), QStringLiteral("08006"), commit);
        markLost();
        settleFencedCommit(n, lost);
        throw DbError(DbError::CommittedUnanswered, QStringLiteral("the connection broke as the commit was sent; the server committed"),
                      QStringLiteral("08006"), commit);
    }
    CommitAnswers answers;
    try {
        answers = collectCommitAnswers(queued, commit, true);
    } catch (const DbError& e) {
        if (!e.isConnectionLost() && !lost_) throw;
        // the connection broke with COMMIT sent: the fence tells whether it committed
        settleFencedCommit(n, e);
        if (answer->rows_) return std::move(*answer->rows_);
        throw DbError(DbError::CommittedUnanswered,
                      QStringLiteral("the connection broke after COMMIT was sent; the server committed, and the answer was lost"),
                      e.sqlState(), commit);
    }
    judgeCommitAnswers(answers, commit);
    fenceTouched_ = steady_clock::now();
    if (!answer->rows_) throw DbError(DbError::Statement, QStringLiteral("the statement sent with COMMIT has no answer"), QString(), sql);
    return std::move(*answer->rows_);
}

// The answer to a commit of one round trip was lost: the connection connects again and closes
// its fence row. Closed holds the last count a commit of the row has committed, and from then
// on the check of the row fails any later count: a commit still on its way cannot follow
// the answer given here. A commit that is still under way holds the row, and is waited for;
// one whose session waits for the rest of its round trip (which will never come) is ended,
// as settleLostCommit ends it. The row is closed for good: the connection's next commits
// draw a new one.
void Connection::settleFencedCommit(qint64 n, const DbError& lost)
{
    using namespace std::chrono;
    const QString token = fenceToken_;
    fenceToken_.clear();
    fenceMade_ = false;
    fenceSeq_ = 0;
    const Deadline deadline = steady_clock::now() + milliseconds(std::max(0, settings_.commitOutcomeWaitMs));
    const SqlParams t{{QStringLiteral(":t"), token}};
    struct Limit {
        Deadline& limit;
        ~Limit() { limit = Deadline::max(); }
    } bounded{answerLimit_};
    milliseconds pause(10);
    QString lastFailure;
    for (;;) {
        std::optional<qint64> last;
        answerLimit_ = deadline;   // no answer is awaited beyond it (a frozen server)
        try {
            // run() connects again first, as every statement after a break does
            Transaction close(*this);
            setTransactionLockTimeout(500);
            SqlResult r = run(QStringLiteral("INSERT INTO CommitFence (Token, Last, Closed) VALUES (CAST(:t AS uuid), 0, 0)"
                                             " ON CONFLICT (Token) DO UPDATE SET Closed = CommitFence.Last RETURNING Last"),
                              t);
            if (r.next()) last = r.value(0).toLongLong();
            close.commit();
        } catch (const DbError& e) {
            last.reset();
            lastFailure = e.message();
            if (e.kind() == DbError::LockTimeout) {
                // the commit's session still holds the row: waiting for the rest of its round
                // trip, it is ended; at work on its commit, it is waited for
                try {
                    SqlResult h = run(QStringLiteral("SELECT a.pid, a.state, a.wait_event FROM CommitFence f"
                                                     " JOIN pg_stat_activity a ON a.backend_xid = f.xmax WHERE f.Token = CAST(:t AS uuid)"),
                                      t);
                    const qint64 left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
                    if (h.next() && left > 0
                        && endSessionWaitingForClient(h.value(0).toInt(), h.value(1).toString(), h.value(2).toString(), left, lastFailure))
                        continue;
                } catch (const DbError& f) {
                    lastFailure = f.message();
                }
            }
        }
        if (last) {
            if (*last >= n) {
                if (lostCommitNote()) lostCommitNote()(lost);
                return;
            }
            throw DbError(DbError::ConnectionLost,
                          QStringLiteral("the connection broke at COMMIT, and the server says the transaction did not "
                                         "commit; nothing was saved"),
                          lost.sqlState(), QStringLiteral("COMMIT"))
                .setNothingSaved();
        }
        const qint64 left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
        if (left <= 0) break;
        std::this_thread::sleep_for(std::min(pause, milliseconds(left)));
        pause = std::min(pause * 2, milliseconds(500));
    }
    throw DbError(DbError::CommitUnknown,
                  QStringLiteral("the connection broke after COMMIT was sent, and the server could not tell in time "
                                 "whether the transaction committed")
                      + (lastFailure.isEmpty() ? QString() : QStringLiteral(" (") + lastFailure + QLatin1Char(')')),
                  lost.sqlState(), QStringLiteral("COMMIT"));
}

void Connection::RollbackTrans()
{
    if (depth_ <= 0) return;
    if (txLost_ || beginPending_) {
        // beginPending_: nothing of the transaction went to the server
        // the server rolled back when the session ended; only the levels are left to undo
        popLevel(false);
        return;
    }
    const bool inner = depth_ > 1;
    const QByteArray sp = inner && !savepoints_.isEmpty() ? savepoints_.last() : QByteArray();
    popLevel(false);
    try {
        if (inner) execControl(("ROLLBACK TO SAVEPOINT " + sp + "; RELEASE SAVEPOINT " + sp).constData());
        else execControl("ROLLBACK");
    } catch (const DbError&) {
        // a broken connection has rolled back on the server; when levels are still open
        // the transaction counts as lost until its outermost level is rolled back
    }
}

std::vector<Connection::KeptRow> Connection::takeAppended(const std::function<void()>& fn)
{
    if (depth_ <= 0) throw DbError(DbError::Statement, QStringLiteral("rows kept for a commit need an open transaction"));
    const qsizetype before = appended_.size();
    fn();
    std::vector<KeptRow> taken;
    for (qsizetype i = before; i < appended_.size(); ++i) taken.push_back({appended_[i].table, appended_[i].columns, appended_[i].values});
    appended_.resize(before);
    return taken;
}

void Connection::appendAtCommit(const QString& table, const QString& columns, const QVariantList& values)
{
    if (depth_ <= 0) {
        QStringList names;
        SqlParams p;
        for (int i = 0; i < values.size(); ++i) {
            names << QStringLiteral(":v%1").arg(i);
            p.add(names.last(), values[i]);
        }
        execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns, names.join(QLatin1String(", "))), p);
        return;
    }
    if (txLost_) failLostTransaction(QStringLiteral("INSERT INTO ") + table);
    // a value the server cannot take fails here, in the step that kept it, not at the commit
    ValueBytes scratch;
    for (int i = 0; i < values.size(); ++i) {
        try {
            encode(scratch, values[i], QString(), QString());
        } catch (const DbError&) {
            // refused again, now with the value's name and the statement it was kept for
            encode(scratch, values[i], QStringLiteral("v%1").arg(i), QStringLiteral("INSERT INTO ") + table);
            throw;
        }
    }
    appended_.push_back({depth_, table, columns, values});
}

// One INSERT for the kept rows of each table and columns, in the order of their first rows,
// as statements with their values; the kept rows go.
void Connection::appendedStatements(std::vector<Statement>& out, QStringList& sqls)
{
    QVector<Appended> rows;
    rows.swap(appended_);
    QVector<bool> written(rows.size(), false);
    for (qsizetype first = 0; first < rows.size(); ++first) {
        if (written[first]) continue;
        const QString& table = rows[first].table;
        const QString& columns = rows[first].columns;
        SqlParams p;
        QVector<int> widths;   // the values of each row
        int n = 0;
        for (qsizetype i = first; i < rows.size(); ++i) {
            if (written[i] || !sameText(rows[i].table, table) || !sameText(rows[i].columns, columns)) continue;
            written[i] = true;
            widths << int(rows[i].values.size());
            for (const QVariant& v : rows[i].values) p.add(SqlParams::numbered("a", n++), v);
        }
        sqls << insertText(table, columns, widths);
        out.emplace_back();
        translate(sqls.last(), p, out.back());
    }
}

// "INSERT INTO table (columns) VALUES (:a0, :a1, …), (…)", a row of each width: made once for
// each table, columns and rows (the same few at every commit), and then the same text object.
QString Connection::insertText(const QString& table, const QString& columns, const QVector<int>& widths)
{
    struct Made {
        QString table, columns;
        QVector<int> widths;
        QString sql;
    };
    thread_local std::vector<Made> made;
    for (const Made& m : made)
        if (m.widths == widths && sameText(m.table, table) && sameText(m.columns, columns)) return m.sql;
    QString sql = QLatin1String("INSERT INTO ") + table + QLatin1String(" (") + columns + QLatin1String(") VALUES ");
    int n = 0;
    for (qsizetype r = 0; r < widths.size(); ++r) {
        if (r > 0) sql += QLatin1String(", ");
        sql += QLatin1Char('(');
        for (int c = 0; c < widths[r]; ++c) {
            if (c > 0) sql += QLatin1String(", ");
            sql += SqlParams::numbered("a", n++);
        }
        sql += QLatin1Char(')');
    }
    if (made.size() >= 64) made.clear();
    made.push_back({table, columns, widths, sql});
    return sql;
}

void Connection::executeDeferred(const QString& sql, const SqlParams& params)
{
    if (depth_ <= 0) {
        execute(sql, params);
        return;
    }
    if (txLost_) failLostTransaction(sql);
    Deferred d;
    d.depth = depth_;
    d.sql = sql;
    translate(sql, params, d.st);
    deferred_.push_back(std::move(d));
}

std::shared_ptr<AheadAnswer> Connection::runAhead(const QString& sql, const SqlParams& params)
{
    std::shared_ptr<AheadAnswer> answer(new AheadAnswer(*this, sql));
    if (depth_ <= 0) {
        answer->rows_.emplace(run(sql, params));
        return answer;
    }
    if (txLost_) failLostTransaction(sql);
    Deferred d;
    d.depth = depth_;
    d.sql = sql;
    d.answer = answer;
    translate(sql, params, d.st);
    deferred_.push_back(std::move(d));
    return answer;
}

SqlResult AheadAnswer::take()
{
    if (!rows_)
        for (const auto& d : c_.deferred_)
            if (d.answer.get() == this) {
                // nothing took it yet: it goes now, with what was deferred before it
                c_.flushDeferred();
                break;
            }
    if (!rows_)
        throw DbError(DbError::Statement,
                      QStringLiteral("a statement sent ahead has no answer (it failed, or went unsent with its level)"), QString(), sql_);
    SqlResult r = std::move(*rows_);
    rows_.reset();
    return r;
}

void Connection::flushDeferred()
{
    std::vector<Deferred> writes;
    writes.swap(deferred_);
    for (const Deferred& d : writes) {
        PGresult* r = runStatement(d.st, d.sql);
        if (d.answer) d.answer->rows_.emplace(r);
        else PQclear(r);
    }
}

void Connection::writeAppended()
{
    std::vector<Statement> rows;
    QStringList sqls;
    appendedStatements(rows, sqls);
    for (size_t i = 0; i < rows.size(); ++i) PQclear(runStatement(rows[i], sqls[int(i)]));
}

// COMMIT with the kept rows' INSERTs before it, in one pipeline (the transaction's level is
// closed already; its id is xid). An INSERT that fails skips COMMIT: the transaction is rolled
// back and the INSERT's failure thrown. A connection that breaks once COMMIT has gone out is
// settled as for COMMIT alone.
void Connection::commitWithRows(const std::vector<Statement>& rows, const QStringList& sqls, const QByteArray& xid)
{
    const QString commit = QStringLiteral("COMMIT");
    readyToSend(commit);
    if (!PQenterPipelineMode(conn_)) {
        // no pipeline: the rows, then COMMIT, each on its own
        for (size_t i = 0; i < rows.size(); ++i) {
            PGresult* r = nullptr;
            try {
                r = exec(rows[i], sqls[int(i)]);
            } catch (const DbError& e) {
                if (!e.isConnectionLost() && !lost_) {
                    try {
                        execControl("ROLLBACK");
                    } catch (const DbError&) {
                    }
                }
                throw;
            }
            PQclear(r);
        }
        sendCommit(xid);
        return;
    }
    // the rows as the session keeps them prepared, where it does
    std::vector<Queued> sent(rows.size());
    bool ok = true;
    for (size_t i = 0; i < rows.size() && ok; ++i) ok = queue(rows[i], sqls[int(i)], sent[i]);
    if (!ok) {
        // COMMIT has not gone out: the connection is dropped, and with it the transaction
        markLost();
        throw DbError(DbError::ConnectionLost, QStringLiteral("the connection to the server broke; nothing was committed"),
                      QStringLiteral("08006"), commit)
            .setNothingSaved();
    }
    if (!PQsendQueryParams(conn_, "COMMIT", 0, nullptr, nullptr, nullptr, nullptr, 0) || !PQpipelineSync(conn_)) {
        // COMMIT may have gone out with what was flushed
        const DbError lost(DbError::ConnectionLost, QStringLiteral("the connection to the server broke"), QStringLiteral("08006"), commit);
        markLost();
        settleLostCommit(xid, lost);
        return;
    }
    CommitAnswers answers;
    try {
        answers = collectCommitAnswers(sent, commit, false);
    } catch (const DbError& e) {
        if (!e.isConnectionLost() && !lost_) throw;
        // the connection broke with COMMIT sent: the server may have committed or not
        settleLostCommit(xid, e);
        return;
    }
    judgeCommitAnswers(answers, commit);
}

Connection::CommitAnswers Connection::collectCommitAnswers(const std::vector<Queued>& queued, const QString& commit, bool begun)
{
    CommitAnswers a;
    try {
        const Deadline deadline = answerDeadline();
        if (begun) {
            bool failed = false;
            PGresult* r = collectResult(QStringLiteral("BEGIN"), deadline, failed);
            if (failed) {
                a.failure = r;
                a.failedSql = QStringLiteral("BEGIN");
            } else {
                PQclear(r);
            }
        }
        collectQueued(queued, deadline, a.failure, a.failedSql);
        a.committed = collectResult(commit, deadline, a.commitFailed);
        finishPipeline(false, false, nullptr, commit, deadline);
    } catch (...) {
        PQclear(a.failure);
        PQclear(a.committed);
        throw;
    }
    return a;
}

// The answers of a pipeline that ended in COMMIT, read whole (each taken and cleared here):
// failure, the first statement before COMMIT that failed (the rest, COMMIT too, was skipped),
// rolls the transaction back and is thrown; a COMMIT that failed, did not answer or answered
// ROLLBACK is CommitFailed.
void Connection::judgeCommitAnswers(const CommitAnswers& answers, const QString& commit)
{
    PGresult* const failure = answers.failure;
    PGresult* const committed = answers.committed;
    const bool commitFailed = answers.commitFailed;
    if (failure) {
        PQclear(committed);
        try {
            execControl("ROLLBACK");
        } catch (const DbError&) {
        }
        fail(failure, answers.failedSql);
    }
    if (commitFailed || !committed) {
        const QString message = committed ? QString::fromUtf8(PQresultErrorField(committed, PG_DIAG_MESSAGE_PRIMARY)) : QString();
        const QString state = committed ? QString::fromLatin1(PQresultErrorField(committed, PG_DIAG_SQLSTATE)) : QString();
        PQclear(committed);
        if (PQtransactionStatus(conn_) == PQTRANS_INERROR) {
            try {
                execControl("ROLLBACK");
            } catch (const DbError&) {
            }
        }
        throw DbError(DbError::CommitFailed, message.isEmpty() ? QStringLiteral("the transaction was rolled back") : message, state, commit);
    }
    const bool rolledBack = qstrcmp(PQcmdStatus(committed), "ROLLBACK") == 0;
    PQclear(committed);
    if (rolledBack)
        throw DbError(DbError::CommitFailed, QStringLiteral("the transaction had failed and was rolled back"), QStringLiteral("25P02"),
                      commit);
}

bool Connection::runQuiet(const std::function<void()>& fn)
{
    // A quiet statement is one more statement of a step, under its transaction: outside one
    // it would be a write of its own, after the step's commit, whose failure the step could
    // no longer take back. A debug build stops at the caller; a release build writes nothing
    // rather than answer a committed step with a failure.
    Q_ASSERT_X(depth_ > 0, "Connection::runQuiet", "a quiet statement outside a transaction");
    if (depth_ == 0) return false;
    auto broken = [this](const DbError& e) { return e.isConnectionLost() || lost_ || txLost_; };
    // What the step deferred before the quiet run is the step's, not the run's: it goes now, and
    // its failure fails the step with its own reason, instead of passing for the quiet
    // statement's and leaving the transaction failed under a step that goes on.
    if (!deferred_.empty()) flushDeferred();
    const QByteArray sp = "brixel_q_" + QByteArray::number(++savepointSeq_);
    try {
        execControl(("SAVEPOINT " + sp).constData());
    } catch (const DbError& e) {
        if (broken(e)) throw;
        return false;
    }
    // what fn keeps for the commit goes with it when it fails
    const qsizetype kept = appended_.size();
    auto dropKept = [&] {
        if (appended_.size() > kept) appended_.resize(kept);
        deferred_.clear();   // all fn's: what came before went with the savepoint
    };
    try {
        fn();
        execControl(("RELEASE SAVEPOINT " + sp).constData());
        return true;
    } catch (const DbError& e) {
        if (broken(e)) throw;
        dropKept();
        try {
            execControl(("ROLLBACK TO SAVEPOINT " + sp + "; RELEASE SAVEPOINT " + sp).constData());
        } catch (const DbError& again) {
            if (broken(again)) throw;
        }
        return false;
    } catch (...) {
        dropKept();
        try {
            execControl(("ROLLBACK TO SAVEPOINT " + sp + "; RELEASE SAVEPOINT " + sp).constData());
        } catch (const DbError&) {
        }
        throw;
    }
}

void Connection::setLostCommitNote(LostCommitNote note) { lostCommitNote() = std::move(note); }

StatementCanceller::~StatementCanceller() { reset(nullptr); }

void StatementCanceller::reset(pg_conn* conn)
{
    PGcancel* next = conn ? PQgetCancel(conn) : nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    if (cancel_) PQfreeCancel(cancel_);
    cancel_ = next;
}

bool StatementCanceller::cancel()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!cancel_) return false;
    char error[256];
    return PQcancel(cancel_, error, int(sizeof error)) == 1;
}

Transaction::Transaction(Connection& c) : c_(c) { c_.BeginTrans(); }

Transaction::~Transaction()
{
    if (open_) c_.RollbackTrans();
}

void Transaction::commit()
{
    open_ = false;
    c_.CommitTrans();
}

SqlResult Transaction::commitWith(const QString& sql, const SqlParams& params)
{
    open_ = false;
    return c_.commitWith(sql, params);
}

void Transaction::rollback()
{
    if (!open_) return;
    open_ = false;
    c_.RollbackTrans();
}
