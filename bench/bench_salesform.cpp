// The sales document form's opening on a benchmark database (bench/make-bench-db): the
// form built and shown (its combos of warehouses, customers, departments and salesmen, the
// list of open sales documents within the scopes, a new document from the server's time)
// until it has painted, beside the bare SQL of the same reads by libpq (the list statement
// and the five combo statements, every value looked at). Best of BRIXEL_BENCH_RUNS (5)
// runs, alternating. BRIXEL_DB_* name the database; run it on databases of different
// length (bench1y, bench5y) to see that the opening does not grow with the history. The
// steps of a sale (save, print, approve) are bench_sales.
#include "bench_app.h"
#include "bench_paint.h"
#include "DataModule.h"
#include "FrmSellOut.h"
#include "SalesDocument.h"
#include "SalesKinds.h"
#include "ShellServices.h"
#include "core/ProcessSetup.h"
#include "db/DataSet.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <cstdio>
#include <libpq-fe.h>

namespace {

// The reads of an opening, written by hand.
const char* const kBare[] = {
    "select * from StoreGoodsInOut where InOutFlags & 20 = 0 and InOutFlags & 4 = 0 and InOutType = 16 order by InOutRecnum",
    "select StoreID, TypeName from YansecimaKf order by TypeCode",
    "select ClientID, ClientName from ClientInfo where LeixingFlag = 1 order by ClientCode",
    "select DepartID, DepartName from Department order by DepartCode",
    "select C_code, C_name from DepartPeson where UserClass & 2 = 2 order by C_code",
    "select C_code, C_name from DepartPeson where UserClass & 2 = 2 order by C_code",
    "select localtimestamp",
};

} // namespace

int main(int argc, char** argv)
{
    BenchApp bench(argc, argv);
    if (!bench.connected()) return 2;
    TDM_data& dm = bench.dm;
    InstallShellServices();
    dm.OperatorID = QStringLiteral("admin");
    dm.SysParams[int(SysParam::SeparateApprovalStep)] = 1;
    PGconn* pg = dm.ADOConnection1->handle();
    const int runs = qEnvironmentVariableIntValue("BRIXEL_BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("BRIXEL_BENCH_RUNS") : 5;

    double bareMs = 1e300, openMs = 1e300, paintMs = 1e300;
    int listRows = 0, listed = 0;
    for (int run = 0; run < runs; ++run) {
        double bare = 0;
        for (const char* s : kBare) {
            int n = 0;
            bare += libpqRead(pg, QByteArray(s), &n);
            if (s == kBare[0]) listRows = n;
        }
        bareMs = std::min(bareMs, bare);

        QElapsedTimer t;
        t.start();
        auto* f = new TFrmSellOut;
        f->resize(1280, 800);
        PaintCount pc(f);
        f->show();
        QApplication::processEvents();
        openMs = std::min(openMs, t.nsecsElapsed() / 1e6);
        QElapsedTimer guard;
        guard.start();
        while (pc.paints == 0 && guard.elapsed() < 30000) QApplication::processEvents(QEventLoop::AllEvents, 5);
        paintMs = std::min(paintMs, t.nsecsElapsed() / 1e6);
        listed = f->DocList->recordCount();
        f->closeNow();
        delete f;
    }
    const int history = dm.ADOConnection1->scalar(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutType = 16")).toInt();
    std::printf("bench_salesform: 销售单 opened over %d open of %d sales documents (bare list %d rows), best of %d runs\n", listed,
                history, listRows, runs);
    std::printf("  %-48s %9.1f ms\n", "bare SQL: list and combos by libpq", bareMs);
    std::printf("  %-48s %9.1f ms\n", "form: built and shown (list, combos, new doc)", openMs);
    std::printf("  %-48s %9.1f ms\n", "form: until first paint", paintMs);
    std::printf("  ratio shown / bare SQL                           %9.2f\n", openMs / bareMs);
    std::printf("  ratio painted / bare SQL                         %9.2f\n", paintMs / bareMs);
    return 0;
}
