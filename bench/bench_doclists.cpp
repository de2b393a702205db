// The document queries of sales, purchasing and production for one month, each against the
// bare SQL of the same result: 销售查询 (the sales lines), 采购查询 (the purchase lines),
// 销售订单查询 (the sales order lines) and 生产计划查询 (the production plans, one row each,
// for the month and for the twelve months up to its end), the form's 查询 (statement with the conditions of an unlimited
// operator, DataSet, display formats, totals, count) and the grid's first paint after it,
// beside the cheapest statement that returns the columns the grid shows: the lines with their
// headers and names joined in a hand-written statement (dates as literals, no scope
// conditions) read by libpq with every value looked at. Runs alternate, BRIXEL_BENCH_RUNS (5)
// of each; the best and the median are printed. Then 销售查询 over the whole history of the
// database: its time beside the bare statement, and the peak memory of each (libpq alone
// and the form's 查询), each in a fresh process (bench_peak.h). BRIXEL_DB_* name the
// database; BRIXEL_BENCH_MONTH=YYYY-MM chooses the month (default: the last whole month of
// the sales documents). Nothing is written.
#include "bench_app.h"
#include "bench_paint.h"
#include "bench_peak.h"
#include "bench_timing.h"
#include "DataModule.h"
#include "FrmCaigouChaXun.h"
#include "plans/FrmMadePlaneCx.h"
#include "FrmSellChaXun.h"
#include "FrmSellOrderChaXun.h"
#include "ShellServices.h"
#include "core/ProcessSetup.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <cstdio>
#include <functional>
#include <libpq-fe.h>
#include <vector>

namespace {

QByteArray withMonth(const char* sql, const QDate& from, const QDate& to)
{
    return QString::fromUtf8(sql).arg(from.toString(Qt::ISODate), to.addDays(1).toString(Qt::ISODate)).toUtf8();
}

// The month's sales lines (the split sources left out, as the form does unless 含分批原单):
// the columns the grid shows.
const char* const kSales =
    "select a.InOutDate, a.InOutNo, s.TypeName as StoreName, k.ClientName, d.DepartName, m.MuluName,"
    " c.SelfCode, c.ChucangCode, c.GoodsName, c.Model, c.Style, c.Unit, b.GoodsState, b.Amount, b.SalePrice,"
    " b.Amount * b.SalePrice as Moneyes, b.Notes, b.CBPrice,"
    " case when a.InOutFlags & 1 = 1 then b.Amount * coalesce(b.CBPrice, 0) end as CBMoneyes,"
    " case when coalesce(a.YewuFlag, 0) & 1 = 1 then '需送货' else '' end"
    " || case when a.InOutFlags & 2 = 0 then '未打印' else '已打印' end"
    " || case when a.InOutFlags & 4 = 0 then '未审核' else '已审核' end as InoutName,"
    " p1.C_name as ZDManName, p2.C_name as SellManName, p7.C_name as SellManName2, p3.C_name as CheckManName,"
    " a.CheckDate, p4.C_name as PrintManName, a.PrintDate, a.OldInOutNo, a.CustomCode, a.UserName, a.UserTele,"
    " a.UserAddress, a.SonghuoDate, a.DJMoneys, a.SYmoneys, coalesce(a.DJMoneys, 0) - coalesce(a.SYmoneys, 0) as WKmoneys,"
    " a.NextSkDate, a.SYDate, p6.C_name as EndHuifangManName, a.YewuHuifangResult, a.EndHuifangDate, a.HuifangEnd,"
    " a.Introducer, a.Note"
    " from StoreGoodsInOut a"
    " join StoreGoodsInOutDetail b on b.InOutRecnum = a.InOutRecnum"
    " join GoodsInfoList c on c.GoodsCode = b.GoodsCode"
    " left join GoodsMulu m on m.MuluID = c.MuluID"
    " left join YansecimaKf s on s.StoreID = a.StoreID"
    " left join DepartPeson p1 on p1.C_code = a.ZDMan"
    " left join DepartPeson p2 on p2.C_code = a.SellMan"
    " left join DepartPeson p3 on p3.C_code = a.CheckMan"
    " left join DepartPeson p4 on p4.C_code = a.PrintMan"
    " left join DepartPeson p6 on p6.C_code = a.EndHuifangMan"
    " left join DepartPeson p7 on p7.C_code = a.SellMan2"
    " left join ClientInfo k on k.ClientID = a.ClientID"
    " left join Department d on d.DepartID = a.DepartID"
    " where a.InOutType in (16, 17) and a.InOutFlags & 16 = 0 and a.InOutDate >= '%1' and a.InOutDate < '%2'"
    " order by a.InOutDate desc, a.InOutRecnum desc, b.MXRecNum";

// The month's purchase lines: the columns the grid shows.
const char* const kPurchase =
    "select a.InOutDate, a.InOutNo, s.TypeName as StoreName, k.ClientName, d.DepartName, m.MuluName,"
    " c.SelfCode, c.GoodsName, c.Model, c.Style, c.Unit, b.GoodsState, b.Amount, b.SalePrice,"
    " b.Amount * b.SalePrice as Moneyes, b.Notes,"
    " case when coalesce(a.YewuFlag, 0) & 1 = 1 then '需拉货' else '' end"
    " || case when a.InOutFlags & 2 = 0 then '未打印' else '已打印' end"
    " || case when a.InOutFlags & 4 = 0 then '未审核' else '已审核' end as InoutName,"
    " p1.C_name as ZDManName, p2.C_name as SellManName, p3.C_name as CheckManName, a.CheckDate,"
    " p4.C_name as PrintManName, a.PrintDate, a.OldInOutNo, a.UserName, a.UserTele, a.UserAddress, a.SonghuoDate,"
    " a.DJMoneys, a.SYmoneys, coalesce(a.DJMoneys, 0) - coalesce(a.SYmoneys, 0) as WKmoneys, a.NextSkDate, a.SYDate, a.Note"
    " from StoreGoodsInOut a"
    " join StoreGoodsInOutDetail b on b.InOutRecnum = a.InOutRecnum"
    " join GoodsInfoList c on c.GoodsCode = b.GoodsCode"
    " left join GoodsMulu m on m.MuluID = c.MuluID"
    " left join YansecimaKf s on s.StoreID = a.StoreID"
    " left join DepartPeson p1 on p1.C_code = a.ZDMan"
    " left join DepartPeson p2 on p2.C_code = a.SellMan"
    " left join DepartPeson p3 on p3.C_code = a.CheckMan"
    " left join DepartPeson p4 on p4.C_code = a.PrintMan"
    " left join ClientInfo k on k.ClientID = a.ClientID"
    " left join Department d on d.DepartID = a.DepartID"
    " where a.InOutType in (11, 12, 13) and a.InOutDate >= '%1' and a.InOutDate < '%2'"
    " order by a.InOutDate desc, a.InOutRecnum desc, b.MXRecNum";

// The month's sales order lines.
const char* const kOrders =
    "select a.OrderRecnum, a.InOutNo, a.InOutType, a.InOutFlags, a.InOutDate, a.StoreID, a.ClientID, a.DepartID,"
    " a.SellMan, a.ZDMan, a.UserName, a.UserTele, a.UserAddress, a.DaohuoDate, a.Note, a.DJMoneys,"
    " a.PrintMan, a.PrintNum, a.PrintDate, a.CheckMan, a.CheckDate, a.ReslutMan, a.ReslutDate, a.ReslutNote,"
    " b.MXRecNum, b.GoodsCode, b.GoodsState, b.Amount, b.FHAmount, b.SalePrice, b.Notes,"
    " coalesce(b.Amount, 0) - coalesce(b.FHAmount, 0) as SyFHAmount,"
    " c.SelfCode, c.ChucangCode, c.GoodsName, c.Model, c.Style, c.Unit, m.MuluName, s.TypeName as StoreName,"
    " round(b.Amount * b.SalePrice, 4) as Moneyes,"
    " case when a.InOutFlags & 2 = 0 then '未打印' else '已打印' end"
    " || case when a.InOutFlags & 4 = 0 then '未审核' else '已审核' end as InoutName,"
    " p1.C_name as ZDManName, p2.C_name as SellManName, p3.C_name as CheckManName, p4.C_name as PrintManName,"
    " p5.C_name as ReslutManName, k.ClientName, d.DepartName"
    " from OrderInOut a"
    " join OrderInOutDetail b on a.OrderRecnum = b.OrderRecnum"
    " join GoodsInfoList c on b.GoodsCode = c.GoodsCode"
    " left join GoodsMulu m on m.MuluID = c.MuluID"
    " left join YansecimaKf s on s.StoreID = a.StoreID"
    " left join DepartPeson p1 on p1.C_code = a.ZDMan"
    " left join DepartPeson p2 on p2.C_code = a.SellMan"
    " left join DepartPeson p3 on p3.C_code = a.CheckMan"
    " left join DepartPeson p4 on p4.C_code = a.PrintMan"
    " left join DepartPeson p5 on p5.C_code = a.ReslutMan"
    " left join ClientInfo k on k.ClientID = a.ClientID"
    " left join Department d on d.DepartID = a.DepartID"
    " where a.InOutType = 1 and a.InOutDate >= '%1' and a.InOutDate < '%2'"
    " order by a.InOutDate desc, a.OrderRecnum desc, b.MXRecNum";

// The production plans of the dates, one row each with the product and the names.
const char* const kPlans =
    "select a.*, c.SelfCode, c.GoodsCode, c.ChucangCode, c.GoodsName, c.Model, c.Style,"
    " s.TypeName as StoreName, p1.C_name as ZDManName, p2.C_name as SellManName, p4.C_name as PrintManName,"
    " p5.C_name as ReslutManName, p3.C_name as CheckManName, k.ClientName, d.DepartName"
    " from OrderInOut a"
    " join GoodsInfoList c on a.PlanGoodscode = c.GoodsCode"
    " left join YansecimaKf s on s.StoreID = a.StoreID"
    " left join DepartPeson p1 on p1.C_code = a.ZDMan"
    " left join DepartPeson p2 on p2.C_code = a.SellMan"
    " left join DepartPeson p3 on p3.C_code = a.CheckMan"
    " left join DepartPeson p4 on p4.C_code = a.PrintMan"
    " left join DepartPeson p5 on p5.C_code = a.ReslutMan"
    " left join ClientInfo k on k.ClientID = a.ClientID"
    " left join Department d on d.DepartID = a.DepartID"
    " where a.InOutType = 2 and a.InOutDate >= '%1' and a.InOutDate < '%2'"
    " order by a.InOutDate desc, a.OrderRecnum desc";

struct Figures {
    std::vector<double> bare, query, painted;
    int rows = 0, listed = 0;
};

// The form shown, its first range over the dates, the second off.
template <class Form>
void showForDates(Form& f, const QDate& from, const QDate& to)
{
    f.resize(1280, 800);
    f.show();
    QApplication::processEvents();
    f.CBZhidan->setChecked(true);
    f.CBDate->setCurrentIndex(0);
    f.InOutDate1->setDate(from);
    f.InOutDate2->setDate(to);
    f.CBZhidan2->setChecked(false);
}

// The form's 查询 for the month beside the bare statement, runs alternating.
template <class Form>
Figures timeForm(PGconn* pg, const QByteArray& bare, const QDate& from, const QDate& to, int runs)
{
    Figures fig;
    Form f;
    showForDates(f, from, to);
    PaintCount pc(f.DBGrid1->viewport());
    for (int run = 0; run < runs; ++run) {
        fig.bare.push_back(libpqRead(pg, bare, &fig.rows));
        const int before = pc.paints;
        Timer t;
        f.query();
        fig.query.push_back(t.ms());
        untilPainted(pc, before);
        fig.painted.push_back(t.ms());
        fig.listed = f.ADOQuery1->recordCount();
    }
    return fig;
}

void report(const char* what, const Figures& f)
{
    const double bare = *std::min_element(f.bare.begin(), f.bare.end());
    const double query = *std::min_element(f.query.begin(), f.query.end());
    const double painted = *std::min_element(f.painted.begin(), f.painted.end());
    std::printf("%s, %d lines (best / median of %zu runs):\n", what, f.rows, f.bare.size());
    std::printf("  %-44s %8.1f / %8.1f ms\n", "bare SQL: libpq PQexec + every value", bare, median(f.bare));
    std::printf("  %-44s %8.1f / %8.1f ms\n", "form: 查询 (statement, DataSet, formats, totals)", query, median(f.query));
    std::printf("  %-44s %8.1f / %8.1f ms\n", "form: 查询 until the grid has painted", painted, median(f.painted));
    std::printf("  ratio 查询 / bare SQL %.2f, 查询 + first paint / bare SQL %.2f\n", query / bare, painted / bare);
    if (f.listed != f.rows) std::fprintf(stderr, "  the form listed %d rows, the bare statement %d\n", f.listed, f.rows);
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
        const QDate last = dm.ADOConnection1->scalar(QStringLiteral("SELECT max(InOutDate)::date FROM StoreGoodsInOut WHERE InOutType = 16")).toDate();
        from = QDate(last.year(), last.month(), 1).addMonths(-1);
    }
    const QDate to = from.addMonths(1).addDays(-1);
    // the whole history of the sales documents
    const QDate first = dm.ADOConnection1->scalar(QStringLiteral("SELECT min(InOutDate)::date FROM StoreGoodsInOut WHERE InOutType = 16")).toDate();
    const QDate last = dm.ADOConnection1->scalar(QStringLiteral("SELECT max(InOutDate)::date FROM StoreGoodsInOut WHERE InOutType = 16")).toDate();
    if (peakStep() == QLatin1String("sales-libpq")) {
        return measurePeak([&] {
            int rows = 0;
            libpqRead(pg, withMonth(kSales, first, last), &rows);
        });
    }
    if (peakStep() == QLatin1String("sales-form")) {
        TFrmSellChaXun f;
        showForDates(f, first, last);
        return measurePeak([&] { f.query(); });
    }
    std::printf("bench_doclists: %s, month %s\n", qPrintable(dm.ADOConnection1->catalog()), qPrintable(from.toString(QStringLiteral("yyyy-MM"))));

    report("销售查询", timeForm<TFrmSellChaXun>(pg, withMonth(kSales, from, to), from, to, runs));
    report("采购查询", timeForm<TFrmCaigouChaXun>(pg, withMonth(kPurchase, from, to), from, to, runs));
    report("销售订单查询", timeForm<TFrmSellOrderChaXun>(pg, withMonth(kOrders, from, to), from, to, runs));
    report("生产计划查询 (the month)", timeForm<TFrmMadePlaneCx>(pg, withMonth(kPlans, from, to), from, to, runs));
    const QDate yearFrom = to.addDays(1).addYears(-1);
    report("生产计划查询 (twelve months)", timeForm<TFrmMadePlaneCx>(pg, withMonth(kPlans, yearFrom, to), yearFrom, to, runs));

    const int allRuns = qEnvironmentVariableIntValue("BRIXEL_BENCH_ALL_RUNS") > 0 ? qEnvironmentVariableIntValue("BRIXEL_BENCH_ALL_RUNS") : 3;
    const QByteArray all = QStringLiteral("%1 … %2").arg(first.toString(Qt::ISODate), last.toString(Qt::ISODate)).toUtf8();
    std::printf("销售查询 over the whole history, %s:\n", all.constData());
    report("销售查询 (whole history)", timeForm<TFrmSellChaXun>(pg, withMonth(kSales, first, last), first, last, allRuns));
    const double peakLib = peakMb(QStringLiteral("sales-libpq")), peakForm = peakMb(QStringLiteral("sales-form"));
    std::printf("  %-44s %8.1f MB\n", "peak, bare SQL through libpq (fresh process)", peakLib);
    std::printf("  %-44s %8.1f MB\n", "peak, form: 查询 (fresh process)", peakForm);
    std::printf("  ratio peak 查询 / bare SQL %.2f\n", peakForm / peakLib);
    return 0;
}
