// The daily overview (每日总揽) on a benchmark database (bench/make-bench-db): the dialog as
// its launcher shows it (the server function dbo.P_RepSearch_DaySum read and the 72 boxes
// filled), beside the function read alone through libpq, for the busiest sales day, the
// last day with business and a day without any. Best and median of BRIXEL_BENCH_RUNS (5);
// the first, cold read is shown apart. BRIXEL_DB_* name the database; the operator is the
// administrator (no scope limits, costs shown).
//
// A database older than the function gets it (with its index) inside one transaction that
// is rolled back at the end, so the shared database is left as it was.
#include "bench_app.h"
#include "bench_timing.h"

#include "DailyOverview.h"
#include "DailyOverviewFigures.h"
#include "db/DataSet.h"

#include "ui/DateEdit.h"
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <libpq-fe.h>

namespace {

int runs()
{
    const int n = qEnvironmentVariableIntValue("BRIXEL_BENCH_RUNS");
    return n > 0 ? n : 5;
}

double libpqDay(PGconn* pg, const QDate& day)
{
    const QByteArray d = day.toString(Qt::ISODate).toLatin1();
    const char* values[] = {d.constData(), "admin", "true"};
    Timer t;
    PGresult* r = PQexecParams(pg, "SELECT * FROM dbo.P_RepSearch_DaySum($1::date, $2, $3::boolean)", 3, nullptr, values, nullptr,
                               nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK || PQntuples(r) != 1) {
        std::fprintf(stderr, "libpq: %s\n", PQresultErrorMessage(r));
        std::exit(2);
    }
    const double ms = t.ms();
    PQclear(r);
    return ms;
}

QDate dayOf(Connection& db, const char* sql) { return db.scalar(QString::fromLatin1(sql)).toDate(); }

} // namespace

int main(int argc, char** argv)
{
    BenchApp b(argc, argv);
    if (!b.connected()) return 2;
    b.dm.OperatorID = QStringLiteral("admin");
    Connection& db = *b.dm.ADOConnection1;
    PGconn* pg = db.handle();

    db.BeginTrans();
    if (!db.scalar(QStringLiteral("SELECT to_regproc('dbo.p_repsearch_daysum') IS NOT NULL")).toBool()) {
        QFile f(QStringLiteral(BRIXEL_SOURCE_DIR "/schema/121_daily_overview.sql"));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(f.fileName()));
            return 2;
        }
        Timer t;
        PGresult* r = PQexec(pg, f.readAll().constData());
        if (PQresultStatus(r) != PGRES_COMMAND_OK) {
            std::fprintf(stderr, "schema: %s\n", PQresultErrorMessage(r));
            return 2;
        }
        PQclear(r);
        std::printf("function and index installed for this run (rolled back): %.0f ms\n", t.ms());
    }

    const std::pair<const char*, QDate> days[] = {
        {"busiest", dayOf(db, "SELECT InOutDate::date FROM StoreGoodsInOut WHERE InOutType = 16 GROUP BY 1 ORDER BY count(*) DESC LIMIT 1")},
        {"last", dayOf(db, "SELECT max(InOutDate)::date FROM StoreGoodsInOut WHERE InOutType = 16")},
        {"empty", dayOf(db, "SELECT min(InOutDate)::date - 30 FROM StoreGoodsInOut")},
    };
    std::printf("daily overview, %d runs (ms: cold first read, then best / median)\n", runs());
    for (const auto& [what, day] : days) {
        const double cold = libpqDay(pg, day);
        std::vector<double> dialog, bare;
        QString sells;
        for (int i = 0; i < runs(); ++i) {
            Timer t;
            TFrmDayInfo f;
            f.InOutDate->setDate(day);
            f.query();
            dialog.push_back(t.ms());
            sells = f.box(QStringLiteral("SellSum"))->text();
            bare.push_back(libpqDay(pg, day));
        }
        std::printf("%-8s %s (%s sales): cold %.1f; dialog %.1f / %.1f; function alone %.1f / %.1f; ratio %.2f\n", what,
                    qPrintable(day.toString(Qt::ISODate)), qPrintable(sells), cold, *std::min_element(dialog.begin(), dialog.end()),
                    median(dialog), *std::min_element(bare.begin(), bare.end()), median(bare),
                    median(bare) > 0 ? median(dialog) / median(bare) : 0.0);
    }
    db.RollbackTrans();
    return 0;
}
