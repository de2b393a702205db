// The production stock query (生产出入库查询) for one month on the first and on the last whole
// month of the production stock documents, against the bare SQL of the same rows (the lines
// of types 18, 19 and 20 with their headers and names by joins). The form's 查询 (statement of
// an unlimited operator, DataSet, formats, totals) and until the grid has painted. Runs
// alternate, BRIXEL_BENCH_RUNS (5) of each; best and median are printed. Nothing is written.
#include "bench_app.h"
#include "bench_paint.h"
#include "bench_timing.h"
#include "DataModule.h"
#include "floor/FrmMadeInoutChaXun.h"
#include "ShellServices.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <algorithm>
#include <cstdio>
#include <libpq-fe.h>
#include <vector>

namespace {

// The placeholders take ISO dates: %1 is the first day, %2 the day after the last, compared with
// "<" so that documents timed during the last day still count. The inner joins give one row per
// detail line and none for a header without lines; the left joins keep a line whose store,
// department, category or person is not found.
const char* const kLines =
    "select a.InOutRecnum, a.InOutFlags, a.ReceMoneys, a.InOutType, a.InOutDate, a.InOutNo, a.YewuCode, s.TypeName, d.DepartName,"
    " m.MuluName, c.SelfCode, c.GoodsName, c.Model, c.Style, c.Unit, b.GoodsState, b.Amount, b.SalePrice,"
    " b.Amount * b.SalePrice, b.CBPrice, p1.C_name, p2.C_name, a.UserName, a.UserTele, a.UserAddress, a.Note"
    " from StoreGoodsInOut a join StoreGoodsInOutDetail b on a.InOutRecnum = b.InOutRecnum"
    " join GoodsInfoList c on b.GoodsCode = c.GoodsCode left join GoodsMulu m on m.MuluID = c.MuluID"
    " left join YansecimaKf s on s.StoreID = a.StoreID left join Department d on d.DepartID = a.DepartID"
    " left join DepartPeson p1 on p1.C_code = a.ZDMan left join DepartPeson p2 on p2.C_code = a.SellMan"
    " where a.InOutFlags & 16 = 0 and a.InOutType in (18, 19, 20) and a.InOutDate >= '%1' and a.InOutDate < '%2'"
    " order by a.InOutDate desc, a.InOutRecnum desc, b.MXRecNum";

// Prints the smallest time, then the median. The vector must hold at least one time, because the
// result of min_element is dereferenced.
void line(const char* what, const std::vector<double>& v)
{
    std::printf("  %-40s %8.1f / %8.1f ms\n", what, *std::min_element(v.begin(), v.end()), median(v));
}

// Expects the first day of a month. Each run times the bare statement and then the form, so both
// sides meet similar server and cache conditions.
void month(PGconn* pg, const QDate& from, int runs)
{
    // From 2024-02-01 this gives 2024-02-29 for the form's inclusive range, while the SQL gets
    // 2024-03-01 as its open end.
    const QDate to = from.addMonths(1).addDays(-1);
    const QByteArray bare = QString::fromUtf8(kLines).arg(from.toString(Qt::ISODate), to.addDays(1).toString(Qt::ISODate)).toUtf8();
    std::vector<double> tb, tq, tp;
    int rows = 0, listed = 0;
    TFrmMadeInoutChaXun f;
    f.resize(1280, 800);
    f.show();
    QApplication::processEvents();
    // The form has to select the same period as the bare statement, or the row counts compared at
    // the end would differ.
    f.CBZhidan->setChecked(true);
    f.CBDate->setCurrentIndex(0);
    f.InOutDate1->setDate(from);
    f.InOutDate2->setDate(to);
    f.CBZhidan2->setChecked(false);
    PaintCount pc(f.DBGrid1->viewport());
    for (int run = 0; run < runs; ++run) {
        tb.push_back(libpqRead(pg, bare, &rows));
        // Taken before query(), so that a paint which happens inside it also counts as new.
        const int before = pc.paints;
        Timer t;
        f.query();
        tq.push_back(t.ms());
        untilPainted(pc, before);
        // The same timer is still running, so this figure includes the query time above.
        tp.push_back(t.ms());
        listed = f.ADOQuery1->recordCount();
    }
    std::printf("生产出入库查询 %s, %d lines (best / median of %d runs):\n", qPrintable(from.toString(QStringLiteral("yyyy-MM"))), rows, runs);
    line("bare SQL: libpq + every value", tb);
    line("form: 查询 (list, formats, totals)", tq);
    line("form: 查询 until the grid has painted", tp);
    // The ratios divide best by best, not medians: 50 ms against 20 ms prints 2.50.
    const double b = *std::min_element(tb.begin(), tb.end());
    std::printf("  ratio 查询 / bare %.2f, + paint / bare %.2f%s\n", *std::min_element(tq.begin(), tq.end()) / b,
                *std::min_element(tp.begin(), tp.end()) / b, listed == rows ? "" : "  (row counts differ)");
}

} // namespace

int main(int argc, char** argv)
{
    BenchApp bench(argc, argv);
    if (!bench.connected()) return 2;
    TDM_data& dm = bench.dm;
    InstallShellServices();
    dm.CanViewCost = true;
    PGconn* pg = dm.ADOConnection1->handle();
    // Unset, unreadable, zero or negative values give 5, so there is at least one run to
    // summarise.
    const int runs = qEnvironmentVariableIntValue("BRIXEL_BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("BRIXEL_BENCH_RUNS") : 5;
    const QString range = QStringLiteral(" FROM StoreGoodsInOut WHERE InOutType IN (18, 19, 20)");
    const QDate first = dm.ADOConnection1->scalar(QStringLiteral("SELECT min(InOutDate)::date") + range).toDate();
    const QDate last = dm.ADOConnection1->scalar(QStringLiteral("SELECT max(InOutDate)::date") + range).toDate();
    std::printf("bench_production_stock: %s\n", qPrintable(dm.ADOConnection1->catalog()));
    // min() over no rows yields NULL, which becomes an invalid date.
    if (!first.isValid()) {
        std::printf("no production stock documents\n");
        return 0;
    }
    // The months at either end may be partial, so each is stepped over: a first document on
    // 2023-01-17 gives February 2023, a last one on 2024-06-10 gives May 2024.
    month(pg, QDate(first.year(), first.month(), 1).addMonths(1), runs);
    month(pg, QDate(last.year(), last.month(), 1).addMonths(-1), runs);
    return 0;
}
