// The bare SQL of the document benchmarks (bench_stock, bench_purchase and the sale of
// bench_bare_sale.h): the cheapest SQL, one commit a step, that writes the rows the engine
// writes for the same work, and the check that it did.
//
// Each step is as few statements and round trips as the work allows:
//   - save, in a transaction: the stock keys locked in one order; the save's stock test read
//     under them (the lock has to come before the read: a statement reads what was committed
//     when it began); the header with its number drawn inside its INSERT and the log line in
//     one statement; the lines (after the header: see bareWrite);
//   - print, one statement sent outside a transaction (it is its own: one round trip, no
//     BEGIN or COMMIT): the guarded update of the marks (the state the print dialog was
//     opened on, tested on the row it changes), the ledger row unless the number has one,
//     and the log lines;
//   - approval, in a transaction: the guarded update of the marks with its log line in one
//     statement (the mark moves the stock, its triggers locking the keys they move in one
//     order); where the kind tests the stock, a read of the lines and their stock after it;
//   - receipt (bench_bare_sale.h), one statement outside a transaction: the sale settled
//     where it is still as the cashier was shown it, the money row with its number and the
//     ledger row written from what that update returned (a sale not as shown writes nothing).
// The engine writes a new document's lines before its header (its record number drawn by the
// statement that locks the keys), so that the series row its number is drawn from is held for
// the header, the log line and the commit only; the bare SQL keeps the header first. Both write
// the same rows in as many round trips; under many clerks the order decides how long the series
// row, and the stock keys held while waiting for it, are held.
// bareDifferences compares what the engine and the bare SQL wrote for one document each.
#pragma once

#include "bench_cpu.h"
#include "bench_timing.h"
#include "DataModule.h"
#include "docs/KindState.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <utility>

// Whose and what the document is: the operator, the menu and the number's label its log
// lines name, the type of the ledger row its print writes (empty: none), its type and
// numbering kind, and whether it takes goods out (its lines tested against the stock).
struct BareKind {
    QString op, menu, label, ledger;
    int type = 0, numbering = 0;
    bool outbound = true;
};

// ":s" and the goods ":g0" … as (goods, state) values, state 成品.
inline QString bareKeys(int n) { return sqlList(n, "(:g%1::integer, '成品'::varchar)"); }
inline SqlParams bareGoods(int store, const QList<int>& goods)
{
    SqlParams p{{QStringLiteral(":s"), store}};
    for (int i = 0; i < goods.size(); ++i) p.add(QStringLiteral(":g%1").arg(i), goods[i]);
    return p;
}

// The save's first two statements: the warehouse's keys of the goods locked in key order, then
// the goods' flags and, for a document that takes goods out, the stock and held quantity the
// save test reads (all goods are to be stocked goods with enough to spare: the benchmarks pick
// them so).
inline void bareSaveTest(Connection& db, int store, const QList<int>& goods, bool outbound)
{
    const SqlParams p = bareGoods(store, goods);
    db.scalar(QStringLiteral("SELECT count(dbo.p_StockLock(:s, k.g, k.st)) FROM (SELECT DISTINCT g, st FROM (VALUES ")
                  + bareKeys(int(goods.size())) + QStringLiteral(") v(g, st) ORDER BY g, st) k"),
              p);
    // an inbound document reads the goods' flags alone
    SqlResult r = db.run(QStringLiteral("SELECT v.g, (SELECT g.GoodsFlag FROM GoodsInfoList g WHERE g.GoodsCode = v.g)")
                             + (outbound ? QStringLiteral(", dbo.fn_StoreNumber_DQ(:s, v.g, v.st) - dbo.fn_StoreNumber_KD(:s, v.g, v.st, 0)")
                                         : QString())
                             + QStringLiteral(" FROM (VALUES ") + bareKeys(int(goods.size())) + QStringLiteral(") v(g, st)"),
                         p);
    while (r.next()) {
        if (r.isNull(1)) throw std::runtime_error("bare save: no such goods");
        if (outbound && Currency::fromVariant(r.value(2)) < Currency::fromInt(1)) throw std::runtime_error("bare save: no stock to spare");
    }
}

// The save's last two statements: the header with its number drawn inside its INSERT and the
// log line naming that number, then the lines (header first: the lines' trigger holds their
// quantities under the header it finds, and a header that came with its lines in one
// statement would hold them a second time through its own trigger). header is the INSERT of
// the header's columns RETURNING InOutRecnum, InOutNo; lines the INSERT of the lines with :r
// for the header's key. Returns the key and the number.
inline std::pair<int, QString> bareWrite(Connection& db, const BareKind& k, const QString& header, const QString& lines, SqlParams p)
{
    p.add(QStringLiteral(":u"), k.op).add(QStringLiteral(":m"), k.menu).add(QStringLiteral(":l"), k.label);
    SqlResult w = db.run(QStringLiteral("WITH h AS (") + header
                             + QStringLiteral("), g AS (INSERT INTO z_sys_log (c_userid, c_menu, c_remarks, c_yylb)"
                                              " SELECT :u, :m, :l || h.InOutNo, '' FROM h) SELECT InOutRecnum, InOutNo FROM h"),
                         p);
    if (!w.next()) throw std::runtime_error("bare save: no header written");
    const int recnum = w.value(0).toInt();
    const QString number = w.value(1).toString();
    p.add(QStringLiteral(":r"), recnum);
    db.execute(lines, p);
    return {recnum, number};
}

// The stock and the held quantity of the warehouse's goods, in the goods' order: what a
// document's steps moved is the difference of two of them.
inline QString bareStock(Connection& db, int store, const QList<int>& goods)
{
    QStringList codes;
    for (int g : goods) codes << QString::number(g);
    return db.scalar(QStringLiteral("SELECT string_agg(g || ':' || coalesce(s.CurrNumber, 0) || '/' || coalesce(h.Quantity, 0), ' ' ORDER BY n)"
                                    " FROM unnest(string_to_array(:g, ',')::integer[]) WITH ORDINALITY u(g, n)"
                                    " LEFT JOIN StoreGoodsShu s ON s.StoreID = :s AND s.GoodsCode = u.g AND s.GoodsState = '成品'"
                                    " LEFT JOIN StockHeld h ON h.StoreID = :s AND h.GoodsCode = u.g AND h.GoodsState = '成品'"),
                     {{QStringLiteral(":s"), store}, {QStringLiteral(":g"), codes.join(QLatin1Char(','))}})
        .toString();
}

// The stock of the goods before a round (before), after its first document (between) and
// after its second (after): both moved the same, and the held quantities are back where they
// were. Empty when so, else what the three were.
inline QString bareStockDifferences(const QString& before, const QString& between, const QString& after)
{
    const QStringList b = before.split(QLatin1Char(' ')), m = between.split(QLatin1Char(' ')), a = after.split(QLatin1Char(' '));
    bool same = b.size() == m.size() && m.size() == a.size();
    for (int i = 0; same && i < b.size(); ++i) {
        auto part = [](const QString& key, int at) { return Currency::fromVariant(key.section(QLatin1Char(':'), 1).section(QLatin1Char('/'), at, at)); };
        same = part(b[i], 1) == part(m[i], 1) && part(m[i], 1) == part(a[i], 1)
               && part(b[i], 0) - part(m[i], 0) == part(m[i], 0) - part(a[i], 0);
    }
    return same ? QString() : QStringLiteral("stock/held before %1, after the first document %2, after the second %3").arg(before, between, after);
}

// Print: the marks where the row is still as shown (unprinted, its print count and change
// count), the ledger row unless the number has one, the log lines; one statement, whole or
// nothing, so it needs no transaction around it.
inline void barePrint(Connection& db, const BareKind& k, int recnum, const QString& number)
{
    SqlParams p{{QStringLiteral(":r"), recnum}, {QStringLiteral(":u"), k.op}, {QStringLiteral(":m"), k.menu},
                {QStringLiteral(":t"), k.type}, {QStringLiteral(":lp"), QStringLiteral("打印") + k.label + number}};
    QString ledger, logs = QStringLiteral("SELECT CAST(:u AS varchar), CAST(:m AS varchar), CAST(:lp AS varchar), '' FROM u");
    if (!k.ledger.isEmpty()) {
        ledger = QStringLiteral(", l AS (INSERT INTO ClientYewu (DanCode, ClientID, YwDate, YwMoney, InOutRecnum, InputDate, DataType, ZDMan)"
                                " SELECT InOutNo, ClientID, getdate(), DJMoneys, InOutRecnum, getdate(), CAST(:y AS varchar), CAST(:u AS varchar) FROM u"
                                " WHERE ClientID IS NOT NULL AND NOT EXISTS (SELECT 1 FROM ClientYewu WHERE DanCode = u.InOutNo"
                                " AND DataType = CAST(:y AS varchar))"
                                " RETURNING 1)");
        logs = QStringLiteral("SELECT CAST(:u AS varchar), CAST(:m AS varchar), x.r, '' FROM u,"
                              " (VALUES (1, CAST(:ll AS varchar)), (2, CAST(:lp AS varchar))) x(n, r) WHERE x.n = 2 OR EXISTS (SELECT 1 FROM l)"
                              " ORDER BY x.n");
        p.add(QStringLiteral(":y"), k.ledger).add(QStringLiteral(":ll"), QStringLiteral("挂账") + k.label + number);
    }
    const int n = db.run(QStringLiteral("WITH u AS (UPDATE StoreGoodsInOut SET InOutFlags = InOutFlags | 2, PrintMan = :u,"
                                        " PrintNum = PrintNum + 1, PrintDate = getdate()"
                                        " WHERE InOutRecnum = :r AND InOutType = :t AND InOutFlags & 30 = 0 AND PrintNum = 0 AND EditNum = 0"
                                        " RETURNING InOutNo, ClientID, DJMoneys, InOutRecnum)")
                          + ledger + QStringLiteral(" INSERT INTO z_sys_log (c_userid, c_menu, c_remarks, c_yylb) ") + logs
                          + QStringLiteral(" RETURNING 1"),
                      p)
                      .size();
    if (n < 1) throw std::runtime_error("bare print: the document was not as shown");
}

// Approval: the marks where the row is printed and not approved, rejected or superseded, with
// the log line, in one statement; where the kind tests the stock, its lines read after the
// mark: each line no more than the stock held before it, less the lines before it.
inline void bareApprove(Connection& db, const BareKind& k, int store, int recnum, const QString& number)
{
    const int n = db.run(QStringLiteral("WITH u AS (UPDATE StoreGoodsInOut SET InOutFlags = InOutFlags | 4, CheckMan = :u,"
                                        " CheckDate = getdate() WHERE InOutRecnum = :r AND InOutType = :t AND InOutFlags & 30 = 2"
                                        " AND PrintNum = 1 AND EditNum = 0 RETURNING 1)"
                                        " INSERT INTO z_sys_log (c_userid, c_menu, c_remarks, c_yylb)"
                                        " SELECT CAST(:u AS varchar), CAST(:m AS varchar), CAST(:l AS varchar), '' FROM u RETURNING 1"),
                         {{QStringLiteral(":r"), recnum}, {QStringLiteral(":u"), k.op}, {QStringLiteral(":m"), k.menu},
                          {QStringLiteral(":t"), k.type}, {QStringLiteral(":l"), QStringLiteral("审核") + k.label + number}})
                      .size();
    if (n < 1) throw std::runtime_error("bare approval: the document was not as shown");
    if (!k.outbound) return;
    SqlResult r = db.run(QStringLiteral("SELECT d.GoodsCode, d.Amount, dbo.fn_StoreNumber_DQ(:s, d.GoodsCode, d.GoodsState)"
                                        " FROM StoreGoodsInOutDetail d WHERE d.InOutRecnum = :r ORDER BY d.MXRecNum"),
                         {{QStringLiteral(":s"), store}, {QStringLiteral(":r"), recnum}});
    QHash<int, Currency> total, taken;
    while (r.next()) total[r.value(0).toInt()] += Currency::fromVariant(r.value(1));
    for (int i = 0; r.seek(i); ++i) {
        const int g = r.value(0).toInt();
        taken[g] += Currency::fromVariant(r.value(1));
        if ((Currency::fromVariant(r.value(2)) + total[g] - taken[g]).isNegative())
            throw std::runtime_error("bare approval: not enough stock");
    }
}

// What the engine and the bare SQL wrote for one document each, compared: the header, the
// lines, the ledger rows and the money rows under its number and the log lines naming it,
// every column but the record numbers, document numbers (their series is compared) and
// times. Empty when they agree, else what differs.
inline QString bareDifferences(Connection& db, int engineRec, int bareRec)
{
    // one text per document: a row image of each kind of row, in a fixed order
    const QString image = QStringLiteral(
        "SELECT jsonb_build_object("
        " 'number series', regexp_replace(h.InOutNo, '[0-9]+$', ''),"
        " 'header', to_jsonb(h) - ARRAY['inoutrecnum', 'inoutno', 'inoutdate', 'printdate', 'checkdate', 'sydate', 'skdate', 'nextskdate'],"
        " 'lines', (SELECT jsonb_agg(to_jsonb(d) - ARRAY['mxrecnum', 'inoutrecnum'] ORDER BY d.MXRecNum)"
        "           FROM StoreGoodsInOutDetail d WHERE d.InOutRecnum = h.InOutRecnum),"
        " 'ledger', (SELECT jsonb_agg(to_jsonb(y) - ARRAY['ywrecnum', 'dancode', 'ywdate', 'inputdate', 'inoutrecnum', 'sfcode']"
        "                             || jsonb_build_object('number series', regexp_replace(y.DanCode, '[0-9]+$', ''),"
        "                                                   'sfcode series', regexp_replace(y.SFcode, '[0-9]+$', ''))"
        "                             ORDER BY y.YwRecnum)"
        "            FROM ClientYewu y WHERE y.InOutRecnum = h.InOutRecnum),"
        " 'money', (SELECT jsonb_agg(to_jsonb(f) - ARRAY['syrecnum', 'danjucode', 'sydate', 'fixnum', 'inputdate']"
        "                            || jsonb_build_object('number series', regexp_replace(f.DanJucode, '[0-9]+$', ''),"
        "                                                  'carcode', replace(f.CarCode, h.InOutNo, '#'))"
        "                            ORDER BY f.SyRecnum)"
        "           FROM FinSyInfo f WHERE f.FixNum = h.InOutRecnum AND f.SyType = 12),"
        " 'log', (SELECT jsonb_agg(jsonb_build_array(g.c_userid, g.c_menu, replace(g.c_remarks, h.InOutNo, '#'), g.c_yylb) ORDER BY g.i_id)"
        "         FROM z_sys_log g WHERE g.c_remarks LIKE '%' || h.InOutNo))::text"
        " FROM StoreGoodsInOut h WHERE h.InOutRecnum = :r");
    const QString e = db.scalar(image, {{QStringLiteral(":r"), engineRec}}).toString();
    const QString b = db.scalar(image, {{QStringLiteral(":r"), bareRec}}).toString();
    if (e == b) return QString();
    return QStringLiteral("engine: %1\nbare:   %2").arg(e, b);
}

// What the steps of one kind cost, engine beside bare SQL (bench_cpu.h).
struct BareTimes {
    std::vector<StepCost> save, print, approve;
};

// One document's save, print and approval in bare SQL, each its own transaction (the print a
// statement that is one), measured into times; the header and lines statements as for
// bareWrite, partner as ":c"; shown(record number), where given, between the save and the
// print, untimed (readAsShown). Returns the document's record number. Throws on a failed
// statement.
inline int bareSteps(Connection& db, const BareKind& k, int store, const QList<int>& goods, int partner, const QString& header,
                     const QString& lines, BareTimes& times, const std::function<void(int)>& shown = {})
{
    int recnum = 0;
    QString number;
    {
        StepMeter m(&db);
        Transaction tx(db);
        bareSaveTest(db, store, goods, k.outbound);
        SqlParams p = bareGoods(store, goods);
        p.add(QStringLiteral(":c"), partner);
        std::tie(recnum, number) = bareWrite(db, k, header, lines, p);
        tx.commit();
        times.save.push_back(m.stop());
    }
    if (shown) shown(recnum);
    {
        StepMeter m(&db);
        barePrint(db, k, recnum, number);
        times.print.push_back(m.stop());
    }
    {
        StepMeter m(&db);
        Transaction tx(db);
        bareApprove(db, k, store, recnum, number);
        tx.commit();
        times.approve.push_back(m.stop());
    }
    return recnum;
}

// What the form reads between a save and its print: the saved document shown afresh, and the
// state the print dialog opens on (its answer, or none where the document could not be read).
// The bare side reads its own document so too, untimed, through a reader of the same kind
// (bareSteps' and bareSale's shown): a print that comes after reads of its document costs
// the server more than one that comes right after the save's commit, and the two sides'
// prints are to start from the same place (bench/README.md).
template <class Document>
std::optional<lifecycle::SeenState> readAsShown(Document& doc, int recnum)
{
    if (!doc.load(recnum)) return std::nullopt;
    return doc.seen();
}

// A document's save, print and approval through its engine on connection db, each measured
// into times. Returns its record number, or 0 when a step failed (told).
template <class Document>
int engineSteps(Document& doc, const Connection& db, BareTimes& times)
{
    auto timed = [&db](const char* what, std::vector<StepCost>& into, auto step) {
        StepMeter m(&db);
        const auto r = step();
        into.push_back(m.stop());
        if (!r) std::fprintf(stderr, "%s: %s\n", what, qPrintable(r.message()));
        return bool(r);
    };
    if (!timed("save", times.save, [&] { return doc.save(); })) return 0;
    const std::optional<lifecycle::SeenState> seen = readAsShown(doc, doc.header().InOutRecnum);
    if (!seen) return 0;
    if (!timed("print", times.print, [&] { return doc.print(*seen); }) || !timed("approve", times.approve, [&] { return doc.approve(); }))
        return 0;
    return doc.header().InOutRecnum;
}

// One round of a benchmark: the engine's document and the bare SQL's, taking turns at going
// first (the engine in even rounds): the checks that end a round read far more than a step, and
// whichever side came right after them would always start on caches they left. engine and
// bare write their document, timing its steps, and return its record number (0: failed, and
// told; bare may also throw). Then the two documents' rows are compared, and the stock they
// moved. Returns 0, or the benchmark's exit code: 3 when a side failed, 4 when they differ.
template <class Engine, class Bare>
int benchRound(Connection& db, int round, int store, const QList<int>& goods, Engine engine, Bare bare)
{
    auto bareSide = [&]() -> int {
        try {
            return bare();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "bare SQL: %s\n", e.what());
            return 0;
        }
    };
    const bool engineFirst = round % 2 == 0;
    const QString before = bareStock(db, store, goods);
    const int first = engineFirst ? engine() : bareSide();
    if (first <= 0) return 3;
    const QString between = bareStock(db, store, goods);
    const int second = engineFirst ? bareSide() : engine();
    if (second <= 0) return 3;
    QString d = bareDifferences(db, engineFirst ? first : second, engineFirst ? second : first);
    if (d.isEmpty()) d = bareStockDifferences(before, between, bareStock(db, store, goods));
    if (d.isEmpty()) return 0;
    std::fprintf(stderr, "the engine and the bare SQL wrote different rows:\n%s\n", qPrintable(d));
    return 4;
}
