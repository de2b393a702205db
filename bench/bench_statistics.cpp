// 应收统计, the summary per customer (汇总表), over the whole history and over its last year: the
// statement the form runs (ListQuery, DataSet, the operator's scopes of an unlimited
// operator) against the bare SQL of the same rows written by hand (libpq, every value read),
// and both against the aggregation limit of this machine: one plain sum over every ledger row
// up to the period's end (the period's rows and the earlier ones brought forward), the least
// any summary over them can take. Runs alternate,
// BRIXEL_BENCH_RUNS (7) of each; best and median printed. BRIXEL_DB_* name the database.
//
// Then its detail (明细表) of the last whole month: the statement through ListQuery and the
// DataSet beside the same statement with its values written in and beside the leanest
// statement of the same rows and columns written by hand, both read by libpq. With
// BRIXEL_BENCH_COMPARE naming a second database (another number of years ending on the same
// day) the same month runs on both in turn, so that the load of the machine falls on both
// alike, and the ratio of the statement's medians is printed. Nothing is written.
#include "bench_app.h"
#include "bench_paint.h"
#include "bench_sql.h"
#include "bench_timing.h"
#include "ledger/LedgerStatistics.h"
#include "ShellServices.h"
#include "Workstation.h"
#include "db/DataSet.h"

#include <cstdio>
#include <libpq-fe.h>
#include <vector>

namespace {

const char* const kSummary =
    "WITH g AS (SELECT a.ClientID, coalesce(sum(a.YwMoney), 0) AS YwMoney, coalesce(sum(a.SkMoney), 0) AS SkMoney"
    " FROM ClientYewu a JOIN ClientInfo k ON k.ClientID = a.ClientID"
    " WHERE k.LeixingFlag <> 0 AND a.YwDate >= '%1' AND a.YwDate < '%2' GROUP BY a.ClientID),"
    " i AS (SELECT x.ClientID, sum(coalesce(x.SkMoney, 0) - coalesce(x.YwMoney, 0)) AS InitMoney"
    " FROM ClientYewu x WHERE x.YwDate < '%1' GROUP BY x.ClientID)"
    " SELECT g.ClientID, k.ClientName, coalesce(i.InitMoney, 0) AS InitMoney, g.YwMoney, g.SkMoney,"
    " coalesce(i.InitMoney, 0) + g.SkMoney - g.YwMoney AS Yue"
    " FROM g JOIN ClientInfo k ON k.ClientID = g.ClientID LEFT JOIN i ON i.ClientID = g.ClientID"
    " ORDER BY k.ClientName, g.ClientID";

const char* const kLimit =
    "SELECT count(*), sum(YwMoney), sum(SkMoney) FROM ClientYewu WHERE YwDate < '%2' AND '%1' IS NOT NULL";

// The month's ledger rows of the receivable side with the names the detail shows and the
// kind of each row's stock document, written by hand.
const char* const kDetail =
    "SELECT a.YwRecnum, a.ClientID, k.ClientName, a.YwDate, a.DataType, a.DanCode, a.YwMoney, a.SkMoney,"
    " v.SBValues, p1.C_name, p2.C_name, a.SFcode, a.Note, a.InOutRecnum,"
    " coalesce((SELECT d.InOutType FROM StoreGoodsInOut d WHERE d.InOutRecnum = a.InOutRecnum), -1)"
    " FROM ClientYewu a JOIN ClientInfo k ON k.ClientID = a.ClientID"
    " LEFT JOIN SBItemValue v ON v.ItemID = 11 AND v.ValueOrder = a.SFType"
    " LEFT JOIN DepartPeson p1 ON p1.C_code = a.ZDMan LEFT JOIN DepartPeson p2 ON p2.C_code = a.SellMan"
    " WHERE k.LeixingFlag <> 0 AND a.YwDate >= '%1' AND a.YwDate < '%2'"
    " ORDER BY a.YwDate DESC, a.YwRecnum DESC";

QByteArray between(const char* sql, const QDate& from, const QDate& to)
{
    return QString::fromUtf8(sql).arg(from.toString(Qt::ISODate), to.addDays(1).toString(Qt::ISODate)).toUtf8();
}

void run(TDM_data& dm, PGconn* pg, const char* what, const QDate& from, const QDate& to, int runs)
{
    accounts::StatisticsFilter f;
    f.from = from;
    f.to = to;
    const ListQuery q = accounts::ledgerSummaryQuery(accounts::LedgerSide::Receivable, f, Workstation::program().scopes);
    const QByteArray bare = between(kSummary, from, to), limit = between(kLimit, from, to);
    std::vector<double> lim, sql, form;
    int rows = 0, limitRows = 0, listed = 0;
    for (int r = 0; r < runs; ++r) {
        lim.push_back(libpqRead(pg, limit, &limitRows));
        sql.push_back(libpqRead(pg, bare, &rows));
        DataSet ds(*dm.ADOConnection1);
        Timer t;
        ds.open(q.sql(), q.params());
        listed = ds.recordCount();
        form.push_back(t.ms());
    }
    auto best = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
    std::printf("%s (%s … %s), %d customers (best / median of %d runs):\n", what, qPrintable(from.toString(Qt::ISODate)),
                qPrintable(to.toString(Qt::ISODate)), rows, runs);
    std::printf("  %-48s %8.1f / %8.1f ms\n", "limit: plain sum over every row up to the end", best(lim), median(lim));
    std::printf("  %-48s %8.1f / %8.1f ms\n", "bare SQL: the summary, libpq + every value", best(sql), median(sql));
    std::printf("  %-48s %8.1f / %8.1f ms\n", "form's statement: ListQuery + DataSet", best(form), median(form));
    std::printf("  ratio statement / bare SQL %.2f, bare SQL / limit %.2f, statement / limit %.2f\n", median(form) / median(sql),
                median(sql) / median(lim), median(form) / median(lim));
    if (listed != rows) std::fprintf(stderr, "  the statement listed %d rows, the bare SQL %d\n", listed, rows);
}

// The times of the detail of one month on one database.
struct DetailTimes {
    std::vector<double> lean, own, statement;
    int rows = 0, ownRows = 0, listed = 0;
};

void detailRun(Connection& c, const ListQuery& q, const QByteArray& lean, const QByteArray& own, DetailTimes& t)
{
    t.lean.push_back(libpqRead(c.handle(), lean, &t.rows));
    t.own.push_back(libpqRead(c.handle(), own, &t.ownRows));
    DataSet ds(c);
    Timer tm;
    ds.open(q.sql(), q.params());
    t.listed = ds.recordCount();
    t.statement.push_back(tm.ms());
}

void detailReport(const Connection& c, const DetailTimes& t)
{
    auto best = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
    std::printf(" %s, %d rows (best / median):\n", qPrintable(c.catalog()), t.rows);
    std::printf("  %-48s %8.1f / %8.1f ms\n", "lean SQL: libpq + every value", best(t.lean), median(t.lean));
    std::printf("  %-48s %8.1f / %8.1f ms\n", "the detail's statement bare: libpq + every value", best(t.own), median(t.own));
    std::printf("  %-48s %8.1f / %8.1f ms\n", "the detail's statement: ListQuery + DataSet", best(t.statement), median(t.statement));
    std::printf("  ratio statement / lean %.2f, statement / its bare %.2f, its bare / lean %.2f (medians)\n",
                median(t.statement) / median(t.lean), median(t.statement) / median(t.own), median(t.own) / median(t.lean));
    if (t.listed != t.rows || t.ownRows != t.rows)
        std::fprintf(stderr, "  rows differ: statement %d, its bare %d, lean %d\n", t.listed, t.ownRows, t.rows);
}

// 应收统计 明细表 of the month from … to on the program's database and, when given, on a second.
void detail(TDM_data& dm, Connection* other, const QDate& from, const QDate& to, int runs)
{
    accounts::StatisticsFilter f;
    f.from = from;
    f.to = to;
    const ListQuery q = accounts::ledgerDetailQuery(accounts::LedgerSide::Receivable, f, Workstation::program().scopes);
    const QByteArray lean = between(kDetail, from, to), own = literalStatement(q);
    DetailTimes here, there;
    for (int r = 0; r < runs; ++r) {
        detailRun(*dm.ADOConnection1, q, lean, own, here);
        if (other) detailRun(*other, q, lean, own, there);
    }
    std::printf("应收统计 明细表, %s … %s (%d runs%s):\n", qPrintable(from.toString(Qt::ISODate)), qPrintable(to.toString(Qt::ISODate)),
                runs, other ? ", the two databases in turn" : "");
    detailReport(*dm.ADOConnection1, here);
    if (!other) return;
    detailReport(*other, there);
    std::printf("  statement %s / %s %.2f, lean SQL %.2f (medians)\n", qPrintable(dm.ADOConnection1->catalog()),
                qPrintable(other->catalog()), median(here.statement) / median(there.statement), median(here.lean) / median(there.lean));
}

} // namespace

int main(int argc, char** argv)
{
    BenchApp bench(argc, argv);
    if (!bench.connected()) return 2;
    TDM_data& dm = bench.dm;
    InstallShellServices();
    dm.OperatorID = QStringLiteral("admin");   // an operator without limits: no scope conditions
    PGconn* pg = dm.ADOConnection1->handle();
    const int runs = qEnvironmentVariableIntValue("BRIXEL_BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("BRIXEL_BENCH_RUNS") : 7;
    const QDate first = dm.ADOConnection1->scalar(QStringLiteral("SELECT min(YwDate)::date FROM ClientYewu")).toDate();
    const QDate last = dm.ADOConnection1->scalar(QStringLiteral("SELECT max(YwDate)::date FROM ClientYewu")).toDate();
    const int total = dm.ADOConnection1->scalar(QStringLiteral("SELECT count(*) FROM ClientYewu")).toInt();
    std::printf("bench_statistics: %s, %d ledger rows\n", qPrintable(dm.ADOConnection1->catalog()), total);
    run(dm, pg, "应收统计 汇总表, the whole history", first, last, runs);
    run(dm, pg, "应收统计 汇总表, the last year", last.addYears(-1).addDays(1), last, runs);

    const QString compare = qEnvironmentVariable("BRIXEL_BENCH_COMPARE");
    Connection second(QStringLiteral("compare"));
    if (!compare.isEmpty()) {
        ConnectionSettings s = dm.connectionSettings();
        s.catalog = compare;
        QString error;
        if (!second.open(s, &error)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(compare), qPrintable(error));
            return 4;
        }
    }
    const QDate month = QDate(last.year(), last.month(), 1).addMonths(-1);
    detail(dm, compare.isEmpty() ? nullptr : &second, month, month.addMonths(1).addDays(-1), qMax(runs, 11));
    return 0;
}
