// The stock in/out query ("出入查询") for one month, against the bare SQL of the same result:
// the lines of that month's documents with their headers and names, the columns the grid
// shows (the statement written by hand, without the scope conditions an unlimited operator's
// list carries) read by libpq with
// every value looked at, beside the form's own 查询 (statement with the conditions, DataSet,
// display formats, totals, count) and the grid's first paint after it. Best and median of
// BRIXEL_BENCH_RUNS (5) runs, alternating. BRIXEL_DB_* name the database;
// BRIXEL_BENCH_MONTH=YYYY-MM chooses the month (default: the last whole month of the data).
#include "bench_app.h"
#include "bench_paint.h"
#include "bench_timing.h"
#include "DataModule.h"
#include "FrmGoodsCodeInoutChaXun.h"
#include "ShellServices.h"
#include "core/ProcessSetup.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <cstdio>
#include <libpq-fe.h>
#include <vector>

namespace {

void line(const char* what, const std::vector<double>& ms)
{
    std::printf("  %-48s %9.1f / %.1f ms\n", what, *std::min_element(ms.begin(), ms.end()), median(ms));
}

// The month's lines as a hand-written statement would read them: the columns the grid shows.
QByteArray bareSql(const QDate& from, const QDate& to)
{
    return QStringLiteral(
               "select a.InOutDate, a.InOutNo, s.TypeName as StoreName, k.ClientName, d.DepartName, m.MuluName,"
               " c.SelfCode, c.ChucangCode, c.GoodsName, c.Model, c.Style, c.Unit, b.GoodsState, b.Amount, b.SalePrice,"
               " round(b.Amount * b.SalePrice, 4) as Moneyes, b.CBPrice,"
               " case when a.InOutFlags & 1 = 1 then round(b.Amount * coalesce(b.CBPrice, 0), 4) end as CBMoneyes, b.Notes,"
               " case a.InOutType when 0 then '其他入库单' when 1 then '其他出库单' when 2 then '调拨单' when 3 then '盘点单'"
               " when 4 then '组装拆分单' when 5 then '调价单' when 11 then '采购入库单' when 12 then '采购退货单'"
               " when 13 then '采购调价单' when 16 then '销售出库单' when 17 then '销售退货单' when 18 then '材料入库单'"
               " when 19 then '材料出库单' when 20 then '生产入库单' end as InOutTypeName,"
               " case when a.InOutType in (0, 1, 2, 3, 4, 5, 11, 12, 13, 16, 17, 18, 19, 20)"
               " then case when a.InOutFlags & 1 = 0 then '入库' else '出库' end else '' end"
               " || case when coalesce(a.YewuFlag, 0) & 1 = 1 then '送拉货' else '' end"
               " || case when a.InOutFlags & 2 = 0 then '未打' else '已打' end"
               " || case when a.InOutFlags & 4 = 0 then '未审' else '已审' end as InoutName,"
               " p1.C_name as ZDManName, p2.C_name as SellManName, p4.C_name as CheckManName, a.CheckDate,"
               " p5.C_name as PrintManName, a.PrintDate, a.YewuCode, a.UserName, a.UserTele, a.UserAddress, a.Note"
               " from StoreGoodsInOut a"
               " join StoreGoodsInOutDetail b on a.InOutRecnum = b.InOutRecnum"
               " join GoodsInfoList c on b.GoodsCode = c.GoodsCode"
               " left join GoodsMulu m on m.MuluID = c.MuluID"
               " left join YansecimaKf s on s.StoreID = a.StoreID"
               " left join DepartPeson p1 on p1.C_code = a.ZDMan"
               " left join DepartPeson p2 on p2.C_code = a.SellMan"
               " left join DepartPeson p4 on p4.C_code = a.CheckMan"
               " left join DepartPeson p5 on p5.C_code = a.PrintMan"
               " left join ClientInfo k on k.ClientID = a.ClientID"
               " left join Department d on d.DepartID = a.DepartID"
               " where a.InOutFlags & 16 = 0 and a.InOutDate >= '%1' and a.InOutDate < '%2'"
               " order by a.InOutDate desc, a.InOutRecnum desc, b.MXRecNum")
        .arg(from.toString(Qt::ISODate), to.addDays(1).toString(Qt::ISODate))
        .toUtf8();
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
    const int runs = qEnvironmentVariableIntValue("BRIXEL_BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("BRIXEL_BENCH_RUNS") : 5;

    QDate from = QDate::fromString(qEnvironmentVariable("BRIXEL_BENCH_MONTH") + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
    if (!from.isValid()) {
        const QDate last = dm.ADOConnection1->scalar(QStringLiteral("SELECT max(InOutDate)::date FROM StoreGoodsInOut")).toDate();
        from = QDate(last.year(), last.month(), 1).addMonths(-1);
    }
    const QDate to = from.addMonths(1).addDays(-1);
    const QByteArray bare = bareSql(from, to);

    std::vector<double> bareMs, queryMs, paintMs;
    int rows = 0, listed = 0;
    TFrmGoodsCodeInoutChaXun f;
    f.resize(1280, 800);
    f.show();
    QApplication::processEvents();
    f.CBZhidan->setChecked(true);
    f.CBDate->setCurrentIndex(0);
    f.InOutDate1->setDate(from);
    f.InOutDate2->setDate(to);
    PaintCount pc(f.DBGrid1->viewport());
    for (int run = 0; run < runs; ++run) {
        bareMs.push_back(libpqRead(pg, bare, &rows));
        const int before = pc.paints;
        QElapsedTimer t;
        t.start();
        f.query();
        queryMs.push_back(t.nsecsElapsed() / 1e6);
        untilPainted(pc, before);
        paintMs.push_back(t.nsecsElapsed() / 1e6);
        listed = f.ADOQuery1->recordCount();
    }
    if (listed != rows) std::fprintf(stderr, "the form listed %d rows, the bare statement %d\n", listed, rows);

    std::printf("bench_stockquery: 出入查询 of %s, %d lines, best / median of %d runs\n", qPrintable(from.toString(QStringLiteral("yyyy-MM"))),
                rows, runs);
    line("bare SQL: libpq PQexec + every value", bareMs);
    line("form: 查询 (statement, DataSet, formats, totals)", queryMs);
    line("form: 查询 until the grid has painted", paintMs);
    const double bareBest = *std::min_element(bareMs.begin(), bareMs.end());
    std::printf("  ratio 查询 / bare SQL                             %9.2f / %.2f\n",
                *std::min_element(queryMs.begin(), queryMs.end()) / bareBest, median(queryMs) / median(bareMs));
    std::printf("  ratio 查询 + first paint / bare SQL               %9.2f / %.2f\n",
                *std::min_element(paintMs.begin(), paintMs.end()) / bareBest, median(paintMs) / median(bareMs));
    return 0;
}
