// The production query (生产查询) for one month and the tabs of one approved order (生产单's
// read-only view), each against the bare SQL of the same rows, on the first and on the last
// whole month of the orders, so that the figures show whether they grow with the history.
// The form's 查询 (statement with the conditions of an unlimited operator, DataSet, formats,
// count, the current order's lines and stock documents) and the grid's first paint; the tabs
// as MadeOrderTabs reads them for an order of that month. Runs alternate, BRIXEL_BENCH_RUNS
// (5) of each; best and median are printed. BRIXEL_DB_* name the database. Nothing is written.
#include "bench_app.h"
#include "bench_paint.h"
#include "bench_timing.h"
#include "DataModule.h"
#include "FrmMadeTaskCx.h"
#include "MadeOrderQuery.h"
#include "MadeOrderTabs.h"
#include "ShellServices.h"
#include "core/ProcessSetup.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <cstdio>
#include <libpq-fe.h>
#include <vector>

namespace {

// The month's orders with their product and names, as the query lists them.
const char* const kOrders =
    "select a.*, c.SelfCode, c.GoodsCode, c.ChucangCode, c.GoodsName, c.Model, c.Style,"
    " s.TypeName, p1.C_name, p2.C_name, p3.C_name, p4.C_name, p5.C_name, p6.C_name, p7.C_name, p8.C_name,"
    " k.ClientName, d.DepartName"
    " from MadeInfoMaster a join GoodsInfoList c on a.MadeGoodscode = c.GoodsCode"
    " left join YansecimaKf s on s.StoreID = a.StoreID"
    " left join DepartPeson p1 on p1.C_code = a.InputMan left join DepartPeson p2 on p2.C_code = a.SellMan"
    " left join DepartPeson p3 on p3.C_code = a.PrintMan left join DepartPeson p4 on p4.C_code = a.MassMan"
    " left join DepartPeson p5 on p5.C_code = a.SafeMan left join DepartPeson p6 on p6.C_code = a.CheckMan"
    " left join DepartPeson p7 on p7.C_code = a.SuccEndMan left join DepartPeson p8 on p8.C_code = a.CBHSMan"
    " left join ClientInfo k on k.ClientID = a.ClientID left join Department d on d.DepartID = a.DepartID"
    " where a.InOutDate >= '%1' and a.InOutDate < '%2' order by a.InOutDate desc, a.ScRecNum desc";

// The same rows the tabs of one order read, one statement each, values as literals.
QByteArray tabsSql(int r, int product, const QString& no)
{
    return QStringLiteral(
               "select b.SelfCode, a.* from MadeInfo_Stuff a join GoodsInfoList b on a.GoodsCode = b.GoodsCode where a.ScRecNum = %1;"
               "select a.*, b.* from MadeTypeSet a left join MadeType_Detail b on a.SetID = b.SetID and b.ScRecNum = %1"
               " where a.MuluID = dbo.fn_GetMadeTypeSetID(%2);"
               "select * from MadeManListGs where ScRecNum = %1;"
               "select * from Made_FuzhuInfo where InfoCode = '%3';"
               "select a.*, b.* from StoreGoodsInOut a join StoreGoodsInOutDetail b on a.InOutRecnum = b.InOutRecnum"
               " where a.YewuCode = '%3' and a.InOutType in (18, 19, 20);"
               "select * from MadeInfo_Log where ScRecNum = %1 and SFlag = 0")
        .arg(r)
        .arg(product)
        .arg(no)
        .toUtf8();
}

double libpqMulti(PGconn* pg, const QByteArray& sql)
{
    Timer t;
    PQsendQuery(pg, sql.constData());
    while (PGresult* res = PQgetResult(pg)) {
        for (int i = 0; i < PQntuples(res); ++i)
            for (int c = 0; c < PQnfields(res); ++c) (void)PQgetvalue(res, i, c);
        PQclear(res);
    }
    return t.ms();
}

void line(const char* what, const std::vector<double>& v)
{
    std::printf("  %-40s %8.1f / %8.1f ms\n", what, *std::min_element(v.begin(), v.end()), median(v));
}

void month(PGconn* pg, TDM_data& dm, const QDate& from, int runs)
{
    const QDate to = from.addMonths(1).addDays(-1);
    const QByteArray bare = QString::fromUtf8(kOrders).arg(from.toString(Qt::ISODate), to.addDays(1).toString(Qt::ISODate)).toUtf8();
    std::vector<double> tb, tq, tp, xb, xt;
    int rows = 0, listed = 0;
    TFrmMadeTaskCx f;
    f.resize(1280, 800);
    f.show();
    QApplication::processEvents();
    f.CBZhidan->setChecked(true);
    f.CBDate->setCurrentIndex(0);
    f.InOutDate1->setDate(from);
    f.InOutDate2->setDate(to);
    f.CBZhidan2->setChecked(false);
    PaintCount pc(f.DBGrid1->viewport());
    // an approved order of the month for the tabs
    DataSet o(*dm.ADOConnection1);
    o.open(QStringLiteral("SELECT ScRecNum, MadeGoodscode, InOutNo FROM MadeInfoMaster WHERE InOutFlags & 4 = 4 AND InOutDate >= :f"
                          " AND InOutDate < :t ORDER BY ScRecNum LIMIT 1"),
           {{QStringLiteral(":f"), from}, {QStringLiteral(":t"), to.addDays(1)}});
    const int r = o.asInteger(QStringLiteral("ScRecNum")), product = o.asInteger(QStringLiteral("MadeGoodscode"));
    const QString no = o.asString(QStringLiteral("InOutNo"));
    MadeOrderTabs tabs(true);
    for (int run = 0; run < runs; ++run) {
        tb.push_back(libpqRead(pg, bare, &rows));
        const int before = pc.paints;
        Timer t;
        f.query();
        tq.push_back(t.ms());
        untilPainted(pc, before);
        tp.push_back(t.ms());
        listed = f.ADOQuery1->recordCount();
        xb.push_back(libpqMulti(pg, tabsSql(r, product, no)));
        Timer t2;
        tabs.showOrder(r, no, product, true);
        for (int i = 3; i <= 6; ++i) tabs.setCurrentIndex(i);                    // the four material tabs
        xt.push_back(t2.ms());
    }
    std::printf("生产查询 %s, %d orders (best / median of %d runs):\n", qPrintable(from.toString(QStringLiteral("yyyy-MM"))), rows, runs);
    line("bare SQL: libpq + every value", tb);
    line("form: 查询 (with the current order's tabs)", tq);
    line("form: 查询 until the grid has painted", tp);
    std::printf("  ratio 查询 / bare %.2f, + paint / bare %.2f%s\n", *std::min_element(tq.begin(), tq.end()) / *std::min_element(tb.begin(), tb.end()),
                *std::min_element(tp.begin(), tp.end()) / *std::min_element(tb.begin(), tb.end()), listed == rows ? "" : "  (row counts differ)");
    std::printf("one order's tabs (order %s):\n", qPrintable(no));
    line("bare SQL of the same lists", xb);
    line("MadeOrderTabs: every tab read", xt);
    std::printf("  ratio %.2f\n", *std::min_element(xt.begin(), xt.end()) / *std::min_element(xb.begin(), xb.end()));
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
    const QDate first = dm.ADOConnection1->scalar(QStringLiteral("SELECT min(InOutDate)::date FROM MadeInfoMaster")).toDate();
    const QDate last = dm.ADOConnection1->scalar(QStringLiteral("SELECT max(InOutDate)::date FROM MadeInfoMaster")).toDate();
    std::printf("bench_production: %s\n", qPrintable(dm.ADOConnection1->catalog()));
    month(pg, dm, QDate(first.year(), first.month(), 1).addMonths(1), runs);
    month(pg, dm, QDate(last.year(), last.month(), 1).addMonths(-1), runs);
    return 0;
}
