// 账务余额 over all the money documents: the form's 查询 for the last whole month (every earlier
// document counts in the movement before it) against the bare SQL of the same rows, and both
// against the aggregation limit of this machine: one plain aggregate over every money document
// (count and the four account amounts), the least any balance over all of them can take.
// Runs alternate, BRIXEL_BENCH_RUNS (7) of each; the best and the median are printed.
// BRIXEL_DB_* name the database; BRIXEL_BENCH_MONTH=YYYY-MM chooses the month. Nothing is
// written.
#include "bench_app.h"
#include "bench_paint.h"
#include "bench_timing.h"
#include "cash/AccountBox.h"
#include "DataModule.h"
#include "cash/FrmZhangwuYuE.h"
#include "ShellServices.h"
#include "db/DataSet.h"
#include "ui/DateEdit.h"

#include <QApplication>
#include <QComboBox>
#include <cstdio>
#include <libpq-fe.h>
#include <vector>

namespace {

// The balances of every account for the month, written out by hand.
#define BALANCE_SLOT(id, m)                                                                                          \
    "SELECT x." id " AS KemuID,"                                                                             \
    " sum(x." m ") FILTER (WHERE x.SyDate < '%1' AND x.SyInout = 0) AS bin,"                                \
    " sum(x." m ") FILTER (WHERE x.SyDate < '%1' AND x.SyInout = 1) AS bout,"                               \
    " sum(x." m ") FILTER (WHERE x.SyDate >= '%1' AND x.SyInout = 0) AS received,"                          \
    " sum(x." m ") FILTER (WHERE x.SyDate >= '%1' AND x.SyInout = 1) AS paid"                               \
    " FROM FinSyInfo x WHERE x." id " IS NOT NULL AND x.SyDate < '%2' GROUP BY x." id
const char* const kBalances =
    "SELECT aaa.* FROM (SELECT a.KemuID, a.KemuCode, a.KemuName, a.KemuFlag, a.InitMoney,"
    " coalesce(m.before, 0) AS SQInitMoney, coalesce(a.InitMoney, 0) + coalesce(m.before, 0) AS OldInitMoney,"
    " coalesce(m.received, 0) AS SkMoney, coalesce(m.paid, 0) AS FkMoney,"
    " coalesce(a.InitMoney, 0) + coalesce(m.before, 0) + coalesce(m.received, 0) - coalesce(m.paid, 0) AS Yue"
    " FROM CanshuInit a LEFT JOIN (SELECT u.KemuID, coalesce(sum(u.bin), 0) - coalesce(sum(u.bout), 0) AS before,"
    " sum(u.received) AS received, sum(u.paid) AS paid FROM (" BALANCE_SLOT("CashID", "CashMoney") " UNION ALL "
    BALANCE_SLOT("BankID", "BankMoney") " UNION ALL " BALANCE_SLOT("BankID2", "BankMoney2") " UNION ALL " BALANCE_SLOT("BankID3", "BankMoney3")
    ") u GROUP BY u.KemuID) m ON m.KemuID = a.KemuID"
    " WHERE a.KemuFlag IN (2, 3)) aaa WHERE aaa.InitMoney <> 0 OR aaa.SQInitMoney <> 0 OR aaa.OldInitMoney <> 0"
    " OR aaa.FkMoney <> 0 OR aaa.SkMoney <> 0 ORDER BY aaa.KemuCode, aaa.KemuName, aaa.InitMoney";
#undef BALANCE_SLOT

const char* const kLimit =
    "SELECT count(*), sum(CashMoney), sum(BankMoney), sum(BankMoney2), sum(BankMoney3) FROM FinSyInfo";

} // namespace

int main(int argc, char** argv)
{
    BenchApp bench(argc, argv);
    if (!bench.connected()) return 2;
    TDM_data& dm = bench.dm;
    InstallShellServices();
    PGconn* pg = dm.ADOConnection1->handle();
    const int runs = qEnvironmentVariableIntValue("BRIXEL_BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("BRIXEL_BENCH_RUNS") : 7;

    QDate from = QDate::fromString(qEnvironmentVariable("BRIXEL_BENCH_MONTH") + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
    if (!from.isValid()) {
        const QDate last = dm.ADOConnection1->scalar(QStringLiteral("SELECT max(SyDate)::date FROM FinSyInfo")).toDate();
        from = QDate(last.year(), last.month(), 1).addMonths(-1);
    }
    const QDate to = from.addMonths(1).addDays(-1);
    const int documents = dm.ADOConnection1->scalar(QStringLiteral("SELECT count(*) FROM FinSyInfo")).toInt();
    std::printf("bench_balances: %s, %d money documents, month %s\n", qPrintable(dm.ADOConnection1->catalog()), documents,
                qPrintable(from.toString(QStringLiteral("yyyy-MM"))));
    const QByteArray bare = QString::fromUtf8(kBalances).arg(from.toString(Qt::ISODate), to.addDays(1).toString(Qt::ISODate)).toUtf8();

    TFrmZhangwuYuE f;
    f.resize(1280, 800);
    f.show();
    QApplication::processEvents();
    f.CBDate->setCurrentIndex(0);
    f.DateBegin->setDate(from);
    f.DateEnd->setDate(to);
    std::vector<double> limit, sql, form;
    int rows = 0, limitRows = 0;
    for (int run = 0; run < runs; ++run) {
        limit.push_back(libpqRead(pg, kLimit, &limitRows));
        sql.push_back(libpqRead(pg, bare, &rows));
        Timer t;
        f.refresh();
        form.push_back(t.ms());
    }
    auto best = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
    std::printf("账务余额, %d accounts (best / median of %d runs):\n", rows, runs);
    std::printf("  %-48s %8.1f / %8.1f ms\n", "limit: plain aggregate over every document", best(limit), median(limit));
    std::printf("  %-48s %8.1f / %8.1f ms\n", "bare SQL: the balances, libpq + every value", best(sql), median(sql));
    std::printf("  %-48s %8.1f / %8.1f ms\n", "form: 查询 (statement, DataSet, formats, totals)", best(form), median(form));
    std::printf("  ratio 查询 / bare SQL %.2f, bare SQL / limit %.2f, 查询 / limit %.2f\n", median(form) / median(sql),
                median(sql) / median(limit), median(form) / median(limit));
    if (f.ADOQuery1->recordCount() != rows)
        std::fprintf(stderr, "  the form listed %d rows, the bare statement %d\n", f.ADOQuery1->recordCount(), rows);
    return 0;
}
