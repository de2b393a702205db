/*
 * Keeps one column of a row set in a compact form: 32-bit, 64-bit or double values in a plain
 * vector, texts and blobs packed end to end in one byte heap with an offset and length per row,
 * and a null flag per row. A null still takes a slot, so a row number indexes the vectors
 * directly. A value that does not fit the typed form turns the whole column into QVariants, and it
 * stays so until clear(). Appender fills a set of columns from libpq results: its constructor
 * empties them and picks a reader for each, append() takes results as often as they come, finish()
 * trims the memory. Row numbers are not checked here; the caller keeps them below the row count.
 */
#include "DataColumn.h"

#include "DbError.h"
#include "PgValues.h"
#include "core/Currency.h"
#include "core/Variants.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <libpq-fe.h>

namespace {

// Takes a QVariant that holds a whole-number type, bool included (true gives 1). Doubles and texts
// are refused even when their value is whole, and n is left as it was on a refusal.
bool integral(const QVariant& v, std::int64_t& n)
{
    switch (typeOf(v).id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar: case QMetaType::Long:
    case QMetaType::LongLong: case QMetaType::Bool:
        n = v.toLongLong();
        return true;
    case QMetaType::ULong: case QMetaType::ULongLong:
        // An unsigned value above the signed maximum would turn negative in the cast:
        // 9223372036854775808 would be stored as -9223372036854775808.
        if (v.toULongLong() > quint64(std::numeric_limits<std::int64_t>::max())) return false;
        n = std::int64_t(v.toULongLong());
        return true;
    default:
        return false;
    }
}

// A null of any kind becomes the one NULL; money is always Currency.
QVariant normalized(const QVariant& v, FieldType t)
{
    if (isNullValue(v)) return QVariant();
    // A money column reads back as Currency through value() in its typed form, and this keeps that
    // true once it holds QVariants.
    if (t == FieldType::Money) return Currency::fromVariant(v).toVariant();
    return v;
}

} // namespace

// The type alone decides the first layout. Dates (Julian day numbers) and times (milliseconds of
// the day, at most 86 399 999) fit 32 bits; money is the raw Currency integer. A type without a
// case here holds QVariants from the start.
DataColumn::DataColumn(FieldType type) : type_(type)
{
    switch (type) {
    case FieldType::Integer: case FieldType::Date: case FieldType::Time: case FieldType::Boolean:
        store_ = Store::I32;
        break;
    case FieldType::LargeInt: case FieldType::Money: case FieldType::DateTime:
        store_ = Store::I64;
        break;
    case FieldType::Float:
        store_ = Store::F64;
        break;
    case FieldType::String: case FieldType::Blob:
        store_ = Store::Bytes;
        break;
    default:
        store_ = Store::Variant;
        break;
    }
}

bool DataColumn::isNull(int row) const
{
    // A column of QVariants has no null flags; the value itself tells.
    if (store_ == Store::Variant) return isNullValue(var_[size_t(row)]);
    return nulls_[size_t(row)];
}

QVariant DataColumn::value(int row) const
{
    const size_t r = size_t(row);
    if (store_ == Store::Variant) return var_[r];
    // The flag must be asked before the slot is read: a null's slot holds 0 or the value it had
    // before it was set to null, and either would pass for a real one.
    if (nulls_[r]) return QVariant();
    switch (store_) {
    case Store::I32: {
        const std::int32_t v = i32_[r];
        switch (type_) {
        case FieldType::Date: return pgvalue::dateOf(v);
        case FieldType::Time: return pgvalue::timeOf(v);
        case FieldType::Boolean: return v != 0;
        default: return int(v);
        }
    }
    case Store::I64: {
        const std::int64_t v = i64_[r];
        switch (type_) {
        case FieldType::Money: return Currency::fromRaw(v).toVariant();
        case FieldType::DateTime: return pgvalue::dateTimeOf(v);
        default: return qlonglong(v);
        }
    }
    case Store::F64:
        return f64_[r];
    case Store::Bytes: {
        const Span s = spans_[r];
        // Blob and text are both copied out of the heap, so a returned value stays valid when the
        // heap later grows or is compacted.
        if (type_ == FieldType::Blob) return QByteArray(heap_.data() + s.offset, qsizetype(s.length));
        return QString::fromUtf8(heap_.data() + s.offset, qsizetype(s.length));
    }
    default:
        return QVariant();
    }
}

// Returns false for a null and leaves out untouched. A typed money column is read straight from
// its raw integer, without making a QVariant; other columns are converted from their value().
bool DataColumn::money(int row, Currency& out) const
{
    if (store_ == Store::I64 && type_ == FieldType::Money) {
        if (nulls_[size_t(row)]) return false;
        out = Currency::fromRaw(i64_[size_t(row)]);
        return true;
    }
    const QVariant v = value(row);
    if (isNullValue(v)) return false;
    out = Currency::fromVariant(v);
    return true;
}

// Stores v in the typed form only if its type and range match the column's. Otherwise the whole
// column is degraded and v kept as it is: 3000000000 set in an Integer column exceeds 2147483647,
// so the rows become QVariants and this one holds the large number. Nothing is rounded or cut to
// fit.
void DataColumn::setValue(int row, const QVariant& v)
{
    const size_t r = size_t(row);
    if (store_ == Store::Variant) {
        var_[r] = normalized(v, type_);
        return;
    }
    const bool wasNull = nulls_[r];
    if (isNullValue(v)) {
        // The bytes stay in the heap and are only counted as garbage. A row that was null already
        // has been counted, so it must not be counted again.
        if (store_ == Store::Bytes && !wasNull) garbage_ += spans_[r].length;
        nulls_[r] = true;
        return;
    }
    const int id = typeOf(v).id();
    std::int64_t n = 0;
    bool fits = true;
    bool null = false;
    switch (type_) {
    case FieldType::Money:
        // Money is converted from whatever type comes in, so a money column does not degrade here.
        i64_[r] = Currency::fromVariant(v).raw();
        break;
    case FieldType::Integer:
        fits = integral(v, n) && n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max();
        if (fits) i32_[r] = std::int32_t(n);
        break;
    case FieldType::LargeInt:
        fits = integral(v, n);
        if (fits) i64_[r] = n;
        break;
    case FieldType::Boolean:
        // Only a real bool fits; the integer 1 degrades the column, and so reads back as the
        // integer it was.
        fits = id == QMetaType::Bool;
        if (fits) i32_[r] = v.toBool() ? 1 : 0;
        break;
    case FieldType::Float:
        // A whole number goes in as a double only strictly between -2^53 and 2^53
        // (9007199254740992), where the conversion is exact. Beyond that it could change its last
        // digits, so the column degrades instead.
        if (id == QMetaType::Double || id == QMetaType::Float) f64_[r] = v.toDouble();
        else if (integral(v, n) && n > -(std::int64_t(1) << 53) && n < (std::int64_t(1) << 53)) f64_[r] = double(n);
        else fits = false;
        break;
    case FieldType::Date:
        fits = id == QMetaType::QDate;
        if (fits) {
            const QDate d = v.toDate();
            null = !d.isValid();
            if (!null) i32_[r] = std::int32_t(d.toJulianDay());
        }
        break;
    case FieldType::DateTime:
        if (id == QMetaType::QDateTime) {
            const QDateTime dt = v.toDateTime();
            null = !dt.isValid();
            // The date and time are taken as the QDateTime itself shows them, without conversion
            // to another zone; the zone is not kept. A plain QDate is stored as midnight of that
            // day.
            if (!null) i64_[r] = pgvalue::wallOf(dt.date(), dt.time());
        } else if (id == QMetaType::QDate) {
            const QDate d = v.toDate();
            null = !d.isValid();
            if (!null) i64_[r] = pgvalue::wallOf(d, QTime(0, 0));
        } else {
            fits = false;
        }
        break;
    case FieldType::Time:
        fits = id == QMetaType::QTime;
        if (fits) {
            const QTime t = v.toTime();
            null = !t.isValid();
            if (!null) i32_[r] = t.msecsSinceStartOfDay();
        }
        break;
    case FieldType::String:
        fits = id == QMetaType::QString || id == QMetaType::QChar;
        if (fits && id == QMetaType::QString) {
            // The text is read in place inside the QVariant. A false return means the heap has no
            // room left within its 32-bit offsets, and the column then degrades like one given a
            // wrong type.
            fits = setText(row, *static_cast<const QString*>(v.constData()));
        } else if (fits) {
            const QByteArray utf8 = v.toString().toUtf8();
            fits = setBytes(row, utf8.constData(), utf8.size());
        }
        break;
    case FieldType::Blob:
        fits = id == QMetaType::QByteArray;
        if (fits) {
            const QByteArray b = v.toByteArray();
            fits = setBytes(row, b.constData(), b.size());
        }
        break;
    default:
        fits = false;
        break;
    }
    if (!fits) {
        // degrade() has to come first: it creates var_ with the values of all rows, and only then
        // is there a slot for the new one.
        degrade();
        var_[r] = normalized(v, type_);
        return;
    }
    if (store_ == Store::Bytes && null && !wasNull) garbage_ += spans_[r].length;
    nulls_[r] = null;
}

// Appends the bytes at the heap's end and points the row at them; the old bytes are never
// overwritten, only counted as garbage. Returns false, with the row's value unchanged, when the
// heap would pass 4294967295 bytes even after compacting. data must not point into this column's
// heap, which may move during the call.
bool DataColumn::setBytes(int row, const char* data, qsizetype len)
{
    const size_t r = size_t(row);
    if (heap_.size() + size_t(len) > std::numeric_limits<std::uint32_t>::max()) {
        compact();
        if (heap_.size() + size_t(len) > std::numeric_limits<std::uint32_t>::max()) return false;
    }
    if (!nulls_[r]) garbage_ += spans_[r].length;
    const size_t at = heap_.size();
    // Room is made for twice what is needed, at least 256 bytes: a first text of 10 bytes reserves
    // 256, and 100 bytes added to a full heap of 1000 reserve 2200.
    if (heap_.capacity() < at + size_t(len)) heap_.reserve(std::max<size_t>(256, 2 * (at + size_t(len))));
    heap_.insert(heap_.end(), data, data + len);
    spans_[r] = Span{std::uint32_t(at), std::uint32_t(len)};
    nulls_[r] = false;
    // Compacts only when more than 1 MiB is garbage and that is over half the heap, so the copying
    // stays rare: 1.6 MiB of garbage in 3 MiB leaves 1.4. The row's span and null flag are set
    // before this, since compact() keeps only the bytes they lead to.
    if (garbage_ > (size_t(1) << 20) && garbage_ * 2 > heap_.size()) compact();
    return true;
}

bool DataColumn::setText(int row, const QString& text)
{
    // A short text of the basic plane (codes, names, a state) goes in as UTF-8 written here;
    // other text as QString makes it
    const qsizetype n = text.size();
    const char16_t* at = reinterpret_cast<const char16_t*>(text.constData());
    // One UTF-16 unit outside the surrogates takes at most 3 bytes in UTF-8, so 64 units always
    // fit.
    char utf8[3 * 64];
    if (n <= 64) {
        char* out = utf8;
        qsizetype i = 0;
        for (; i < n && !QChar::isSurrogate(at[i]); ++i) out = pgvalue::utf8Unit(out, at[i]);
        // A surrogate anywhere stops the loop early, and the whole text is then converted again
        // below; the part written so far is dropped.
        if (i == n) return setBytes(row, utf8, out - utf8);
    }
    const QByteArray bytes = text.toUtf8();
    return setBytes(row, bytes.constData(), bytes.size());
}

// Copies the live bytes to a new heap in row order and moves the spans along. With spans {0,3}, a
// null at {3,4} and {7,2}, 9 bytes become 5 and the last span starts at 3. A null row's span is
// left as it was and points nowhere useful, which is why the null flag is asked before a span is
// used.
void DataColumn::compact()
{
    std::vector<char> heap;
    // This is the exact live size only while garbage_ counts each dropped value once; counted
    // twice, the difference could fall below zero and wrap.
    heap.reserve(heap_.size() - garbage_);
    for (size_t r = 0; r < spans_.size(); ++r) {
        if (nulls_[r]) continue;
        Span& s = spans_[r];
        const size_t at = heap.size();
        heap.insert(heap.end(), heap_.begin() + s.offset, heap_.begin() + s.offset + s.length);
        s.offset = std::uint32_t(at);
    }
    heap_ = std::move(heap);
    garbage_ = 0;
}

void DataColumn::degrade()
{
    if (store_ == Store::Variant) return;
    std::vector<QVariant> vars;
    vars.reserve(size_t(rows_));
    // value() reads by store_, so the values are gathered before store_ changes. rows_ must match
    // the filled slots at this point, also in the middle of an Appender's run.
    for (int r = 0; r < rows_; ++r) vars.push_back(value(r));
    store_ = Store::Variant;
    var_ = std::move(vars);
    nulls_ = {};
    i32_ = {};
    i64_ = {};
    f64_ = {};
    heap_ = {};
    spans_ = {};
    garbage_ = 0;
}

// Adds rows at the end, each of them null. The slots get a placeholder, so the vectors of the
// store in use and rows_ stay the same length; a count of zero or less does nothing.
void DataColumn::appendNulls(int count)
{
    if (count <= 0) return;
    if (count == 1) {
        // a row appended in memory (a line typed): one more of each, room for a few more made
        // at the first (a document's lines are a handful)
        auto room = [](auto& v) {
            if (v.size() == v.capacity()) v.reserve(std::max<size_t>(16, v.size() * 2));
        };
        switch (store_) {
        case Store::I32: room(i32_); i32_.push_back(0); break;
        case Store::I64: room(i64_); i64_.push_back(0); break;
        case Store::F64: room(f64_); f64_.push_back(0); break;
        case Store::Bytes: room(spans_); spans_.push_back(Span{0, 0}); break;
        case Store::Variant: room(var_); var_.emplace_back(); break;
        }
        if (store_ != Store::Variant) {
            room(nulls_);
            nulls_.push_back(true);
        }
        ++rows_;
        return;
    }
    const size_t n = size_t(rows_ + count);
    switch (store_) {
    case Store::I32: i32_.resize(n); break;
    case Store::I64: i64_.resize(n); break;
    case Store::F64: f64_.resize(n); break;
    case Store::Bytes: spans_.resize(n, Span{0, 0}); break;
    case Store::Variant: var_.resize(n); break;
    }
    if (store_ != Store::Variant) nulls_.resize(n, true);
    rows_ += count;
}

// The rows behind move up by one. For texts and blobs only the span goes; the bytes wait in the
// heap for a later compact().
void DataColumn::removeRow(int row)
{
    const size_t r = size_t(row);
    switch (store_) {
    case Store::I32: i32_.erase(i32_.begin() + row); break;
    case Store::I64: i64_.erase(i64_.begin() + row); break;
    case Store::F64: f64_.erase(f64_.begin() + row); break;
    case Store::Bytes:
        // A null row's bytes were counted when it became null.
        if (!nulls_[r]) garbage_ += spans_[r].length;
        spans_.erase(spans_.begin() + row);
        break;
    case Store::Variant: var_.erase(var_.begin() + row); break;
    }
    if (store_ != Store::Variant) nulls_.erase(nulls_.begin() + row);
    --rows_;
}

void DataColumn::clear()
{
    // A column of a handful of rows (a document's lines, emptied for the next document) keeps
    // its room: the next rows go where these were, without asking for memory again. A long
    // one gives its memory back, and one degraded to QVariants becomes a fresh typed column.
    constexpr size_t keptRows = 64, keptBytes = 16 * 1024;
    // Capacity is tested, not size: a column that once held thousands of rows and lost them
    // through removeRow() still holds their memory.
    const bool small = store_ != Store::Variant && nulls_.capacity() <= keptRows && i32_.capacity() <= keptRows
        && i64_.capacity() <= keptRows && f64_.capacity() <= keptRows && spans_.capacity() <= keptRows && heap_.capacity() <= keptBytes;
    if (!small) {
        *this = DataColumn(type_);
        return;
    }
    rows_ = 0;
    nulls_.clear();
    i32_.clear();
    i64_.clear();
    f64_.clear();
    heap_.clear();
    spans_.clear();
    garbage_ = 0;
}

// Clearing the columns also brings a degraded one back to its typed store, so the reader can be
// chosen from the type alone. shape is needed only for its column types.
DataColumn::Appender::Appender(std::vector<DataColumn>& columns, const pg_result* shape, QStringList names)
    : columns_(columns), readers_(columns.size()), names_(std::move(names))
{
    PGresult* res = const_cast<PGresult*>(shape);
    for (size_t c = 0; c < columns_.size(); ++c) {
        DataColumn& col = columns_[c];
        col.clear();
        switch (col.type_) {
        case FieldType::Integer: readers_[c] = Reader::Int32; break;
        case FieldType::Date: readers_[c] = Reader::Date; break;
        case FieldType::Time: readers_[c] = Reader::Time; break;
        case FieldType::Boolean: readers_[c] = Reader::Bool; break;
        case FieldType::LargeInt: readers_[c] = Reader::Int64; break;
        case FieldType::Money: readers_[c] = Reader::Money; break;
        case FieldType::DateTime:
            // Timestamps with and without a time zone share one FieldType, but their texts are
            // parsed differently, so the server's own column type decides.
            readers_[c] = PQftype(res, int(c)) == 1184 ? Reader::TimestampTz : Reader::Timestamp;
            break;
        case FieldType::Float: readers_[c] = Reader::Float; break;
        case FieldType::Blob: readers_[c] = Reader::Blob; break;
        case FieldType::String: readers_[c] = Reader::Text; break;
        default: readers_[c] = Reader::Variant; break;
        }
    }
}

// May be called for one result after another; rows add up. The result must have at least as many
// columns as the set, in the same order.
void DataColumn::Appender::append(const pg_result* cres)
{
    // Row by row, each row's values side by side, in the order they lie in the answer.
    PGresult* res = const_cast<PGresult*>(cres);
    const int n = PQntuples(res);
    const int nc = int(columns_.size());
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < nc; ++c) {
            DataColumn& col = columns_[size_t(c)];
            Reader& reader = readers_[size_t(c)];
            // A placeholder is pushed into the store in use, which may no longer be the one the
            // type began with.
            if (PQgetisnull(res, r, c)) {
                switch (col.store_) {
                case Store::I32: col.i32_.push_back(0); break;
                case Store::I64: col.i64_.push_back(0); break;
                case Store::F64: col.f64_.push_back(0); break;
                case Store::Bytes: col.spans_.push_back(Span{0, 0}); break;
                case Store::Variant: col.var_.emplace_back(); break;
                }
                if (col.store_ != Store::Variant) col.nulls_.push_back(true);
                ++col.rows_;
                continue;
            }
            // This points into the result and is not a copy; what is kept below is copied, so the
            // result may be freed after the call.
            const char* s = PQgetvalue(res, r, c);
            const int len = PQgetlength(res, r, c);
            if ((reader == Reader::Text || reader == Reader::Blob)
                && col.heap_.size() + size_t(len) > std::numeric_limits<std::uint32_t>::max()) {
                // more than 4 GB of text in one column: kept as separate values from here on
                col.degrade();
                // reader refers to the entry in readers_, so the change holds for later rows and
                // results too. The old reader would go on filling the heap and spans, which the
                // column no longer uses.
                reader = Reader::Variant;
            }
            bool ok = true;
            switch (reader) {
            case Reader::Int32: {
                std::int64_t v = 0;
                ok = pgvalue::parseInt(s, len, v);
                col.i32_.push_back(std::int32_t(v));
                break;
            }
            case Reader::Date:
                // The slot is pushed before parsing, so a text that fails to parse still takes its
                // row; it is then flagged as null.
                col.i32_.push_back(0);
                ok = pgvalue::parseDate(s, len, col.i32_.back());
                break;
            case Reader::Time:
                col.i32_.push_back(0);
                ok = pgvalue::parseTime(s, len, col.i32_.back());
                break;
            case Reader::Bool:
                col.i32_.push_back(len > 0 && s[0] == 't');
                break;
            case Reader::Int64:
                col.i64_.push_back(0);
                ok = pgvalue::parseInt(s, len, col.i64_.back());
                break;
            case Reader::Money:
                col.i64_.push_back(0);
                // Unlike the other readers, money that cannot be parsed ends the load rather than
                // becoming null. The slot is already pushed but not yet counted or flagged, so the
                // columns have to be emptied before they are used again.
                if (!pgvalue::parseMoney(s, len, col.i64_.back()))
                    throw DbError(DbError::Statement,
                                  QStringLiteral("column %1 holds a number the program cannot hold exactly "
                                                 "(not a number, infinite, or beyond ±922 337 203 685 477)")
                                      .arg(names_.value(c)));
                break;
            case Reader::Timestamp:
                col.i64_.push_back(0);
                ok = pgvalue::parseTimestamp(s, len, col.i64_.back());
                break;
            case Reader::TimestampTz:
                col.i64_.push_back(0);
                ok = pgvalue::parseTimestampTz(s, len, col.i64_.back());
                break;
            case Reader::Float:
                col.f64_.push_back(0);
                ok = pgvalue::parseDouble(s, len, col.f64_.back());
                break;
            case Reader::Text: {
                const size_t at = col.heap_.size();
                // The server's bytes go in unchanged, and value() later decodes them as UTF-8, so
                // the connection has to deliver UTF-8.
                col.heap_.insert(col.heap_.end(), s, s + len);
                col.spans_.push_back(Span{std::uint32_t(at), std::uint32_t(len)});
                break;
            }
            case Reader::Blob: {
                const size_t at = col.heap_.size();
                // The server writes a blob as \x and two hex digits a byte, so \x414243 (8
                // characters) needs room for 3 bytes. On a failure the heap shrinks back to where
                // it was, leaving no bytes that garbage_ does not know of.
                col.heap_.resize(at + size_t(len > 2 ? (len - 2) / 2 : 0));
                int m = 0;
                ok = pgvalue::decodeByteaHex(s, len, col.heap_.data() + at, m);
                col.heap_.resize(at + size_t(ok ? m : 0));
                col.spans_.push_back(Span{std::uint32_t(at), std::uint32_t(ok ? m : 0)});
                break;
            }
            case Reader::Variant:
                // Reached by a type without a typed store, and by a text or blob column that
                // outgrew its heap. A blob that cannot be decoded becomes an invalid QVariant,
                // which counts as null.
                if (col.type_ == FieldType::Blob) {
                    QByteArray b(len > 2 ? (len - 2) / 2 : 0, Qt::Uninitialized);
                    int m = 0;
                    if (pgvalue::decodeByteaHex(s, len, b.data(), m)) col.var_.emplace_back(b.left(m));
                    else col.var_.emplace_back();
                } else {
                    col.var_.emplace_back(QString::fromUtf8(s, len));
                }
                break;
            }
            // values the type cannot show (infinite dates and the like) count as no value
            if (col.store_ != Store::Variant) col.nulls_.push_back(!ok);
            ++col.rows_;
        }
    }
    // The appender's own count goes up once a row; each column's count went up cell by cell above.
    rows_ += n;
}

void DataColumn::Appender::finish()
{
    // A column grows by doubling while rows come; more than an eighth to spare is given back.
    auto fit = [](auto& v) {
        // With 1000 values, a capacity of 1024 stays (24 to spare, 125 allowed), while one of 2048
        // is trimmed.
        if (v.capacity() - v.size() > v.size() / 8) v.shrink_to_fit();
    };
    for (DataColumn& col : columns_) {
        fit(col.i32_);
        fit(col.i64_);
        fit(col.f64_);
        fit(col.spans_);
        fit(col.heap_);
        fit(col.var_);
        fit(col.nulls_);
    }
}

// Tells which raw reading fits the store: intKey() for Integer, realKey() for Real, text() for
// Text, and value() for Other. A setValue() that degrades the column changes the answer, so it
// must be asked again after a change.
DataColumn::KeyKind DataColumn::keyKind() const
{
    switch (store_) {
    case Store::I32: case Store::I64: return KeyKind::Integer;
    case Store::F64: return KeyKind::Real;
    case Store::Bytes: return KeyKind::Text;
    default: return KeyKind::Other;
    }
}

// Valid only while keyKind() is Integer. Nulls are not checked: a null row gives 0 or its former
// value, so ask isNull() first. The number is the stored form, such as a day number or raw money.
std::int64_t DataColumn::intKey(int row) const
{
    return store_ == Store::I32 ? i32_[size_t(row)] : i64_[size_t(row)];
}

// Valid only while keyKind() is Real; as with intKey(), nulls are the caller's to check.
double DataColumn::realKey(int row) const { return f64_[size_t(row)]; }

// A null gives a null QString, which also counts as empty. A typed text is decoded straight from
// the heap, without a QVariant between; blob bytes are read as UTF-8 in the same way.
QString DataColumn::text(int row) const
{
    if (isNull(row)) return QString();
    if (store_ == Store::Bytes) {
        const Span s = spans_[size_t(row)];
        return QString::fromUtf8(heap_.data() + s.offset, qsizetype(s.length));
    }
    return value(row).toString();
}
