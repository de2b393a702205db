// The decision reports on a benchmark database (bench/make-bench-db), over the last year of
// the data and over all of it (five years), each beside the aggregation limit of this
// machine: the bare statement that groups the same lines by month and goods and sums their
// quantity, read by libpq. A report runs its one statement and builds its result in memory
// (the pivot's columns, the ranks) as its form does on 查询; the operator holds every right
// and no scope (the manager).
//
// Every report gives: its time, the lines it read, its throughput (lines per second) and the
// ratio of its time to the bare statement's over the same lines. Best of BRIXEL_BENCH_RUNS
// (5) runs. Nothing is written. Reports of further slices are added to benchReports() below.
// BRIXEL_BENCH_ONLY (parts of reports' names, separated by "|") runs only the matching reports.
// With BRIXEL_BENCH_SQL set it prints the statement of the sales ranking instead (for EXPLAIN; a
// number above 0 names the ranking mode).
//
// With BRIXEL_BENCH_COMPARE naming a second database that ends on the same day with fewer
// years (bench1y beside bench5y), each report runs over the last year on both databases, and
// over all the years of the first, each beside its own statement run bare through libpq; the
// four runs of a round follow each other, so that the load of the machine falls on all alike.
// Printed: best and median of BRIXEL_BENCH_RUNS rounds (default 9) of each, report / own
// statement, and the first database's time over the second's for the same year (medians).
// Beside the elapsed times, the processor time the database server spent on the call (its
// backend's user + system time from /proc, 10 ms steps), which the load of other work on the
// machine moves far less than the elapsed time.
#include "bench_app.h"
#include "bench_reports_b.h"
#include "bench_timing.h"

#include "Workstation.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "reports/GroupedReport.h"
#include "reports/PeriodReport.h"
#include "reports/RankingReports.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <functional>
#include <libpq-fe.h>
#include <unistd.h>

using namespace decision;
using reports::PeriodUnit;

namespace {

struct Range {
    const char* name;
    QDate from, to;
};

// A report of the bench: what it reads (for the bare statement and the line count) and how
// it runs over a range.
struct BenchReport {
    QString name;
    ReportDomain domain;
    std::function<void(const Workstation&, const PeriodReportFilter&, DataSet&)> run;
};

PeriodReportFilter over(const Range& r)
{
    PeriodReportFilter f;
    f.range1 = {true, 0, r.from, r.to};
    return f;
}

QList<BenchReport> benchReports()
{
    QList<BenchReport> list;
    auto period = [&](const PeriodReportKind& kind, int dim, int measure, const QString& what) {
        list << BenchReport{kind.caption + QStringLiteral(" ") + what, kind.domain,
                            [kind, dim, measure](const Workstation& ws, const PeriodReportFilter& f, DataSet& out) {
                                if (benchb::statementCapture()) {   // the report's own statement, for the bare run
                                    reports::PivotShape s = periodPivot(kind, dim, measure);
                                    s.from = reportSource(kind.domain, filterReadsGoods(f, ws.scopes));
                                    benchb::statementCapture()(reports::pivotStatement(s, reportCondition(kind.domain, f, ws.scopes)));
                                    return;
                                }
                                runPeriodReport(ws, kind, dim, measure, f, out);
                            }};
    };
    auto ranking = [&](const RankingKind& kind, int mode, int rank, const QString& what) {
        list << BenchReport{kind.caption + QStringLiteral(" ") + what, kind.domain,
                            [kind, mode, rank](const Workstation& ws, const PeriodReportFilter& f, DataSet& out) {
                                if (benchb::statementCapture()) {   // the report's own statement, for the bare run
                                    reports::RankingShape s = rankingShape(kind, mode, rank);
                                    s.from = reportSource(kind.domain, filterReadsGoods(f, ws.scopes));
                                    benchb::statementCapture()(reports::rankingStatement(s, rankingCondition(kind, mode, f, ws.scopes)));
                                    return;
                                }
                                runRanking(ws, kind, mode, rank, f, out);
                            }};
    };
    for (PeriodUnit u : {PeriodUnit::Day, PeriodUnit::Week, PeriodUnit::Month}) {
        period(salesPeriodReport(u), 0, 1, QStringLiteral("年月/年 数量"));
        period(salesPeriodReport(u), 1, 2, QStringLiteral("门店 金额"));
        period(salesPeriodReport(u), 4, 3, QStringLiteral("销售员 毛利"));
        period(purchasePeriodReport(u), 0, 1, QStringLiteral("年月/年 数量"));
        period(productionPeriodReport(u), 0, 1, QStringLiteral("年月/年 数量"));
    }
    const RankingKind sales = salesRanking(), purchase = purchaseRanking(), made = productionRanking();
    ranking(sales, sales.startMode, 1, QStringLiteral("日期和商品 数量"));
    ranking(sales, 18, 2, QStringLiteral("销售员和商品 金额"));
    ranking(sales, 3, 3, QStringLiteral("门店 毛利"));
    ranking(purchase, purchase.startMode, 1, QStringLiteral("日期和商品 数量"));
    ranking(made, made.startMode, 1, QStringLiteral("日期和商品 数量"));
    benchb::addReports([&](const QString& name, ReportDomain d, auto run) { list << BenchReport{name, d, run}; },
                       benchb::haveProcedures(Connection::main()));
    return list;
}

// The lines a domain reads in a range, and the bare month × goods statement over them.
QString domainLines(ReportDomain d)
{
    switch (d) {
    case ReportDomain::Sales: return QStringLiteral("a.InOutType in (16, 17) and (a.InOutFlags & 32 = 0 or a.InOutFlags & 24 = 24)");
    case ReportDomain::Purchase: return QStringLiteral("a.InOutType in (11, 12, 13)");
    case ReportDomain::Production: return QStringLiteral("true");
    }
    return QString();
}

QByteArray bareStatement(ReportDomain d, const Range& r)
{
    const QString range = QStringLiteral(" and a.InOutDate >= '%1' and a.InOutDate < '%2'")
                              .arg(r.from.toString(Qt::ISODate), r.to.addDays(1).toString(Qt::ISODate));
    if (d == ReportDomain::Production)
        return (QStringLiteral("select date_trunc('month', a.InOutDate), a.MadeGoodscode, sum(a.MadeNumber) from MadeInfoMaster a "
                               "where ")
                + domainLines(d) + range + QStringLiteral(" group by 1, 2"))
            .toUtf8();
    return (QStringLiteral("select date_trunc('month', a.InOutDate), b.GoodsCode, sum(b.Amount) from StoreGoodsInOut a "
                           "join StoreGoodsInOutDetail b on a.InOutRecnum = b.InOutRecnum where ")
            + domainLines(d) + range + QStringLiteral(" group by 1, 2"))
        .toUtf8();
}

qint64 lineCount(Connection& db, ReportDomain d, const Range& r)
{
    const QString range = QStringLiteral(" and a.InOutDate >= :f and a.InOutDate < :t");
    const SqlParams p{{QStringLiteral(":f"), QDateTime(r.from, QTime(0, 0))}, {QStringLiteral(":t"), QDateTime(r.to.addDays(1), QTime(0, 0))}};
    if (d == ReportDomain::Production)
        return db.scalar(QStringLiteral("select count(*) from MadeInfoMaster a where ") + domainLines(d) + range, p).toLongLong();
    return db
        .scalar(QStringLiteral("select count(*) from StoreGoodsInOut a join StoreGoodsInOutDetail b on a.InOutRecnum = "
                               "b.InOutRecnum where ")
                    + domainLines(d) + range,
                p)
        .toLongLong();
}

// The report's own statement, as its run would hand it to the database.
QByteArray ownStatement(const BenchReport& rep, const Workstation& ws, const PeriodReportFilter& f)
{
    QByteArray sql;
    benchb::statementCapture() = [&](const ListQuery& q) { sql = literalStatement(q); };
    DataSet none;
    rep.run(ws, f, none);
    benchb::statementCapture() = nullptr;
    return sql;
}

// The processor time (user + system, ms) that a server process has used so far.
double serverCpuMs(int pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray stat = f.readAll();
    // the fields after the command (which may hold blanks) in brackets: utime and stime are
    // the 12th and 13th of them
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) return 0;
    // clock ticks, whole numbers; milliseconds only at the end
    const qint64 ticks = fields.at(11).toLongLong() + fields.at(12).toLongLong();
    return double(ticks * 1000) / double(sysconf(_SC_CLK_TCK));
}

int serverPid(PGconn* pg) { return PQbackendPID(pg); }

double reportRun(const BenchReport& rep, const Workstation& ws, Connection& c, const PeriodReportFilter& f, int* rows = nullptr)
{
    DataSet out(c);
    Timer t;
    rep.run(ws, f, out);
    const double ms = t.ms();
    if (rows) *rows = out.recordCount();
    return ms;
}

double libpqRun(PGconn* pg, const QByteArray& sql);

// The compare mode (BRIXEL_BENCH_COMPARE): see the head of this file.
int compareYears(const QList<BenchReport>& list, const Workstation& ws, Connection& main, const QString& other,
                 const Range& year, const Range& all, int runs)
{
    ConnectionSettings s = DM_data->connectionSettings();
    s.catalog = other;
    Connection second(QStringLiteral("compare"));
    QString error;
    if (!second.open(s, &error)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(other), qPrintable(error));
        return 4;
    }
    std::printf("\none year (%s .. %s) on %s and on %s, all years (%s .. %s) on %s; best / median of %d rounds\n",
                qPrintable(year.from.toString(Qt::ISODate)), qPrintable(year.to.toString(Qt::ISODate)),
                qPrintable(DM_data->DatabaseName), qPrintable(other), qPrintable(all.from.toString(Qt::ISODate)),
                qPrintable(all.to.toString(Qt::ISODate)), qPrintable(DM_data->DatabaseName), runs);
    const int pidMain = serverPid(main.handle()), pidSecond = serverPid(second.handle());
    for (const BenchReport& rep : list) {
        const QByteArray bareYear = ownStatement(rep, ws, over(year)), bareAll = ownStatement(rep, ws, over(all));
        int rowsA = 0, rowsB = 0, rowsAll = 0;
        // a first round of each, not counted: plans and caches
        reportRun(rep, ws, main, over(year));
        reportRun(rep, ws, second, over(year));
        std::vector<double> a, b, bareA, bareB, w, bareW, cpuA, cpuB, cpuW;
        // a run's elapsed time, and the server's processor time into cpu
        auto timed = [](int pid, std::vector<double>& cpu, const std::function<double()>& run) {
            const double before = serverCpuMs(pid);
            const double ms = run();
            cpu.push_back(serverCpuMs(pid) - before);
            return ms;
        };
        for (int i = 0; i < runs; ++i) {
            a.push_back(timed(pidMain, cpuA, [&] { return reportRun(rep, ws, main, over(year), &rowsA); }));
            b.push_back(timed(pidSecond, cpuB, [&] { return reportRun(rep, ws, second, over(year), &rowsB); }));
            if (!bareYear.isEmpty()) {
                bareA.push_back(libpqRun(main.handle(), bareYear));
                bareB.push_back(libpqRun(second.handle(), bareYear));
            }
            w.push_back(timed(pidMain, cpuW, [&] { return reportRun(rep, ws, main, over(all), &rowsAll); }));
            if (!bareAll.isEmpty()) bareW.push_back(libpqRun(main.handle(), bareAll));
        }
        auto best = [](const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); };
        auto ratio = [](double x, double y) { return y > 0 ? x / y : 0.0; };
        std::printf("  %-24s year %s %8.1f / %8.1f ms (%d rows), bare %8.1f / %8.1f, report / own %5.2f\n",
                    qPrintable(rep.name), qPrintable(DM_data->DatabaseName), best(a), median(a), rowsA, best(bareA),
                    median(bareA), ratio(median(a), median(bareA)));
        std::printf("  %-24s year %s %8.1f / %8.1f ms (%d rows), bare %8.1f / %8.1f, report / own %5.2f\n", "",
                    qPrintable(other), best(b), median(b), rowsB, best(bareB), median(bareB), ratio(median(b), median(bareB)));
        std::printf("  %-24s same year %s / %s: report %5.2f (best %5.2f), bare %5.2f\n", "", qPrintable(DM_data->DatabaseName),
                    qPrintable(other), ratio(median(a), median(b)), ratio(best(a), best(b)), ratio(median(bareA), median(bareB)));
        std::printf("  %-24s server processor time, year: %s %6.0f / %6.0f ms, %s %6.0f / %6.0f ms, ratio of medians %5.2f\n", "",
                    qPrintable(DM_data->DatabaseName), best(cpuA), median(cpuA), qPrintable(other), best(cpuB), median(cpuB),
                    ratio(median(cpuA), median(cpuB)));
        std::printf("  %-24s all years %s %8.1f / %8.1f ms (%d rows), bare %8.1f / %8.1f, report / own %5.2f, server %6.0f ms\n",
                    "", qPrintable(DM_data->DatabaseName), best(w), median(w), rowsAll, best(bareW), median(bareW),
                    ratio(median(w), median(bareW)), median(cpuW));
    }
    return 0;
}

double libpqRun(PGconn* pg, const QByteArray& sql)
{
    QElapsedTimer t;
    t.start();
    PGresult* r = PQexec(pg, sql.constData());
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "libpq: %s\n", PQresultErrorMessage(r));
        std::exit(2);
    }
    const int nr = PQntuples(r), nc = PQnfields(r);
    qint64 seen = 0;
    for (int i = 0; i < nr; ++i)
        for (int c = 0; c < nc; ++c) seen += PQgetlength(r, i, c);
    PQclear(r);
    (void)seen;
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    BenchApp b(argc, argv);
    if (!b.connected()) return 2;
    Connection& db = Connection::main();
    PGconn* pg = db.handle();
    const int runs = qEnvironmentVariableIntValue("BRIXEL_BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("BRIXEL_BENCH_RUNS") : 5;

    Workstation ws;
    ws.db = &db;
    ws.operatorId = QStringLiteral("admin");

    const QDate last = db.scalar(QStringLiteral("select max(InOutDate)::date from StoreGoodsInOut")).toDate();
    const QDate first = db.scalar(QStringLiteral("select min(InOutDate)::date from StoreGoodsInOut")).toDate();
    const Range ranges[] = {{"one year", last.addYears(-1).addDays(1), last}, {"five years", first, last}};

    // the aggregation limit: month × goods over every line of the data
    {
        const QByteArray all = "select date_trunc('month', a.InOutDate), b.GoodsCode, sum(b.Amount) from StoreGoodsInOut a "
                               "join StoreGoodsInOutDetail b on a.InOutRecnum = b.InOutRecnum group by 1, 2";
        const qint64 lines = db.scalar(QStringLiteral("select count(*) from StoreGoodsInOutDetail")).toLongLong();
        double best = 1e300;
        for (int i = 0; i < runs; ++i) best = std::min(best, libpqRun(pg, all));
        std::printf("aggregation limit: month x goods over all %lld lines: %.1f ms, %.0f lines/s\n", lines, best,
                    lines / (best / 1000.0));
    }

    if (qEnvironmentVariableIsSet("BRIXEL_BENCH_SQL")) {
        // the statement of the default sales ranking, for EXPLAIN
        const RankingKind k = salesRanking();
        const int mode = qEnvironmentVariableIntValue("BRIXEL_BENCH_SQL") > 0 ? qEnvironmentVariableIntValue("BRIXEL_BENCH_SQL") : k.startMode;
        reports::RankingShape shape = rankingShape(k, mode, 1);
        shape.from = reportSource(k.domain, false);
        const ListQuery q = reports::rankingStatement(shape, rankingCondition(k, mode, over(ranges[1]), ws.scopes));
        std::printf("%s\n", qPrintable(q.sql()));
        for (const auto& [n, v] : q.params().items()) std::printf("%s = %s\n", qPrintable(n), qPrintable(v.toString()));
        return 0;
    }
    QList<BenchReport> list = benchReports();
    const QStringList only = qEnvironmentVariable("BRIXEL_BENCH_ONLY").split(QLatin1Char('|'), Qt::SkipEmptyParts);
    if (!only.isEmpty())
        list.removeIf([&](const BenchReport& rep) {
            return std::none_of(only.begin(), only.end(), [&](const QString& part) { return rep.name.contains(part); });
        });
    const QString other = qEnvironmentVariable("BRIXEL_BENCH_COMPARE");
    if (!other.isEmpty())
        return compareYears(list, ws, db, other, ranges[0], ranges[1],
                            qEnvironmentVariableIntValue("BRIXEL_BENCH_RUNS") > 0 ? runs : 9);
    for (const Range& r : ranges) {
        std::printf("\n%s (%s .. %s)\n", r.name, qPrintable(r.from.toString(Qt::ISODate)), qPrintable(r.to.toString(Qt::ISODate)));
        QHash<int, double> bare;
        QHash<int, qint64> lines;
        for (ReportDomain d : {ReportDomain::Sales, ReportDomain::Purchase, ReportDomain::Production}) {
            double best = 1e300;
            for (int i = 0; i < runs; ++i) best = std::min(best, libpqRun(pg, bareStatement(d, r)));
            bare[int(d)] = best;
            lines[int(d)] = lineCount(db, d, r);
        }
        for (const BenchReport& rep : list) {
            double best = 1e300;
            int rows = 0;
            for (int i = 0; i < runs; ++i) {
                DataSet out(db);
                QElapsedTimer t;
                t.start();
                rep.run(ws, over(r), out);
                best = std::min(best, t.nsecsElapsed() / 1e6);
                rows = out.recordCount();
            }
            const qint64 n = lines[int(rep.domain)];
            const double b = bare[int(rep.domain)];
            std::printf("  %-36s %8.1f ms %6d rows  %8lld lines %10.0f lines/s   bare %8.1f ms   ratio %5.2f\n",
                        qPrintable(rep.name), best, rows, n, n / (best / 1000.0), b, best / b);
            benchb::printOwnBare(pg, ws, rep.run, over(r), best, runs);
        }
    }
    return 0;
}
