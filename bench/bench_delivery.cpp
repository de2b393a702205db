// Figures of the delivery road on a benchmark database (bench/make-bench-db):
//   the dispatch list (送货派工) and the open-trip list (配送取消) for one month, as the forms
//   build and open them (ListQuery with the filters and scopes, DataSet), beside the bare SQL
//   of the same rows read on the same connection; each for the last month of the history and
//   for a month four years earlier, so that a list's time is seen not to grow with history;
//   dispatch of one sales document with two vehicles and two porters, and settlement of one
//   of its trips, through the steps (DeliverySteps), each beside the bare SQL of the same work
//   (locks, stamps, numbers, trips, porters, log).
// BRIXEL_DB_* name the server and the database; BRIXEL_BENCH_ROUNDS the number of documents
// dispatched (default 50). The documents and trips it writes are removed again at the end.
#include "bench_timing.h"
#include "DataModule.h"
#include "DeliverySteps.h"
#include "LoginState.h"
#include "db/DataSet.h"
#include "lists/ListQuery.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace delivery;

namespace {

// A negative rows, the default, leaves the row count off, as the step figures have none. The
// program's median comes first, so a ratio above 1 means the program is slower: 12 ms against 8 ms
// prints 1.50.
void programRow(const char* what, const std::vector<double>& engine, const std::vector<double>& bare, int rows = -1)
{
    const double e = median(engine), b = median(bare);
    // A bare median of zero prints the ratio as 0.00 instead of dividing by it.
    std::printf("  %-28s program %8.2f ms   bare SQL %8.2f ms   ratio %5.2f", what, e, b, b > 0 ? e / b : 0.0);
    if (rows >= 0) std::printf("   (%d rows)", rows);
    std::printf("\n");
}

// The dispatch list of the delivery form for [from, to], as TFrmDeliverySong builds it.
ListQuery dispatchList(const QDate& from, const QDate& to)
{
    // The two texts are joined with a plain " and ", so the base must already end inside a where
    // clause. bareDispatch spells out the same selection by hand; a change to the rows wanted here
    // has to be made there too, or the ratio compares different work.
    ListQuery q(deliverysql::DocumentListBase() + QStringLiteral(" and ") + deliverysql::DeliveryDocuments());
    // mid(5) cuts the first five characters off the condition's text, the length of the " and "
    // used above. It counts characters and does not look at them, so a condition that began
    // differently would lose part of itself.
    q.where(DispatchCondition(1, 0).mid(5));
    q.dateRange(QStringLiteral("a.InOutDate"), from, to);
    // The scopes are read from DM_data when the query is built, so the data module must exist
    // before this is called. bareDispatch has no scope conditions, so an operator with limits
    // would make the two sides read different rows.
    q.departScope(OperatorScopes(), QStringLiteral("a")).storeScope(OperatorScopes(), QStringLiteral("a")).clientScope(DM_data->Scopes.customers, QStringLiteral("a"));
    return q.orderBy(QStringLiteral("a.InOutDate desc"));
}

// The open trips of the cancellation form for [from, to] (document date).
ListQuery openTrips(const QDate& from, const QDate& to)
{
    // The hand-written counterpart is bareTrips. The period limits the document's date,
    // a.InOutDate, and not the trip's own DelDate, so a late trip of an old document falls in the
    // old month.
    ListQuery q(deliverysql::TripListBase() + QStringLiteral(" and ") + deliverysql::OpenTrip());
    q.dateRange(QStringLiteral("a.InOutDate"), from, to);
    q.departScope(OperatorScopes(), QStringLiteral("a")).storeScope(OperatorScopes(), QStringLiteral("a")).clientScope(DM_data->Scopes.clients, QStringLiteral("a"));
    return q.orderBy(QStringLiteral("a.InOutDate desc"));
}

// The period is half open: :f is included, :t is not. The flag tests need bit 1 of YewuFlag set
// and bit 16 of InOutFlags clear. The lookups are left joins, so a document whose store, client,
// department or salesman is missing still gives a row. The goods text is a function call for each
// row, which is part of the work being compared.
const char* bareDispatch =
    "select a.InOutRecnum, a.InOutType, a.InOutDate, a.InOutNo, a.InOutFlags, a.YewuFlag, a.PrintDate, a.CheckDate, a.StoreID,"
    " a.ClientID, a.DepartID, a.SellMan, a.SellMan2, a.CheckMan, a.ZDMan, a.PrintMan, a.Note, a.UserName, a.UserTele, a.SonghuoDate,"
    " a.SongHuoCheckDate, a.SongHuoPdDate, a.SongDaoDate, a.QueRenDate, a.QuxiaoDate, 0 as msgflag,"
    " dbo.fn_GetDeliveryGoodsName(a.InOutRecnum, 0) as GoodsName, st.TypeName, cl.ClientName, dp.DepartName, sm.C_name,"
    " '销售出库单', a.UserAddress"
    " from StoreGoodsInOut a left join YansecimaKf st on st.StoreID = a.StoreID left join ClientInfo cl on cl.ClientID = a.ClientID"
    " left join Department dp on dp.DepartID = a.DepartID left join DepartPeson sm on sm.C_code = a.SellMan"
    " where a.YewuFlag & 1 = 1 and a.InOutFlags & 16 = 0 and a.InOutType in (16, 17) and a.SongHuoPdDate is null"
    " and a.SongHuoCheckDate is not null and a.InOutDate >= (:f) and a.InOutDate < (:t) order by a.InOutDate desc";

// CarDelivery is an inner join: a document with two open trips gives two rows and one without a
// trip gives none. A trip counts as open while ResultDate is null and bit 2 of DelFlag is clear,
// the same test the bare settlement counts with further down.
const char* bareTrips =
    "select a.InOutRecnum, a.InOutType, a.InOutDate, a.InOutNo, a.UserName, a.UserTele, a.SonghuoDate, a.Note, 0 as msgflag,"
    " dbo.fn_GetDeliveryGoodsName(a.InOutRecnum, 0), st.TypeName, cl.ClientName, dp.DepartName, sm.C_name, a.UserAddress,"
    " b.DelID, b.DelDate, b.DelCode, b.CarCPH, b.SongLaMan, b.GoodsNumber, b.TangNum, b.GongliNum, b.GuolvFee, b.OntherFee,"
    " b.AreFee, b.TruckageFee, x.C_name, dbo.fn_GetTruckManName(b.DelID)"
    " from StoreGoodsInOut a join CarDelivery b on a.InOutNo = b.InOutNo left join YansecimaKf st on st.StoreID = a.StoreID"
    " left join ClientInfo cl on cl.ClientID = a.ClientID left join Department dp on dp.DepartID = a.DepartID"
    " left join DepartPeson sm on sm.C_code = a.SellMan left join DepartPeson x on x.C_code = b.SongLaMan"
    " where a.YewuFlag & 1 = 1 and a.InOutFlags & 16 = 0 and a.InOutType in (11, 12, 16, 17)"
    " and b.ResultDate is null and b.DelFlag & 2 = 0 and a.InOutDate >= (:f) and a.InOutDate < (:t) order by a.InOutDate desc";

// Steps through the whole result so that the bare figure includes walking the rows, as opening a
// DataSet is measured for the program. No column value is read, and main ignores the count: the
// row numbers printed are the program's.
int readAll(SqlResult r)
{
    int n = 0;
    while (r.next()) ++n;
    return n;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    TDM_data dm;
    dm.DataModuleCreate();
    // Zero means connected. Any other value ends the run with exit code 2, before anything is
    // written.
    if (dm.ConnectStatus != 0) {
        std::fprintf(stderr, "no database (BRIXEL_DB_*)\n");
        return 2;
    }
    Connection& db = *dm.ADOConnection1;
    // An unset, unreadable, zero or negative value gives 50, since the Qt call returns 0 for text
    // that is not a number.
    const int rounds = qEnvironmentVariableIntValue("BRIXEL_BENCH_ROUNDS") > 0 ? qEnvironmentVariableIntValue("BRIXEL_BENCH_ROUNDS") : 50;
    // The bare statements write the same code, '1001', into their stamps and log rows as a
    // literal, so a change of operator has to be made in both places.
    dm.OperatorID = QStringLiteral("1001");
    // Set after DataModuleCreate, so that these values stand and the figures do not depend on the
    // settings of the database at hand. The bare SQL is written for this one combination.
    for (const auto& [id, value] : {std::pair{SysParam::DeliveryApproval, 1}, {SysParam::DispatchCondition, 0},
            {SysParam::DeliveryGoodsTextMode, 0}, {SysParam::DeliveryCancelScope, 0}}) dm.SysParams[int(id)] = value;

    const QDate last = db.scalar(QStringLiteral("SELECT max(InOutDate)::date FROM StoreGoodsInOut")).toDate();
    const QVariant counts = db.scalar(QStringLiteral("SELECT format('%s documents, %s needing transport, %s trips', (SELECT count(*) FROM StoreGoodsInOut),"
                                                     " (SELECT count(*) FROM StoreGoodsInOut WHERE YewuFlag & 1 = 1), (SELECT count(*) FROM CarDelivery))"));
    std::printf("database %s: %s; last day %s, %d rounds\n", qPrintable(db.catalog()), qPrintable(counts.toString()),
                qPrintable(last.toString(Qt::ISODate)), rounds);

    // ---- the lists
    for (int yearsBack : {0, 4}) {
        // Counted back from the newest document, not from today, so an old benchmark database
        // still gives a filled month. A last day of 2024-03-31 gives 2024-02-29 to 2024-03-31,
        // then 2020-02-29 to 2020-03-31: addMonths falls back to the last day of a shorter month.
        const QDate to = last.addYears(-yearsBack), from = to.addMonths(-1);
        std::vector<double> dE, dB, tE, tB;
        int dRows = 0, tRows = 0;
        // Program and bare SQL take turns within each pass, so a warming cache or a busy machine
        // touches both. Of eleven times the median is the sixth in order, which a slow first pass
        // does not move.
        for (int i = 0; i < 11; ++i) {
            {
                // The query text and the DataSet are made before the clock starts; only open() is
                // timed. The braces end the DataSet's life before the next measurement begins.
                const ListQuery q = dispatchList(from, to);
                DataSet list(db);
                Timer t;
                list.open(q.sql(), q.params());
                dE.push_back(t.ms());
                dRows = list.recordCount();
            }
            {
                Timer t;
                // The last day is included by passing midnight of the day after: with to = 31
                // March, :t is 1 April 00:00, and a document of 31 March 15:30 is still below it.
                readAll(db.run(QString::fromUtf8(bareDispatch), {{QStringLiteral(":f"), QDateTime(from, QTime(0, 0))},
                                                                 {QStringLiteral(":t"), QDateTime(to.addDays(1), QTime(0, 0))}}));
                dB.push_back(t.ms());
            }
            {
                const ListQuery q = openTrips(from, to);
                DataSet list(db);
                Timer t;
                list.open(q.sql(), q.params());
                tE.push_back(t.ms());
                tRows = list.recordCount();
            }
            {
                Timer t;
                readAll(db.run(QString::fromUtf8(bareTrips), {{QStringLiteral(":f"), QDateTime(from, QTime(0, 0))},
                                                             {QStringLiteral(":t"), QDateTime(to.addDays(1), QTime(0, 0))}}));
                tB.push_back(t.ms());
            }
        }
        std::printf("month %s .. %s\n", qPrintable(from.toString(Qt::ISODate)), qPrintable(to.toString(Qt::ISODate)));
        programRow("dispatch list", dE, dB, dRows);
        programRow("open-trip list", tE, tB, tRows);
    }

    // ---- the steps: documents of our own, removed at the end
    const QVariant store = db.scalar(QStringLiteral("SELECT min(StoreID) FROM YansecimaKf"));
    // min() gives the same store, client and goods on each run over unchanged data, and they are
    // looked up once, outside the timed blocks.
    const QVariant client = db.scalar(QStringLiteral("SELECT min(ClientID) FROM ClientInfo WHERE LeixingFlag = 1"));
    const QVariant goods = db.scalar(QStringLiteral("SELECT min(GoodsCode) FROM GoodsInfoList"));
    DataSet cars(db);
    cars.open(QStringLiteral("SELECT Recnum, CarCPH, JsyMan FROM CarListInfo WHERE CarFlag & 1 = 0 ORDER BY CarCPH LIMIT 2"));
    DataSet men(db);
    men.open(QStringLiteral("SELECT C_code FROM DepartPeson WHERE UserClass & 32 = 32 AND I_signed = 1 ORDER BY C_code LIMIT 2"));
    // Both result sets are indexed with 0 and 1 below, so fewer than two rows in either ends the
    // run here, before the first document is written.
    if (cars.recordCount() < 2 || men.recordCount() < 2) {
        std::fprintf(stderr, "no two vehicles and two porters\n");
        return 2;
    }
    DispatchInput in;
    in.tripClass = TripClass::Delivery;
    QStringList drivers;
    for (int i = 0; i < 2; ++i) {
        // The vehicle's third field stays empty. The drivers are kept in their own list, in the
        // order of the vehicles, for the settlement and for the bare inserts.
        in.vehicles << DispatchVehicle{cars.value(i, QStringLiteral("Recnum")).toInt(), cars.value(i, QStringLiteral("CarCPH")).toString(), QString()};
        drivers << cars.value(i, QStringLiteral("JsyMan")).toString();
        // No fee at dispatch: the porters' fees are given only at settlement, through a separate
        // list.
        in.porters << Porter{men.value(i, QStringLiteral("C_code")).toString(), QString(), std::nullopt};
    }
    // Writes a document that is ready for dispatch: type 16, YewuFlag 1, SongHuoCheckDate filled
    // and SongHuoPdDate not given, as the dispatch list asks. It is called outside the timers, so
    // its inserts are in neither figure.
    auto newDocument = [&](int n) {
        // Six digits padded with zeros: n = 7 gives BENCHPS000007. The prefix is what the clean-up
        // at the end searches for.
        const QString no = QStringLiteral("BENCHPS%1").arg(n, 6, 10, QLatin1Char('0'));
        const int r = db.scalar(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutNo, InOutType, InOutFlags, StoreID, ClientID, YewuFlag, SellMan,"
                                               " ZDMan, UserName, UserTele, UserAddress, PrintDate, SonghuoDate, SongHuoCheckDate, Note)"
                                               " VALUES (:no, 16, 3, :s, :c, 1, '1001', '1001', '李四', '13700003333', '新区建设路18号',"
                                               " getdate(), getdate(), getdate(), 'bench') RETURNING InOutRecnum"),
                                {{QStringLiteral(":no"), no}, {QStringLiteral(":s"), store}, {QStringLiteral(":c"), client}})
                          .toInt();
        db.execute(QStringLiteral("INSERT INTO StoreGoodsInOutDetail (InOutRecnum, GoodsCode, GoodsState, Amount, SalePrice)"
                                  " VALUES (:r, :g, '成品', 5000, 0.55), (:r, :g, '成品', 3000, 0.55)"),
                   {{QStringLiteral(":r"), r}, {QStringLiteral(":g"), goods}});
        return std::pair{r, no};
    };

    DeliverySteps steps(Workstation::program());
    std::vector<double> dispE, dispB, settleE, settleB;
    // Each round uses two fresh documents, an even number for the program and the next odd one for
    // the bare SQL: round 3 takes 6 and 7. Neither side can then meet a document the other has
    // already dispatched.
    for (int round = 0; round < rounds; ++round) {
        // the steps
        const auto [rec, no] = newDocument(2 * round);
        // The list is replaced, not added to; the vehicles and porters in the same input serve for
        // all rounds.
        in.documents = {DispatchDocument{rec, no, 16}};
        DispatchOutcome out;
        {
            Timer t;
            const StepResult r = steps.dispatch(in, out);
            dispE.push_back(t.ms());
            // One document with two vehicles must give two trips. The settlement takes trips[0],
            // so any other outcome stops the run with code 3. The time was taken before this
            // check, which keeps the test and its message out of it.
            if (!r || out.trips.size() != 2) { std::fprintf(stderr, "dispatch: %s\n", qPrintable(r.message() + out.summary(QString()))); return 3; }
        }
        TripInput s;
        // Only the first trip is settled and the second stays open; the bare side does the same
        // with ids[0].
        s.DelID = out.trips[0];
        s.vehicleId = in.vehicles[0].Recnum;
        s.CarCPH = in.vehicles[0].CarCPH;
        s.SongLaMan = drivers[0];
        s.result = TripInput::Result::Delivered;
        s.resultDate = QDateTime::currentDateTime();
        // These amounts are passed as text, while the bare update further down holds 120 and 18.5
        // as literals; the two must be changed together.
        s.AreFee = QStringLiteral("120");
        s.GongliNum = QStringLiteral("18.5");
        s.porters = {{in.porters[0].code, QString(), Currency::parse(QStringLiteral("30"))},
                     {in.porters[1].code, QString(), Currency::parse(QStringLiteral("45.5"))}};
        {
            Timer t;
            const StepResult r = steps.settle(TripClass::Delivery, s);
            settleE.push_back(t.ms());
            if (!r) { std::fprintf(stderr, "settle: %s\n", qPrintable(r.message())); return 3; }
        }

        // the same work in bare SQL
        const auto [rec2, no2] = newDocument(2 * round + 1);
        // Filled by the bare dispatch in vehicle order and declared outside its block, because the
        // bare settlement needs ids[0].
        QVector<int> ids;
        {
            Timer t;
            // Opened after the timer starts and committed before it is read, so the figure holds
            // the begin and the commit as well as the statements.
            Transaction tx(db);
            // The row stays locked until the commit. The values are not used; the statement stands
            // for the check and lock made before a dispatch.
            db.run(QStringLiteral("SELECT InOutRecnum, SongHuoPdDate, SongHuoCheckDate FROM StoreGoodsInOut WHERE InOutNo = :no FOR UPDATE"),
                   {{QStringLiteral(":no"), no2}});
            // Read once, then copied into both trips. next() must come before value(), as it moves
            // to the first row.
            SqlResult doc = db.run(QStringLiteral("SELECT a.UserName, a.UserTele, a.UserAddress, dbo.fn_GetDeliveryGoodsName(a.InOutRecnum, 0)"
                                                  " FROM StoreGoodsInOut a WHERE a.InOutRecnum = :r"),
                                   {{QStringLiteral(":r"), rec2}});
            doc.next();
            db.execute(QStringLiteral("UPDATE StoreGoodsInOut SET SongHuoPdDate = getdate(), SongHuoPdMan = '1001' WHERE InOutNo = :no"),
                       {{QStringLiteral(":no"), no2}});
            for (int v = 0; v < in.vehicles.size(); ++v) {
                // A number is fetched for each trip in a round trip of its own, so two vehicles
                // cost two calls.
                const QString code = db.scalar(QStringLiteral("SELECT dbo.fn_GetDanCode(getdate(), 15)")).toString();
                const int id = db.scalar(QStringLiteral("INSERT INTO CarDelivery (DelCode, DelClassID, DelDate, CarCPH, SongLaMan, InOutNo, InOutRecnum,"
                                                        " UserName, UserTele, UserAddress, GoodsInfo, InputMan) VALUES (:code, 0, getdate(), :car,"
                                                        " :man, :no, :r, :un, :ut, :ua, :gi, '1001') RETURNING DelID"),
                                         {{QStringLiteral(":code"), code}, {QStringLiteral(":car"), in.vehicles[v].CarCPH}, {QStringLiteral(":man"), drivers[v]},
                                          {QStringLiteral(":no"), no2}, {QStringLiteral(":r"), rec2}, {QStringLiteral(":un"), doc.value(0)},
                                          {QStringLiteral(":ut"), doc.value(1)}, {QStringLiteral(":ua"), doc.value(2)},
                                          {QStringLiteral(":gi"), doc.value(3)}})
                                   .toInt();
                // Each trip gets both porters: two vehicles make four rows, with TruckFee not
                // given yet.
                for (const Porter& p : in.porters)
                    db.execute(QStringLiteral("INSERT INTO CarDelivery_Detail (DelID, TruckMan) VALUES (:d, :m)"),
                               {{QStringLiteral(":d"), id}, {QStringLiteral(":m"), p.code}});
                ids << id;
            }
            db.execute(QStringLiteral("INSERT INTO z_sys_log (c_userid, c_menu, c_remarks) VALUES ('1001', '送货派工', :r)"),
                       {{QStringLiteral(":r"), QStringLiteral("销售单号：") + no2}});
            tx.commit();
            dispB.push_back(t.ms());
        }
        {
            Timer t;
            Transaction tx(db);
            // The document is locked before its trip, so two transactions on the same document
            // wait for each other here and not halfway through.
            db.run(QStringLiteral("SELECT InOutRecnum FROM StoreGoodsInOut WHERE InOutNo = :no FOR UPDATE"), {{QStringLiteral(":no"), no2}});
            db.run(QStringLiteral("SELECT DelCode, ResultDate, DelFlag FROM CarDelivery WHERE DelID = :d FOR UPDATE"), {{QStringLiteral(":d"), ids[0]}});
            // DelFlag | 1 sets one bit and keeps the others: 0 becomes 1, 4 becomes 5. Filling
            // ResultDate is what takes the trip out of the open ones.
            db.execute(QStringLiteral("UPDATE CarDelivery SET CarCPH = :car, SongLaMan = :man, ResultDate = :rd, ResultMan = '1001', DelFlag = DelFlag | 1,"
                                      " Notes = '', GoodsNumber = NULL, TangNum = NULL, AreFee = 120, TruckageFee = NULL, GongliNum = 18.5,"
                                      " GuolvFee = NULL, OntherFee = NULL WHERE DelID = :d"),
                       {{QStringLiteral(":car"), s.CarCPH}, {QStringLiteral(":man"), s.SongLaMan}, {QStringLiteral(":rd"), s.resultDate},
                        {QStringLiteral(":d"), ids[0]}});
            // The porters are replaced, not updated: the two rows from the dispatch go first, then
            // the two with fees are written.
            db.execute(QStringLiteral("DELETE FROM CarDelivery_Detail WHERE DelID = :d"), {{QStringLiteral(":d"), ids[0]}});
            // p.fee is dereferenced without a test, so this loop must run over s.porters, whose
            // fees are filled, and not over in.porters, where they are empty.
            for (const Porter& p : s.porters)
                db.execute(QStringLiteral("INSERT INTO CarDelivery_Detail (DelID, TruckMan, TruckFee) VALUES (:d, :m, :f)"),
                           {{QStringLiteral(":d"), ids[0]}, {QStringLiteral(":m"), p.code}, {QStringLiteral(":f"), p.fee->toVariant()}});
            // Counts the document's trips still open, which is 1 here, the second vehicle's. The
            // answer is dropped; only the cost of asking matters.
            db.scalar(QStringLiteral("SELECT count(*) FROM CarDelivery WHERE InOutNo = :no AND ResultDate IS NULL AND DelFlag & 2 = 0"),
                      {{QStringLiteral(":no"), no2}});
            db.execute(QStringLiteral("INSERT INTO z_sys_log (c_userid, c_menu, c_remarks) VALUES ('1001', '送达核算', :r)"),
                       {{QStringLiteral(":r"), QStringLiteral("配送单号：") + QString::number(ids[0])}});
            tx.commit();
            settleB.push_back(t.ms());
        }
    }
    std::printf("steps\n");
    programRow("dispatch (1 doc, 2 vehicles)", dispE, dispB);
    programRow("settle one trip", settleE, settleB);

    // ---- clean up what the run wrote
    db.execute(QStringLiteral("DELETE FROM CarDelivery_Detail WHERE DelID IN (SELECT DelID FROM CarDelivery WHERE InOutNo LIKE 'BENCHPS%')"));
    // Must follow the delete of the porter rows, which finds them through CarDelivery: with the
    // trips gone first, it would match nothing.
    db.execute(QStringLiteral("DELETE FROM CarDelivery WHERE InOutNo LIKE 'BENCHPS%'"));
    // The same order for the sales lines, which are found through their document's InOutRecnum.
    db.execute(QStringLiteral("DELETE FROM StoreGoodsInOutDetail WHERE InOutRecnum IN (SELECT InOutRecnum FROM StoreGoodsInOut WHERE InOutNo LIKE 'BENCHPS%')"));
    // Going by prefix and not by the numbers of this run also removes documents left by a run that
    // stopped early, whose numbers would otherwise come up again, since each run counts from 0.
    db.execute(QStringLiteral("DELETE FROM StoreGoodsInOut WHERE InOutNo LIKE 'BENCHPS%'"));
    return 0;
}
