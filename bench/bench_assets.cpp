// The asset register and the asset analysis against the bare SQL of the same result: the
// register's 查询全部 (every asset with its department and operator) and the analysis over
// the whole history (both pages: per asset and per year and month, with their total rows),
// each run through its form offscreen (statement, DataSet, display formats, counts) beside
// the same statements with their values written in, read by libpq with every value looked
// at. Median of BRIXEL_BENCH_RUNS runs (7). Reads only.
//
// BRIXEL_BENCH_ASSETS=N adds N assets with four equipment records and 24 booked months each
// for the run, inside a transaction that is rolled back at the end (refused on bench5y_clean,
// which stays untouched: use the scratch copy bench5y_floor).
#include "bench_app.h"
#include "bench_paint.h"
#include "bench_sql.h"
#include "bench_timing.h"

#include "AssetForms.h"
#include "AssetQueries.h"
#include "FrmFixedList.h"
#include "FrmFixedSum.h"
#include "db/DataSet.h"
#include "lists/FormStyle.h"
#include "ui/DateEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <algorithm>
#include <libpq-fe.h>

// The run goes in one line: open the connection, optionally add assets in a transaction, build the
// three forms, take each form's statement text once, then time bare read and form query in turn
// and compare their row counts. The bare statements come from the same AssetQueries builders and,
// for the analysis, from the forms' own filters, so both sides ask for the same rows. Returns 2
// when no database answers or the fill is refused; differing row counts are only reported on
// stderr and still end in 0.
int main(int argc, char** argv)
{
    BenchApp bench(argc, argv);
    if (!bench.connected()) return 2;
    InstallFormStyling();
    RegisterAssetForms();
    Connection& db = *bench.dm.ADOConnection1;
    // The handle of the same connection the fill runs on: the bare reads are inside its
    // transaction and so see the added rows, which are never committed.
    PGconn* pg = db.handle();
    // Unset, not a number, zero or negative all give 7, as the Qt call returns 0 for what it
    // cannot read.
    const int runs = qEnvironmentVariableIntValue("BRIXEL_BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("BRIXEL_BENCH_RUNS") : 7;

    const int extra = qEnvironmentVariableIntValue("BRIXEL_BENCH_ASSETS");
    // The database name is asked for only when rows are to be added; a plain reading run is
    // allowed on any database.
    if (extra > 0 && db.scalar(QStringLiteral("SELECT current_database()")).toString() == QStringLiteral("bench5y_clean")) {
        std::fprintf(stderr, "BRIXEL_BENCH_ASSETS writes: run it on bench5y_floor\n");
        return 2;
    }
    // Opened even when nothing is added, so that the rollback after the loop has its transaction
    // in both cases.
    db.BeginTrans();
    if (extra > 0) {
        // The values vary with g so that the rows spread over departments, methods and dates. For
        // g = 10: code BA0000010, offset 0 in the departments, method 1 + 10 % 4 = 3 (双倍余额递减法),
        // sum 10010, dates 10 days back, and FixFlag 1 as for every tenth.
        db.execute(QStringLiteral(
                       "INSERT INTO FixedListInfo (FixClassID, FixCode, FixName, FixModel, DepartID, ZheOldType, SumMoneys, SyuMoneys,"
                       " SumMonth, YiMonth, YiZheMoneys, InputDate, BuyDate, InputMan, FixFlag)"
                       " SELECT (SELECT min(FixClassID) FROM FixedClass), 'BA' || lpad(g::text, 7, '0'), '设备' || g, 'M' || (g % 97),"
                       " (SELECT DepartID FROM Department ORDER BY DepartID OFFSET g % 5 LIMIT 1),"
                       " (ARRAY['年限平均法', '工作量法', '双倍余额递减法', '年数总和法'])[1 + g % 4], 10000 + g % 5000, 10000,"
                       " 60, 24, 0, localtimestamp - make_interval(days => g % 1500), localtimestamp - make_interval(days => g % 1500),"
                       " 'admin', CASE WHEN g % 10 = 0 THEN 1 ELSE 0 END FROM generate_series(1, :n) g"),
                   {{QStringLiteral(":n"), extra}});
        // The new rows are found again by their BA code prefix. The dates scatter over 1800 days:
        // FixID 10 with k = 2 gives 70 + 182 = 252 days back.
        db.execute(QStringLiteral(
            "INSERT INTO Fixed_FuzhuInfo (DanjuType, FixID, BeginDate, DanMoney, DanPrice, DanNumber)"
            " SELECT k % 5, a.FixID, localtimestamp - make_interval(days => (a.FixID * 7 + k * 91) % 1800), 100 + k, 10 * k, k"
            " FROM FixedListInfo a CROSS JOIN generate_series(1, 4) k WHERE a.FixCode LIKE 'BA%'"));
        // From 23 months ago through the current month, both included, makes the 24 booked months.
        db.execute(QStringLiteral(
            "INSERT INTO Fixed_DepValue (FixID, LYear, LMonth, DepValue, InputMan, InputDate)"
            " SELECT a.FixID, extract(year from d)::int, extract(month from d)::int, 150, 'admin', localtimestamp"
            " FROM FixedListInfo a CROSS JOIN generate_series(date_trunc('month', localtimestamp) - interval '23 months',"
            " date_trunc('month', localtimestamp), interval '1 month') d WHERE a.FixCode LIKE 'BA%'"
            " ON CONFLICT DO NOTHING"));
        // The planner's statistics have to reflect the added rows before anything is timed, or its
        // plans would be chosen for the smaller tables.
        db.execute(QStringLiteral("ANALYZE FixedListInfo"));
        db.execute(QStringLiteral("ANALYZE Fixed_FuzhuInfo"));
        db.execute(QStringLiteral("ANALYZE Fixed_DepValue"));
    }
    // Read after the fill, so that the added months lie in the range; with no booked month at all
    // the range starts today.
    const QDate first = db.scalar(QStringLiteral("SELECT coalesce(min(make_date(LYear, LMonth, 1)), current_date) FROM Fixed_DepValue"))
                            .toDate();
    const QDate last = QDate::currentDate();

    auto* reg = new TFrmFixedList;
    reg->resize(1280, 800);
    reg->show();
    auto* sum = new TFrmFixedSum;
    sum->resize(1280, 800);
    sum->show();
    QApplication::processEvents();
    // The dates must be set before filter() is read below, or the bare statements and the form's
    // query would cover different ranges.
    sum->InOutDate1->setDate(first);
    sum->InOutDate2->setDate(last);

    AssetQueries::RegisterFilter all;
    all.all = true;
    // The texts are built once, outside the timing: the bare side pays for execution and reading
    // only.
    const QByteArray regSql = literalStatement(AssetQueries::registerSearch(OperatorScopes(), all));
    const QByteArray sumSql1 = literalStatement(AssetQueries::analysisByAsset(OperatorScopes(), sum->filter()));
    const QByteArray sumSql2 = literalStatement(AssetQueries::analysisByMonth(OperatorScopes(), sum->filter()));

    // the form's own range: the last 30 days
    auto* recent = new TFrmFixedSum;
    // Its dates are left as the form sets them.
    recent->resize(1280, 800);
    recent->show();
    QApplication::processEvents();
    const QByteArray recentSql1 = literalStatement(AssetQueries::analysisByAsset(OperatorScopes(), recent->filter()));
    const QByteArray recentSql2 = literalStatement(AssetQueries::analysisByMonth(OperatorScopes(), recent->filter()));

    std::vector<double> regForm, regBare, sumForm, sumBare, recentForm, recentBare;
    int recentRows1 = 0, recentRows2 = 0;
    int regRows = 0, rows1 = 0, rows2 = 0;
    for (int run = 0; run < runs; ++run) {
        regBare.push_back(libpqRead(pg, regSql, &regRows));
        // Started after the bare read, so it covers listAll() alone.
        Timer t1;
        reg->listAll();
        regForm.push_back(t1.ms());

        int r1 = 0, r2 = 0;
        // The two statements' times are added, since query() on the form fills both pages.
        sumBare.push_back(libpqRead(pg, sumSql1, &r1) + libpqRead(pg, sumSql2, &r2));
        rows1 = r1;
        rows2 = r2;
        Timer t2;
        sum->query();
        sumForm.push_back(t2.ms());

        recentBare.push_back(libpqRead(pg, recentSql1, &recentRows1) + libpqRead(pg, recentSql2, &recentRows2));
        Timer t3;
        recent->query();
        recentForm.push_back(t3.ms());
    }
    // Compares the last run's counts, while the forms still hold their rows.
    if (reg->ADOQuery1->recordCount() != regRows) std::fprintf(stderr, "the register listed %d rows, the query %d\n", reg->ADOQuery1->recordCount(), regRows);
    if (sum->ADOQuery1->recordCount() != rows1 || sum->ADOQuery2->recordCount() != rows2)
        std::fprintf(stderr, "the analysis listed %d/%d rows, the queries %d/%d\n", sum->ADOQuery1->recordCount(),
                     sum->ADOQuery2->recordCount(), rows1, rows2);

    db.RollbackTrans();
    std::printf("bench_assets: median of %d runs, %d assets added for the run\n", runs, std::max(extra, 0));
    std::printf("  register 查询全部: %d assets\n", regRows);
    row("register", regForm, regBare);
    std::printf("  analysis %s to %s: %d asset rows, %d month rows (with their total rows)\n",
                qPrintable(first.toString(Qt::ISODate)), qPrintable(last.toString(Qt::ISODate)), rows1, rows2);
    row("analysis", sumForm, sumBare);
    std::printf("  analysis of the last 30 days (the form's default): %d asset rows, %d month rows\n", recentRows1, recentRows2);
    row("30 days", recentForm, recentBare);
    // The forms have no parent to delete them, and widgets must be gone before the QApplication
    // inside bench is destroyed at the return.
    delete reg;
    delete sum;
    delete recent;
    return 0;
}
