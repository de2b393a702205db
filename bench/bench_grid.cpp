// Figures of a list of 100 000 rows in the grid, offscreen:
//   libpq reading the same result on the same connection (time, and the heap its PGresult
//   holds), the DataSet open against it (time, heap the list holds, both as ratios), the
//   grid's first paint, title-click sorts (text, money, descending), a jump to the middle
//   row, and the memory the list adds (VmRSS).
// Heap figures are malloc's bytes in use (mallinfo2), so memory freed but kept by the
// allocator does not count. The peaks of libpq alone and of the DataSet open are each taken
// in a fresh process (bench_peak.h), the median of three. Times are the best of
// BRIXEL_BENCH_RUNS runs (5). The process is set up as the program's is (time zone, allocator).
// BRIXEL_DB_* name the database. Without BRIXEL_BENCH_SQL the program makes its own rows in
// a temporary table (generate_series); BRIXEL_BENCH_ROWS sets their number (100000).
#include "bench_paint.h"
#include "bench_peak.h"
#include "DataModule.h"
#include "core/ProcessSetup.h"
#include "lists/FormStyle.h"
#include "ui/DataGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <cstdio>
#include <libpq-fe.h>
#include <malloc.h>

namespace {

long rssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Counts the paints of a widget.
// Runs the event loop until the widget has painted once more.
void untilPainted(PaintCount& pc)
{
    const int before = pc.paints;
    QElapsedTimer guard;
    guard.start();
    while (pc.paints == before && guard.elapsed() < 30000) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

void line(const char* what, double ms) { std::printf("  %-34s %9.1f ms\n", what, ms); }

double heapMb()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
}

struct Figures {
    double ms = 1e300;
    double mb = 0;
};

// libpq alone: the whole result in one PGresult, every value looked at once.
void libpqRead(PGconn* pg, const QByteArray& sql, Figures& f)
{
    const double heap0 = heapMb();
    QElapsedTimer t;
    t.start();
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
    f.ms = std::min(f.ms, t.nsecsElapsed() / 1e6);
    f.mb = heapMb() - heap0;
    PQclear(r);
    if (bytes == 0 && nr > 0) std::printf("  (empty values)\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    setUpProcess();   // as the program does at start-up
    QApplication app(argc, argv);
    TDM_data dm;
    dm.DataModuleCreate();
    if (dm.ConnectStatus != 0) {
        std::fprintf(stderr, "no database (BRIXEL_DB_*)\n");
        return 2;
    }
    InstallFormStyling();
    Connection& db = *dm.ADOConnection1;

    QString sql = qEnvironmentVariable("BRIXEL_BENCH_SQL");
    const int rows = qEnvironmentVariableIntValue("BRIXEL_BENCH_ROWS") > 0 ? qEnvironmentVariableIntValue("BRIXEL_BENCH_ROWS") : 100000;
    if (sql.isEmpty()) {
        db.execute(QStringLiteral(
                       "CREATE TEMP TABLE bench_rows AS SELECT g AS InOutRecnum, 'XS' || lpad(g::text, 8, '0') AS InOutNo, "
                       "'商品' || (g % 977) || '号' AS GoodsName, 'M' || (g % 37) AS Model, (g % 50)::numeric(19,4) AS Amount, "
                       "round((g % 1000)::numeric / 7, 4)::numeric(19,4) AS SalePrice, "
                       "timestamp '2020-01-01' + g * interval '5 minutes' AS InOutDate, g % 20 AS DepartID, "
                       "md5(g::text) AS Notes FROM generate_series(1, :n) g"),
                   {{QStringLiteral(":n"), rows}});
        sql = QStringLiteral("SELECT InOutRecnum, InOutNo, GoodsName, Model, Amount, SalePrice, InOutDate, DepartID, Notes "
                             "FROM bench_rows ORDER BY InOutRecnum");
    }
    if (peakStep() == QLatin1String("grid-libpq")) {
        return measurePeak([&] {
            Figures f;
            libpqRead(db.handle(), sql.toUtf8(), f);
        });
    }
    if (peakStep() == QLatin1String("grid-dataset")) {
        return measurePeak([&] {
            DataSet probe;
            probe.open(sql);
        });
    }
    std::printf("bench_grid: %s\n", qPrintable(sql.left(100)));

    // libpq against the DataSet, alternating, best time of several runs
    const int runs = qEnvironmentVariableIntValue("BRIXEL_BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("BRIXEL_BENCH_RUNS") : 5;
    PGconn* pg = db.handle();
    if (!pg) {
        std::fprintf(stderr, "no libpq connection handle\n");
        return 2;
    }
    Figures lib, set, exec;
    int listRows = 0;
    for (int run = 0; run < runs; ++run) {
        libpqRead(pg, sql.toUtf8(), lib);
        {
            // the layer's own statement path, the answer kept as it came
            QElapsedTimer et;
            et.start();
            const SqlResult r = db.run(sql);
            exec.ms = std::min(exec.ms, et.nsecsElapsed() / 1e6);
        }
        const double heap0 = heapMb();
        QElapsedTimer ot;
        ot.start();
        {
            DataSet probe;
            probe.open(sql);
            set.ms = std::min(set.ms, ot.nsecsElapsed() / 1e6);
            set.mb = heapMb() - heap0;
            listRows = probe.recordCount();
        }
    }
    std::printf("  rows %d, best of %d runs\n", listRows, runs);
    line("libpq: PQexec + every value", lib.ms);
    line("Connection::run (no conversion)", exec.ms);
    line("DataSet open", set.ms);
    std::printf("  %-34s %9.1f MB\n", "libpq: PGresult heap", lib.mb);
    std::printf("  %-34s %9.1f MB\n", "DataSet heap", set.mb);
    std::printf("  ratio time  DataSet / libpq       %9.2f\n", set.ms / lib.ms);
    std::printf("  ratio memory DataSet / PGresult   %9.2f\n", set.mb / lib.mb);
    const double peakLib = peakMb(QStringLiteral("grid-libpq")), peakSet = peakMb(QStringLiteral("grid-dataset"));
    std::printf("  %-34s %9.1f MB\n", "peak, libpq alone (fresh process)", peakLib);
    std::printf("  %-34s %9.1f MB\n", "peak, DataSet open (fresh process)", peakSet);
    std::printf("  ratio peak  DataSet / libpq       %9.2f\n", peakSet / peakLib);

    QElapsedTimer t;
    // the bare query: every value read once, nothing kept
    t.start();
    {
        SqlResult q = db.run(sql);
        const int n = q.columnCount();
        while (q.next())
            for (int c = 0; c < n; ++c) q.value(c);
        line("bare query (every value as QVariant)", t.nsecsElapsed() / 1e6);
    }

    const long rss0 = rssKb();
    DataSet ds;
    t.restart();
    ds.open(sql);
    SetFieldDisplayFormats(ds, 2);
    line("DataSet open (+ display formats)", t.nsecsElapsed() / 1e6);
    const long rss1 = rssKb();

    DataGrid grid;
    if (qEnvironmentVariableIsSet("BRIXEL_BENCH_SQL")) {
        for (int f = 0; f < ds.fieldCount(); ++f) grid.addColumn(ds.field(f).name, ds.field(f).name, 100);
    } else {
    grid.addColumn(QStringLiteral("InOutDate"), QStringLiteral("制单日期"), 130);
    grid.addColumn(QStringLiteral("InOutNo"), QStringLiteral("出入单号"), 110);
    grid.addColumn(QStringLiteral("GoodsName"), QStringLiteral("商品名称"), 120);
    grid.addColumn(QStringLiteral("Model"), QStringLiteral("型号"));
    grid.addColumn(QStringLiteral("Amount"), QStringLiteral("数量"));
    grid.addColumn(QStringLiteral("SalePrice"), QStringLiteral("单价"));
    grid.addColumn(QStringLiteral("Notes"), QStringLiteral("说明"), 220);
    }
    grid.resize(1200, 800);
    PaintCount pc(grid.viewport());
    t.restart();
    grid.setDataSet(&ds);
    grid.show();
    untilPainted(pc);
    line("grid first paint", t.nsecsElapsed() / 1e6);
    const long rss2 = rssKb();

    auto timed = [&](const char* what, const std::function<void()>& step) {
        t.restart();
        step();
        untilPainted(pc);
        line(what, t.nsecsElapsed() / 1e6);
    };
    // the columns clicked: BRIXEL_BENCH_TEXT, BRIXEL_BENCH_MONEY, BRIXEL_BENCH_DATE name them
    // for a list of one's own (BRIXEL_BENCH_SQL)
    const int name = grid.positionOfField(qEnvironmentVariable("BRIXEL_BENCH_TEXT", QStringLiteral("GoodsName")));
    const int price = grid.positionOfField(qEnvironmentVariable("BRIXEL_BENCH_MONEY", QStringLiteral("SalePrice")));
    const int date = grid.positionOfField(qEnvironmentVariable("BRIXEL_BENCH_DATE", QStringLiteral("InOutDate")));
    if (name < 0 || price < 0 || date < 0) {
        std::fprintf(stderr, "a column to sort by is not in the list (see BRIXEL_BENCH_TEXT/MONEY/DATE)\n");
        return 2;
    }
    timed("title click: text ASC", [&] { grid.toggleSort(name); });
    timed("title click: text DESC", [&] { grid.toggleSort(name); });
    timed("title click: money ASC", [&] { grid.toggleSort(price); });
    timed("title click: date-time (opposite)", [&] { grid.toggleSort(date); });
    timed("jump to the middle row", [&] { ds.setCurrentRow(ds.recordCount() / 2); });

    std::printf("  rows %d, sort now \"%s\", current row %d\n", ds.recordCount(), qPrintable(ds.sort()), ds.recNo());
    std::printf("  memory: before open %ld MB, + DataSet %ld MB, + grid %ld MB\n", rss0 / 1024, (rss1 - rss0) / 1024,
                (rss2 - rss1) / 1024);
    return 0;
}
