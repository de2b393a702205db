// The vehicle register's list (车辆档案, 查询 over the whole register, every state) beside the
// bare SQL of the same rows: the list's statement through ListQuery and the DataSet, the same
// statement with its values written in read by libpq, and the leanest statement of the same
// rows and columns written by hand (the names by joins on their keys), read by libpq with
// every value looked at. Runs alternate, BRIXEL_BENCH_RUNS (11) of each; best and median.
//
// A benchmark database holds a handful of vehicles: BRIXEL_BENCH_VEHICLES (3000) more are
// added for the run, copies of those there with their own plates and drivers taken in turn
// from the staff (every tenth without one, every twentieth disposed), inside a transaction
// that is rolled back at the end, so the database is left as it was.
#include "bench_app.h"
#include "bench_paint.h"
#include "bench_sql.h"
#include "bench_timing.h"

#include "ShellServices.h"
#include "VehicleRegisterSteps.h"
#include "Workstation.h"
#include "db/DataSet.h"

#include <algorithm>
#include <cstdio>
#include <libpq-fe.h>
#include <vector>

namespace {

const char* const kLean =
    "select ct.SBValues as CarTypeName, ry.SBValues as RanyouTypeName, d.DepartName, p.C_name as JsyManName,"
    " case when (coalesce(a.CarFlag, 0) & 1) = 1 then '已清理' else '正常' end as CarFlagName, a.*"
    " from CarListInfo a"
    " left join SBItemValue ct on ct.ItemID = 4 and ct.ValueOrder = a.CarType"
    " left join SBItemValue ry on ry.ItemID = 6 and ry.ValueOrder = a.RanyouType"
    " left join Department d on d.DepartID = a.DepartID"
    " left join DepartPeson p on p.C_code = a.JsyMan"
    " order by a.CarCPH, a.CarName";

void line(const char* what, const std::vector<double>& v)
{
    std::printf("  %-52s %8.2f / %8.2f ms\n", what, *std::min_element(v.begin(), v.end()), median(v));
}

} // namespace

int main(int argc, char** argv)
{
    BenchApp bench(argc, argv);
    if (!bench.connected()) return 2;
    TDM_data& dm = bench.dm;
    InstallShellServices();
    dm.OperatorID = QStringLiteral("admin");   // an operator without limits: no scope conditions
    Connection& db = *dm.ADOConnection1;
    PGconn* pg = db.handle();
    const int runs = qEnvironmentVariableIntValue("BRIXEL_BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("BRIXEL_BENCH_RUNS") : 11;
    const int extra = qEnvironmentVariableIsSet("BRIXEL_BENCH_VEHICLES") ? qEnvironmentVariableIntValue("BRIXEL_BENCH_VEHICLES") : 3000;

    Transaction t(db);
    if (extra > 0) {
        db.execute(QStringLiteral(
                       "INSERT INTO CarListInfo (CarCPH, CarName, CarType, CarYanse, RanyouType, DepartID, CarPailiang, XingshiCode,"
                       " YunyingCode, FadongCode, DipanCode, ChejiaCode, CarPmtype, Lichen, BaoxianCode, BaoxianGs, BuyPrice, BuyDate,"
                       " InPutDate, NextBaoyangDate, YearCheckDaoqiDate, BaoxianDaoqiDate, CarNotes, ZuoweiNumber, JsyMan, InputMan, CarFlag)"
                       " SELECT a.CarCPH || '-' || lpad(g::text, 5, '0'), a.CarName, a.CarType, a.CarYanse, a.RanyouType, a.DepartID,"
                       " a.CarPailiang, a.XingshiCode, a.YunyingCode, a.FadongCode, a.DipanCode, a.ChejiaCode, a.CarPmtype, a.Lichen,"
                       " a.BaoxianCode, a.BaoxianGs, a.BuyPrice, a.BuyDate, a.InPutDate, a.NextBaoyangDate, a.YearCheckDaoqiDate,"
                       " a.BaoxianDaoqiDate, a.CarNotes, a.ZuoweiNumber,"
                       " CASE WHEN g % 10 = 0 THEN NULL ELSE s.codes[1 + (g + a.k) % cardinality(s.codes)] END,"
                       " a.InputMan, CASE WHEN g % 20 = 0 THEN 1 ELSE 0 END"
                       " FROM (SELECT *, row_number() OVER (ORDER BY Recnum) AS k, count(*) OVER () AS m FROM CarListInfo) a"
                       " CROSS JOIN (SELECT array_agg(C_code ORDER BY C_code) AS codes FROM DepartPeson) s"
                       " CROSS JOIN generate_series(1, :n) g"
                       " WHERE (g - 1) * a.m + a.k <= :n"),
                   {{QStringLiteral(":n"), extra}});
        db.execute(QStringLiteral("ANALYZE CarListInfo"));
    }
    const int vehicles = db.scalar(QStringLiteral("SELECT count(*) FROM CarListInfo")).toInt();

    vehicles::VehicleFilter f;
    f.status = vehicles::VehicleStatus::All;
    const ListQuery q = vehicles::vehicleList(Workstation::program().scopes, f);
    const QByteArray own = literalStatement(q);
    const QByteArray lean(kLean);
    std::vector<double> tl, to, ts;
    int leanRows = 0, ownRows = 0, listed = 0;
    for (int r = 0; r < runs; ++r) {
        tl.push_back(libpqRead(pg, lean, &leanRows));
        to.push_back(libpqRead(pg, own, &ownRows));
        DataSet ds(db);
        Timer tm;
        ds.open(q.sql(), q.params());
        listed = ds.recordCount();
        ts.push_back(tm.ms());
    }
    t.rollback();

    std::printf("bench_vehicles: %s, 车辆档案 查询 (every state), %d vehicles (%d added for the run), %d rows"
                " (best / median of %d runs):\n",
                qPrintable(db.catalog()), vehicles, extra, listed, runs);
    line("lean SQL: names by joins, libpq + every value", tl);
    line("the list's statement bare: libpq + every value", to);
    line("the list's statement: ListQuery + DataSet", ts);
    std::printf("  ratio statement / lean %.2f, statement / its bare %.2f, its bare / lean %.2f (medians)\n", median(ts) / median(tl),
                median(ts) / median(to), median(to) / median(tl));
    if (listed != leanRows || ownRows != leanRows)
        std::fprintf(stderr, "  rows differ: statement %d, its bare %d, lean %d\n", listed, ownRows, leanRows);
    return 0;
}
