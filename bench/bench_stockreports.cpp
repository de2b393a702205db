// The stock queries on a benchmark database (bench/make-bench-db), each beside a bare SQL
// statement of the same result written by hand and read by libpq with every value looked
// at: 库房查询, 库存报警, 库存分布 over every goods and warehouse, the opening-stock rows and
// the lines of a stocktake of the busiest warehouse, and 商品汇总 over the last year of the
// data. For the summary the
// program also times the floor of any such query: one pass that sums the same lines of the
// year without grouping them.
//
// The forms are created offscreen as the program shows them and their 查询 is clicked: the
// statement, the list read into memory, the display formats, the status bar's sums and the
// stock filter. Best of BRIXEL_BENCH_RUNS (5) alternating runs; BRIXEL_DB_* name the
// database. The operator sees costs and has no scope limits (the manager of the benchmark
// database). Everything the program writes happens inside one transaction that is rolled
// back at the end, so the shared database is left as it was: the routines of the count
// sheets when the database predates them, the goods' stock limits for the alarms, the
// opening-stock sheet and the stocktake. It also times, once each, taking the stocktake and,
// in a short transaction of its own, posting it with every line counted one more than booked.
#include "bench_app.h"
#include "DataModule.h"
#include "FrmStoreBaojing.h"
#include "FrmStoreChaxun.h"
#include "FrmStoreFenbu.h"
#include "FrmStoreInOutSum.h"
#include "FrmStoreInit.h"
#include "FrmStorePandian.h"
#include "ShellServices.h"
#include "core/ProcessSetup.h"
#include "db/DataSet.h"
#include "ui/DateEdit.h"
#include "ui/IdComboBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <cstdio>
#include <functional>
#include <libpq-fe.h>

namespace {

// libpq alone: the whole result, every value looked at once; the number of rows.
int libpqRead(PGconn* pg, const QByteArray& sql)
{
    PGresult* r = PQexec(pg, sql.constData());
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "libpq: %s\n", PQresultErrorMessage(r));
        std::exit(2);
    }
    const int nr = PQntuples(r), nc = PQnfields(r);
    qint64 bytes = 0;
    for (int i = 0; i < nr; ++i)
        for (int c = 0; c < nc; ++c)
            if (!PQgetisnull(r, i, c)) bytes += PQgetlength(r, i, c) + *PQgetvalue(r, i, c);
    PQclear(r);
    if (bytes == 0 && nr > 0) std::printf("  (empty values)\n");
    return nr;
}

double ms(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

struct Figure {
    const char* name;
    double form = 1e300, bare = 1e300;
    int formRows = 0, bareRows = 0;
};

void print(const Figure& f)
{
    std::printf("  %-34s form %9.1f ms (%6d rows)   bare SQL %9.1f ms (%6d rows)   ratio %5.2f\n", f.name, f.form,
                f.formRows, f.bare, f.bareRows, f.form / f.bare);
}

// The warehouse columns of the stock query, by state.
const char* kStockBare =
    "SELECT m.MuluName, g.SelfCode, g.ChucangCode, g.GoodsName, g.Model, g.Style, g.Unit, y.TypeName,"
    " coalesce(sum(s.CurrNumber) FILTER (WHERE s.GoodsState = '成品'), 0), max(s.AvePrice) FILTER (WHERE s.GoodsState = '成品'),"
    " coalesce(sum(s.SPMoney) FILTER (WHERE s.GoodsState = '成品'), 0),"
    " coalesce(sum(s.CurrNumber) FILTER (WHERE s.GoodsState = '半成品'), 0), max(s.AvePrice) FILTER (WHERE s.GoodsState = '半成品'),"
    " coalesce(sum(s.SPMoney) FILTER (WHERE s.GoodsState = '半成品'), 0),"
    " coalesce(sum(s.CurrNumber) FILTER (WHERE s.GoodsState = '样品'), 0), max(s.AvePrice) FILTER (WHERE s.GoodsState = '样品'),"
    " coalesce(sum(s.SPMoney) FILTER (WHERE s.GoodsState = '样品'), 0), g.BuyPrice, g.SalePrice"
    " FROM GoodsInfoList g CROSS JOIN YansecimaKf y"
    " LEFT JOIN GoodsMulu m ON m.MuluID = g.MuluID"
    " LEFT JOIN StoreGoodsShu s ON s.StoreID = y.StoreID AND s.GoodsCode = g.GoodsCode"
    " WHERE y.ZTFlags = 0 AND y.TypeFlags = 2"
    " GROUP BY g.GoodsCode, y.StoreID, m.MuluName ORDER BY g.SelfCode, y.TypeName, y.StoreID";

const char* kAlarmBare =
    "SELECT m.MuluName, g.SelfCode, g.ChucangCode, g.GoodsName, g.Model, g.Style, g.Unit, y.TypeName, q.n, g.MaxNumber,"
    " q.n - nullif(g.MaxNumber, 0), g.MinNumber, q.n - nullif(g.MinNumber, 0)"
    " FROM GoodsInfoList g CROSS JOIN YansecimaKf y"
    " LEFT JOIN GoodsMulu m ON m.MuluID = g.MuluID"
    " CROSS JOIN LATERAL (SELECT coalesce(sum(CurrNumber), 0) AS n FROM StoreGoodsShu s"
    "                      WHERE s.StoreID = y.StoreID AND s.GoodsCode = g.GoodsCode) q"
    " WHERE y.ZTFlags = 0 AND y.TypeFlags = 2"
    " AND (coalesce(g.MaxNumber, 0) <> 0 OR coalesce(g.MinNumber, 0) <> 0)"
    " AND ((coalesce(g.MaxNumber, 0) <> 0 AND q.n >= g.MaxNumber) OR (coalesce(g.MinNumber, 0) <> 0 AND q.n <= g.MinNumber))"
    " ORDER BY g.SelfCode, y.TypeName, y.StoreID";

QByteArray distributionBare(PGconn* pg)
{
    QByteArray cols;
    PGresult* r = PQexec(pg, "SELECT StoreID FROM YansecimaKf WHERE ZTFlags = 0 AND TypeFlags = 2 ORDER BY TypeName, StoreID");
    for (int i = 0; i < PQntuples(r); ++i)
        cols += QByteArray(", coalesce(sum(s.CurrNumber) FILTER (WHERE s.StoreID = ") + PQgetvalue(r, i, 0) + "), 0)";
    PQclear(r);
    return "SELECT m.MuluName, g.SelfCode, g.ChucangCode, g.GoodsName, g.Model, g.Style, g.Unit,"
           " coalesce(sum(s.CurrNumber), 0), round(sum(s.SPMoney) / nullif(sum(s.CurrNumber), 0), 4), coalesce(sum(s.SPMoney), 0)"
        + cols
        + " FROM GoodsInfoList g LEFT JOIN GoodsMulu m ON m.MuluID = g.MuluID"
          " LEFT JOIN StoreGoodsShu s ON s.GoodsCode = g.GoodsCode"
          " GROUP BY g.GoodsCode, m.MuluName ORDER BY g.SelfCode";
}

QByteArray summaryBare(const QDate& from, const QDate& to)
{
    const QByteArray f = from.toString(Qt::ISODate).toLatin1(), t = to.addDays(1).toString(Qt::ISODate).toLatin1();
    return "SELECT y.TypeName, m.MuluName, g.SelfCode, g.GoodsName, g.Model, g.Style, g.Unit, x.*,"
           " (SELECT sum(CurrNumber) FROM StoreGoodsShu s WHERE s.StoreID = x.StoreID AND s.GoodsCode = x.GoodsCode),"
           " (SELECT sum(SPMoney) FROM StoreGoodsShu s WHERE s.StoreID = x.StoreID AND s.GoodsCode = x.GoodsCode)"
           " FROM (SELECT b.GoodsCode, a.StoreID,"
           "   sum(b.Amount) FILTER (WHERE a.InOutFlags & 1 = 0) AS rk,"
           "   sum(b.Amount * b.SalePrice) FILTER (WHERE a.InOutFlags & 1 = 0) AS rkm,"
           "   sum(b.Amount) FILTER (WHERE a.InOutFlags & 1 = 1) AS ck,"
           "   sum(b.Amount * b.SalePrice) FILTER (WHERE a.InOutFlags & 1 = 1) AS ckm,"
           "   sum(b.Amount * coalesce(b.CBPrice, 0)) FILTER (WHERE a.InOutFlags & 1 = 1) AS cb"
           "   FROM StoreGoodsInOut a JOIN StoreGoodsInOutDetail b ON b.InOutRecnum = a.InOutRecnum"
           "   WHERE a.CheckDate >= '" + f + "' AND a.CheckDate < '" + t + "' AND a.InOutType NOT IN (5, 13)"
           "   GROUP BY b.GoodsCode, a.StoreID) x"
           " JOIN GoodsInfoList g ON g.GoodsCode = x.GoodsCode LEFT JOIN GoodsMulu m ON m.MuluID = g.MuluID"
           " LEFT JOIN YansecimaKf y ON y.StoreID = x.StoreID"
           " ORDER BY g.SelfCode, g.GoodsName, g.Model, g.Style, g.Unit, m.MuluName, y.TypeName, g.GoodsCode";
}

// The floor: the same lines of the year summed in one pass, nothing grouped.
QByteArray summaryFloor(const QDate& from, const QDate& to)
{
    const QByteArray f = from.toString(Qt::ISODate).toLatin1(), t = to.addDays(1).toString(Qt::ISODate).toLatin1();
    return "SELECT count(*), sum(b.Amount), sum(b.Amount * b.SalePrice), sum(b.Amount * coalesce(b.CBPrice, 0))"
           " FROM StoreGoodsInOut a JOIN StoreGoodsInOutDetail b ON b.InOutRecnum = a.InOutRecnum"
           " WHERE a.CheckDate >= '" + f + "' AND a.CheckDate < '" + t + "' AND a.InOutType NOT IN (5, 13)";
}

QByteArray stocktakeBare(int pdid)
{
    return "SELECT g.SelfCode, g.ChucangCode, g.GoodsName, g.Model, g.Style, g.Unit, d.GoodsState, d.ZMNumber, d.SRNumber,"
           " d.AvePrice, round(d.SRNumber * coalesce(d.AvePrice, 0), 4), d.OldAvePrice, d.PDID, d.PDMXFlag, d.PDRecNum"
           " FROM GoodsInfoList g JOIN StorePDDetail d ON d.GoodsCode = g.GoodsCode"
           " WHERE d.PDID = " + QByteArray::number(pdid) + " ORDER BY g.SelfCode, d.GoodsState DESC";
}

QByteArray openingBare(int store)
{
    return "SELECT g.SelfCode, g.ChucangCode, g.GoodsName, g.Model, g.Style, g.Unit, d.GoodsState, d.SRNumber, d.AvePrice,"
           " d.ZMNumber, d.OldAvePrice, d.PDID, d.PDMXFlag, d.PDRecNum"
           " FROM StorePDDetail d JOIN StorePD p ON p.PDID = d.PDID JOIN GoodsInfoList g ON g.GoodsCode = d.GoodsCode"
           " WHERE p.PDType = '期初' AND p.StoreID = " + QByteArray::number(store) + " ORDER BY g.SelfCode, d.GoodsState DESC";
}

// Runs a file of schema/routines inside the open transaction when the database lacks the
// routine probe (a database made before them); false after printing the failure.
bool installMissing(Connection& db, const char* probe, const char* file)
{
    if (!db.scalar(QStringLiteral("SELECT to_regproc(:p) IS NULL"), {{QStringLiteral(":p"), QString::fromLatin1(probe)}}).toBool())
        return true;
    QFile routines(QStringLiteral(BRIXEL_SOURCE_DIR "/schema/routines/") + QString::fromLatin1(file));
    if (!routines.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(routines.fileName()));
        return false;
    }
    PGresult* r = PQexec(db.handle(), routines.readAll().constData());
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    if (!ok) std::fprintf(stderr, "%s: %s\n", file, PQresultErrorMessage(r));
    PQclear(r);
    if (ok) std::printf("(%s installed for this run only)\n", file);
    return ok;
}

template <class F>
void timeForm(Figure& fig, const std::function<void(F&)>& setUp)
{
    F f;
    f.resize(1200, 800);
    f.show();
    QApplication::processEvents();
    setUp(f);
    QElapsedTimer t;
    t.start();
    f.BtnQuery->click();
    fig.form = std::min(fig.form, ms(t));
    fig.formRows = f.ADOQuery1->recordCount();
    f.close();
}

} // namespace

int main(int argc, char** argv)
{
    BenchApp bench(argc, argv);
    if (!bench.connected()) return 2;
    TDM_data& dm = bench.dm;
    InstallShellServices();
    dm.OperatorID = QStringLiteral("1001");
    dm.CanViewCost = true;
    dm.CanExport = true;
    Connection& db = *dm.ADOConnection1;
    PGconn* pg = db.handle();

    const QDate last = db.scalar(QStringLiteral("SELECT max(CheckDate)::date FROM StoreGoodsInOut")).toDate();
    const QDate first = last.addYears(-1).addDays(1);
    const int busiest = db.scalar(QStringLiteral("SELECT StoreID FROM StoreGoodsShu GROUP BY StoreID ORDER BY count(*) DESC LIMIT 1")).toInt();

    // from here on everything is rolled back at the end
    db.BeginTrans();
    if (!installMissing(db, "dbo.p_storepdpost", "025_stock_count.sql")) return 2;
    // the opening-stock sheet of the busiest warehouse; its stocktake of the last day
    db.run(QStringLiteral("SELECT count(*) FROM dbo.P_StoreInit('1001', :s)"), {{QStringLiteral(":s"), busiest}});
    QElapsedTimer once;
    once.start();
    db.run(QStringLiteral("SELECT dbo.P_StoreNumber_Pandian('1001', :s, :d)"),
           {{QStringLiteral(":s"), busiest}, {QStringLiteral(":d"), last.toString(Qt::ISODate)}});
    const double takeMs = ms(once);
    const int pdid = db.scalar(QStringLiteral("SELECT PDID FROM StorePD WHERE PDType = '盘点' AND StoreID = :s AND PDDate::date = :d"),
                               {{QStringLiteral(":s"), busiest}, {QStringLiteral(":d"), last}})
                         .toInt();
    const int pdLines = db.scalar(QStringLiteral("SELECT count(*) FROM StorePDDetail WHERE PDID = :p"), {{QStringLiteral(":p"), pdid}}).toInt();
    std::printf("database %s: %s; summary %s to %s\n", qPrintable(db.catalog()),
                qPrintable(db.scalar(QStringLiteral("SELECT format('%s goods, %s warehouses, %s balances, %s document lines',"
                                                    " (SELECT count(*) FROM GoodsInfoList), (SELECT count(*) FROM YansecimaKf WHERE TypeFlags = 2),"
                                                    " (SELECT count(*) FROM StoreGoodsShu), (SELECT count(*) FROM StoreGoodsInOutDetail))"))
                               .toString()),
                qPrintable(first.toString(Qt::ISODate)), qPrintable(last.toString(Qt::ISODate)));

    // stock limits for the alarms (the generated goods have none)
    db.execute(QStringLiteral("UPDATE GoodsInfoList SET MinNumber = 50 + GoodsCode % 5 * 100,"
                              " MaxNumber = CASE WHEN GoodsCode % 3 = 0 THEN 0 ELSE 2000 END"));
    Figure stock{"库房查询 (all goods × warehouses)"}, alarm{"库存报警 (either limit)"}, spread{"库存分布 (all goods)"},
        opening{"库房期初 rows (busiest warehouse)"}, counted{"库房盘点 lines (busiest warehouse)"},
        summary{"商品汇总 (one year)"};
    double floor = 1e300;
    int floorRows = 0;
    const QByteArray spreadBare = distributionBare(pg);
    const int runs = qEnvironmentVariableIntValue("BRIXEL_BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("BRIXEL_BENCH_RUNS") : 5;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        const auto bare = [&](Figure& fig, const QByteArray& sql) {
            t.restart();
            fig.bareRows = libpqRead(pg, sql);
            fig.bare = std::min(fig.bare, ms(t));
        };
        bare(stock, kStockBare);
        timeForm<TFrmStoreChaxun>(stock, [](TFrmStoreChaxun& f) { f.CBStock->setChecked(false); });
        bare(alarm, kAlarmBare);
        timeForm<TFrmStoreBaojing>(alarm, [](TFrmStoreBaojing& f) { f.CBStock->setChecked(false); });
        bare(spread, spreadBare);
        timeForm<TFrmStoreFenbu>(spread, [](TFrmStoreFenbu& f) { f.CBStock->setChecked(false); });
        bare(opening, openingBare(busiest));
        timeForm<TFrmStoreInit>(opening, [busiest](TFrmStoreInit& f) { f.CMBStore->selectId(busiest); });
        bare(counted, stocktakeBare(pdid));
        timeForm<TFrmStorePandian>(counted, [busiest, last](TFrmStorePandian& f) {
            f.CMBStore->selectId(busiest);
            f.PDdate->setDate(last);
        });
        bare(summary, summaryBare(first, last));
        timeForm<TFrmStoreInOutSum>(summary, [&](TFrmStoreInOutSum& f) {
            f.InOutDate1->setDate(first);
            f.InOutDate2->setDate(last);
        });
        t.restart();
        floorRows = libpqRead(pg, summaryFloor(first, last));
        floor = std::min(floor, ms(t));
    }
    db.RollbackTrans();

    // posting a stocktake with every line counted one more than booked, in a short
    // transaction of its own, also rolled back: a database older than the stock routines
    // gets them for it, with the triggers that move the balances (their creation waits for
    // at most a few seconds on other sessions writing documents)
    int posted = -1;
    double postMs = 0;
    db.BeginTrans();
    db.execute(QStringLiteral("SET LOCAL lock_timeout = '5s'"));
    try {
        // the stock routines' table of held quantities, which the posting leaves alone
        if (db.scalar(QStringLiteral("SELECT to_regclass('stockheld') IS NULL")).toBool())
            db.execute(QStringLiteral("CREATE TABLE StockHeld (StoreID integer NOT NULL, GoodsCode integer NOT NULL,"
                                      " GoodsState varchar(20) NOT NULL, Quantity numeric(19,4) NOT NULL DEFAULT 0,"
                                      " PRIMARY KEY (StoreID, GoodsCode, GoodsState))"));
        if (installMissing(db, "dbo.fn_storenumber_cb", "020_stock.sql") && installMissing(db, "dbo.p_storepdpost", "025_stock_count.sql")) {
            db.run(QStringLiteral("SELECT dbo.P_StoreNumber_Pandian('1001', :s, :d)"),
                   {{QStringLiteral(":s"), busiest}, {QStringLiteral(":d"), last.toString(Qt::ISODate)}});
            const int pd = db.scalar(QStringLiteral("SELECT PDID FROM StorePD WHERE PDType = '盘点' AND StoreID = :s"
                                                    " AND PDDate::date = :d"),
                                     {{QStringLiteral(":s"), busiest}, {QStringLiteral(":d"), last}})
                               .toInt();
            db.execute(QStringLiteral("UPDATE StorePDDetail SET SRNumber = ZMNumber + 1 WHERE PDID = :p"), {{QStringLiteral(":p"), pd}});
            once.restart();
            posted = db.scalar(QStringLiteral("SELECT dbo.p_StorePDPost(:p, '1001')"), {{QStringLiteral(":p"), pd}}).toInt();
            postMs = ms(once);
        }
    } catch (const DbError& e) {
        std::printf("(posting not timed: %s)\n", qPrintable(e.message()));
    }
    db.RollbackTrans();
    std::printf("best of %d runs\n", runs);
    for (const Figure* f : {&stock, &alarm, &spread, &opening, &counted, &summary}) print(*f);
    std::printf("  %-34s one pass over the year's lines, nothing grouped: %9.1f ms (%d row)\n", "商品汇总 floor", floor, floorRows);
    std::printf("  %-34s form / floor %5.2f   bare SQL / floor %5.2f\n", "", summary.form / floor, summary.bare / floor);
    std::printf("  %-34s taking it %.1f ms (%d lines)\n", "库房盘点 steps (once)", takeMs, pdLines);
    if (posted >= 0)
        std::printf("  %-34s posting %d changed lines %.1f ms\n", "", posted, postMs);
    else
        std::printf("  %-34s posting not timed\n", "");
    return 0;
}
