// The goods catalogue ("商品资料") opened on a database, offscreen, against its bare
// queries: the folder tree and "查询全部" (every goods) read by libpq with every value
// looked at, beside the form's own open (created, styled, its grid layout and folder tree
// loaded, first paint) and its "查询全部" up to the grid's paint. Best of BRIXEL_BENCH_RUNS
// (5) runs, alternating. BRIXEL_DB_* name the database.
#include "bench_app.h"
#include "bench_paint.h"
#include "DataModule.h"
#include "FrmGoodsInfo.h"
#include "ShellServices.h"
#include "core/ProcessSetup.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPushButton>
#include <cstdio>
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
void line(const char* what, double v) { std::printf("  %-44s %9.1f ms\n", what, v); }

} // namespace

int main(int argc, char** argv)
{
    BenchApp bench(argc, argv);
    if (!bench.connected()) return 2;
    TDM_data& dm = bench.dm;
    InstallShellServices();
    PGconn* pg = dm.ADOConnection1->handle();

    // the statements the form runs
    const QByteArray treeSql =
        "SELECT MuluID AS id, coalesce(ParentID, 0) AS parent, MuluName AS name, Paths AS paths FROM GoodsMulu "
        "ORDER BY coalesce(ParentID, 0), MuluID";
    QByteArray listSql;
    {
        TFrmGoodsInfo probe;
        probe.show();
        probe.BtnFindAll->click();
        listSql = probe.ADOQuery1->sql().toUtf8();
        probe.close();
    }

    const int runs = qEnvironmentVariableIntValue("BRIXEL_BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("BRIXEL_BENCH_RUNS") : 5;
    double bareTree = 1e300, bareList = 1e300, open = 1e300, list = 1e300, read = 1e300, dataSet = 1e300;
    int goods = 0, folders = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer t;
        t.start();
        folders = libpqRead(pg, treeSql);
        bareTree = std::min(bareTree, ms(t));
        t.restart();
        goods = libpqRead(pg, listSql);
        bareList = std::min(bareList, ms(t));
        t.restart();
        {
            DataSet ds;
            ds.open(QString::fromUtf8(listSql));
        }
        dataSet = std::min(dataSet, ms(t));

        t.restart();
        auto* f = new TFrmGoodsInfo;
        f->resize(1200, 800);
        PaintCount pc(f->DBGrid1->viewport());
        f->show();
        untilPainted(pc, 0);
        open = std::min(open, ms(t));
        const int before = pc.paints;
        t.restart();
        f->BtnFindAll->click();
        read = std::min(read, ms(t));
        untilPainted(pc, before);
        list = std::min(list, ms(t));
        if (f->ADOQuery1->recordCount() != goods) std::fprintf(stderr, "the form listed %d goods\n", f->ADOQuery1->recordCount());
        f->close();
        delete f;
    }
    std::printf("bench_goods: %d folders, %d goods, best of %d runs\n", folders, goods, runs);
    line("bare: folder tree (libpq, every value)", bareTree);
    line("bare: 查询全部 (libpq, every value)", bareList);
    line("DataSet open of 查询全部 alone", dataSet);
    line("form: open (styled, layout, tree, painted)", open);
    line("form: 查询全部, the list read (formats, count)", read);
    line("form: 查询全部 up to the grid's paint", list);
    std::printf("  ratio 查询全部 list read, form / bare          %9.2f\n", read / bareList);
    std::printf("  ratio 查询全部 painted, form / bare            %9.2f\n", list / bareList);
    std::printf("  ratio open + 查询全部, form / bare             %9.2f\n", (open + list) / (bareTree + bareList));
    return 0;
}
