#include "GoodsLine.h"

#include "StockRules.h"
#include "StockTexts.h"

#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/SqlResult.h"
#include "db/SqlText.h"

#include <QHash>
#include <QSet>
#include <QVarLengthArray>
#include <algorithm>
#include <mutex>

namespace stock {

namespace {

QString lineParam(const char* name, int i) { return SqlParams::numbered(name, i); }

} // namespace

Result<TypedLine> readTypedLine(const LineInput& in, bool negativeAllowed)
{
    TypedLine l;
    l.code = in.SelfCode.trimmed();
    if (l.code.isEmpty()) return Result<TypedLine>::refuse(stocktext::NoGoods, QStringLiteral("EDSelfCode"));
    l.state = in.GoodsState.trimmed();
    if (!isGoodsState(l.state)) return Result<TypedLine>::refuse(stocktext::NoGoodsState, QStringLiteral("GoodsState"));
    // typed figures, read as strictly as a number box takes them: never "1e5" for 100 000
    const auto amount = Currency::parseTyped(in.Amount);
    if (!amount || !valueInRange(*amount))
        return Result<TypedLine>::refuse(stocktext::WrongQuantity + Currency::separatorFault(in.Amount), QStringLiteral("EDAmount"));
    if (amount->isZero()) return Result<TypedLine>::refuse(stocktext::ZeroQuantity, QStringLiteral("EDAmount"));
    if (amount->isNegative() && !negativeAllowed)
        return Result<TypedLine>::refuse(stocktext::NegativeQuantity, QStringLiteral("EDAmount"));
    const auto price = Currency::parseTyped(in.SalePrice);
    if (!price || !valueInRange(*price))
        return Result<TypedLine>::refuse(stocktext::WrongPrice + Currency::separatorFault(in.SalePrice), QStringLiteral("EDSalePrice"));
    if (!lineMoney(*amount, *price)) return Result<TypedLine>::refuse(stocktext::MoneyOutOfRange, QStringLiteral("EDAmount"));
    l.amount = *amount;
    l.price = *price;
    return l;
}

const std::array<QString, 11>& lineFieldNames()
{
    static const std::array<QString, 11> names{QStringLiteral("GoodsCode"), QStringLiteral("SelfCode"), QStringLiteral("ChucangCode"),
                                               QStringLiteral("GoodsName"), QStringLiteral("Model"),    QStringLiteral("Style"),
                                               QStringLiteral("Unit"),      QStringLiteral("GoodsState"), QStringLiteral("Amount"),
                                               QStringLiteral("SalePrice"), QStringLiteral("Notes")};
    return names;
}

namespace {

// The goods a typed number finds, as the server listed them at one version of the goods list
// (GoodsListVersion): every goods not stopped, by its number as the server writes it in lower
// case. One list for the program, whatever its connections: a version stands for the same
// list in every database that has it, and a connection whose database stands at another
// version reads its own list in place of this one.
struct GoodsList {
    std::mutex lock;
    std::optional<qint64> version;   // none: never read, or read at a version it was no use at
    bool usable = false;             // the server lowers the letters A to Z as the program does
    QHash<QString, std::array<QVariant, 7>> byNumber;
};

GoodsList& goodsList()
{
    static GoodsList list;
    return list;
}

// The most goods the program keeps; a longer list is looked up by the statement each line.
constexpr int mostKeptGoods = 50000;

bool plainNumber(const QString& code)
{
    for (const QChar c : code)
        if (c.unicode() >= 0x80) return false;
    return true;
}

// A number in plain ASCII as the list keeps it: in lower case (the letters A to Z lowered,
// as the server lowers them).
QString lowerNumber(const QString& code)
{
    qsizetype first = 0;
    while (first < code.size() && !(code[first].unicode() >= 'A' && code[first].unicode() <= 'Z')) ++first;
    if (first == code.size()) return code;
    QString lower = code;
    char16_t* at = reinterpret_cast<char16_t*>(lower.data());
    for (qsizetype i = first; i < lower.size(); ++i)
        if (at[i] >= u'A' && at[i] <= u'Z') at[i] = char16_t(at[i] + (u'a' - u'A'));
    return lower;
}

// The goods list at the database's version now, read when the one kept stands at another
// than known (the version its document started at). Returns the version read, none when
// the list is of no use (too long, or the server lowers letters otherwise).
std::optional<qint64> readGoodsList(Connection& db, GoodsList& list, qint64 known)
{
    if (list.version == known) return list.usable ? list.version : std::nullopt;
    // one statement, one snapshot: the version and the goods it stands for
    SqlResult r = db.run(QStringLiteral("SELECT v.Version, lower('ABCDEFGHIJKLMNOPQRSTUVWXYZ') = 'abcdefghijklmnopqrstuvwxyz',"
                                        " g.GoodsCode, g.SelfCode, g.ChucangCode, g.GoodsName, g.Model, g.Style, g.Unit, lower(g.SelfCode)"
                                        " FROM GoodsListVersion v LEFT JOIN LATERAL (SELECT * FROM GoodsInfoList WHERE GoodsFlag & 1 = 0"
                                        " LIMIT :most) g ON true"),
                         {{QStringLiteral(":most"), mostKeptGoods + 1}});
    list.byNumber.clear();
    list.version.reset();
    list.usable = false;
    if (!r.next()) return std::nullopt;
    list.version = r.value(0).toLongLong();
    if (!r.value(1).toBool() || r.size() > mostKeptGoods) return std::nullopt;
    list.byNumber.reserve(r.size());
    do {
        if (r.isNull(2)) continue;   // no goods at all
        std::array<QVariant, 7> g;
        for (int at = 0; at < 7; ++at) g[size_t(at)] = r.value(2 + at);
        list.byNumber.insert(r.value(9).toString(), std::move(g));
    } while (r.next());
    list.usable = true;
    return list.version;
}

} // namespace

Result<LineFieldValues> goodsLineValues(Connection& db, const TypedLine& line, const QString& notes, KnownGoodsList* known)
{
    LineFieldValues values;
    values[7] = line.state;
    values[8] = line.amount.toVariant();
    values[9] = line.price.toVariant();
    values[10] = notes;
    // A number in plain ASCII is found in the goods list kept at the version the document
    // knows (read again once it is older than it stands); a number the list lacks (goods
    // added since, or none) is asked for, as every number is when no version is known.
    if (known && known->version && plainNumber(line.code)) {
        const auto now = std::chrono::steady_clock::now();
        if (now - known->readAt > goodsListVersionStands) {
            const QVariant v = db.scalar(QStringLiteral("SELECT Version FROM GoodsListVersion"));
            *known = {v.isNull() ? std::nullopt : std::optional<qint64>(v.toLongLong()), now};
        }
        GoodsList& list = goodsList();
        const std::lock_guard<std::mutex> hold(list.lock);
        // a list read anew is newer than the version the document knew: it knows that one
        if (const std::optional<qint64> read = known->version ? readGoodsList(db, list, *known->version) : std::nullopt) {
            if (read != known->version) *known = {read, std::chrono::steady_clock::now()};
            const auto found = list.byNumber.constFind(lowerNumber(line.code));
            if (found != list.byNumber.cend()) {
                for (size_t at = 0; at < 7; ++at) values[at] = found.value()[at];
                return values;
            }
        }
    }
    // one statement for every line typed: sent as a statement (kept prepared once sent
    // again), not read as a list
    SqlResult g = db.run(QStringLiteral("SELECT GoodsCode, SelfCode, ChucangCode, GoodsName, Model, Style, Unit FROM GoodsInfoList"
                                        " WHERE GoodsFlag & 1 = 0 AND lower(SelfCode) = lower(:c)"),
                         {{QStringLiteral(":c"), line.code}});
    if (g.size() != 1 || !g.next()) return Result<LineFieldValues>::refuse(stocktext::WrongGoods, QStringLiteral("EDSelfCode"));
    for (int at = 0; at < 7; ++at) values[size_t(at)] = g.value(at);
    return values;
}

QString lineNotesFault(const DataSet& list, const QString& notes)
{
    const int field = list.fieldIndex(QStringLiteral("Notes"));
    const int most = field < 0 ? 0 : list.field(field).size;
    // the database counts characters, not the halves of a character beyond the basic plane
    if (most <= 0 || notes.size() <= most || notes.toUcs4().size() <= most) return QString();
    return QStringLiteral("说明超过%1个字符").arg(most);
}

LineFieldPlaces lineFieldPlaces(const DataSet& list)
{
    LineFieldPlaces places;
    const std::array<QString, 11>& names = lineFieldNames();
    for (size_t i = 0; i < names.size(); ++i) {
        const int c = list.fieldIndex(names[i]);
        places[i] = c >= 0 && list.field(c).name == names[i] ? c : -1;
    }
    return places;
}

int putLineValues(DataSet& list, const LineFieldPlaces& places, const LineFieldValues& values, const LineFields& own, int row)
{
    const std::array<QString, 11>& names = lineFieldNames();
    const bool anyOwn = !own.isEmpty();
    if (row < 0 || row >= list.recordCount()) {
        // each value into the field of its very name; the engine's own value of a field in
        // its place
        DataSet::Cells cells;
        for (size_t i = 0; i < names.size(); ++i)
            if (places[i] >= 0) cells.push_back({places[i], &values[i]});
        for (auto it = own.cbegin(); it != own.cend(); ++it) {
            const int c = list.fieldIndex(it.key());
            if (c >= 0 && list.field(c).name == it.key()) cells.push_back({c, &it.value()});
        }
        list.appendCells(cells);
        row = list.recordCount() - 1;
    } else {
        for (size_t i = 0; i < names.size(); ++i)
            if (!(anyOwn && own.contains(names[i]))) list.setValue(row, names[i], values[i]);
        for (auto it = own.cbegin(); it != own.cend(); ++it) list.setValue(row, it.key(), it.value());
    }
    list.setCurrentRow(row);
    return row;
}

DocTotals lineTotals(DataSet& list, const QString& priceField, const QString& moneyField)
{
    DocTotals t;
    const int amountAt = list.fieldIndex(QStringLiteral("Amount")), priceAt = list.fieldIndex(priceField),
              moneyAt = list.fieldIndex(moneyField);
    for (int row = 0; row < list.recordCount(); ++row) {
        const Currency amount = list.moneyAt(row, amountAt).value_or(Currency());
        const Currency price = list.moneyAt(row, priceAt).value_or(Currency());
        const Currency money = lineMoney(amount, price).value_or(Currency());
        // a line's money is written where it changed (every line is summed again at each change)
        if (list.moneyAt(row, moneyAt) != money) list.setValue(row, moneyAt, money.toVariant());
        ++t.count;
        addMoney(t.quantity, amount);
        addMoney(t.money, money);
    }
    return t;
}

QVector<FieldDef> goodsLineFields(int notesLength)
{
    return {FieldDef::of(QStringLiteral("GoodsCode"), FieldType::Integer),
            FieldDef::of(QStringLiteral("SelfCode"), FieldType::String, 50),
            FieldDef::of(QStringLiteral("ChucangCode"), FieldType::String, 50),
            FieldDef::of(QStringLiteral("GoodsName"), FieldType::String, 100),
            FieldDef::of(QStringLiteral("Model"), FieldType::String, 100),
            FieldDef::of(QStringLiteral("Style"), FieldType::String, 100),
            FieldDef::of(QStringLiteral("Unit"), FieldType::String, 10),
            FieldDef::of(QStringLiteral("GoodsState"), FieldType::String, 20),
            FieldDef::of(QStringLiteral("Amount"), FieldType::Money),
            FieldDef::of(QStringLiteral("SalePrice"), FieldType::Money),
            FieldDef::of(QStringLiteral("Moneys"), FieldType::Money, 0, true),
            FieldDef::of(QStringLiteral("Notes"), FieldType::String, notesLength)};
}

void openStoredLines(DataSet& into, const LineTable& table, int document, const QStringList& columns, bool knownGoodsOnly)
{
    QString own;
    for (const QString& c : columns) own += QStringLiteral(", a.") + c;
    into.openByKey(QStringLiteral("SELECT a.GoodsCode, b.SelfCode, b.ChucangCode, b.GoodsName, b.Model, b.Style, b.Unit,"
                                  " a.GoodsState, a.Amount, a.SalePrice, a.Notes")
                       + own + QStringLiteral(" FROM ") + table.table
                       + (knownGoodsOnly ? QStringLiteral(" a JOIN") : QStringLiteral(" a LEFT JOIN"))
                       + QStringLiteral(" GoodsInfoList b ON b.GoodsCode = a.GoodsCode WHERE a.") + table.document
                       + QStringLiteral(" = :r ORDER BY a.") + table.key,
                   {{QStringLiteral(":r"), document}});
}

namespace {

// The columns a line is written from, found once for all the rows of a list.
struct LineColumns {
    int goods, state, amount, price, notes;
    LineColumns(const DataSet& list, const QString& stateField, const QString& priceField)
        : goods(list.fieldIndex(QStringLiteral("GoodsCode"))), state(list.fieldIndex(stateField)),
          amount(list.fieldIndex(QStringLiteral("Amount"))), price(list.fieldIndex(priceField)),
          notes(list.fieldIndex(QStringLiteral("Notes")))
    {
    }
    LineValues at(const DataSet& list, int row) const
    {
        LineValues v;
        v.GoodsCode = list.value(row, goods).toInt();
        v.GoodsState = list.value(row, state).toString().trimmed();
        v.Amount = list.moneyAt(row, amount).value_or(Currency());
        v.SalePrice = list.moneyAt(row, price).value_or(Currency());
        v.Notes = list.value(row, notes).toString();
        return v;
    }
};

} // namespace

LineValues lineAt(const DataSet& list, int row, const QString& stateField, const QString& priceField)
{
    return LineColumns(list, stateField, priceField).at(list, row);
}

QVector<LineValues> linesOf(const DataSet& list, const QString& stateField, const QString& priceField)
{
    const LineColumns columns(list, stateField, priceField);
    QVector<LineValues> out;
    out.reserve(list.recordCount());
    for (int row = 0; row < list.recordCount(); ++row) out << columns.at(list, row);
    return out;
}

QString goneGoodsText(const DataSet& list, int row)
{
    return stocktext::GoodsPrefix + list.value(row, QStringLiteral("SelfCode")).toString().trimmed() + QLatin1Char('/')
           + list.value(row, QStringLiteral("GoodsName")).toString().trimmed() + stocktext::GoodsGone;
}

StepResult keepLineGoods(Connection& db, DataSet& list, const QString& grid)
{
    QList<int> codes;
    for (int row = 0; row < list.recordCount(); ++row) {
        const int code = list.value(row, QStringLiteral("GoodsCode")).toInt();
        if (code > 0 && !codes.contains(code)) codes << code;
    }
    if (codes.isEmpty()) return StepResult::done();
    std::sort(codes.begin(), codes.end());
    SqlParams params;
    QStringList names;
    for (int i = 0; i < codes.size(); ++i) {
        names << lineParam("g", i);
        params.add(lineParam("g", i), codes[i]);
    }
    QSet<int> kept;
    SqlResult r = db.run(QStringLiteral("SELECT GoodsCode FROM GoodsInfoList WHERE GoodsCode IN (") + names.join(QLatin1String(", "))
                             + QStringLiteral(") ORDER BY GoodsCode FOR KEY SHARE"),
                         params);
    while (r.next()) kept.insert(r.value(0).toInt());
    for (int row = 0; row < list.recordCount(); ++row)
        if (!kept.contains(list.value(row, QStringLiteral("GoodsCode")).toInt())) {
            list.setCurrentRow(row);
            return StepResult::refuse(goneGoodsText(list, row), grid);
        }
    return StepResult::done();
}

namespace {

// What decides the text of a lines write: the table, the columns each line brings, the cost
// and computed columns (not how many lines: they go as one value).
struct LinesShape {
    LineTable table;
    QStringList own;
    bool cost = false, keys = false, computed = false;
    QStringList computedColumns;
    QString computedRows;
    QString documentKey;   // the SQL of the document's key: ":r", or what the writer gave

    bool operator==(const LinesShape& o) const
    {
        return cost == o.cost && keys == o.keys && computed == o.computed && sameText(documentKey, o.documentKey)
               && sameText(table.table, o.table.table)
               && sameText(table.document, o.table.document) && sameText(table.key, o.table.key) && sameTexts(own, o.own)
               && sameTexts(computedColumns, o.computedColumns) && sameText(computedRows, o.computedRows);
    }
};

QString linesText(const LinesShape& s)
{
    const QStringList& own = s.own;
    QStringList cols{s.table.document, QStringLiteral("GoodsCode"), QStringLiteral("GoodsState"), QStringLiteral("Amount"),
                     QStringLiteral("SalePrice")};
    if (s.cost) cols << QStringLiteral("CBPrice");
    cols += own.mid(4);
    // The lines come as one value, a list x of the table's own rows, each cell read as its
    // column's type, in the order given (SqlRows). The cost is one call for all lines (a SQL
    // function called from six places of one statement is planned six times at every
    // execution). The computed columns' sub-select runs for each line, reading its values (a
    // line it gives no row for is written all the same, those columns empty).
    QStringList select{s.documentKey};
    for (int i = 0; i < 4; ++i) select << QStringLiteral("x.") + own[i];
    if (s.cost) select << QStringLiteral("dbo.fn_StoreNumber_CB(:s, x.GoodsCode, x.GoodsState, x.Amount)");
    for (int i = 4; i < own.size(); ++i) select << QStringLiteral("x.") + own[i];
    if (s.computed) {
        for (const QString& c : s.computedColumns) select << QStringLiteral("k.") + c;
        cols += s.computedColumns;
    }
    QString sql = QStringLiteral("INSERT INTO ") + s.table.table + QStringLiteral(" (") + cols.join(QLatin1String(", "))
                  + QStringLiteral(") SELECT ") + select.join(QLatin1String(", ")) + QStringLiteral(" FROM json_populate_recordset(NULL::")
                  + s.table.table + QStringLiteral(", CAST(:lines AS json)) WITH ORDINALITY x")
                  + (s.computed ? QStringLiteral(" LEFT JOIN LATERAL (") + s.computedRows + QStringLiteral(") k ON true") : QString())
                  + QStringLiteral(" ORDER BY x.ordinality");
    if (s.keys) sql += QStringLiteral(" RETURNING ") + s.table.key;
    return sql;
}

} // namespace

LinesWrite linesWrite(const LineTable& table, const QVector<LineValues>& lines, std::optional<int> costStore, bool keys,
                      const ComputedLineColumns* computed, const QString& documentKey)
{
    LinesWrite w;
    w.keys = keys;
    w.keyInText = !documentKey.isEmpty();
    if (lines.isEmpty()) return w;
    // the columns each line brings, in the order of its values
    LinesShape shape;
    shape.table = table;
    shape.documentKey = w.keyInText ? documentKey : QStringLiteral(":r");
    shape.own = QStringList{QStringLiteral("GoodsCode"), QStringLiteral("GoodsState"), QStringLiteral("Amount"),
                            QStringLiteral("SalePrice"), QStringLiteral("Notes")};
    for (const auto& [name, value] : lines.first().extra) shape.own << name;
    shape.cost = costStore.has_value();
    shape.keys = keys;
    if (computed) {
        shape.computed = true;
        shape.computedColumns = computed->columns;
        shape.computedRows = computed->rows;
    }
    thread_local SqlTextMemo<LinesShape> texts;
    w.sql = texts.text(shape, linesText);

    SqlRows rows(shape.own);
    QVarLengthArray<QVariant, 16> values;
    for (const LineValues& l : lines) {
        if (l.extra.size() != shape.own.size() - 5)
            throw DbError(DbError::Statement, QStringLiteral("the lines of a document bring different columns"));
        values.clear();
        values.append(l.GoodsCode);
        values.append(l.GoodsState);
        values.append(l.Amount.toVariant());
        values.append(l.SalePrice.toVariant());
        values.append(l.Notes);
        for (const auto& [name, value] : l.extra) values.append(value);
        rows.add(values.constData(), values.size());
    }
    SqlParams& params = w.params;
    params.reserve(3 + (computed ? int(computed->params.items().size()) : 0));
    if (costStore) params.add(QStringLiteral(":s"), *costStore);
    params.add(QStringLiteral(":lines"), rows.toVariant());
    if (computed)
        for (const auto& [name, value] : computed->params.items()) params.add(name, value);
    return w;
}

QVector<int> runLinesWrite(Connection& db, LinesWrite w, int document)
{
    QVector<int> out;
    if (w.sql.isEmpty()) return out;
    if (!w.keyInText) w.params.add(QStringLiteral(":r"), document);
    if (!w.keys) {
        db.executeDeferred(w.sql, w.params);
        return out;
    }
    SqlResult ids = db.run(w.sql, w.params);
    while (ids.next()) out << ids.value(0).toInt();
    return out;
}

QVector<int> writeLines(Connection& db, const LineTable& table, int document, const QVector<LineValues>& lines,
                        std::optional<int> costStore, bool keys, const ComputedLineColumns* computed)
{
    return runLinesWrite(db, linesWrite(table, lines, costStore, keys, computed), document);
}

// ---- the line list

GoodsLines::GoodsLines(Connection& db, const QVector<FieldDef>& fields, bool negativeAllowed, std::function<void()> changed)
    : db_(db), list_(std::make_unique<DataSet>(db)), negativeAllowed_(negativeAllowed), changed_(std::move(changed))
{
    list_->createFields(fields);
    for (auto signal : {&DataSet::afterPost, &DataSet::afterDelete, &DataSet::afterOpen})
        QObject::connect(list_.get(), signal, list_.get(), [this] { recalc(); });
}

GoodsLines::~GoodsLines() = default;

StepResult GoodsLines::put(const LineInput& in, int row)
{
    const Result<TypedLine> typed = readTypedLine(in, negativeAllowed_);
    if (!typed) return typed.refusal();
    LineFields own;
    if (own_)
        if (StepResult r = own_(in, row < 0 || row >= list_->recordCount(), own); !r) return r;
    // a note the line's column cannot keep would fail the save with no line named
    if (const QString tooLong = lineNotesFault(*list_, in.Notes); !tooLong.isEmpty())
        return StepResult::refuse(tooLong + QStringLiteral("！"), QStringLiteral("EDNote"));
    const Result<LineFieldValues> values = goodsLineValues(db_, *typed, in.Notes, &goodsList_);
    if (!values) return values.refusal();
    if (placesOf_ != list_->fieldsVersion()) {
        places_ = lineFieldPlaces(*list_);
        placesOf_ = list_->fieldsVersion();
    }
    putLineValues(*list_, places_, *values, own, row);
    recalc();
    return StepResult::done();
}

void GoodsLines::take(const DataSet& stored, bool append, const std::function<void()>& taken)
{
    list_->disableControls();
    if (!append) list_->clearRows();
    list_->appendRowsFrom(stored);
    if (taken) taken();
    list_->first();
    list_->enableControls();
    recalc();
}

void GoodsLines::clear()
{
    list_->clearRows();
    recalc();
}

void GoodsLines::recalc()
{
    if (held_) return;
    totals_ = lineTotals(*list_);
    if (changed_) changed_();
}

QDateTime startDocumentLines(Connection& db, std::initializer_list<GoodsLines*> lines)
{
    SqlResult now = db.run(QStringLiteral("SELECT localtimestamp, (SELECT Version FROM GoodsListVersion)"));
    if (!now.next()) return QDateTime();
    const std::optional<qint64> version = now.isNull(1) ? std::nullopt : std::optional<qint64>(now.value(1).toLongLong());
    for (GoodsLines* l : lines)
        if (l) l->setGoodsVersion(version);
    return now.value(0).toDateTime();
}

void GoodsLines::setHeld(bool on)
{
    held_ = on;
    if (!on) recalc();
}

Result<Currency> GoodsLines::check(bool totalInRange, const std::function<StepResult(int row)>& own)
{
    DataSet& l = *list_;
    auto fail = [&l](int row, const QString& message) {
        l.setCurrentRow(row);
        return StepResult::refuse(message, QStringLiteral("RzDBGrid1"));
    };
    const int goodsAt = l.fieldIndex(QStringLiteral("GoodsCode")), stateAt = l.fieldIndex(QStringLiteral("GoodsState")),
              amountAt = l.fieldIndex(QStringLiteral("Amount")), priceAt = l.fieldIndex(QStringLiteral("SalePrice")),
              notesAt = l.fieldIndex(QStringLiteral("Notes"));
    Currency total;
    for (int row = 0; row < l.recordCount(); ++row) {
        if (l.value(row, goodsAt).toInt() <= 0) return fail(row, stocktext::WrongGoods);
        if (!isGoodsState(l.value(row, stateAt).toString().trimmed())) return fail(row, stocktext::NoGoodsState);
        const QVariant a = l.value(row, amountAt);
        if (!a.isValid() || a.isNull()) return fail(row, stocktext::WrongQuantity);
        const Currency amount = Currency::fromVariant(a);
        if (amount.isZero()) return fail(row, stocktext::ZeroQuantity);
        if (amount.isNegative() && !negativeAllowed_) return fail(row, stocktext::NegativeQuantity);
        if (!valueInRange(amount)) return fail(row, stocktext::WrongQuantity);
        const Currency price = l.moneyAt(row, priceAt).value_or(Currency());
        if (!valueInRange(price)) return fail(row, stocktext::WrongPrice);
        const auto money = lineMoney(amount, price);
        if (!money || (!addMoney(total, *money) && totalInRange)) return fail(row, stocktext::MoneyOutOfRange);
        if (const QString tooLong = lineNotesFault(l, l.value(row, notesAt).toString()); !tooLong.isEmpty())
            return fail(row, tooLong + QStringLiteral("！"));
        if (own)
            if (StepResult r = own(row); !r) {
                l.setCurrentRow(row);
                return r;
            }
    }
    return total;
}

} // namespace stock
