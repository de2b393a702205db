// The staff list (人员管理) against its bare query: the whole staff (含停用 ticked, no other
// condition) read by libpq with every value looked at, beside the form's own "查询" (statement,
// DataSet, display formats, count) and the grid's first paint after it, and the opening of the
// form (department tree). Best of BRIXEL_BENCH_RUNS runs (5).
//
// BRIXEL_BENCH_STAFF=N adds N persons for the run inside a transaction that is rolled back at
// the end, to see the list at the size of a large company; the database is left as it was.
#include "bench_app.h"
#include "bench_paint.h"
#include "DataModule.h"
#include "Frmperson.h"
#include "OrgQueries.h"
#include "core/ProcessSetup.h"
#include "db/DataSet.h"
#include "lists/FormStyle.h"
#include "ui/DataGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <cstdio>
#include <libpq-fe.h>

namespace {

void untilPainted(PaintCount& pc)
{
    const int before = pc.paints;
    QElapsedTimer guard;
    guard.start();
    while (pc.paints == before && guard.elapsed() < 30000) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

void line(const char* what, double ms) { std::printf("  %-44s %9.2f ms\n", what, ms); }

} // namespace

int main(int argc, char** argv)
{
    BenchApp bench(argc, argv);
    if (!bench.connected()) return 2;
    TDM_data& dm = bench.dm;
    InstallFormStyling();
    Connection& db = *dm.ADOConnection1;
    PGconn* pg = db.handle();
    const int runs = qEnvironmentVariableIntValue("BRIXEL_BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("BRIXEL_BENCH_RUNS") : 5;
    const int extra = qEnvironmentVariableIntValue("BRIXEL_BENCH_STAFF");

    db.BeginTrans();
    if (extra > 0) {
        db.execute(QStringLiteral(
                       "INSERT INTO DepartPeson (C_code, DepartID, C_name, C_sex, DT_birthday, C_addtel, C_adder, C_duty, C_dutyS, "
                       "OnWorkDate, BasicSalary, OntherM, I_signed, UserClass) "
                       "SELECT 'B' || lpad(g::text, 7, '0'), (SELECT DepartID FROM Department ORDER BY DepartID OFFSET g % 10 LIMIT 1), "
                       "'员工' || g, case when g % 3 = 0 then '女' else '男' end, date '1970-01-01' + (g * 37 % 15000), "
                       "'139' || lpad(g::text, 8, '0'), '工业园' || (g % 300) || '号', 1 + g % 3, 1 + g % 7, "
                       "date '2005-01-01' + (g % 5000), 3000 + g % 2000, 200, case when g % 20 = 0 then 0 else 1 end, 1 << (g % 7) "
                       "FROM generate_series(1, :n) g"),
                   {{QStringLiteral(":n"), extra}});
        db.execute(QStringLiteral("ANALYZE DepartPeson"));
    }
    const QString sql = orgsql::staffList() + QStringLiteral(" order by a.C_code");

    double bare = 1e300, query = 1e300, paint = 1e300, opening = 1e300;
    int rows = 0;
    for (int run = 0; run < runs; ++run) {
        bare = std::min(bare, libpqRead(pg, sql.toUtf8(), &rows));

        QElapsedTimer t;
        t.start();
        auto* f = new TFrmperson;
        f->resize(1280, 800);
        f->show();
        QApplication::processEvents();
        opening = std::min(opening, t.nsecsElapsed() / 1e6);

        f->CBStopped->setChecked(true);
        PaintCount pc(f->DBGrid1->viewport());
        t.restart();
        f->runSearch();
        query = std::min(query, t.nsecsElapsed() / 1e6);
        untilPainted(pc);
        paint = std::min(paint, t.nsecsElapsed() / 1e6);
        if (f->ADOQuery1->recordCount() != rows) std::fprintf(stderr, "the form listed %d rows, the query %d\n", f->ADOQuery1->recordCount(), rows);
        delete f;
    }
    db.RollbackTrans();

    std::printf("bench_staff: the whole staff, %d rows (%d added for the run), best of %d runs\n", rows, std::max(extra, 0), runs);
    line("bare query: libpq PQexec + every value", bare);
    line("form: 查询 (statement, DataSet, formats, count)", query);
    line("form: 查询 until the grid has painted", paint);
    line("form: opening (department tree, first show)", opening);
    std::printf("  ratio 查询 / bare query                      %9.2f\n", query / bare);
    std::printf("  ratio 查询 + first paint / bare query        %9.2f\n", paint / bare);
    return 0;
}
