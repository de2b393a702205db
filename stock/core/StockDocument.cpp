#include "StockDocument.h"

#include "docs/LifeCycle.h"

#include "DispatchedDocuments.h"
#include "GoodsLine.h"
#include "StockRules.h"
#include "StockTexts.h"

#include "LoginState.h"
#include "Numbering.h"
#include "SysLog.h"
#include "db/Connection.h"
#include "db/SqlText.h"
#include "docs/DocRoutines.h"

#include <QHash>
#include <algorithm>
#include <utility>
#include <vector>

namespace stock {

namespace {

const LineTable kStockLineTable{QStringLiteral("StoreGoodsInOutDetail"), QStringLiteral("InOutRecnum"), QStringLiteral("MXRecNum")};

QVariant idOrNull(int id) { return id > 0 ? QVariant(id) : QVariant(); }

QString p(const char* name, int i) { return SqlParams::numbered(name, i); }

} // namespace

// The document's rows as a step of the life cycle locked them.
struct StockDocument::Locked {
    int outRec = 0, inRec = 0;
    int outFlags = 0;
    int store = 0;
    int clientId = 0;
    QString number, orderNo;
};

// ---- construction and showing

StockDocument::StockDocument(const StockKind& kind, Workstation env, QObject* parent)
    : DocumentEngine(std::move(env), {QStringLiteral("StoreGoodsInOut"), QStringLiteral("InOutRecnum")}, parent), kind_(kind),
      life_(std::make_unique<const lifecycle::DocKind>(kind.life())),
      lines_(db(), goodsLineFields() + kind.extraLineFields(), kind.negativeQuantities(), [this] { sumTotals(); })
{
    lines_.setOwnFields([this](const LineInput& in, bool, LineFields& fields) { return kind_.takeLineInput(in, fields); });
    if (kind_.separateInList())
        inList_ = std::make_unique<GoodsLines>(db(), goodsLineFields(), kind_.negativeQuantities(), [this] { sumTotals(); });
}

StockDocument::~StockDocument() = default;

lifecycle::KindRights StockDocument::rights() const { return life_->rights; }

void StockDocument::startNew(const QDateTime& date)
{
    header_ = StockHeader();
    // the server's time and the goods list's version in one statement
    const QDateTime now = startDocumentLines(db(), {&lines_, inList_.get()});
    header_.InOutDate = date.isValid() ? date : now;
    clearLines();
}

bool StockDocument::load(int InOutRecnum)
{
    // lines typed into a stored document ask for their goods
    lines_.setGoodsVersion(std::nullopt);
    if (inList_) inList_->setGoodsVersion(std::nullopt);
    // a pair is shown by its out row
    DataSet h(db());
    h.openByKey(QStringLiteral("SELECT *, xmin::text AS RowVersion FROM StoreGoodsInOut WHERE InOutRecnum = :r AND InOutType = :t")
                    + (kind_.paired() ? QStringLiteral(" AND (InOutFlags & %1) = %1").arg(stockflag::Outbound) : QString()),
                {{QStringLiteral(":r"), InOutRecnum}, {QStringLiteral(":t"), kind_.inOutType()}});
    if (h.isEmpty()) return false;

    StockHeader n;
    n.read(h, kind_.headerColumns());
    n.InOutRecnum = h.asInteger(QStringLiteral("InOutRecnum"));
    n.ShiyongMan = h.asString(QStringLiteral("ShiyongMan"));
    if (!life_->changeCountColumn.isEmpty()) n.changes = h.asInteger(life_->changeCountColumn);

    std::unique_ptr<DataSet> inLines;
    if (kind_.paired() && !n.InOutNo.isEmpty()) {
        DataSet in(db());
        in.open(QStringLiteral("SELECT InOutRecnum, StoreID FROM StoreGoodsInOut"
                               " WHERE InOutNo = :no AND InOutType = :t AND (InOutFlags & %1) = 0"
                               " ORDER BY InOutRecnum LIMIT 1")
                    .arg(stockflag::Outbound),
                {{QStringLiteral(":no"), n.InOutNo}, {QStringLiteral(":t"), kind_.inOutType()}});
        if (!in.isEmpty()) {
            n.InRecnum = in.asInteger(QStringLiteral("InOutRecnum"));
            n.InStoreID = in.asInteger(QStringLiteral("StoreID"));
            inLines = std::make_unique<DataSet>(db());
            openStoredLines(*inLines, kStockLineTable, n.InRecnum);
        }
    }
    DataSet stored(db());
    openStoredLines(stored, kStockLineTable, n.InOutRecnum, kind_.lineColumns());

    header_ = n;
    suspended_ = true;
    if (inList_) inList_->list().clearRows();
    lines_.take(stored, false, [&] {
        if (inLines) kind_.takeInLines(*this, *inLines);
        if (inList_) inList_->list().first();
    });
    suspended_ = false;
    recalc();
    return true;
}

// ---- lines

StepResult StockDocument::putLine(const LineInput& in, int row, bool toInList)
{
    return (toInList && inList_ ? *inList_ : lines_).put(in, row);
}

void StockDocument::clearLines()
{
    lines().clearRows();
    if (inList_) inList_->list().clearRows();
    recalc();
}

void StockDocument::recalc()
{
    if (suspended_) return;
    suspended_ = true;
    lines_.recalc();
    if (inList_) inList_->recalc();
    suspended_ = false;
    sumTotals();
}

void StockDocument::sumTotals()
{
    if (suspended_) return;
    StockTotals t;
    t.count = lines_.totals().count;
    t.quantity = lines_.totals().quantity;
    t.money = lines_.totals().money;
    // the in side: a pair's in prices beside the lines, and its second list
    if (inPricesOf_ != lines().fieldsVersion()) {
        inPrices_ = lines().hasField(QStringLiteral("InSalePrice")) && lines().hasField(QStringLiteral("InMoneys"));
        inPricesOf_ = lines().fieldsVersion();
    }
    if (inPrices_) {
        const DocTotals in = stock::lineTotals(lines(), QStringLiteral("InSalePrice"), QStringLiteral("InMoneys"));
        t.inCount = in.count;
        t.inQuantity = in.quantity;
        t.inMoney = in.money;
    }
    if (inList_) {
        t.inCount += inList_->totals().count;
        addMoney(t.inQuantity, inList_->totals().quantity);
        addMoney(t.inMoney, inList_->totals().money);
    }
    totals_ = t;
    Q_EMIT totalsChanged();
}

void StockDocument::setTotalsSuspended(bool on)
{
    // the lists' totals come back first, then the document's, once
    suspended_ = true;
    lines_.setHeld(on);
    if (inList_) inList_->setHeld(on);
    suspended_ = on;
    if (!on) sumTotals();
}

// ---- helpers of the steps

void StockDocument::log(const QString& remark) { core().log(kind_.caption(), remark); }

StockDocument::Locked StockDocument::lockedOf(const lifecycle::KindRow& row) const
{
    Locked rows;
    rows.outRec = row.id.toInt();
    rows.inRec = row.pairId.toInt();
    rows.outFlags = row.flags;
    rows.number = row.number;
    rows.store = row.value(*life_, QStringLiteral("StoreID")).toInt();
    rows.clientId = row.value(*life_, QStringLiteral("ClientID")).toInt();
    rows.orderNo = row.value(*life_, QStringLiteral("OldInOutNo")).toString();
    return rows;
}

StepResult StockDocument::checkLines()
{
    if (const auto r = lines_.check(true, [this](int row) { return kind_.checkLine(*this, row); }); !r) return r.refusal();
    if (inList_)
        if (const auto r = inList_->check(true); !r) return r.refusal();
    Currency inTotal;
    for (const LineValues& l : kind_.inLines(*this)) {
        const auto money = lineMoney(l.Amount, l.SalePrice);
        if (!money || !addMoney(inTotal, *money)) return StepResult::refuse(stocktext::MoneyOutOfRange, QStringLiteral("RzDBGrid1"));
    }
    return StepResult::done();
}

// A goods and state, as the stock is kept by them.
using GoodsKey = std::pair<int, QString>;

struct StockDocument::StockTest {
    QString sql;
    SqlParams params;
    bool test = false;
    // the goods and state of each row of the lines, of the second list and of the in lines,
    // and the quantity of each row of the lines
    QVector<GoodsKey> lineKeys, inListKeys, inKeys;
    QVector<Currency> amounts;
};

namespace {

// The text of the save's stock test, with or without the read of the stock: the goods and
// states it reads come as one value (SqlRows).
QString stockTestText(bool test)
{
    // each goods looked up by its key, in a subquery of its own (a join of the keys to the
    // goods list is planned, prepared without the keys' values, as a hash of the whole
    // catalogue); the flag is null for goods no longer there. The statement that locked the
    // stock keys has kept them.
    return QStringLiteral("SELECT v.g, v.st, (SELECT coalesce(GoodsFlag, 0) FROM GoodsInfoList WHERE GoodsCode = v.g) AS flag")
           + (test ? QStringLiteral(", dbo.fn_StoreNumber_DQ(:s, v.g, v.st) AS kc, dbo.fn_StoreNumber_KD(:s, v.g, v.st, 0) AS kd")
                   : QString())
           + QStringLiteral(" FROM json_to_recordset(CAST(:keys AS json)) AS v(g integer, st varchar)");
}

} // namespace

StockDocument::StockTest StockDocument::stockTestOf(const QVector<LineValues>& out, const QVector<LineValues>& in)
{
    StockTest t;

    t.amounts.reserve(out.size());
    t.lineKeys.reserve(out.size());
    for (const LineValues& l : out) {
        t.lineKeys << GoodsKey{l.GoodsCode, l.GoodsState};
        t.amounts << l.Amount;
    }
    if (const DataSet* second = inList()) {
        const int goods = second->fieldIndex(QStringLiteral("GoodsCode")), state = second->fieldIndex(QStringLiteral("GoodsState"));
        for (int row = 0; row < second->recordCount(); ++row)
            t.inListKeys << GoodsKey{second->value(row, goods).toInt(), second->value(row, state).toString().trimmed()};
    }
    t.inKeys.reserve(in.size());
    for (const LineValues& l : in) t.inKeys << GoodsKey{l.GoodsCode, l.GoodsState};
    // the goods and states of the lines and the in lines, each once, in ascending order
    QVector<GoodsKey> keys;
    keys.reserve(t.lineKeys.size() + t.inKeys.size());
    keys << t.lineKeys << t.inKeys;
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    if (keys.isEmpty()) return t;

    t.test = kind_.saveStockTest();
    static const QString withStock = stockTestText(true), withoutStock = stockTestText(false);
    t.sql = t.test ? withStock : withoutStock;
    static const QStringList columns{QStringLiteral("g"), QStringLiteral("st")};
    SqlRows rows(columns);
    for (const GoodsKey& k : keys) {
        const QVariant row[] = {k.first, k.second};
        rows.add(row, 2);
    }
    t.params.reserve(2);
    t.params.add(QStringLiteral(":s"), header_.StoreID).add(QStringLiteral(":keys"), rows.toVariant());
    return t;
}

StepResult StockDocument::saveStockTest(const StockTest& t, const std::function<StepResult()>& held)
{
    std::optional<SqlResult> read;
    if (!t.sql.isEmpty()) read.emplace(db().run(t.sql, t.params));
    if (StepResult r = held(); !r) return r;
    return read ? judgeStockTest(t, *read) : StepResult::done();
}

StepResult StockDocument::judgeStockTest(const StockTest& t, SqlResult& facts)
{
    // what the server read of each goods and state, in the order of their keys (a document's
    // handful, found by halving)
    struct Fact {
        GoodsKey key;
        bool known = false;
        int flag = 0;
        Currency kc, kd;
    };
    std::vector<Fact> read;
    read.reserve(size_t(facts.size()));
    while (facts.next()) {
        Fact f;
        f.key = GoodsKey{facts.integer(0), facts.text(1)};
        f.known = !facts.isNull(2);
        f.flag = facts.integer(2);
        if (t.test) {
            f.kc = facts.currency(3);
            f.kd = facts.currency(4);
        }
        read.push_back(std::move(f));
    }
    std::stable_sort(read.begin(), read.end(), [](const Fact& a, const Fact& b) { return a.key < b.key; });
    // the fact of a key (the last read of it), or none
    auto factOf = [&read](const GoodsKey& k) -> const Fact* {
        auto after = std::upper_bound(read.begin(), read.end(), k, [](const GoodsKey& key, const Fact& f) { return key < f.key; });
        return after != read.begin() && std::prev(after)->key == k ? &*std::prev(after) : nullptr;
    };
    auto known = [&factOf](const GoodsKey& k) {
        const Fact* f = factOf(k);
        return f && f->known;
    };

    // goods deleted since their line was entered: the line named
    const int n = int(t.lineKeys.size());
    for (int row = 0; row < n; ++row)
        if (!known(t.lineKeys[row])) {
            lines().setCurrentRow(row);
            return StepResult::refuse(goneGoodsText(lines(), row), QStringLiteral("RzDBGrid1"));
        }
    if (DataSet* second = inList())
        for (int row = 0; row < t.inListKeys.size(); ++row)
            if (!known(t.inListKeys[row])) {
                second->setCurrentRow(row);
                return StepResult::refuse(goneGoodsText(*second, row), QStringLiteral("RzDBGrid1"));
            }
    for (const GoodsKey& k : t.inKeys)
        if (!known(k)) return StepResult::refuse(stocktext::WrongGoods, QStringLiteral("RzDBGrid1"));
    if (!t.test) return StepResult::done();

    // Lines of one goods and state are tested together: each line against what the lines
    // before it have taken already.
    const bool outbound = kind_.issuesGoods();
    std::vector<Currency> taken(read.size());   // by the place of the line's fact
    StepResult result = StepResult::done();
    lines().disableControls();
    for (int row = 0; row < n; ++row) {
        const Fact& f = *factOf(t.lineKeys[row]);
        Currency& sum = taken[size_t(&f - read.data())];
        sum += outbound ? t.amounts[row] : -t.amounts[row];
        if ((f.flag & goodsflag::NegativeStockAllowed) && kind_.saveTestExemptsNegativeStock()) continue;
        if ((f.kc - (kind_.saveTestCountsHeld() ? f.kd : Currency()) - sum).isNegative()) {
            result = StepResult::refuse(stocktext::GoodsPrefix + lines().value(row, QStringLiteral("SelfCode")).toString()
                                        + QLatin1Char('/') + lines().value(row, QStringLiteral("GoodsName")).toString()
                                        + kind_.saveTestShortText());
            break;
        }
    }
    lines().first();
    lines().enableControls();
    return result;
}

namespace {

// The sequence of the documents' record numbers: the hold draws a new row's number from it
// (nextval), and a new row's lines and header, sent in the same round trip, name that number
// as the session has it (currval).
#define RECNUM_SEQUENCE "pg_get_serial_sequence('StoreGoodsInOut', 'inoutrecnum')"

// What decides the text of the statement that opens a save's hold: whether it locks keys of
// lines in hand, whether it locks a stored document's keys too, whether it keeps goods, how
// many persons it keeps, and whether it draws a record number.
struct HoldShape {
    bool typed = false, goods = false;
    int persons = 0;
    bool stored = false, drawsRecnum = false;
    bool operator==(const HoldShape& o) const
    {
        return typed == o.typed && goods == o.goods && persons == o.persons && stored == o.stored && drawsRecnum == o.drawsRecnum;
    }
};

QString holdText(const HoldShape& s)
{
    // a new document locks the keys in hand; a stored one those of its stored lines as well,
    // each under the warehouse of its row
    const QString stored = s.stored ? QStringLiteral("SELECT h.StoreID AS s, d.GoodsCode AS g, d.GoodsState::varchar AS st"
                                                     " FROM StoreGoodsInOut h JOIN StoreGoodsInOutDetail d"
                                                     " ON d.InOutRecnum = h.InOutRecnum WHERE h.InOutRecnum IN (:a, :b)")
                                    : QString();
    // the keys in hand and the goods to keep come as one value each (SqlRows), the goods in
    // the order given
    const QString typed = !s.typed ? QString()
                                       : QStringLiteral("SELECT * FROM json_to_recordset(CAST(:keys AS json)) AS v(s integer, g integer, st varchar)");
    // the keeps in a subquery of their own (OFFSET 0: never merged into the outer one; each of
    // its columns read by the outer one, or the planner leaves it out), worked out before the
    // outer row's lock count
    const QString keeps = QStringLiteral("SELECT ") + (s.persons == 0 ? QStringLiteral("NULL::text") : keptPersonsText(s.persons))
                          + QStringLiteral(" AS kept, ")
                          // each goods by its key, in ascending order
                          + (!s.goods ? QStringLiteral("0::bigint")
                                          : QStringLiteral("(SELECT count(*) FROM json_to_recordset(CAST(:goods AS json)) AS v(g integer)"
                                                           " CROSS JOIN LATERAL (SELECT 1 FROM GoodsInfoList"
                                                           " WHERE GoodsCode = v.g FOR KEY SHARE) kg)"))
                          + QStringLiteral(" AS goods OFFSET 0");
    return QStringLiteral("SELECT (SELECT count(dbo.p_StockLock(k.s, k.g, k.st)) FROM (SELECT DISTINCT s, g, st FROM (")
           + (stored.isEmpty() ? typed : typed.isEmpty() ? stored : stored + QStringLiteral(" UNION ALL ") + typed)
           + QStringLiteral(") u ORDER BY 1, 2, 3) k), kp.kept, kp.goods")
           + (s.drawsRecnum ? QStringLiteral(", nextval(" RECNUM_SEQUENCE ")") : QString())
           + QStringLiteral(" FROM (") + keeps + QStringLiteral(") kp");
}

} // namespace

// The statement that opens the save's hold. The persons it names and the goods of the lines it
// writes are kept first (FOR KEY SHARE, to the commit: a delete of one waits, then finds the
// lines); then the stock keys of the stored lines (a re-save takes them back) and of the lines
// written are locked, in one order. The keeps are taken before the keys, so that the keys are
// held for the save's statements only. With newRecnum the same statement draws the record
// number of a new row (the lines written before their header are written under it). It goes
// ahead of the save's next statement (the stock test's read, or a re-save's delete of its old
// lines), which the server runs after it, under its locks: the step waits for one answer.
std::function<StepResult()> StockDocument::holdStockKeysOfSave(const Locked& rows, const QVector<NamedPerson>& persons,
                                                               const QVector<LineValues>& out, const QVector<LineValues>& in,
                                                               int* newRecnum)
{
    QList<int> goods;
    SqlParams params;
    params.reserve(4 + 2);
    params.add(QStringLiteral(":a"), rows.outRec).add(QStringLiteral(":b"), rows.inRec > 0 ? rows.inRec : rows.outRec);
    static const QStringList keyColumns{QStringLiteral("s"), QStringLiteral("g"), QStringLiteral("st")};
    SqlRows keys(keyColumns);
    int i = 0;
    auto add = [&](int store, const LineValues& l) {
        const QVariant key[] = {store, l.GoodsCode, l.GoodsState};
        keys.add(key, 3);
        ++i;
        if (!goods.contains(l.GoodsCode)) goods << l.GoodsCode;
    };
    for (const LineValues& l : out) add(header_.StoreID, l);
    for (const LineValues& l : in) add(header_.InStoreID, l);
    if (newRecnum) *newRecnum = 0;
    if (i == 0 && rows.outRec <= 0) {
        // nothing to lock: the persons are kept now
        StepResult kept = keepPersons(db(), persons);
        return [kept] { return kept; };
    }
    std::sort(goods.begin(), goods.end());
    if (i > 0) params.add(QStringLiteral(":keys"), keys.toVariant());
    static const QStringList goodsColumns{QStringLiteral("g")};
    SqlRows kept(goodsColumns);
    for (const int g : std::as_const(goods)) {
        const QVariant row[] = {g};
        kept.add(row, 1);
    }
    if (!goods.isEmpty()) params.add(QStringLiteral(":goods"), kept.toVariant());
    QStringList codes = personsToKeep(persons);
    keptPersonsParams(codes, params);
    thread_local SqlTextMemo<HoldShape> texts;
    std::shared_ptr<AheadAnswer> answer = db().runAhead(
        texts.text(HoldShape{i > 0, !goods.isEmpty(), int(codes.size()), rows.outRec > 0, newRecnum != nullptr}, holdText), params);
    return [answer = std::move(answer), codes = std::move(codes), persons, newRecnum] {
        SqlResult r = answer->take();
        const bool answered = r.next();
        if (newRecnum) *newRecnum = answered ? r.value(3).toInt() : 0;
        if (codes.isEmpty()) return StepResult::done();
        return judgeKeptPersons(persons, codes, answered ? r.value(1).toString() : QString());
    };
}

void StockDocument::lockStockKeysOfRows(const Locked& rows)
{
    if (rows.inRec <= 0) {
        // one row: its warehouse is in hand, the keys are its lines'
        db().scalar(QStringLiteral("SELECT count(dbo.p_StockLock(:s, k.GoodsCode, k.GoodsState)) FROM"
                                   " (SELECT DISTINCT GoodsCode, GoodsState FROM StoreGoodsInOutDetail WHERE InOutRecnum = :a"
                                   " ORDER BY 1, 2) k"),
                    {{QStringLiteral(":s"), rows.store}, {QStringLiteral(":a"), rows.outRec}});
        return;
    }
    db().scalar(QStringLiteral("SELECT count(dbo.p_StockLock(k.StoreID, k.GoodsCode, k.GoodsState)) FROM"
                               " (SELECT DISTINCT h.StoreID, d.GoodsCode, d.GoodsState FROM StoreGoodsInOut h"
                               " JOIN StoreGoodsInOutDetail d ON d.InOutRecnum = h.InOutRecnum"
                               " WHERE h.InOutRecnum IN (:a, :b) ORDER BY 1, 2, 3) k"),
                {{QStringLiteral(":a"), rows.outRec}, {QStringLiteral(":b"), rows.inRec}});
}

// The approval's stock test, run once the approval mark has moved the stock (the triggers
// lock the keys they move, in one order, and keep them locked to the commit): each line in
// turn may take no more than its warehouse held before the approval, less what the lines
// before it of the same goods took. What the warehouse held before is what it holds now less
// what this approval moved there (the counted lines of the document's rows in that warehouse).
// Only the lines are read; the goods' names only for the refusal.
namespace {

// The lines of a document of one row with its warehouse's stock of each now (the approval
// stock test's read): by its record number alone, so that it can go behind the approval's mark
// before the row is read.
SqlResult oneRowApprovalRead(Connection& c, int recnum)
{
    return c.run(QStringLiteral("SELECT d.GoodsCode, d.GoodsState, d.Amount, dbo.fn_StoreNumber_DQ(h.StoreID, d.GoodsCode, d.GoodsState)"
                                " FROM StoreGoodsInOutDetail d JOIN StoreGoodsInOut h ON h.InOutRecnum = d.InOutRecnum"
                                " WHERE d.InOutRecnum = :r ORDER BY d.MXRecNum"),
                 {{QStringLiteral(":r"), recnum}});
}

} // namespace

StepResult StockDocument::approvalStockTest(const Locked& rows, std::optional<SqlResult> read)
{
    if (!kind_.approvalStockTest() || param(SysParam::NegativeStockAllowed) == 1) return StepResult::done();
    const bool outbound = (rows.outFlags & stockflag::Outbound) != 0;
    const SqlParams params{{QStringLiteral(":s"), rows.store}, {QStringLiteral(":r"), rows.outRec},
                           {QStringLiteral(":b"), rows.inRec > 0 ? rows.inRec : rows.outRec}};
    // A document of one row moved its own lines in its own warehouse: the stock before is the
    // stock now less what its lines moved, summed here; a pair's rows moved in two warehouses,
    // summed by the server for the row's.
    const bool oneRow = rows.inRec <= 0;
    SqlResult l = oneRow ? (read ? std::move(*read) : oneRowApprovalRead(db(), rows.outRec))
                         : db().run(QStringLiteral("SELECT d.GoodsCode, d.GoodsState, d.Amount,"
                                                   " dbo.fn_StoreNumber_DQ(:s, d.GoodsCode, d.GoodsState) - coalesce(m.moved, 0) AS kc"
                                                   " FROM StoreGoodsInOutDetail d LEFT JOIN (SELECT x.GoodsCode, x.GoodsState,"
                                                   " sum(CASE WHEN (h.InOutFlags & 1) = 1 THEN -x.Amount ELSE x.Amount END) AS moved"
                                                   " FROM StoreGoodsInOut h JOIN StoreGoodsInOutDetail x ON x.InOutRecnum = h.InOutRecnum"
                                                   " WHERE h.InOutRecnum IN (:r, :b) AND h.StoreID = :s AND (h.InOutFlags & 20) = 4"
                                                   " GROUP BY 1, 2) m ON m.GoodsCode = d.GoodsCode AND m.GoodsState = d.GoodsState"
                                                   " WHERE d.InOutRecnum = :r ORDER BY d.MXRecNum"),
                                    params);
    QHash<GoodsKey, Currency> moved, taken;
    if (oneRow)
        while (l.next()) {
            const Currency amount = l.currency(2);
            moved[GoodsKey{l.integer(0), l.text(1)}] += outbound ? -amount : amount;
        }
    for (int row = 0; l.seek(row); ++row) {
        const int goods = l.integer(0);
        const GoodsKey k{goods, l.text(1)};
        const Currency amount = l.currency(2);
        Currency& sum = taken[k];
        sum += outbound ? amount : -amount;
        if ((l.currency(3) - moved.value(k) - sum).isNegative()) {
            SqlResult g = db().run(QStringLiteral("SELECT SelfCode, GoodsName FROM GoodsInfoList WHERE GoodsCode = :g"),
                                   {{QStringLiteral(":g"), goods}});
            const bool named = g.next();
            return StepResult::refuse(stocktext::GoodsPrefix + (named ? g.value(0).toString() : QString()) + QLatin1Char('/')
                                      + (named ? g.value(1).toString() : QString()) + stocktext::NegativeAtApproval);
        }
    }
    return StepResult::done();
}

void StockDocument::postLedger(const Locked& rows)
{
    const QString text = kind_.postingText();
    if (text.isEmpty() || rows.clientId <= 0) return;
    // one posting per number and text, whichever step comes first
    const int posted = db().execute(QStringLiteral("INSERT INTO ClientYewu (DanCode, ClientID, YwDate, YwMoney, InOutRecnum, InputDate,"
                                                   " DataType, ZDMan)"
                                                   " SELECT InOutNo, ClientID, getdate(), DJMoneys, InOutRecnum, getdate(), CAST(:t AS varchar), :op"
                                                   " FROM StoreGoodsInOut WHERE InOutRecnum = :r AND NOT EXISTS"
                                                   " (SELECT 1 FROM ClientYewu WHERE DanCode = :no AND DataType = CAST(:t AS varchar))"),
                                    {{QStringLiteral(":t"), text}, {QStringLiteral(":op"), env().operatorId},
                                     {QStringLiteral(":r"), rows.outRec}, {QStringLiteral(":no"), rows.number}});
    if (posted > 0) log(stocktext::LogPost + kind_.numberLabel() + rows.number);
}

lifecycle::WithMark StockDocument::ledgerWithMark() const
{
    lifecycle::WithMark w;
    const QString text = kind_.postingText();
    if (text.isEmpty()) return w;
    // one posting per number and text, whichever step comes first; none without a partner
    w.insert = QStringLiteral("INSERT INTO ClientYewu (DanCode, ClientID, YwDate, YwMoney, InOutRecnum, InputDate, DataType, ZDMan)"
                              " SELECT u.w_InOutNo, u.w_ClientID, getdate(), u.w_DJMoneys, u.m_rowkey, getdate(), CAST(:wt AS varchar), :wop"
                              " FROM u WHERE u.w_ClientID > 0 AND NOT EXISTS"
                              " (SELECT 1 FROM ClientYewu y WHERE y.DanCode = u.w_InOutNo AND y.DataType = CAST(:wt AS varchar))");
    w.columns = {QStringLiteral("InOutNo"), QStringLiteral("ClientID"), QStringLiteral("DJMoneys")};
    w.params.add(QStringLiteral(":wt"), text).add(QStringLiteral(":wop"), env().operatorId);
    return w;
}

void StockDocument::postedLedger(const Locked& rows, const std::optional<int>& posted)
{
    if (!posted) return postLedger(rows);
    if (*posted > 0) log(stocktext::LogPost + kind_.numberLabel() + rows.number);
}

lifecycle::WithMark StockDocument::printWrites()
{
    // the posting that goes with the print (parameter 28 at 0, or at 1 where the print
    // approves too)
    const bool approves = param(SysParam::PrintSeparateFromApproval) == 0;
    const int posting = param(SysParam::LedgerPostingMoment);
    return posting == 0 || (approves && posting == 1) ? ledgerWithMark() : lifecycle::WithMark();
}

lifecycle::WithMark StockDocument::approvalWrites()
{
    return param(SysParam::LedgerPostingMoment) == 1 ? ledgerWithMark() : lifecycle::WithMark();
}

StepResult StockDocument::reportOrder(const Locked& rows, bool back)
{
    if (!kind_.reportsOrderQuantities() || rows.orderNo.isEmpty()) return StepResult::done();
    // the order of the kind the document took over, in the operator's reach: not another
    // kind's order of the same number, nor one outside his scopes
    Workstation ws = env();
    ws.db = &db();
    const Result<QVariant> order = kind_.reportedOrder(ws, rows.orderNo);
    if (!order) return order.refusal();
    if (!order->isValid()) return StepResult::done();
    DataSet l(db());
    l.open(QStringLiteral("SELECT GoodsCode, Amount FROM StoreGoodsInOutDetail WHERE InOutRecnum = :r ORDER BY MXRecNum"),
           {{QStringLiteral(":r"), rows.outRec}});
    QVector<ShippedLine> lines;
    for (int row = 0; row < l.recordCount(); ++row) {
        const Currency a = Currency::fromVariant(l.value(row, QStringLiteral("Amount")));
        lines.push_back({l.value(row, QStringLiteral("GoodsCode")).toInt(), back ? -a : a});
    }
    AddOrderShippedQty(lines, order->toInt(), &db());
    return StepResult::done();
}

namespace {

// What decides the text of a header's write: its columns, whether it draws its number,
// whether it updates a row, and whether a new row's key is given.
struct HeaderShape {
    QStringList cols;
    bool drawn = false, update = false, given = false;
    QString givenKey;   // the SQL of the record number given (a number the transaction drew)

    bool operator==(const HeaderShape& o) const
    {
        return drawn == o.drawn && update == o.update && given == o.given && sameText(givenKey, o.givenKey) && sameTexts(cols, o.cols);
    }
};

QString headerText(const HeaderShape& s)
{
    QStringList cols = s.cols;
    QStringList names;
    for (int i = 0; i < cols.size(); ++i) {
        // a document date left empty becomes the server's time
        names << (cols[i] == QLatin1String("InOutDate") ? QStringLiteral("coalesce(%1::timestamp, localtimestamp)").arg(p("v", i))
                  : i == 0 && s.drawn                    ? QStringLiteral("nullif(btrim(dbo.fn_GetDanCode(getdate(), :nk)), '')")
                                                         : p("v", i));
    }
    if (s.update) {
        QStringList sets;
        for (int i = 0; i < cols.size(); ++i) sets << cols[i] + QStringLiteral(" = ") + names[i];
        return QStringLiteral("UPDATE StoreGoodsInOut SET ") + sets.join(QLatin1String(", "))
               + QStringLiteral(" WHERE InOutRecnum = :r RETURNING InOutRecnum, InOutNo");
    }
    if (s.given) {
        cols.prepend(QStringLiteral("InOutRecnum"));
        names.prepend(s.givenKey);
    }
    return QStringLiteral("INSERT INTO StoreGoodsInOut (") + cols.join(QLatin1String(", ")) + QStringLiteral(") VALUES (")
           + names.join(QLatin1String(", ")) + QStringLiteral(") RETURNING InOutRecnum, InOutNo");
}

} // namespace

StockDocument::HeaderWrite StockDocument::headerWrite(int recnum, bool outRow, const QString& number, const Currency& money,
                                                      const QString& givenKey) const
{
    HeaderWrite w;
    // the row's direction; its state as the life cycle has an edit leave it
    const int direction = outRow ? kind_.startFlags() : (kind_.startFlags() & ~stockflag::Outbound);
    HeaderShape shape;
    QStringList& cols = shape.cols;
    cols = QStringList{QStringLiteral("InOutNo"),    QStringLiteral("InOutType"),
                       QStringLiteral("InOutDate"),  QStringLiteral("StoreID"),    QStringLiteral("ClientID"),
                       QStringLiteral("DepartID"),   QStringLiteral("SellMan"),    QStringLiteral("ShiyongMan"),
                       QStringLiteral("ZDMan"),      QStringLiteral("UserName"),   QStringLiteral("UserTele"),
                       QStringLiteral("UserAddress"), QStringLiteral("Note"),      QStringLiteral("DJMoneys")};
    const QString shiyong = header_.ShiyongMan.trimmed();
    // without a number the row draws the next of the kind's series in its own statement
    const bool drawn = w.drawn = number.isEmpty();
    QVariantList values{number.isEmpty() ? QVariant() : QVariant(number),
                        kind_.inOutType(),
                        header_.InOutDate.isValid() ? QVariant(header_.InOutDate) : QVariant(),
                        outRow ? header_.StoreID : header_.InStoreID,
                        idOrNull(header_.ClientID),
                        idOrNull(header_.DepartID),
                        header_.SellMan.trimmed(),
                        shiyong.isEmpty() ? QVariant() : QVariant(shiyong),
                        env().operatorId,
                        header_.UserName,
                        header_.UserTele,
                        header_.UserAddress,
                        header_.Note,
                        money.toVariant()};
    for (const auto& [column, value] : lifecycle::editedState(*life_, direction)) {
        cols << column;
        values << value;
    }
    for (const QString& c : kind_.headerColumns()) {
        cols << c;
        values << kind_.headerValue(*this, c);
    }
    shape.drawn = drawn;
    shape.update = recnum > 0;
    shape.given = !givenKey.isEmpty() && recnum <= 0;
    if (shape.given) shape.givenKey = givenKey;
    thread_local SqlTextMemo<HeaderShape> texts;
    w.sql = texts.text(shape, headerText);
    SqlParams& params = w.params;
    params.reserve(cols.size() + 2);
    for (int i = 0; i < cols.size(); ++i) params.add(p("v", i), std::move(values[i]));
    if (drawn) params.add(QStringLiteral(":nk"), kind_.numberingKind());
    if (recnum > 0) params.add(QStringLiteral(":r"), recnum);
    return w;
}

void StockDocument::writeHeaderRow(const HeaderWrite& w, int& recnum, QString& number)
{
    SqlResult r = db().run(w.sql, w.params);
    if (!r.next()) return;
    recnum = r.value(0).toInt();
    if (w.drawn) number = r.value(1).toString().trimmed();
}

// ---- steps

StepResult StockDocument::save()
{
    FollowUpGuard follow(core());
    const bool existing = header_.InOutRecnum > 0;
    if (existing && !right(kind_.editRight())) return StepResult::refuse(stocktext::NoRightEdit);
    if (kind_.paired() && kind_.pairInOneWarehouse()) header_.InStoreID = header_.StoreID;
    if (StepResult r = kind_.checkHeader(*this); !r) return r;
    if (StepResult r = checkLines(); !r) return r;

    Connection& c = db();
    const StockHeader before = header_;
    // what the lines write and their money, worked out from the form before anything is
    // locked: the goods' stock keys are then held only for the statements
    Currency money, inMoney;
    QVector<LineValues> outLines = linesOf(lines());
    StepContext ctx{*this, c, env(), false, existing};
    for (int row = 0; row < outLines.size(); ++row) {
        LineValues& l = outLines[row];
        kind_.lineValues(ctx, row, l);
        addMoney(money, lineMoney(l.Amount, l.SalePrice).value_or(Currency()));
    }
    const QVector<LineValues> inLines = kind_.inLines(*this);
    for (const LineValues& l : inLines) addMoney(inMoney, lineMoney(l.Amount, l.SalePrice).value_or(Currency()));

    Transaction t(c);
    // what the document follows is locked before the document itself, in the order every step
    // that changes both takes them
    StepContext first{*this, c, env(), false, existing};
    if (StepResult r = kind_.lockingFirst(first); !r) return r;
    // a printed, approved or superseded document is not changed, nor one changed since it was read
    const Result<lifecycle::KindRow> locked = lifecycle::lockForSave(*life_, header_.InOutRecnum, env(), shown(), headerValues(header_));
    if (!locked) return locked.refusal();
    Locked rows;
    if (existing) rows = lockedOf(*locked);
    // a document that trips name keeps what they carry: its transport, warehouses and goods
    if (existing) {
        DispatchedLoad load{std::nullopt, header_.StoreID, kind_.paired() ? header_.InStoreID : 0, outLines, inLines};
        for (const QString& column : kind_.headerColumns())
            if (column.compare(QLatin1String("YewuFlag"), Qt::CaseInsensitive) == 0)
                load.transport = (kind_.headerValue(*this, column).toInt() & yewuflag::NeedsDelivery) != 0;
        if (StepResult r = refuseDispatchedChange(c, rows.outRec, rows.inRec, load); !r) return r;
    }
    // the number: the document's own, else the one in the number box, else the next of its
    // series (drawn by the statement that writes the row), else (no series) the record number
    QString number = existing ? rows.number.trimmed() : QString();
    if (number.isEmpty()) number = header_.InOutNo.trimmed();
    // A new document of one row writes its lines before its header. The header's INSERT draws
    // the number of the kind's series, whose row every workstation numbering in that series
    // waits on until this save commits: written last, the series is held for the header, the
    // log line and the commit only. Its trigger holds the quantities of the lines it finds
    // under its record number (drawn with the stock keys), as the lines' own trigger holds
    // them under a header that is there.
    const bool linesFirst = !existing && !kind_.paired() && !outLines.isEmpty();
    // the statements sent under the stock keys, built before they are locked (from the header
    // as the rows locked first left it): the keys are held only for the statements
    const StockTest stockTest = stockTestOf(outLines, inLines);
    // A new document of one row goes under the record number its hold draws: its lines and
    // header name it as the server has it (currval), in the hold's round trip.
    static const QString drawnKey = QStringLiteral("currval(" RECNUM_SEQUENCE ")");
    HeaderWrite outHeader = headerWrite(existing ? rows.outRec : 0, true, number, money, linesFirst ? drawnKey : QString());
    const std::optional<ComputedLineColumns> computed = kind_.computedLineColumns(ctx);
    LinesWrite outWrite = linesWrite(kStockLineTable, outLines, kind_.costsLines() ? std::optional<int>(header_.StoreID) : std::nullopt,
                                     false, computed ? &*computed : nullptr, linesFirst ? drawnKey : QString());
    // Lock what the stock test reads before it reads it, and every key the save changes, in
    // one order: two workstations saving the last units take turns, and the second one's
    // held quantity includes the first one's lines. The persons and goods it names stay
    // until it commits, kept by the same statement. It goes with the stock test's read (a
    // re-save's deletes between), in one round trip, and is judged first once both answered.
    int drawnRecnum = 0;
    const std::function<StepResult()> held =
        holdStockKeysOfSave(rows, kind_.persons(*this), outLines, inLines, linesFirst ? &drawnRecnum : nullptr);
    int outRec = existing ? rows.outRec : 0;
    if (linesFirst) {
        // The stock test's read, the lines and the header go behind the hold, in its round
        // trip, and are written before the hold and the test are judged: a refusal rolls them
        // back with the rest. The series row is drawn last, as the header is written.
        const std::shared_ptr<AheadAnswer> tested = stockTest.sql.isEmpty() ? nullptr : c.runAhead(stockTest.sql, stockTest.params);
        const auto judged = [&]() -> StepResult {
            if (StepResult r = held(); !r) return r;
            if (!tested) return StepResult::done();
            SqlResult facts = tested->take();
            return judgeStockTest(stockTest, facts);
        };
        runLinesWrite(c, std::move(outWrite), 0);
        try {
            writeHeaderRow(outHeader, outRec, number);
        } catch (const DbError&) {
            // what the hold or the test refuses comes before a failure of what went behind them
            std::optional<StepResult> refused;
            try {
                if (StepResult r = judged(); !r) refused = r;
            } catch (const DbError&) {
            }
            if (refused) return *refused;
            throw;
        }
        if (StepResult r = judged(); !r) return r;
        if (drawnRecnum <= 0 || outRec != drawnRecnum)
            throw DbError(DbError::Statement, QStringLiteral("the document was not written under the record number drawn for it"));
    }
    if (existing) {
        // The old lines go first, so that the held quantity of the stock test no longer
        // counts them. Ledger rows of the document's own posting text go with them; an
        // unprinted document has none, and rows of other documents under the same number
        // are not this document's to delete.
        c.execute(QStringLiteral("DELETE FROM StoreGoodsInOutDetail WHERE InOutRecnum IN (:a, :b)"),
                  {{QStringLiteral(":a"), rows.outRec}, {QStringLiteral(":b"), rows.inRec > 0 ? rows.inRec : rows.outRec}});
        if (!kind_.postingText().isEmpty())
            c.execute(QStringLiteral("DELETE FROM ClientYewu WHERE DanCode = :no AND DataType = :t AND InOutRecnum IN (:a, :b)"),
                      {{QStringLiteral(":no"), rows.number}, {QStringLiteral(":t"), kind_.postingText()},
                       {QStringLiteral(":a"), rows.outRec}, {QStringLiteral(":b"), rows.inRec > 0 ? rows.inRec : rows.outRec}});
    }
    if (!linesFirst) {
        if (StepResult r = saveStockTest(stockTest, held); !r) return r;
        writeHeaderRow(outHeader, outRec, number);
    }
    if (number.isEmpty()) {
        number = QString::number(outRec);
        c.execute(QStringLiteral("UPDATE StoreGoodsInOut SET InOutNo = :no WHERE InOutRecnum = :r"),
                  {{QStringLiteral(":no"), number}, {QStringLiteral(":r"), outRec}});
    }
    int inRec = existing ? rows.inRec : 0;
    // a pair's in row takes the number the out row was given
    if (kind_.paired()) writeHeaderRow(headerWrite(inRec, false, number, inMoney), inRec, number);

    if (!linesFirst) runLinesWrite(c, std::move(outWrite), outRec);
    if (kind_.paired()) writeLines(c, kStockLineTable, inRec, inLines);
    // the kind's own work sees the written document; a refusal or failure gives the form
    // its header back as it was
    struct Restore {
        StockHeader& header;
        const StockHeader before;
        bool keep = false;
        ~Restore() { if (!keep) header = before; }
    } restore{header_, before};
    header_.InOutRecnum = outRec;
    header_.InRecnum = kind_.paired() ? inRec : 0;
    header_.InOutNo = number;
    savedState(lifecycle::editedFlags(*life_, kind_.startFlags()));
    header_.ZDMan = env().operatorId;
    if (StepResult r = kind_.saved(ctx); !r) return r;
    log(kind_.numberLabel() + number);
    t.commit();
    restore.keep = true;
    follow.keep();
    return StepResult::done();
}

// ---- what the kind does inside the life cycle's steps

lifecycle::AlongWith StockDocument::printing()
{
    return [this](const lifecycle::KindRow& row, Connection& c) {
        // while system parameter 27 is 0 the print approves the document too
        const bool approves = param(SysParam::PrintSeparateFromApproval) == 0;
        const Locked rows = lockedOf(row);
        if (approves) {
            // a pair's keys are locked together first, as an approval locks them
            if (rows.inRec > 0) lockStockKeysOfRows(rows);
            if (!lifecycle::setApproved(*life_, row, env())) return StepResult::refuse(life_->texts.approvedAlready);
            if (StepResult r = approvalStockTest(rows); !r) return r;
        }
        const int posting = param(SysParam::LedgerPostingMoment);
        if (posting == 0 || (approves && posting == 1)) postedLedger(rows, row.marks.withMarkRows);
        const int orders = param(SysParam::OrderQuantityMoment);
        if (orders == 0 || (orders == 1 && approves))
            if (StepResult r = reportOrder(rows, false); !r) return r;
        StepContext ctx{*this, c, env(), approves};
        return kind_.printed(ctx);
    };
}

bool StockDocument::postingWithMark(lifecycle::PrintInOneTrip& writes)
{
    writes.withMark = ledgerWithMark();
    if (writes.withMark.isEmpty()) return false;
    writes.linesIfWritten = [this](const QString& number) { log(stocktext::LogPost + kind_.numberLabel() + number); };
    return true;
}

bool StockDocument::reportsToNoOrder() const
{
    if (!kind_.reportsOrderQuantities()) return true;
    const QString order = QStringLiteral("OldInOutNo");
    return header_.hasExtra(order) && header_.extra(order).toString().isEmpty();
}

std::optional<DocumentEngine::PrintInOneTrip> StockDocument::printInOneTrip()
{
    // What printing() writes, known from the header (the row's version): nothing where the
    // print does not approve too, posts the ledger only with the mark (its line where it
    // posted), and reports to no order. A pair's rows, a print that approves, a posting of its
    // own or an order reported to go the usual way.
    if (kind_.paired() || !kind_.printedOnlyFollowsUp() || param(SysParam::PrintSeparateFromApproval) == 0) return std::nullopt;
    PrintInOneTrip trip;
    if (param(SysParam::LedgerPostingMoment) == 0 && !postingWithMark(trip.writes)) return std::nullopt;
    if (param(SysParam::OrderQuantityMoment) == 0 && !reportsToNoOrder()) return std::nullopt;
    // the kind's own work at the print opens forms once the step stands
    trip.committed = [this] {
        StepContext ctx{*this, env().connection(), env(), false};
        kind_.printed(ctx);
    };
    return trip;
}

lifecycle::AlongWith StockDocument::approvalTest()
{
    // The marks of a pair's two rows move the stock of each row's lines, one row after the
    // other: their keys are locked together first, in one order, so that two approvals never
    // hold a key the other waits for. One row's mark locks its keys in that order itself.
    if (!kind_.paired()) return {};
    return [this](const lifecycle::KindRow& row, Connection&) {
        lockStockKeysOfRows(lockedOf(row));
        return StepResult::done();
    };
}

lifecycle::BehindMark StockDocument::approvalReadBehind()
{
    approvalRead_.reset();
    // a document of one row whose approval tests its stock: the test's lines go behind the
    // mark, which has then moved the stock and holds its keys
    if (kind_.paired() || !kind_.approvalStockTest() || param(SysParam::NegativeStockAllowed) == 1) return {};
    return [this, recnum = documentId()](Connection& c) { approvalRead_.emplace(oneRowApprovalRead(c, recnum)); };
}

std::optional<DocumentEngine::ApprovalInOneTrip> StockDocument::approvalInOneTrip()
{
    // What approving() does, known before the mark is read: the stock test, a statement after
    // the mark that fails where the stock the mark moved went below what the lines leave; the
    // posting with the mark (its line where it posted); no order reported; and the kind's own
    // work only asks for forms, once the approval stands. A pair's rows and an order to report
    // go the usual way.
    if (kind_.paired() || !kind_.approvedOnlyFollowsUp()) return std::nullopt;
    if (param(SysParam::OrderQuantityMoment) == 1 && !reportsToNoOrder()) return std::nullopt;
    ApprovalInOneTrip trip;
    if (param(SysParam::LedgerPostingMoment) == 1) postingWithMark(trip.writes);
    if (kind_.approvalStockTest() && param(SysParam::NegativeStockAllowed) != 1) {
        // approvalStockTest's test on the server: each line in order against the stock before
        // the approval (the stock now less what the document's lines of its goods and state
        // moved) less what its lines up to this one take
        static const QString test =
            QStringLiteral("SELECT ")
            + Connection::stepGuard(QStringLiteral(
                "NOT EXISTS (SELECT 1 FROM (SELECT x.kc - sum(x.mv) OVER (PARTITION BY x.g, x.st)"
                " + sum(x.mv) OVER (PARTITION BY x.g, x.st ORDER BY x.n ROWS UNBOUNDED PRECEDING) AS rest"
                " FROM (SELECT d.GoodsCode AS g, d.GoodsState AS st, d.MXRecNum AS n,"
                " CASE WHEN coalesce(h.InOutFlags, 0) & %1 = %1 THEN -d.Amount ELSE d.Amount END AS mv,"
                " dbo.fn_StoreNumber_DQ(h.StoreID, d.GoodsCode, d.GoodsState) AS kc"
                " FROM StoreGoodsInOutDetail d JOIN StoreGoodsInOut h ON h.InOutRecnum = d.InOutRecnum"
                " WHERE d.InOutRecnum = :r) x) y WHERE y.rest < 0)")
                                        .arg(stockflag::Outbound));
        trip.writes.test = test;
        trip.writes.testParams.add(QStringLiteral(":r"), documentId());
    }
    trip.committed = [this] {
        StepContext ctx{*this, env().connection(), env(), true};
        kind_.approved(ctx);
    };
    return trip;
}

lifecycle::AlongWith StockDocument::approving()
{
    return [this](const lifecycle::KindRow& row, Connection& c) {
        const Locked rows = lockedOf(row);
        std::optional<SqlResult> read = std::exchange(approvalRead_, std::nullopt);
        if (StepResult r = approvalStockTest(rows, std::move(read)); !r) return r;
        if (param(SysParam::LedgerPostingMoment) == 1) postedLedger(rows, row.marks.withMarkRows);
        if (param(SysParam::OrderQuantityMoment) == 1)
            if (StepResult r = reportOrder(rows, false); !r) return r;
        StepContext ctx{*this, c, env(), true};
        return kind_.approved(ctx);
    };
}

lifecycle::AlongWith StockDocument::removing()
{
    return [this](const lifecycle::KindRow& row, Connection& c) {
        const Locked rows = lockedOf(row);
        const int inRec = rows.inRec > 0 ? rows.inRec : rows.outRec;
        // the trips that name it would be left on a number no document has
        if (StepResult r = refuseWhileDispatched(c, rows.outRec, DispatchedChange::Remove); !r) return r;
        if (row.has(life_->bits.printed)) {
            // what the print posted and reported is taken back, by copies that keep the
            // history and name the operator who took it back
            if (!kind_.postingText().isEmpty())
                c.execute(QStringLiteral("INSERT INTO ClientYewu (DanCode, ClientID, YwDate, YwMoney, SkMoney, InOutRecnum, InputDate,"
                                         " DataType, ZDMan) SELECT DanCode || 'HC', ClientID, getdate(), -YwMoney, -SkMoney,"
                                         " InOutRecnum, getdate(), DataType, :op FROM ClientYewu"
                                         " WHERE DanCode = :no AND DataType = :t AND InOutRecnum IN (:a, :b)"),
                          {{QStringLiteral(":no"), rows.number}, {QStringLiteral(":t"), kind_.postingText()},
                           {QStringLiteral(":op"), env().operatorId},
                           {QStringLiteral(":a"), rows.outRec}, {QStringLiteral(":b"), inRec}});
            if (param(SysParam::OrderQuantityMoment) == 0)
                if (StepResult r = reportOrder(rows, true); !r) return r;
        }
        StepContext ctx{*this, c, env(), false};
        if (StepResult r = kind_.removing(ctx); !r) return r;
        lockStockKeysOfRows(rows);   // the held quantities go with the lines
        c.execute(QStringLiteral("DELETE FROM StoreGoodsInOutDetail WHERE InOutRecnum IN (:a, :b)"),
                  {{QStringLiteral(":a"), rows.outRec}, {QStringLiteral(":b"), inRec}});
        return StepResult::done();
    };
}

} // namespace stock
