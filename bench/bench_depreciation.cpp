// The monthly depreciation run (资产折旧, 折旧) beside a set-based transaction written bare
// that books the same rows and sums: the step is given the assets the form lists as not yet
// booked for the month after the last booked one, and each run is rolled back to a savepoint,
// so every run books the same month from the same figures. The bare transaction (a savepoint
// in place of BEGIN, the month's empty rows, one statement that books every listed asset with
// the amount of dbo.fn_GetDepMoney and advances its running figures, the savepoint released)
// is sent through libpq on the same connection. Runs alternate between the two; best and
// median of BRIXEL_BENCH_RUNS runs (7). After the first run of each, the booked rows and the
// assets' sums are compared and any difference is printed.
//
// The amounts are the source tree's dbo.fn_GetDepMoney (or BRIXEL_BENCH_FUNCTION's), put in
// place of the database's inside the outer transaction. First with the assets of the database, then with BRIXEL_BENCH_ASSETS more (1 614 by
// default: 1 647 on a benchmark database of 33; 0 skips it), a mix of the four methods with a
// year of booked months and the month's workload, added inside the outer transaction that is
// rolled back at the end: the database is left as it was.
#include "bench_timing.h"

#include "DataModule.h"
#include "DepreciationSteps.h"
#include "Workstation.h"
#include "core/ProcessSetup.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QStringList>
#include <libpq-fe.h>

namespace {

void exec(PGconn* pg, const QByteArray& sql)
{
    PGresult* r = PQexec(pg, sql.constData());
    const ExecStatusType s = PQresultStatus(r);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "libpq: %s\n%s\n", PQresultErrorMessage(r), sql.constData());
        std::exit(2);
    }
    PQclear(r);
}

QString text(PGconn* pg, const QByteArray& sql)
{
    PGresult* r = PQexec(pg, sql.constData());
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "libpq: %s\n", PQresultErrorMessage(r));
        std::exit(2);
    }
    const QString out = QString::fromUtf8(PQgetvalue(r, 0, 0));
    PQclear(r);
    return out;
}

// What a run leaves: the month's booked rows and the running figures of every asset.
QString figures(PGconn* pg, int year, int month)
{
    return text(pg, QStringLiteral("SELECT concat_ws(' / ', (SELECT count(*) || ' rows, ' || coalesce(sum(DepValue), 0) || ', work '"
                                   " || coalesce(sum(WorkValues), 0) FROM Fixed_DepValue WHERE LYear = %1 AND LMonth = %2"
                                   " AND DepValue IS NOT NULL), sum(YiMonth), sum(YiZheMoneys), sum(SyuMoneys), sum(YiWorkValue),"
                                   " (SELECT count(*) FROM Fixed_DepValue WHERE LYear = %1 AND LMonth = %2)) FROM FixedListInfo")
                        .arg(year)
                        .arg(month)
                        .toUtf8());
}

struct Figures {
    std::vector<double> step, bare;
};

void print(const char* what, const Figures& f)
{
    const double sb = *std::min_element(f.step.begin(), f.step.end()), bb = *std::min_element(f.bare.begin(), f.bare.end());
    const double sm = median(f.step), bm = median(f.bare);
    std::printf("  %-28s step %8.2f / %8.2f ms   bare %8.2f / %8.2f ms   ratio %5.2f / %5.2f (best / median)\n", what, sb, sm,
                bb, bm, bb > 0 ? sb / bb : 0.0, bm > 0 ? sm / bm : 0.0);
}

void measure(Connection& db, PGconn* pg, const Workstation& ws, int runs, const char* what)
{
    const QString last = text(pg, "SELECT max(make_date(LYear, LMonth, 1)) FROM Fixed_DepValue WHERE DepValue IS NOT NULL");
    const QDate next = last.isEmpty() ? QDate::currentDate() : QDate::fromString(last, Qt::ISODate).addMonths(1);
    const int y = next.year(), m = next.month();

    // the assets the form lists as not booked for the month, in its order
    QList<int> ids;
    {
        PGresult* r = PQexec(pg, QStringLiteral("SELECT a.FixID FROM FixedListInfo a LEFT JOIN Fixed_DepValue v ON v.FixID = a.FixID"
                                                " AND v.LYear = %1 AND v.LMonth = %2 WHERE (a.FixFlag & 1) = 0"
                                                " AND coalesce(a.ZheOldType, '') <> '' AND v.DepValue IS NULL ORDER BY a.FixCode, a.FixName")
                                     .arg(y)
                                     .arg(m)
                                     .toUtf8()
                                     .constData());
        for (int i = 0; i < PQntuples(r); ++i) ids << QByteArray(PQgetvalue(r, i, 0)).toInt();
        PQclear(r);
    }
    QStringList idText;
    for (int id : ids) idText << QString::number(id);
    const QString period = QStringLiteral("%1, %2").arg(y).arg(m);
    const QByteArray insert = QStringLiteral("INSERT INTO Fixed_DepValue (FixID, LYear, LMonth) SELECT a.FixID, %1 FROM FixedListInfo a"
                                             " WHERE (a.FixFlag & 1) = 0 AND coalesce(a.ZheOldType, '') <> ''"
                                             " ON CONFLICT (FixID, LYear, LMonth) DO NOTHING")
                                  .arg(period)
                                  .toUtf8();
    const QByteArray book =
        QStringLiteral("WITH x AS MATERIALIZED (SELECT a.FixID, dbo.fn_GetDepMoney(a.FixID, %1) AS m,"
                       " CASE WHEN a.ZheOldType = '工作量法' THEN coalesce(w.WorkValues, 0) ELSE 0 END AS w"
                       " FROM FixedListInfo a LEFT JOIN Fixed_WorkValue w ON w.FixID = a.FixID AND w.LYear = %2 AND w.LMonth = %3"
                       " WHERE a.FixID = ANY('{%4}'::integer[]) AND (a.FixFlag & 1) = 0 AND coalesce(a.ZheOldType, '') <> ''),"
                       " b AS (UPDATE Fixed_DepValue v SET DepValue = x.m, WorkValues = x.w, InputMan = 'admin', InputDate = localtimestamp"
                       " FROM x WHERE v.FixID = x.FixID AND v.LYear = %2 AND v.LMonth = %3 AND v.DepValue IS NULL AND x.m > 0"
                       " RETURNING v.FixID, x.m, x.w)"
                       " UPDATE FixedListInfo a SET YiMonth = coalesce(a.YiMonth, 0) + 1, YiZheMoneys = coalesce(a.YiZheMoneys, 0) + b.m,"
                       " SyuMoneys = coalesce(a.SyuMoneys, 0) - b.m,"
                       " YiWorkValue = CASE WHEN b.w <> 0 THEN coalesce(a.YiWorkValue, 0) + b.w ELSE a.YiWorkValue END"
                       " FROM b WHERE a.FixID = b.FixID")
            .arg(period)
            .arg(y)
            .arg(m)
            .arg(idText.join(QLatin1Char(',')))
            .toUtf8();

    Figures f;
    QString stepLeft, bareLeft;
    int booked = -1;
    auto runStep = [&](bool first) {
        exec(pg, "SAVEPOINT bench_run");
        Timer t;
        const Result<int> r = DepreciationSteps::runDepreciation(y, m, ids, ws);
        f.step.push_back(t.ms());
        if (!r.ok()) {
            std::fprintf(stderr, "the step refused: %s\n", qPrintable(r.message()));
            std::exit(2);
        }
        booked = *r;
        if (first) stepLeft = figures(pg, y, m);
        exec(pg, "ROLLBACK TO SAVEPOINT bench_run");
    };
    auto runBare = [&](bool first) {
        exec(pg, "SAVEPOINT bench_run");
        Timer t;
        exec(pg, "SAVEPOINT bare");
        exec(pg, insert);
        exec(pg, book);
        exec(pg, "RELEASE SAVEPOINT bare");
        f.bare.push_back(t.ms());
        if (first) bareLeft = figures(pg, y, m);
        exec(pg, "ROLLBACK TO SAVEPOINT bench_run");
    };
    for (int run = 0; run < runs; ++run) {
        if (run % 2 == 0) {
            runStep(run == 0);
            runBare(run == 0);
        } else {
            runBare(false);
            runStep(false);
        }
    }
    std::printf("  %s: %d assets listed for %04d-%02d, %d booked\n", what, int(ids.size()), y, m, booked);
    if (stepLeft != bareLeft)
        std::printf("  DIFFERENT FIGURES\n    step: %s\n    bare: %s\n", qPrintable(stepLeft), qPrintable(bareLeft));
    else
        std::printf("    the same rows and sums: %s\n", qPrintable(stepLeft));
    print(what, f);
    (void)db;
}

} // namespace

int main(int argc, char** argv)
{
    setUpProcess();
    QCoreApplication app(argc, argv);
    TDM_data dm;
    dm.DataModuleCreate();
    if (dm.ConnectStatus != 0) {
        std::fprintf(stderr, "no database (BRIXEL_DB_*)\n");
        return 2;
    }
    Connection& db = *dm.ADOConnection1;
    PGconn* pg = db.handle();
    const int runs = qEnvironmentVariableIntValue("BRIXEL_BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("BRIXEL_BENCH_RUNS") : 7;
    const int extra = qEnvironmentVariableIsSet("BRIXEL_BENCH_ASSETS") ? qEnvironmentVariableIntValue("BRIXEL_BENCH_ASSETS") : 1614;

    Workstation ws;
    ws.db = &db;
    ws.operatorId = QStringLiteral("admin");

    std::printf("bench_depreciation on %s: best / median of %d runs\n",
                qPrintable(db.scalar(QStringLiteral("SELECT current_database()")).toString()), runs);
    db.BeginTrans();
    {
        // BRIXEL_BENCH_FUNCTION: another file defining the function (an older version's)
        QFile f(qEnvironmentVariableIsEmpty("BRIXEL_BENCH_FUNCTION")
                    ? QStringLiteral(BRIXEL_SOURCE_DIR "/schema/routines/101_asset_depreciation.sql")
                    : qEnvironmentVariable("BRIXEL_BENCH_FUNCTION"));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(f.fileName()));
            return 2;
        }
        exec(pg, f.readAll().replace("CREATE FUNCTION", "CREATE OR REPLACE FUNCTION"));
    }
    measure(db, pg, ws, runs, "the database's assets");
    if (extra > 0) {
        const QString last = text(pg, "SELECT max(make_date(LYear, LMonth, 1)) FROM Fixed_DepValue WHERE DepValue IS NOT NULL");
        const QDate month = last.isEmpty() ? QDate::currentDate().addMonths(-1) : QDate::fromString(last, Qt::ISODate);
        const QDate next = month.addMonths(1);
        db.execute(QStringLiteral(
                       "INSERT INTO FixedListInfo (FixClassID, FixCode, FixName, DepartID, ZheOldType, SumMoneys, SumMonth, YiMonth,"
                       " YiZheMoneys, SyuMoneys, CanzhiLV, WorkValue, InputDate, BuyDate, InputMan, FixFlag)"
                       " SELECT (SELECT min(FixClassID) FROM FixedClass), 'BD' || lpad(g::text, 7, '0'), '设备' || g,"
                       " (SELECT DepartID FROM Department ORDER BY DepartID OFFSET g % 5 LIMIT 1),"
                       " (ARRAY['年限平均法', '工作量法', '双倍余额递减法', '年数总和法'])[1 + g % 4], 12000 + g % 5000, 60,"
                       " 12 + g % 36, (12 + g % 36) * 150, 12000 + g % 5000 - (12 + g % 36) * 150, CASE WHEN g % 3 = 0 THEN 5 END,"
                       " 100000, localtimestamp, localtimestamp, 'admin', 0 FROM generate_series(1, :n) g"),
                   {{QStringLiteral(":n"), extra}});
        // a year of booked months before the run's month, and the month's workload
        db.execute(QStringLiteral(
                       "INSERT INTO Fixed_DepValue (FixID, LYear, LMonth, DepValue, WorkValues, InputMan, InputDate)"
                       " SELECT a.FixID, extract(year from d)::int, extract(month from d)::int, 150, 0, 'admin', localtimestamp"
                       " FROM FixedListInfo a CROSS JOIN generate_series(CAST(:last AS date) - interval '11 months', CAST(:last AS date),"
                       " interval '1 month') d WHERE a.FixCode LIKE 'BD%' ON CONFLICT DO NOTHING"),
                   {{QStringLiteral(":last"), month}});
        db.execute(QStringLiteral("INSERT INTO Fixed_WorkValue (FixID, LYear, LMonth, WorkValues, InputMan, InputDate)"
                                  " SELECT a.FixID, :y, :m, substr(a.FixCode, 3)::int % 40, 'admin', localtimestamp FROM FixedListInfo a"
                                  " WHERE a.FixCode LIKE 'BD%' AND a.ZheOldType = '工作量法' ON CONFLICT DO NOTHING"),
                   {{QStringLiteral(":y"), next.year()}, {QStringLiteral(":m"), next.month()}});
        db.execute(QStringLiteral("ANALYZE FixedListInfo"));
        db.execute(QStringLiteral("ANALYZE Fixed_DepValue"));
        db.execute(QStringLiteral("ANALYZE Fixed_WorkValue"));
        measure(db, pg, ws, runs, qPrintable(QStringLiteral("with %1 assets more").arg(extra)));
    }
    db.RollbackTrans();
    return 0;
}
