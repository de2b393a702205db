// The production query (生产查询) for one month and for a year, and the tabs of one approved
// order (生产单's read-only view), each against the bare SQL of the same rows, on the first and
// on the last whole month of the orders, so that the figures show whether they grow with the
// history, and over the last twelve whole months.
// The list's statement (conditions of an unlimited operator) through ListQuery and the DataSet,
// beside the same statement with its values written in and beside the leanest statement of
// the same rows and columns written by hand, both read by libpq with every value looked at;
// the form's 查询 (statement, DataSet, formats, count, the current order's lines and stock
// documents) and the grid's first paint; the tabs as MadeOrderTabs reads them for an order of
// that month. Runs alternate, BRIXEL_BENCH_RUNS (5) of each; best and median are printed.
// BRIXEL_DB_* name the database. Nothing is written.
#include "bench_app.h"
#include "bench_paint.h"
#include "bench_sql.h"
#include "bench_timing.h"
#include "DataModule.h"
#include "orders/FrmMadeTaskCx.h"
#include "orders/MadeOrderQuery.h"
#include "orders/MadeOrderTabs.h"
#include "ShellServices.h"
#include "Workstation.h"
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

// The orders of a period with their product and the names the list shows, the leanest way
// found: the order's row and its product, the persons' names from one map of the staff, the
// store, partner and department by their keys.
const char* const kOrders =
    "select a.*, c.SelfCode, c.GoodsCode, c.ChucangCode, c.GoodsName, c.Model, c.Style, s.TypeName,"
    " n.m ->> a.InputMan, n.m ->> a.SellMan, n.m ->> a.PrintMan, n.m ->> a.MassMan, n.m ->> a.SafeMan,"
    " n.m ->> a.CheckMan, n.m ->> a.SuccEndMan, n.m ->> a.CBHSMan, k.ClientName, d.DepartName"
    " from MadeInfoMaster a join GoodsInfoList c on a.MadeGoodscode = c.GoodsCode"
    " cross join (select jsonb_object_agg(C_code, C_name) as m from DepartPeson) n"
    " left join YansecimaKf s on s.StoreID = a.StoreID left join ClientInfo k on k.ClientID = a.ClientID"
    " left join Department d on d.DepartID = a.DepartID"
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
    std::printf("  %-48s %8.1f / %8.1f ms\n", what, *std::min_element(v.begin(), v.end()), median(v));
}

// The orders dated from … to (whole days): the list's statement beside its bare SQL and the
// lean SQL, the form's 查询 and first paint, and with tabs those of an approved order.
void period(PGconn* pg, TDM_data& dm, const QDate& from, const QDate& to, bool withTabs, int runs)
{
    const QByteArray lean = QString::fromUtf8(kOrders).arg(from.toString(Qt::ISODate), to.addDays(1).toString(Qt::ISODate)).toUtf8();
    production::MadeOrderFilter filter;
    filter.range1 = {true, 0, from, to};
    const ListQuery q = production::madeOrderQuery(Workstation::program().scopes, filter);
    const QByteArray own = literalStatement(q);
    std::vector<double> tl, to_, ts, tq, tp, xb, xt;
    int rows = 0, ownRows = 0, stated = 0, listed = 0;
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
    // an approved order of the period for the tabs
    DataSet o(*dm.ADOConnection1);
    o.open(QStringLiteral("SELECT ScRecNum, MadeGoodscode, InOutNo FROM MadeInfoMaster WHERE InOutFlags & 4 = 4 AND InOutDate >= :f"
                          " AND InOutDate < :t ORDER BY ScRecNum LIMIT 1"),
           {{QStringLiteral(":f"), from}, {QStringLiteral(":t"), to.addDays(1)}});
    const int r = o.asInteger(QStringLiteral("ScRecNum")), product = o.asInteger(QStringLiteral("MadeGoodscode"));
    const QString no = o.asString(QStringLiteral("InOutNo"));
    MadeOrderTabs tabs(true);
    for (int run = 0; run < runs; ++run) {
        tl.push_back(libpqRead(pg, lean, &rows));
        to_.push_back(libpqRead(pg, own, &ownRows));
        {
            DataSet ds(*dm.ADOConnection1);
            Timer t;
            ds.open(q.sql(), q.params());
            stated = ds.recordCount();
            ts.push_back(t.ms());
        }
        const int before = pc.paints;
        Timer t;
        f.query();
        tq.push_back(t.ms());
        untilPainted(pc, before);
        tp.push_back(t.ms());
        listed = f.ADOQuery1->recordCount();
        if (!withTabs) continue;
        xb.push_back(libpqMulti(pg, tabsSql(r, product, no)));
        Timer t2;
        tabs.showOrder(r, no, product, true);
        for (int i = 3; i <= 6; ++i) tabs.setCurrentIndex(i);                    // the four material tabs
        xt.push_back(t2.ms());
    }
    std::printf("生产查询 %s … %s, %d orders (best / median of %d runs):\n", qPrintable(from.toString(Qt::ISODate)),
                qPrintable(to.toString(Qt::ISODate)), rows, runs);
    line("lean SQL: libpq + every value", tl);
    line("the list's statement bare: libpq + every value", to_);
    line("the list's statement: ListQuery + DataSet", ts);
    line("form: 查询 (with the current order's tabs)", tq);
    line("form: 查询 until the grid has painted", tp);
    std::printf("  medians: statement / lean %.2f, its bare / lean %.2f, 查询 / lean %.2f, + paint / lean %.2f%s\n",
                median(ts) / median(tl), median(to_) / median(tl), median(tq) / median(tl), median(tp) / median(tl),
                listed == rows && stated == rows && ownRows == rows ? "" : "  (row counts differ)");
    if (!withTabs) return;
    std::printf("one order's tabs (order %s):\n", qPrintable(no));
    line("bare SQL of the same lists", xb);
    line("MadeOrderTabs: every tab read", xt);
    std::printf("  ratio of the medians %.2f\n", median(xt) / median(xb));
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
    const QDate firstMonth = QDate(first.year(), first.month(), 1).addMonths(1);
    const QDate lastMonth = QDate(last.year(), last.month(), 1).addMonths(-1);
    period(pg, dm, firstMonth, firstMonth.addMonths(1).addDays(-1), true, runs);
    period(pg, dm, lastMonth, lastMonth.addMonths(1).addDays(-1), true, runs);
    period(pg, dm, lastMonth.addMonths(-11), lastMonth.addMonths(1).addDays(-1), false, runs);
    return 0;
}
