/*
 * Keeps a table of rows in memory, typed column by column, and serves it to Qt views while callers
 * walk, edit, filter, sort and save it. Reading goes from the connection through a row receiver
 * into fresh columns, which replace the old ones once the read is complete. Rows have two numbers:
 * a physical one, their place in the columns, and a shown one, their place in order_, which
 * filtering and sorting rebuild without moving data. The cursor cur_ is a shown number, while the
 * edit in progress and the pending changes are kept by physical number, so removing a row means
 * renumbering them. An edit runs from edit() or append() through setValue() to post() or cancel();
 * with cached updates, post() just records the row and applyUpdates() sends it later.
 */
#include "DataSet.h"

#include "core/Variants.h"

#include <climits>

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <array>
#include <optional>

namespace {

// Three-way comparison by the field's type: below zero, zero or above zero. NULL comes before
// every value and equals another NULL. writeRow and findRow use it to test for equality; the sort
// in rebuildOrder builds keys of its own.
int compareValues(const QVariant& a, const QVariant& b, FieldType t)
{
    const bool an = isNullValue(a), bn = isNullValue(b);
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    switch (t) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Boolean: {
        const qint64 x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldType::Float: {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldType::Money: {
        const Currency x = Currency::fromVariant(a), y = Currency::fromVariant(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldType::Date:
    case FieldType::DateTime:
    case FieldType::Time: {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    default: {
        // The collator is costly to set up, so it is built at the first text comparison and kept.
        // With numeric mode off, digits compare as characters: "10" comes before "9".
        static const QCollator coll = [] {
            QCollator c(QLocale(QLocale::Chinese, QLocale::China));
            c.setNumericMode(false);
            return c;
        }();
        return coll.compare(a.toString(), b.toString());
    }
    }
}

// Date/time format of the layouts and settings ("yyyy-mm-dd hh:nn:ss") to Qt's.
QString qtDateFormat(QString f)
{
    // Minutes written "nn" become "mm" first, so the loop has one letter to tell apart.
    // "yyyy-mm-dd hh:nn:ss" turns into "yyyy-mm-dd hh:mm:ss" here and leaves the loop as
    // "yyyy-MM-dd HH:mm:ss".
    f.replace(QLatin1String("nn"), QLatin1String("mm"), Qt::CaseInsensitive);
    // "mm" right after hours stands for minutes there; months are "MM" in Qt
    QString out;
    // Set by a run of h and cleared by a run of y or d. Separators leave it alone, so the colon in
    // "hh:mm" does not turn the minutes back into months.
    bool afterHour = false;
    for (int i = 0; i < f.size();) {
        const QChar c = f[i];
        // Takes a whole run of the same letter at once, whatever its case, so that "MM" or "mM" is
        // judged and rewritten as one unit.
        int n = 1;
        while (i + n < f.size() && f[i + n].toLower() == c.toLower()) ++n;
        const QString run = f.mid(i, n);
        const QChar lc = c.toLower();
        if (lc == QLatin1Char('y')) { out += run.toLower(); afterHour = false; }
        else if (lc == QLatin1Char('d')) { out += run.toLower(); afterHour = false; }
        else if (lc == QLatin1Char('h')) { out += QString(n, QLatin1Char('H')); afterHour = true; }
        else if (lc == QLatin1Char('m')) { out += afterHour ? QString(n, QLatin1Char('m')) : QString(n, QLatin1Char('M')); }
        else if (lc == QLatin1Char('s')) { out += run.toLower(); }
        else if (lc == QLatin1Char('z')) { out += run.toLower(); }
        else out += run;
        i += n;
    }
    return out;
}

} // namespace

DataSet::DataSet(QObject* parent) : QAbstractTableModel(parent) {}
DataSet::DataSet(Connection& conn, QObject* parent) : QAbstractTableModel(parent), conn_(&conn) {}

// Without a connection of its own the set asks for the main one at each use, so it may be
// constructed before that connection is needed.
Connection& DataSet::conn() const { return conn_ ? *conn_ : Connection::main(); }

namespace {

// The rows of a statement into typed columns as they come from the server, so that its whole
// answer is never held beside them.
struct ColumnsReading : RowReceiver {
    // The set is used just to look up settings of its present fields; nothing in it changes while
    // rows arrive.
    explicit ColumnsReading(const DataSet& ds) : ds(ds) {}

    void start(const SqlResult& shape) override
    {
        // The appender refers to columns, so it goes before they are emptied. A second start()
        // drops whatever was read and begins anew.
        appender.reset();
        fields.clear();
        columns.clear();
        const int nc = shape.columnCount();
        fields.reserve(nc);
        columns.reserve(size_t(nc));
        QStringList names;
        for (int i = 0; i < nc; ++i) {
            FieldDef d;
            d.name = shape.columnName(i);
            d.type = shape.columnType(i);
            d.size = d.type == FieldType::String ? shape.columnSize(i) : 0;
            // keep formats and captions set before a re-open
            const int old = ds.fieldIndex(d.name);
            if (old >= 0) {
                d.displayFormat = ds.field(old).displayFormat;
                d.caption = ds.field(old).caption;
                d.readOnly = ds.field(old).readOnly;
            }
            fields << d;
            names << d.name;
            columns.emplace_back(d.type);
        }
        // Made last, when there is one column for each result column, since it works on this very
        // vector through a reference.
        appender.emplace(columns, shape.handle(), names);
    }

    // Needs a start() before it: until then there is no appender to dereference.
    void add(const pg_result* res) override { appender->append(res); }

    const DataSet& ds;
    QVector<FieldDef> fields;
    std::vector<DataColumn> columns;
    // Declared after columns, so it is destroyed before the vector it refers to.
    std::optional<DataColumn::Appender> appender;
};

} // namespace

void DataSet::open(const QString& sql, const SqlParams& params) { openRead(sql, params, false); }

// The way of reading is remembered in byKey_, so refresh() repeats it the same way.
void DataSet::openByKey(const QString& sql, const SqlParams& params) { openRead(sql, params, true); }

void DataSet::openRead(const QString& sql, const SqlParams& params, bool byKey)
{
    // Everything is read into this local object first. If the read throws, the set still has its
    // former rows, fields and cursor, and no view has been told of a reset.
    ColumnsReading reading(*this);
    if (byKey) conn().readByKey(sql, params, reading);
    else conn().stream(sql, params, reading);
    if (reading.appender) reading.appender->finish();
    QVector<FieldDef> fields = std::move(reading.fields);
    std::vector<DataColumn> columns = std::move(reading.columns);
    // A read that never reached start() has no appender and counts as zero rows.
    const int n = reading.appender ? reading.appender->rows() : 0;
    // keep calculated columns the form added before
    QSet<QString> names;
    for (const FieldDef& f : fields) names.insert(f.name.toLower());
    // A calculated field whose name now comes from the statement, in whatever case, is dropped in
    // favour of the column read.
    QVector<FieldDef> calc;
    for (const FieldDef& f : fields_)
        if (f.calculated && !names.contains(f.name.toLower())) calc << f;

    beginResetModel();
    sql_ = sql;
    params_ = params;
    byKey_ = byKey;
    fields_ = fields;
    columns_ = std::move(columns);
    nrows_ = n;
    ncols_ = int(fields_.size());
    // fields_, columns_ and ncols_ must grow together, as one column number serves them all. The
    // kept calculated columns come after those read and hold NULL in every row, so their values
    // have to be filled in again.
    for (const FieldDef& f : calc) {
        columns_.emplace_back(f.type);
        columns_.back().appendNulls(nrows_);
        fields_ << f;
        ++ncols_;
    }
    // Has to come before rebuildOrder(), which finds the sort fields by name and may call a filter
    // that does so too.
    reindex();
    // Pending changes are kept by physical row number, which means nothing for the new rows, so
    // re-opening discards them.
    dirty_.clear();
    inserted_.clear();
    deleted_.clear();
    originals_.clear();
    state_ = State::Browse;
    editPhys_ = -1;
    // Filter and sort outlive a re-open and are applied to the new rows. The old current row
    // cannot be kept by its physical number, and the cursor is set to the first shown row below.
    rebuildOrder(false);
    endResetModel();
    cur_ = order_.isEmpty() ? -1 : 0;
    bof_ = true;
    eof_ = order_.isEmpty();
    Q_EMIT afterOpen();
    // While controls are disabled the signal is just noted, and enableControls() sends it.
    if (!disabled_) Q_EMIT afterScroll(); else scrolledWhileDisabled_ = true;
}

// Runs the last statement again and tries to stay on the same record: first by the key field's
// value, then by the same shown position. If neither is found, the cursor stays on the first row,
// where openRead() left it.
void DataSet::refresh()
{
    if (sql_.isEmpty()) return;
    // The key must be taken before openRead() replaces the rows it is read from.
    QVariant key;
    if (!keyField_.isEmpty() && cur_ >= 0) key = value(keyField_);
    const int oldRow = cur_;
    openRead(sql_, params_, byKey_);
    if (key.isValid()) {
        const int r = findRow(keyField_, key);
        if (r >= 0) { moveTo(r); return; }
    }
    // For example, shown row 7 stays row 7 if at least eight rows came back; with three rows this
    // is skipped.
    if (oldRow >= 0 && oldRow < recordCount()) moveTo(oldRow);
}

// Empties the rows but leaves the field list and the columns in place, so append() and appendRow()
// can still fill the set and bring it back to the Browse state.
void DataSet::close()
{
    beginResetModel();
    for (DataColumn& c : columns_) c.clear();
    nrows_ = 0;
    order_.clear();
    cur_ = -1;
    state_ = State::Inactive;
    endResetModel();
}

// Sets up an empty set without a statement. It is in the Browse state at once, ready for rows made
// in memory, and each field gets the column of the same number.
void DataSet::createFields(const QVector<FieldDef>& fields)
{
    beginResetModel();
    fields_ = fields;
    ncols_ = int(fields_.size());
    reindex();
    columns_.clear();
    columns_.reserve(fields_.size());
    for (const FieldDef& f : fields_) columns_.emplace_back(f.type);
    nrows_ = 0;
    order_.clear();
    cur_ = -1;
    eof_ = bof_ = true;
    state_ = State::Browse;
    endResetModel();
}

// Adds a column that writeRow() never sends to the server and that a sort passes over. Rows
// already present get NULL in it, so that the new column is as long as the others; a name already
// in use changes nothing.
void DataSet::addCalculatedField(const QString& name, FieldType type)
{
    if (hasField(name)) return;
    beginResetModel();
    columns_.emplace_back(type);
    columns_.back().appendNulls(nrows_);
    FieldDef f;
    f.name = name;
    f.type = type;
    f.calculated = true;
    fields_ << f;
    ++ncols_;
    reindex();
    endResetModel();
}

namespace {

// A field's name in lower case: the names are ASCII as a rule, lowered here without the
// tables of full Unicode case mapping.
QString lowerName(const QString& name)
{
    const qsizetype n = name.size();
    const QChar* in = name.constData();
    qsizetype i = 0;
    while (i < n && in[i].unicode() < 0x80 && !(in[i].unicode() >= 'A' && in[i].unicode() <= 'Z')) ++i;
    // Nothing to lower: the same string is returned, which shares its characters and allocates
    // nothing.
    if (i == n) return name;
    // One character beyond ASCII is enough to leave the work to Qt's full case mapping. The scan
    // can start at i because all before it is known to be ASCII.
    for (qsizetype j = i; j < n; ++j)
        if (in[j].unicode() >= 0x80) return name.toLower();
    QString lower(n, Qt::Uninitialized);
    QChar* out = lower.data();
    for (qsizetype j = 0; j < n; ++j) {
        const char16_t c = in[j].unicode();
        out[j] = QChar(c >= 'A' && c <= 'Z' ? char16_t(c + 32) : c);
    }
    return lower;
}

} // namespace

// Rebuilds the lookups from names to column numbers, and must follow each change to the names or
// order of fields_. Adding a field without it leaves fieldIndex() blind to the field.
void DataSet::reindex()
{
    ++fieldsVersion_;
    // The remembered answers hold column numbers of the former field list and would point to wrong
    // columns.
    asked_ = {};
    // The indexes of the last columns met, shared: the same columns come again and again (a
    // document's lines at every document, a statement's answer at every reading).
    struct Made {
        QStringList names;
        // index goes by the name in lower case, exact by the name as spelled.
        QHash<QString, int> index, exact;
    };
    constexpr size_t kept = 16;
    // One store for each thread, shared by all the sets used in it, so no lock is needed.
    thread_local std::array<Made, kept> made;
    thread_local size_t next = 0;
    // Names must match in number, order and case: the hashes hold positions, and exact depends on
    // the spelling.
    auto sameNames = [this](const QStringList& names) {
        if (names.size() != fields_.size()) return false;
        for (qsizetype i = 0; i < names.size(); ++i)
            if (names[i] != fields_[i].name) return false;
        return true;
    };
    if (!fields_.isEmpty())
        for (const Made& m : made)
            if (sameNames(m.names)) {
                // Qt's hashes are implicitly shared, so this copies no entries until one side is
                // changed.
                index_ = m.index;
                exact_ = m.exact;
                return;
            }
    // of columns named alike but for case, the later one is found
    index_.clear();
    exact_.clear();
    index_.reserve(fields_.size());
    exact_.reserve(fields_.size());
    QVector<QString> lower;
    lower.reserve(fields_.size());
    for (int i = 0; i < fields_.size(); ++i) {
        lower << lowerName(fields_[i].name);
        index_.insert(lower.last(), i);
    }
    // With "Name" as column 0 and "NAME" as column 1, index_ maps "name" to 1, and exact_ takes
    // "NAME" alone. Asking for "Name" then misses exact_ and gets 1 from index_, so both ways of
    // looking agree.
    for (int i = 0; i < fields_.size(); ++i)
        if (index_.value(lower[i]) == i) exact_.insert(fields_[i].name, i);
    if (fields_.isEmpty()) return;
    // Slots are used in a ring: the 17th list of names made in a thread overwrites the first.
    Made& m = made[next++ % kept];
    m.names.clear();
    m.names.reserve(fields_.size());
    for (const FieldDef& f : std::as_const(fields_)) m.names << f.name;
    m.index = index_;
    m.exact = exact_;
}

// Gives the column number, or -1 for an unknown name. It tries the names asked lately, then the
// exact spelling, then lower case. Though const, it writes to asked_, so even reads by name from
// two threads need a lock.
int DataSet::fieldIndex(const QString& name) const
{
    // Recent names are matched by the address and length of their characters, without comparing
    // text. This works for callers that pass the same string again; an equal string stored
    // elsewhere goes on to the hashes.
    const QChar* at = name.constData();
    for (const AskedName& a : asked_)
        if (a.name.constData() == at && a.name.size() == name.size() && !a.name.isNull()) return a.column;
    // a name as the columns spell it (the usual case), else without regard to case
    int column;
    if (const auto it = exact_.constFind(name); it != exact_.constEnd()) column = *it;
    else column = index_.value(lowerName(name), -1);
    // The stored name shares its characters with the caller's string, so the address is not reused
    // for other text while the entry lives. Unknown names are remembered too, with -1.
    if (!name.isNull()) asked_[askedNext_++ % asked_.size()] = {name, column};
    return column;
}

QStringList DataSet::fieldNames() const
{
    QStringList out;
    for (const FieldDef& f : fields_) out << f.name;
    return out;
}

void DataSet::setDisplayFormat(const QString& field, const QString& format)
{
    const int i = fieldIndex(field);
    if (i < 0) return;
    fields_[i].displayFormat = format;
    // The stored values are the same, but their text is not, so views are told to redraw the whole
    // column.
    if (nrows_) Q_EMIT dataChanged(index(0, i), index(rowCount() - 1, i));
}

void DataSet::setCaption(const QString& field, const QString& caption)
{
    const int i = fieldIndex(field);
    if (i < 0) return;
    fields_[i].caption = caption;
    Q_EMIT headerDataChanged(Qt::Horizontal, i, i);
}

// ---- navigation

void DataSet::moveTo(int row, bool force)
{
    // moveTo() takes a shown row number and neither posts an edit nor touches the flags of a set
    // with rows; setCurrentRow() does both before calling it. A set without shown rows is at its
    // beginning and its end at once.
    if (order_.isEmpty()) {
        const bool changed = cur_ != -1;
        cur_ = -1;
        eof_ = bof_ = true;
        if (changed || force) {
            if (disabled_) scrolledWhileDisabled_ = true; else Q_EMIT afterScroll();
        }
        return;
    }
    // Out-of-range rows go to the nearest end: of five rows, 9 becomes 4 and -1 becomes 0.
    row = std::clamp(row, 0, int(order_.size()) - 1);
    const bool changed = row != cur_;
    cur_ = row;
    if (changed || force) {
        if (disabled_) scrolledWhileDisabled_ = true; else Q_EMIT afterScroll();
    }
}

void DataSet::setCurrentRow(int row)
{
    // Leaving a row under edit saves it. If post() throws, the cursor has not moved and the edit
    // is still open.
    if (state_ == State::Edit || state_ == State::Insert) {
        if (row != cur_) post();
    }
    eof_ = bof_ = false;
    moveTo(row);
}

bool DataSet::first()
{
    setCurrentRow(0);
    // Set after setCurrentRow(), which clears both flags.
    bof_ = true;
    eof_ = order_.isEmpty();
    return !order_.isEmpty();
}

bool DataSet::last()
{
    setCurrentRow(int(order_.size()) - 1);
    // On the last row eof_ is still false. It is next() called from there that raises it, so a
    // loop running until the end also handles the last row.
    eof_ = order_.isEmpty();
    bof_ = order_.isEmpty();
    return !order_.isEmpty();
}

bool DataSet::next()
{
    // At the end the cursor stays where it is and setCurrentRow() is not called, so an open edit
    // of the last row is not posted.
    if (order_.isEmpty() || cur_ >= order_.size() - 1) {
        eof_ = true;
        return false;
    }
    setCurrentRow(cur_ + 1);
    return true;
}

bool DataSet::prior()
{
    if (order_.isEmpty() || cur_ <= 0) {
        bof_ = true;
        return false;
    }
    setCurrentRow(cur_ - 1);
    return true;
}

void DataSet::disableControls()
{
    // Calls may nest. Only the outermost one clears the note of a scroll, so the inner ones do not
    // lose it.
    if (disabled_++ == 0) scrolledWhileDisabled_ = false;
}

void DataSet::enableControls()
{
    // A call without a matching disableControls() is ignored, which keeps the count from going
    // below zero.
    if (disabled_ <= 0) return;
    if (--disabled_ == 0) {
        // However many moves happened meanwhile, listeners get one afterScroll.
        if (scrolledWhileDisabled_) Q_EMIT afterScroll();
        scrolledWhileDisabled_ = false;
    }
}

// ---- values

QVariant DataSet::value(const QString& field) const
{
    const int c = fieldIndex(field);
    const int p = physicalCurrent();
    if (c < 0 || p < 0) return QVariant();
    return cell(p, c);
}

QVariant DataSet::value(int row, const QString& field) const
{
    return value(row, fieldIndex(field));
}

QVariant DataSet::value(int row, int col) const
{
    // row is a shown number, turned into a physical one through order_. Anything out of range
    // gives an invalid QVariant, including the -1 of an unknown field.
    if (col < 0 || col >= ncols_ || row < 0 || row >= order_.size()) return QVariant();
    return cell(order_[row], col);
}

// Reads an amount without making a QVariant. Both NULL and a position out of range give no value,
// so a caller cannot tell them apart here.
std::optional<Currency> DataSet::moneyAt(int row, int col) const
{
    if (col < 0 || col >= ncols_ || row < 0 || row >= order_.size()) return std::nullopt;
    Currency c;
    if (!columns_[size_t(col)].money(order_[row], c)) return std::nullopt;
    return c;
}

// Takes a physical row and so reaches rows the filter hides. A filter predicate, which is given
// physical numbers, can read its row this way.
QVariant DataSet::rawValue(int physicalRow, int col) const
{
    if (col < 0 || col >= ncols_ || physicalRow < 0 || physicalRow >= nrows_) return QVariant();
    return cell(physicalRow, col);
}

QVariant DataSet::rawValue(int physicalRow, const QString& field) const
{
    return rawValue(physicalRow, fieldIndex(field));
}

bool DataSet::isNull(const QString& field) const
{
    const int c = fieldIndex(field);
    const int p = physicalCurrent();
    // An unknown field, or no current row, counts as NULL.
    return c < 0 || p < 0 || columns_[size_t(c)].isNull(p);
}

QVector<QVariant> DataSet::rowValues(int phys) const
{
    QVector<QVariant> out;
    out.reserve(ncols_);
    for (int c = 0; c < ncols_; ++c) out.push_back(cell(phys, c));
    return out;
}

// Lengthens every column by one NULL and leaves order_ alone; the caller decides whether and where
// the row is shown.
void DataSet::appendEmptyRow()
{
    for (DataColumn& c : columns_) c.appendNulls(1);
    ++nrows_;
}

// The rows behind it all move down by one. The caller must renumber whatever it keeps by physical
// number: order_, and the pending sets where they may be affected.
void DataSet::removePhysicalRow(int phys)
{
    for (DataColumn& c : columns_) c.removeRow(phys);
    --nrows_;
}

// A plain text form that ignores the field's display format. NULL, an unknown field and a missing
// current row all give an empty string, and text without a special form is trimmed at both ends.
QString DataSet::asString(const QString& field) const
{
    const QVariant v = value(field);
    if (isNullValue(v)) return QString();
    if (v.metaType() == QMetaType::fromType<Currency>()) return v.value<Currency>().toString(4);
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (v.metaType().id() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return v.toString().trimmed();
}

int DataSet::asInteger(const QString& field) const
{
    const QVariant v = value(field);
    if (v.metaType() == QMetaType::fromType<Currency>()) return int(v.value<Currency>().units());
    return v.toInt();
}

qint64 DataSet::asLargeInt(const QString& field) const { return value(field).toLongLong(); }

double DataSet::asFloat(const QString& field) const
{
    const QVariant v = value(field);
    if (v.metaType() == QMetaType::fromType<Currency>()) return v.value<Currency>().toDouble();
    return v.toDouble();
}

Currency DataSet::asCurrency(const QString& field) const { return Currency::fromVariant(value(field)); }
QDateTime DataSet::asDateTime(const QString& field) const { return value(field).toDateTime(); }
QDate DataSet::asDate(const QString& field) const { return value(field).toDate(); }

// Works from its arguments alone, without the state of a set, so locate() can use it with an empty
// format to search by the default text.
QString DataSet::formatValue(const QVariant& v, FieldType type, const QString& format)
{
    if (isNullValue(v)) return QString();
    switch (type) {
    case FieldType::Money:
    case FieldType::Float:
    case FieldType::Integer:
    case FieldType::LargeInt: {
        if (format.isEmpty()) {
            if (type == FieldType::Money) {
                QString s = Currency::fromVariant(v).toString(4);
                // Zeros are cut only behind a decimal point, so that 100 does not shrink to 1.
                // "12.5000" becomes "12.5", and "100.0000" loses its zeros and then its point.
                if (s.contains(QLatin1Char('.'))) {
                    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
                    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
                }
                return s;
            }
            // Fifteen significant digits keep a number such as 0.1 from showing the tail of its
            // binary form.
            if (type == FieldType::Float) return QString::number(v.toDouble(), 'g', 15);
            return v.toString();
        }
        const int dot = format.indexOf(QLatin1Char('.'));
        // Every character behind the point counts as a decimal place: "#,##0.00" has 8 characters
        // with the point at 5, giving 8 - 5 - 1 = 2.
        const int decimals = dot < 0 ? 0 : int(format.size()) - dot - 1;
        QString s;
        if (type == FieldType::Money) s = Currency::fromVariant(v).toString(std::min(decimals, 4));
        else if (type == FieldType::Float) s = QString::number(v.toDouble(), 'f', decimals);
        else s = decimals > 0 ? QString::number(v.toLongLong()) + QLatin1Char('.') + QString(decimals, QLatin1Char('0'))
                              : v.toString();
        // Currency keeps four decimal places, so further ones are filled with zeros: for six, four
        // come from toString() and two from here.
        if (decimals > 4 && type == FieldType::Money) s += QString(decimals - 4, QLatin1Char('0'));
        if (format.contains(QLatin1Char(','))) {
            // The sign is set aside while grouping. Otherwise "-123456" would get a comma right
            // behind the minus: "-,123,456".
            const bool neg = s.startsWith(QLatin1Char('-'));
            if (neg) s.remove(0, 1);
            int p = s.indexOf(QLatin1Char('.'));
            if (p < 0) p = int(s.size());
            // Goes from right to left, so an insertion does not shift the places still to come.
            // "1234567.89" has its point at 7; commas go in at 4 and then at 1, giving
            // "1,234,567.89".
            for (int i = p - 3; i > 0; i -= 3) s.insert(i, QLatin1Char(','));
            if (neg) s.prepend(QLatin1Char('-'));
        }
        return s;
    }
    case FieldType::Date:
        return v.toDate().toString(format.isEmpty() ? QStringLiteral("yyyy-MM-dd") : qtDateFormat(format));
    case FieldType::DateTime: {
        const QDateTime dt = v.toDateTime();
        if (format.isEmpty()) {
            // Without a format, midnight is taken as a date without a time and the time is left
            // out.
            if (dt.time() == QTime(0, 0)) return dt.toString(QStringLiteral("yyyy-MM-dd"));
            return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
        return dt.toString(qtDateFormat(format));
    }
    case FieldType::Time:
        return v.toTime().toString(format.isEmpty() ? QStringLiteral("HH:mm:ss") : qtDateFormat(format));
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Blob:
        return QStringLiteral("(BLOB)");
    default:
        return v.toString();
    }
}

QString DataSet::displayText(int row, int col) const
{
    if (col < 0 || col >= ncols_) return QString();
    return formatValue(value(row, col), fields_[col].type, fields_[col].displayFormat);
}

// ---- editing

void DataSet::setUpdateTable(const QString& table, const QString& keyField, bool keyFromServer)
{
    // With an empty table name nothing is sent to the server and edits stay in memory. With
    // keyFromServer, an INSERT leaves the key out and reads back the one the server gave.
    updateTable_ = table;
    keyField_ = keyField;
    keyFromServer_ = keyFromServer;
}

// An empty list lets every field that is not calculated be written.
void DataSet::setUpdateFields(const QStringList& fields) { updateFields_ = fields; }

void DataSet::append()
{
    // An open edit is saved first; if that throws, no new row is added.
    if (state_ == State::Edit || state_ == State::Insert) post();
    if (state_ == State::Inactive) state_ = State::Browse;
    const int p = nrows_;
    // The new row is shown last, whatever the filter and sort say, until the order is next
    // rebuilt.
    beginInsertRows(QModelIndex(), int(order_.size()), int(order_.size()));
    appendEmptyRow();
    order_.push_back(p);
    endInsertRows();
    // A new row has no former values; what is left of an earlier edit must not be taken for them.
    editBuffer_.clear();
    editPhys_ = p;
    state_ = State::Insert;
    eof_ = bof_ = false;
    moveTo(int(order_.size()) - 1, true);
}

void DataSet::edit()
{
    if (state_ == State::Edit || state_ == State::Insert) return;
    const int p = physicalCurrent();
    if (p < 0) return;
    // A copy of the whole row, which cancel() puts back and writeRow() compares with to find the
    // changed columns.
    editBuffer_ = rowValues(p);
    editPhys_ = p;
    state_ = State::Edit;
}

void DataSet::setValue(const QString& field, const QVariant& v)
{
    const int c = fieldIndex(field);
    if (c < 0) return;
    // Writing to the current row opens an edit by itself; the value reaches the server, or the
    // pending changes, with post().
    if (state_ == State::Browse) edit();
    // During an edit the value goes to the row being edited, found by its physical number rather
    // than by the cursor.
    const int p = (state_ == State::Edit || state_ == State::Insert) ? editPhys_ : physicalCurrent();
    if (p < 0) return;
    setCell(p, c, v);
    // A row the filter hides has no place in the model, so there is nothing to signal.
    const int shown = order_.indexOf(p);
    if (shown >= 0) Q_EMIT dataChanged(index(shown, c), index(shown, c));
}

void DataSet::setValue(int row, const QString& field, const QVariant& v)
{
    setValue(row, fieldIndex(field), v);
}

void DataSet::setValue(int row, int c, const QVariant& v)
{
    // Unlike setValue() by field name alone, this opens no edit and marks nothing as pending: the
    // change by itself stays in memory.
    if (c < 0 || c >= ncols_ || row < 0 || row >= order_.size()) return;
    setCell(order_[row], c, v);
    Q_EMIT dataChanged(index(row, c), index(row, c));
}

QVariant DataSet::keyValue(int phys) const
{
    const int k = fieldIndex(keyField_);
    return k < 0 ? QVariant() : cell(phys, k);
}

// Sends one row as an INSERT of its non-NULL values or an UPDATE of its changed columns. It
// changes no editing state, so when it throws, post() and applyUpdates() still have all they need
// for another try.
void DataSet::writeRow(int phys, bool insert)
{
    if (updateTable_.isEmpty()) return;
    const int keyCol = fieldIndex(keyField_);
    QStringList cols;
    SqlParams params;
    // For cached updates these are the values before the first edit; otherwise they are the copy
    // taken by edit().
    const QVector<QVariant> original = originals_.value(phys, editBuffer_);
    for (int c = 0; c < ncols_; ++c) {
        const FieldDef& f = fields_[c];
        if (f.calculated) continue;
        // An UPDATE never sets the key, which just picks the row. An INSERT includes it unless the
        // server makes it.
        if (c == keyCol && (insert ? keyFromServer_ : true)) continue;
        // The key passes this list even if it is not named there, so an INSERT with a key made by
        // the program still carries it.
        if (!updateFields_.isEmpty()
            && !updateFields_.contains(f.name, Qt::CaseInsensitive) && c != keyCol)
            continue;
        const QVariant v = cell(phys, c);
        if (insert) {
            // A NULL is left out rather than written, so the server applies the column's default.
            if (isNullValue(v)) continue;
        } else if (c < original.size()) {
            const QVariant& o = original[c];
            // Both the typed comparison and the text must agree. Collation can rank two different
            // spellings as equal, and such a change still has to be saved.
            const bool same = (o.isNull() && v.isNull())
                || (!o.isNull() && !v.isNull() && compareValues(o, v, f.type) == 0 && o.toString() == v.toString());
            if (same) continue;
        }
        cols << f.name;
        // Parameters are named by column number, such as ":p3", so they are unique whatever
        // characters the field name has. Each is added together with its entry in cols.
        params.add(QStringLiteral(":p%1").arg(c), v);
    }
    if (insert) {
        QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(updateTable_);
        QStringList names;
        for (const auto& [n, v] : params.items()) names << n;
        // With no value to send, a column list would be empty and not valid SQL, so the row is
        // made from defaults alone.
        if (cols.isEmpty()) sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(updateTable_);
        else sql = sql.arg(cols.join(QLatin1String(", ")), names.join(QLatin1String(", ")));
        if (keyCol >= 0 && keyFromServer_) {
            sql += QStringLiteral(" RETURNING ") + keyField_;
            SqlResult q = conn().run(sql, params);
            // The new key is stored in the row at once; a later update or delete of the row finds
            // it by that key.
            if (q.next()) setCell(phys, keyCol, q.value(0));
        } else {
            conn().execute(sql, params);
        }
    } else {
        if (cols.isEmpty()) return;
        if (keyCol < 0) throw DbError(DbError::Statement, QStringLiteral("no key field to update by"));
        QStringList sets;
        int i = 0;
        // Pairs each column with its parameter by position, so :key may be added only after this
        // loop.
        for (const auto& [n, v] : params.items()) sets << cols[i++] + QStringLiteral(" = ") + n;
        // The row is looked for by the key it had when read, if known, even if the cell has been
        // given another value since.
        const QVariant key = keyCol < original.size() && original[keyCol].isValid() ? original[keyCol] : keyValue(phys);
        params.add(QStringLiteral(":key"), key);
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :key").arg(updateTable_, sets.join(QLatin1String(", ")), keyField_);
        // a row deleted meanwhile is no row saved: the caller tells so instead of its success
        if (conn().execute(sql, params) == 0) throw DbError(DbError::RowGone, DbError::rowGoneText(), QString(), sql);
    }
}

void DataSet::post()
{
    if (state_ != State::Edit && state_ != State::Insert) return;
    const bool insert = state_ == State::Insert;
    const int p = editPhys_;
    // With cached updates nothing is sent now. The row is marked by its physical number for
    // applyUpdates().
    if (cached_) {
        if (insert) inserted_.insert(p);
        else if (!originals_.contains(p)) originals_.insert(p, editBuffer_);
        dirty_.insert(p);
    } else {
        writeRow(p, insert);   // throws: the row stays in its editing state
    }
    // The editing state ends before the signals go out, so a listener may start a new edit.
    state_ = State::Browse;
    editBuffer_.clear();
    editPhys_ = -1;
    const int shown = order_.indexOf(p);
    if (shown >= 0) Q_EMIT dataChanged(index(shown, 0), index(shown, ncols_ - 1));
    Q_EMIT afterPost();
}

void DataSet::cancel()
{
    if (state_ == State::Insert) {
        const int p = editPhys_;
        state_ = State::Browse;
        editPhys_ = -1;
        // drop the appended row (always the last physical row)
        const int shown = order_.indexOf(p);
        // The row leaves order_ first, between the model's signals, and then the columns, after
        // which higher physical numbers in order_ come down by one.
        if (shown >= 0) {
            beginRemoveRows(QModelIndex(), shown, shown);
            order_.remove(shown);
            endRemoveRows();
        }
        removePhysicalRow(p);
        for (int& o : order_) if (o > p) --o;
        moveTo(std::min(cur_, int(order_.size()) - 1), true);
    } else if (state_ == State::Edit) {
        const int p = editPhys_;
        // Puts back every cell, changed or not. The cursor does not move.
        for (int c = 0; c < ncols_ && c < editBuffer_.size(); ++c) setCell(p, c, editBuffer_[c]);
        state_ = State::Browse;
        editPhys_ = -1;
        const int shown = order_.indexOf(p);
        if (shown >= 0) Q_EMIT dataChanged(index(shown, 0), index(shown, ncols_ - 1));
    }
    editBuffer_.clear();
}

void DataSet::deleteCurrent()
{
    // A row still being inserted has never been sent, so dropping it is all there is to do.
    if (state_ == State::Insert) { cancel(); return; }
    if (state_ == State::Edit) cancel();
    const int p = physicalCurrent();
    if (p < 0) return;
    if (!updateTable_.isEmpty()) {
        if (cached_) {
            // A row that was added and posted in the cache is unknown to the server and needs no
            // DELETE. For others the key is noted now, since the row itself is about to go.
            if (!inserted_.contains(p)) {
                const auto orig = originals_.value(p);
                const int k = fieldIndex(keyField_);
                deleted_.push_back(k >= 0 && k < orig.size() ? orig[k] : keyValue(p));
            }
        } else {
            // Runs before anything changes in memory: if it throws, the row is still there.
            conn().execute(QStringLiteral("DELETE FROM %1 WHERE %2 = :key").arg(updateTable_, keyField_),
                           {{QStringLiteral(":key"), keyValue(p)}});
        }
    }
    const int shown = cur_;
    beginRemoveRows(QModelIndex(), shown, shown);
    order_.remove(shown);
    removePhysicalRow(p);
    // Closes the gap in the numbering: with row 3 removed, 4 becomes 3 and 5 becomes 4. The
    // pending sets and former values below need the same shift, or they would speak of the
    // neighbouring row.
    for (int& o : order_) if (o > p) --o;
    auto shift = [p](QSet<int>& set) {
        QSet<int> out;
        for (int r : set) if (r != p) out.insert(r > p ? r - 1 : r);
        set = out;
    };
    shift(dirty_);
    shift(inserted_);
    QHash<int, QVector<QVariant>> origs;
    for (auto it = originals_.begin(); it != originals_.end(); ++it)
        if (it.key() != p) origs.insert(it.key() > p ? it.key() - 1 : it.key(), it.value());
    originals_ = origs;
    endRemoveRows();
    // The row behind the deleted one takes its place, or the new last row if there was none. The
    // position may be the same number, so the move is forced to announce the other record.
    cur_ = -1;
    moveTo(std::min(shown, int(order_.size()) - 1), true);
    Q_EMIT afterDelete();
}

void DataSet::appendRowsFrom(const DataSet& source)
{
    // Fields are matched by name once, before the loop. A field the source lacks is filled with
    // NULL, and just the source's shown rows are copied, in their shown order.
    QVector<int> from(ncols_);
    for (int c = 0; c < ncols_; ++c) from[c] = source.fieldIndex(field(c).name);
    for (int row = 0; row < source.recordCount(); ++row) {
        QVariantList values;
        values.reserve(ncols_);
        for (int c = 0; c < ncols_; ++c) values << (from[c] >= 0 ? source.value(row, from[c]) : QVariant());
        appendRow(values);
    }
}

// Adds a finished row by column position without entering the Insert state or marking it as
// pending, so neither post() nor applyUpdates() will send it. Values missing at the end stay NULL,
// and surplus ones are ignored.
void DataSet::appendRow(const QVariantList& values)
{
    if (state_ == State::Inactive) state_ = State::Browse;
    const int p = nrows_;
    appendEmptyRow();
    // the new row's cells are NULL already
    for (int c = 0; c < ncols_ && c < values.size(); ++c)
        if (const QVariant& v = values[c]; !isNullValue(v)) setCell(p, c, v);
    showAppended(p);
}

void DataSet::appendCells(const Cells& cells)
{
    if (state_ == State::Inactive) state_ = State::Browse;
    const int p = nrows_;
    appendEmptyRow();
    // Pairs with a column out of range are passed over, so the -1 of an unknown field does no
    // harm.
    for (const auto& [c, v] : cells)
        if (c >= 0 && c < ncols_) setCell(p, c, *v);
    showAppended(p);
}

// A row just appended in memory, shown where the filter lets it.
void DataSet::showAppended(int p)
{
    // A row the filter refuses still exists in the columns and appears once the filter lets it. A
    // shown one goes to the end; the sort is not applied again here.
    const bool show = !filter_ || filter_(*this, p);
    if (show) {
        beginInsertRows(QModelIndex(), int(order_.size()), int(order_.size()));
        order_.push_back(p);
        endInsertRows();
        // The first row shown becomes current; otherwise the cursor stays, so filling a set does
        // not scroll it.
        if (cur_ < 0) moveTo(0, true);
    }
}

// Empties the set in memory and forgets pending changes; nothing is deleted on the server. Fields,
// filter and sort stay.
void DataSet::clearRows()
{
    beginResetModel();
    for (DataColumn& c : columns_) c.clear();
    nrows_ = 0;
    order_.clear();
    dirty_.clear();
    inserted_.clear();
    deleted_.clear();
    originals_.clear();
    cur_ = -1;
    eof_ = bof_ = true;
    if (state_ != State::Inactive) state_ = State::Browse;
    endResetModel();
    if (!disabled_) Q_EMIT afterScroll();
}

void DataSet::applyUpdates()
{
    if (!hasPendingUpdates()) return;
    // All pending changes go in one transaction. The records of them are cleared after the commit,
    // so a statement that throws leaves them pending.
    Transaction t(conn());
    // Deletions go first, which lets a new row take over a unique value of a deleted one.
    for (const QVariant& key : std::as_const(deleted_))
        conn().execute(QStringLiteral("DELETE FROM %1 WHERE %2 = :key").arg(updateTable_, keyField_),
                       {{QStringLiteral(":key"), key}});
    // A QSet has no order of its own; sorting sends the rows in the order they stand in the set.
    QList<int> rows = dirty_.values();
    std::sort(rows.begin(), rows.end());
    for (int p : rows) {
        // writeRow() falls back on editBuffer_ when a row has no former values, so the buffer must
        // not still hold those of the row before.
        editBuffer_ = originals_.value(p);
        writeRow(p, inserted_.contains(p));
    }
    editBuffer_.clear();
    t.commit();
    dirty_.clear();
    inserted_.clear();
    deleted_.clear();
    originals_.clear();
}

// These are physical numbers, valid until a row is removed or the set is read again. Deleted rows
// are not among them.
QList<int> DataSet::pendingRows() const
{
    QList<int> rows = dirty_.values();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void DataSet::cancelUpdates()
{
    if (!sql_.isEmpty()) refresh();
    dirty_.clear();
    inserted_.clear();
    deleted_.clear();
    originals_.clear();
}

// ---- find, filter, sort

int DataSet::findRow(const QString& field, const QVariant& value) const
{
    // Looks through the shown rows only and returns the shown number of the first match, or -1,
    // without moving the cursor. Searching for NULL finds the first NULL.
    const int c = fieldIndex(field);
    if (c < 0) return -1;
    for (int r = 0; r < order_.size(); ++r) {
        const QVariant v = cell(order_[r], c);
        if (isNullValue(v)) {
            if (isNullValue(value)) return r;
            continue;
        }
        // For text, equality under the collation is not enough, as it may rank different strings
        // as equal; the characters must match too.
        if (compareValues(v, value, fields_[c].type) == 0
            && (fields_[c].type != FieldType::String || v.toString() == value.toString()))
            return r;
    }
    return -1;
}

// Moves to the first shown row that matches and tells whether there was one; without a match the
// cursor stays. NULL cells never match, not even an empty search text.
bool DataSet::locate(const QString& field, const QVariant& value, int options)
{
    const int c = fieldIndex(field);
    if (c < 0) return false;
    const FieldType t = fields_[c].type;
    const QString needle = value.toString().trimmed();
    const Qt::CaseSensitivity cs = (options & CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int r = 0; r < order_.size(); ++r) {
        if (columns_[size_t(c)].isNull(order_[r])) continue;
        const QVariant v = cell(order_[r], c);
        bool hit = false;
        if (options & PartialKey) {
            // Either form may contain the text, the default display form or the plain conversion.
            hit = formatValue(v, t, QString()).contains(needle, cs) || v.toString().contains(needle, cs);
        } else {
            switch (t) {
            case FieldType::Integer:
            case FieldType::LargeInt: {
                bool ok = false;
                const qint64 n = needle.toLongLong(&ok);
                // Text that is no number matches nothing. Without the check of ok, it would be
                // read as 0 and find the zeros.
                hit = ok && v.toLongLong() == n;
                break;
            }
            case FieldType::Money: {
                const auto m = Currency::parse(needle);
                hit = m && Currency::fromVariant(v) == *m;
                break;
            }
            case FieldType::Float: {
                bool ok = false;
                const double d = needle.toDouble(&ok);
                hit = ok && v.toDouble() == d;
                break;
            }
            case FieldType::Date:
            case FieldType::DateTime:
                // The second test lets a day alone find a time on it: "2024-03-05" finds
                // 2024-03-05 08:30:00, whose full text differs.
                hit = formatValue(v, t, QString()) == needle
                    || v.toDate().toString(QStringLiteral("yyyy-MM-dd")) == needle;
                break;
            default:
                hit = v.toString().trimmed().compare(needle, cs) == 0;
            }
        }
        if (hit) {
            setCurrentRow(r);
            return true;
        }
    }
    return false;
}

void DataSet::setFilter(std::function<bool(const DataSet&, int)> predicate)
{
    filter_ = std::move(predicate);
    beginResetModel();
    rebuildOrder(true);
    endResetModel();
    // The current row is kept if it still passes the filter; otherwise the first shown one takes
    // over. The move is forced, as the same number may now mean another record.
    moveTo(cur_ < 0 ? 0 : cur_, true);
}

void DataSet::clearFilter() { setFilter(nullptr); }

void DataSet::setSort(const QString& spec)
{
    // A list such as "name, amount desc", split in rebuildOrder(). It is kept and applies again at
    // each re-open.
    sort_ = spec;
    beginResetModel();
    rebuildOrder(true);
    endResetModel();
    if (!disabled_) Q_EMIT afterScroll();
}

void DataSet::rebuildOrder(bool keepCurrent)
{
    // Taken before order_ is emptied, since the shown position leads to a physical row only
    // through the old order.
    const int keepPhys = keepCurrent ? physicalCurrent() : -1;
    order_.clear();
    order_.reserve(nrows_);
    // The predicate runs while order_ is half built, so it must read by the physical number it is
    // given and not by shown position.
    for (int p = 0; p < nrows_; ++p)
        if (!filter_ || filter_(*this, p)) order_.push_back(p);
    if (!sort_.trimmed().isEmpty()) {
        // Each sort key is read out of the rows once (collation keys for text, integers for
        // money and dates), so the comparisons of the sort itself are cheap.
        struct Key {
            int col;
            bool desc;
            FieldType type;
            // This and the filled one of the three vectors below have an entry for every physical
            // row, hidden ones included, so the comparison can index them directly by the numbers
            // in order_.
            std::vector<char> null;
            std::vector<qint64> ints;
            std::vector<double> reals;
            std::vector<QCollatorSortKey> texts;
        };
        static const QCollator coll = [] {
            QCollator c(QLocale(QLocale::Chinese, QLocale::China));
            c.setNumericMode(false);
            return c;
        }();
        std::vector<Key> keys;
        for (const QString& part : sort_.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            // "amount desc" gives the words "amount" and "desc". A missing second word is read as
            // empty and means ascending.
            const QStringList w = part.simplified().split(QLatin1Char(' '));
            const int c = fieldIndex(w.value(0));
            // An unknown field does not stop the sort; the other parts still apply.
            if (c < 0 || fields_[c].calculated) continue;
            Key k{c, w.value(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0, fields_[c].type, {}, {}, {}, {}};
            const DataColumn& column = columns_[size_t(c)];
            k.null.resize(size_t(nrows_));
            for (int p = 0; p < nrows_; ++p) k.null[size_t(p)] = column.isNull(p);
            // typed columns give their keys directly; a column of mixed values goes by type
            if (column.keyKind() == DataColumn::KeyKind::Integer) {
                k.ints.resize(size_t(nrows_));
                for (int p = 0; p < nrows_; ++p)
                    if (!k.null[size_t(p)]) k.ints[size_t(p)] = column.intKey(p);
                keys.push_back(std::move(k));
                continue;
            }
            if (column.keyKind() == DataColumn::KeyKind::Real) {
                k.reals.resize(size_t(nrows_));
                for (int p = 0; p < nrows_; ++p)
                    if (!k.null[size_t(p)]) k.reals[size_t(p)] = column.realKey(p);
                keys.push_back(std::move(k));
                continue;
            }
            if (column.keyKind() == DataColumn::KeyKind::Text) {
                k.texts.reserve(size_t(nrows_));
                // NULL rows get a text key too, though it is never compared, because a gap would
                // shift the keys of all later rows.
                for (int p = 0; p < nrows_; ++p) k.texts.push_back(coll.sortKey(column.text(p)));
                keys.push_back(std::move(k));
                continue;
            }
            // Reached by columns that hold QVariants or have no direct keys: the field's type
            // decides how each value becomes a key, so the order is the same as for a typed
            // column.
            switch (k.type) {
            case FieldType::Integer: case FieldType::LargeInt: case FieldType::Boolean:
            case FieldType::Money: case FieldType::Date: case FieldType::DateTime: case FieldType::Time:
                k.ints.resize(size_t(nrows_));
                for (int p = 0; p < nrows_; ++p) {
                    if (k.null[size_t(p)]) continue;
                    const QVariant v = cell(p, c);
                    qint64 x = 0;
                    if (k.type == FieldType::Money) x = Currency::fromVariant(v).raw();
                    else if (k.type == FieldType::Date) x = v.toDate().toJulianDay();
                    else if (k.type == FieldType::DateTime) {
                        // wall-clock order without a time-zone conversion per value
                        const QDateTime dt = v.toDateTime();
                        // Milliseconds counted from day and time: 08:30 adds 30,600,000 to the day
                        // number times 86,400,000, so a later day outranks any time of an earlier
                        // one.
                        x = dt.date().toJulianDay() * 86400000LL + dt.time().msecsSinceStartOfDay();
                    }
                    else if (k.type == FieldType::Time) x = v.toTime().msecsSinceStartOfDay();
                    else x = v.toLongLong();
                    k.ints[size_t(p)] = x;
                }
                break;
            case FieldType::Float:
                k.reals.resize(size_t(nrows_));
                for (int p = 0; p < nrows_; ++p)
                    if (!k.null[size_t(p)]) k.reals[size_t(p)] = cell(p, c).toDouble();
                break;
            default:
                k.texts.reserve(size_t(nrows_));
                for (int p = 0; p < nrows_; ++p)
                    k.texts.push_back(coll.sortKey(k.null[size_t(p)] ? QString() : cell(p, c).toString()));
                break;
            }
            keys.push_back(std::move(k));
        }
        if (!keys.empty()) {
            // A stable sort leaves rows with equal keys in their physical order.
            std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
                for (const Key& k : keys) {
                    int r = 0;
                    const bool an = k.null[size_t(a)], bn = k.null[size_t(b)];
                    if (an || bn) {
                        // NULL ranks lowest: first when ascending and last when descending, as the
                        // direction is applied to this result too.
                        r = an == bn ? 0 : (an ? -1 : 1);
                    } else if (!k.ints.empty()) {
                        const qint64 x = k.ints[size_t(a)], y = k.ints[size_t(b)];
                        r = x < y ? -1 : (x > y ? 1 : 0);
                    } else if (!k.reals.empty()) {
                        const double x = k.reals[size_t(a)], y = k.reals[size_t(b)];
                        r = x < y ? -1 : (x > y ? 1 : 0);
                    } else {
                        r = k.texts[size_t(a)].compare(k.texts[size_t(b)]);
                    }
                    // The first key that differs decides. Equal rows fall through to false, as the
                    // sort needs a strict ordering.
                    if (r != 0) return k.desc ? r > 0 : r < 0;
                }
                return false;
            });
        }
    }
    if (keepPhys >= 0) {
        const int r = order_.indexOf(keepPhys);
        // If the filter now hides the current row, the cursor goes to the first shown one.
        cur_ = r >= 0 ? r : (order_.isEmpty() ? -1 : 0);
    } else {
        cur_ = order_.isEmpty() ? -1 : std::min(std::max(cur_, 0), int(order_.size()) - 1);
    }
}

// ---- model

int DataSet::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(order_.size()); }
// The model is a flat table: an index within it has no children, so a valid parent has neither
// rows nor columns.
int DataSet::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ncols_; }

QVariant DataSet::data(const QModelIndex& idx, int role) const
{
    if (!idx.isValid() || idx.row() >= order_.size() || idx.column() >= ncols_) return QVariant();
    const FieldDef& f = fields_[idx.column()];
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::TextAlignmentRole) return QVariant();
    // Alignment depends on the field's type alone, so the cell is not read for it.
    const QVariant v = role == Qt::TextAlignmentRole ? QVariant() : cell(order_[idx.row()], idx.column());
    switch (role) {
    case Qt::DisplayRole:
        return formatValue(v, f.type, f.displayFormat);
    case Qt::EditRole:
        // An editor gets the amount from its stored value with up to four places, not the rounded
        // text of the display format.
        if (f.type == FieldType::Money && !isNullValue(v)) return Currency::fromVariant(v).toString(4);
        return v;
    case Qt::TextAlignmentRole:
        switch (f.type) {
        case FieldType::Integer: case FieldType::LargeInt: case FieldType::Float: case FieldType::Money:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    default:
        return QVariant();
    }
}

bool DataSet::setData(const QModelIndex& idx, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !idx.isValid() || idx.row() >= order_.size()) return false;
    const FieldDef& f = fields_[idx.column()];
    if (f.readOnly) return false;
    // Editing a cell of another row makes that row current, which posts an edit still open on the
    // previous one.
    if (cur_ != idx.row()) setCurrentRow(idx.row());
    QVariant v = value;
    if (f.type == FieldType::Money) {
        // a cell typed into reads as a box does: never "1e5" for 100 000, nor "1.23456" for
        // 1.2346, nor an amount past the bound
        const Result<std::optional<Currency>> m = ReadTypedAmount(value.toString(), QString(), QString(), AmountSign::AnySign);
        // An entry that cannot be read, or holds no amount, is refused and the cell keeps its
        // value.
        if (!m || !*m) return false;
        v = (*m)->toVariant();
    } else if (f.type == FieldType::Integer || f.type == FieldType::LargeInt) {
        bool ok = false;
        const qint64 n = value.toString().trimmed().toLongLong(&ok);
        // 3000000000 is refused for an Integer field, which holds 32 bits, and accepted for a
        // LargeInt.
        if (!ok || (f.type == FieldType::Integer && (n > INT_MAX || n < INT_MIN))) return false;
        v = n;
    }
    // Opens an edit of the row if none is open. It is not posted here, so several cells can be
    // changed before the row is saved.
    setValue(f.name, v);
    return true;
}

QVariant DataSet::headerData(int section, Qt::Orientation o, int role) const
{
    // Row headers are left to Qt's default; columns show the caption, or the field's name if there
    // is none.
    if (o != Qt::Horizontal || section < 0 || section >= ncols_) return QAbstractTableModel::headerData(section, o, role);
    if (role == Qt::DisplayRole)
        return fields_[section].caption.isEmpty() ? fields_[section].name : fields_[section].caption;
    return QVariant();
}

Qt::ItemFlags DataSet::flags(const QModelIndex& idx) const
{
    Qt::ItemFlags fl = QAbstractTableModel::flags(idx);
    // A cell can be edited if the whole set allows it and its field is neither read-only nor
    // calculated.
    if (editable_ && idx.isValid() && !fields_[idx.column()].readOnly && !fields_[idx.column()].calculated)
        fl |= Qt::ItemIsEditable;
    return fl;
}
