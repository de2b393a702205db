// The delivery search ("配送查询") for one month of trips, offscreen, against the bare SQL of
// the same work: the trips of that month with their document, vehicle, people and fees,
// written by hand with the dates as literals and read by libpq with every value looked at.
// The form: created, shown (its filter boxes filled), then "查询" up to the grid's paint.
// Two months are timed, the first and the last whole month of the trips, so that a search
// whose cost grew with the history would show. Best of BRIXEL_BENCH_RUNS (5) runs,
// alternating. BRIXEL_DB_* name the database; BRIXEL_BENCH_MONTH=YYYY-MM takes that month
// for the last one (a database with a trip dated years ahead).
#include "bench_app.h"
#include "bench_paint.h"
#include "DataModule.h"
#include "FrmDeliverySearch.h"
#include "ShellServices.h"
#include "core/ProcessSetup.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEvent>
#include <cstdio>
#include <libpq-fe.h>

namespace {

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

// The same trips and columns as the search, by hand: the month's trips of documents that
// need transport and the other deliveries, with names, porters and the transfer address.
QByteArray bareSql(const QDate& from, const QDate& to)
{
    return QStringLiteral(
               "select a.InOutRecnum, a.InOutType, a.InOutDate, a.InOutNo, a.InOutFlags, a.YewuFlag, a.Note, a.SonghuoDate,"
               " a.CheckDate, coalesce(nullif(b.UserName, ''), a.UserName), coalesce(nullif(b.UserTele, ''), a.UserTele),"
               " case when a.InOutType = 2 then (select y.TypeName from StoreGoodsInOut o join YansecimaKf y on y.StoreID = o.StoreID"
               "  where o.InOutNo = a.InOutNo and (o.InOutFlags & 1) = 1 limit 1) || ' 到 ' || s.TypeName"
               "  else coalesce(nullif(b.UserAddress, ''), a.UserAddress) end,"
               " b.GoodsInfo, b.DelID, b.DelDate, b.DelCode, b.CarCPH, b.SongLaMan, b.GoodsNumber, b.TangNum, b.GongliNum,"
               " b.GuolvFee, b.OntherFee, b.AreFee, b.TruckageFee, b.ResultDate, b.DelFlag, b.NoSuceeNote, b.Notes, b.DelClassID,"
               " dr.C_name, dbo.fn_GetTruckManName(b.DelID), s.TypeName, sm.C_name, c.ClientName, d.DepartName, v.CarName,"
               " k.SBValues, a.InOutType"
               " from CarDelivery b"
               " left join lateral (select sd.* from StoreGoodsInOut sd where sd.InOutNo = b.InOutNo and b.DelClassID < 2"
               "  and (sd.YewuFlag & 1) = 1 and (sd.InOutFlags & 16) = 0"
               "  and ((sd.InOutType = 2 and (sd.InOutFlags & 1) = 0) or sd.InOutType in (11, 12, 16, 17)) offset 0) a on true"
               " left join YansecimaKf s on s.StoreID = a.StoreID left join ClientInfo c on c.ClientID = a.ClientID"
               " left join Department d on d.DepartID = a.DepartID left join CarListInfo v on v.CarCPH = b.CarCPH"
               " left join DepartPeson dr on dr.C_code = b.SongLaMan left join DepartPeson sm on sm.C_code = a.SellMan"
               " left join SBItemValue k on k.ItemID = 32 and k.ValueOrder = b.OntherType"
               " where (a.InOutRecnum is not null or b.DelClassID = 2)"
               " and b.DelDate >= '%1' and b.DelDate < '%2' order by b.DelDate desc, b.DelID desc")
        .arg(from.toString(Qt::ISODate), to.addDays(1).toString(Qt::ISODate))
        .toUtf8();
}

double ms(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

struct Figures {
    double bare = 1e300, read = 1e300, painted = 1e300;
    int rows = 0, listed = 0;
};

void measure(PGconn* pg, const QDate& from, const QDate& to, Figures& m)
{
    QElapsedTimer t;
    t.start();
    m.rows = libpqRead(pg, bareSql(from, to));
    m.bare = std::min(m.bare, ms(t));

    auto* f = new TFrmDeliverySearch;
    f->resize(1200, 800);
    PaintCount pc(f->DBGrid1->viewport());
    f->show();
    untilPainted(pc, 0);
    f->Filter->range1.check->setChecked(true);
    f->Filter->range1.from->setDate(from);
    f->Filter->range1.to->setDate(to);
    const int before = pc.paints;
    t.restart();
    f->QueryClick();
    m.read = std::min(m.read, ms(t));
    untilPainted(pc, before);
    m.painted = std::min(m.painted, ms(t));
    m.listed = f->ADOQuery1->recordCount();
    f->close();
    delete f;
}

void report(const char* what, const QDate& from, const Figures& m)
{
    std::printf("%s %s: %d trips (form listed %d)\n", what, qPrintable(from.toString(QStringLiteral("yyyy-MM"))), m.rows, m.listed);
    std::printf("  %-44s %9.1f ms\n", "bare SQL (libpq, every value)", m.bare);
    std::printf("  %-44s %9.1f ms\n", "form: 查询, the list read (sums, count)", m.read);
    std::printf("  %-44s %9.1f ms\n", "form: 查询 up to the grid's paint", m.painted);
    std::printf("  ratio list read, form / bare                  %9.2f\n", m.read / m.bare);
    std::printf("  ratio painted, form / bare                    %9.2f\n", m.painted / m.bare);
}

} // namespace

int main(int argc, char** argv)
{
    BenchApp bench(argc, argv);
    if (!bench.connected()) return 2;
    TDM_data& dm = bench.dm;
    InstallShellServices();
    PGconn* pg = dm.ADOConnection1->handle();

    const QDate first = dm.ADOConnection1->scalar(QStringLiteral("SELECT min(DelDate) FROM CarDelivery")).toDate();
    const QDate last = dm.ADOConnection1->scalar(QStringLiteral("SELECT max(DelDate) FROM CarDelivery")).toDate();
    if (!first.isValid()) {
        std::fprintf(stderr, "no trips\n");
        return 2;
    }
    // the first and the last whole month
    const QDate early(first.addMonths(1).year(), first.addMonths(1).month(), 1);
    QDate lateStart = QDate::fromString(qEnvironmentVariable("BRIXEL_BENCH_MONTH") + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
    if (!lateStart.isValid()) lateStart = QDate(last.year(), last.month(), 1).addMonths(-1);
    const QDate earlyEnd = early.addMonths(1).addDays(-1), lateEnd = lateStart.addMonths(1).addDays(-1);

    const int runs = qEnvironmentVariableIntValue("BRIXEL_BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("BRIXEL_BENCH_RUNS") : 5;
    Figures a, b;
    for (int run = 0; run < runs; ++run) {
        measure(pg, early, earlyEnd, a);
        measure(pg, lateStart, lateEnd, b);
    }
    const int trips = dm.ADOConnection1->scalar(QStringLiteral("SELECT count(*) FROM CarDelivery")).toInt();
    std::printf("bench_delivery_search: %d trips from %s to %s, best of %d runs\n", trips, qPrintable(first.toString(Qt::ISODate)),
                qPrintable(last.toString(Qt::ISODate)), runs);
    report("first month", early, a);
    report("last month ", lateStart, b);
    std::printf("  per trip, last / first month (form, painted)  %9.2f\n",
                (b.painted / std::max(1, b.rows)) / (a.painted / std::max(1, a.rows)));
    // how the form's statement reaches the month: by the trip-date index, not the history
    deliverylists::TripFilter filter;
    filter.range1 = {true, deliverylists::TripDelDateColumn, lateStart, lateEnd};
    const ListQuery q = deliverylists::searchQuery(DataScopes(), filter);
    SqlResult plan = dm.ADOConnection1->run(QStringLiteral("EXPLAIN ") + q.sql(), q.params());
    std::printf("plan of the form's statement (scans of CarDelivery):\n");
    while (plan.next()) {
        const QString l = plan.value(0).toString();
        if (l.contains(QStringLiteral(" on cardelivery b"), Qt::CaseInsensitive)) std::printf("  %s\n", qPrintable(l.trimmed()));
    }
    return 0;
}
