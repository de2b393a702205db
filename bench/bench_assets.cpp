// The asset register and the asset analysis against the bare SQL of the same result: the
// register's 查询全部 (every asset with its department and operator) and the analysis over
// the whole history (both pages: per asset and per year and month, with their total rows),
// each run through its form offscreen (statement, DataSet, display formats, counts) beside
// the same statements with their values written in, read by libpq with every value looked
// at. Median of BRIXEL_BENCH_RUNS runs (7). Reads only.
#include "bench_app.h"
#include "bench_paint.h"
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

namespace {

// The statement with its parameters written in as literals (longest names first, so that
// ":lq1" does not eat ":lq10").
QByteArray bare(const ListQuery& q)
{
    QString sql = q.sql();
    auto items = q.params().items();
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    for (const auto& [name, value] : items) {
        QString lit;
        if (value.isNull()) lit = QStringLiteral("NULL");
        else if (value.metaType().id() == QMetaType::QDateTime)
            lit = QLatin1Char('\'') + value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral("'::timestamp");
        else if (value.metaType().id() == QMetaType::Int || value.metaType().id() == QMetaType::LongLong) lit = value.toString();
        else lit = QLatin1Char('\'') + value.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
        sql.replace(name, lit);
    }
    return sql.toUtf8();
}

} // namespace

int main(int argc, char** argv)
{
    BenchApp bench(argc, argv);
    if (!bench.connected()) return 2;
    InstallFormStyling();
    RegisterAssetForms();
    Connection& db = *bench.dm.ADOConnection1;
    PGconn* pg = db.handle();
    const int runs = qEnvironmentVariableIntValue("BRIXEL_BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("BRIXEL_BENCH_RUNS") : 7;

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
    sum->InOutDate1->setDate(first);
    sum->InOutDate2->setDate(last);

    AssetQueries::RegisterFilter all;
    all.all = true;
    const QByteArray regSql = bare(AssetQueries::registerSearch(OperatorScopes(), all));
    const QByteArray sumSql1 = bare(AssetQueries::analysisByAsset(OperatorScopes(), sum->filter()));
    const QByteArray sumSql2 = bare(AssetQueries::analysisByMonth(OperatorScopes(), sum->filter()));

    std::vector<double> regForm, regBare, sumForm, sumBare;
    int regRows = 0, rows1 = 0, rows2 = 0;
    for (int run = 0; run < runs; ++run) {
        regBare.push_back(libpqRead(pg, regSql, &regRows));
        Timer t1;
        reg->listAll();
        regForm.push_back(t1.ms());

        int r1 = 0, r2 = 0;
        sumBare.push_back(libpqRead(pg, sumSql1, &r1) + libpqRead(pg, sumSql2, &r2));
        rows1 = r1;
        rows2 = r2;
        Timer t2;
        sum->query();
        sumForm.push_back(t2.ms());
    }
    if (reg->ADOQuery1->recordCount() != regRows) std::fprintf(stderr, "the register listed %d rows, the query %d\n", reg->ADOQuery1->recordCount(), regRows);
    if (sum->ADOQuery1->recordCount() != rows1 || sum->ADOQuery2->recordCount() != rows2)
        std::fprintf(stderr, "the analysis listed %d/%d rows, the queries %d/%d\n", sum->ADOQuery1->recordCount(),
                     sum->ADOQuery2->recordCount(), rows1, rows2);

    std::printf("bench_assets: median of %d runs\n", runs);
    std::printf("  register 查询全部: %d assets\n", regRows);
    row("register", regForm, regBare);
    std::printf("  analysis %s to %s: %d asset rows, %d month rows (with their total rows)\n",
                qPrintable(first.toString(Qt::ISODate)), qPrintable(last.toString(Qt::ISODate)), rows1, rows2);
    row("analysis", sumForm, sumBare);
    delete reg;
    delete sum;
    return 0;
}
