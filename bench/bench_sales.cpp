// Figures of the sales steps on a benchmark database (bench/make-bench-db):
//   save, print, approval and the cash receipt of a 6-line sales outbound document with two
//   salesmen through the engine (SalesDocument, SalesReceipt), each beside the cheapest
//   one-commit SQL of the same writes on the same connection (bench_bare_sale.h: number,
//   stock locks and test, header, lines with cost, list price, discount and both commissions,
//   print marks, ledger rows, approval, money row, log), the rows of both compared after each
//   sale (the program stops at the first difference); each step's time, its client's CPU time
//   and its server process's (bench_cpu.h), and the CPU time of a whole sale: the lines typed
//   (the document started and its six goods found by number), save, print, approval and receipt;
//   the price look-up dbo.fn_GetSellPrice per call: a customer's price list, a customer
//   without settings, and a promotion limited to a total quantity, whose look-up sums the
//   customer's sales of the goods over the promotion's period (the last 365 days).
// BRIXEL_DB_* name the server and the database; BRIXEL_BENCH_ROUNDS the number of documents
// (default 100). The documents it writes stay in the database; the promotion it adds for
// the look-up is removed again.
#include "bench_bare_sale.h"
#include "bench_timing.h"
#include "DataModule.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace sales;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    TDM_data dm;
    dm.DataModuleCreate();
    if (dm.ConnectStatus != 0) {
        std::fprintf(stderr, "no database (BRIXEL_DB_*)\n");
        return 2;
    }
    Connection& db = *dm.ADOConnection1;
    const int rounds = qEnvironmentVariableIntValue("BRIXEL_BENCH_ROUNDS") > 0 ? qEnvironmentVariableIntValue("BRIXEL_BENCH_ROUNDS") : 100;

    // the manager, under the parameters both sides run with (bench_bare_sale.h)
    dm.OperatorID = QStringLiteral("1001");
    benchSaleParameters(dm);
    Workstation env = Workstation::program();
    env.hasRight = [](int) { return true; };

    DataSet pick(db);
    pick.open(QStringLiteral("SELECT s.StoreID, s.GoodsCode, g.SelfCode FROM StoreGoodsShu s JOIN GoodsInfoList g ON g.GoodsCode = s.GoodsCode"
                             " WHERE s.GoodsState = '成品' AND g.GoodsFlag & 1 = 0"
                             " AND s.CurrNumber - dbo.fn_StoreNumber_KD(s.StoreID, s.GoodsCode, '成品', 0) >= :need"
                             " ORDER BY s.StoreID, s.CurrNumber DESC"),
              {{QStringLiteral(":need"), 2 * rounds + 10}});
    BareSale sale;
    sale.op = QStringLiteral("1001");
    for (int i = 0; i < pick.recordCount() && sale.goods.size() < 6; ++i) {
        const int s = pick.value(i, QStringLiteral("StoreID")).toInt();
        if (sale.store && s != sale.store) continue;
        sale.store = s;
        sale.goods << pick.value(i, QStringLiteral("GoodsCode")).toInt();
        sale.selfCodes << pick.value(i, QStringLiteral("SelfCode")).toString();
    }
    if (sale.goods.size() < 6) {
        std::fprintf(stderr, "no warehouse holds six goods with %d units to spare\n", 2 * rounds + 10);
        return 2;
    }
    // a customer with a price list, two salesmen, the cashier's department and cash account
    sale.client = db.scalar(QStringLiteral("SELECT coalesce((SELECT min(ClientID) FROM SellTypeSet WHERE SetClassID = 0),"
                                           " (SELECT min(ClientID) FROM ClientInfo WHERE LeixingFlag = 1))")).toInt();
    DataSet men(db);
    men.open(QStringLiteral("SELECT C_code FROM DepartPeson WHERE UserClass & 2 = 2 AND I_signed = 1 ORDER BY C_code LIMIT 2"));
    if (men.recordCount() < 2) {
        std::fprintf(stderr, "no two salesmen\n");
        return 2;
    }
    sale.man1 = men.value(0, QStringLiteral("C_code")).toString();
    sale.man2 = men.value(1, QStringLiteral("C_code")).toString();
    sale.depart = db.scalar(QStringLiteral("SELECT min(DepartID) FROM Department")).toInt();
    sale.cash = db.scalar(QStringLiteral("SELECT min(KemuID) FROM CanshuInit WHERE KemuFlag = 2")).toInt();
    const QVariant counts = db.scalar(QStringLiteral("SELECT format('%s documents, %s lines, %s settings', (SELECT count(*) FROM StoreGoodsInOut),"
                                                     " (SELECT count(*) FROM StoreGoodsInOutDetail), (SELECT count(*) FROM SellTypeSet))"));
    std::printf("database %s: %s; warehouse %d, customer %d, %d rounds\n", qPrintable(db.catalog()), qPrintable(counts.toString()),
                sale.store, sale.client, rounds);

    std::vector<StepCost> costs[2][5];   // [engine, bare][step]
    std::vector<StepCost> cycles[2];     // a sale's steps together, the engine's lines typed with them
    sales::SalesDocument doc(env);   // the clerk's sales form, open all day
    sales::SalesDocument reader(env);   // reads the bare side's sale as the form shows it (readAsShown)
    for (int round = 0; round < rounds; ++round) {
        auto engine = [&] {
            QString why;
            StepCost cycle{0, 0, 0};   // the sum of its steps
            const int recnum = engineSale(env, doc, sale,
                                          [&](BareStep step, const StepCost& c) {
                                              costs[0][int(step)].push_back(c);
                                              cycle += c;
                                          },
                                          &why);
            if (!recnum) std::fprintf(stderr, "%s\n", qPrintable(why));
            cycles[0].push_back(cycle);
            return recnum;
        };
        auto bare = [&] {
            StepCost cycle{0, 0, 0};   // the sum of its steps
            const int recnum = bareSale(
                db, sale,
                [&](BareStep step, const StepCost& c) {
                    costs[1][int(step)].push_back(c);
                    cycle += c;
                },
                true, [&](int recnum) { readAsShown(reader, recnum); });
            cycles[1].push_back(cycle);
            return recnum;
        };
        if (const int failed = benchRound(db, round, sale.store, sale.goods, engine, bare); failed != 0) return failed;
    }
    std::printf("6-line sales outbound document, two salesmen, received in cash (medians of %d; CPU of the client's thread and of the"
                " server process, engine / bare):\n",
                rounds);
    costRow("save", costs[0][0], costs[1][0]);
    costRow("print", costs[0][1], costs[1][1]);
    costRow("approve", costs[0][2], costs[1][2]);
    costRow("receipt", costs[0][3], costs[1][3]);
    std::printf("  the engine's lines typed (the document started, six goods found): %.2f ms, CPU client %.3f ms, server %.3f ms\n", median(wallTimes(costs[0][4])),
                clientMedian(costs[0][4]), serverMedian(costs[0][4]));
    std::printf("  client CPU per sale cycle (lines typed, save, print, approval, receipt): %s\n",
                cpuPair(clientMedian(cycles[0]), clientMedian(cycles[1])).constData());
    {
        // by the side that went first in the round (benchRound: the engine in even rounds):
        // the side that comes second follows the other's sale, the first the round before's checks
        std::vector<StepCost> first[2], second[2];
        for (int side = 0; side < 2; ++side)
            for (size_t i = 0; i < cycles[side].size(); ++i)
                ((i % 2 == 0) == (side == 0) ? first : second)[side].push_back(cycles[side][i]);
        std::printf("    the engine first: %s; the bare SQL first: %s\n", cpuPair(clientMedian(first[0]), clientMedian(second[1])).constData(),
                    cpuPair(clientMedian(second[0]), clientMedian(first[1])).constData());
    }
    std::printf("  server CPU per sale cycle: %s\n", cpuPair(serverMedian(cycles[0]), serverMedian(cycles[1])).constData());
    std::printf("  rows written by the engine and the bare SQL: the same in all %d sales\n", rounds);

    // ---- price look-ups
    DataSet listed(db);
    listed.open(QStringLiteral("SELECT ClientID, GoodsCode FROM SellTypeSet WHERE SetClassID = 0 ORDER BY SetID"));
    // the last day of the generated business (the documents written above carry today's date)
    const QDateTime day = db.scalar(QStringLiteral("SELECT max(InOutDate) FROM StoreGoodsInOut WHERE InOutType = 16"
                                                   " AND coalesce(Note, '') <> 'bench'")).toDateTime();
    DataSet customers(db);
    customers.open(QStringLiteral("SELECT ClientID FROM ClientInfo WHERE LeixingFlag = 1 AND ClientID NOT IN"
                                  " (SELECT ClientID FROM SellTypeSet WHERE ClientID IS NOT NULL) ORDER BY ClientID"));
    DataSet allGoods(db);
    allGoods.open(QStringLiteral("SELECT GoodsCode FROM GoodsInfoList WHERE GoodsFlag & 1 = 0 ORDER BY GoodsCode"));
    // the busiest customer-and-goods pair of the last year gets a promotion over that year,
    // limited far above what it bought, so every look-up sums its sales of the year
    DataSet busy(db);
    busy.open(QStringLiteral("SELECT h.ClientID, d.GoodsCode, sum(d.Amount) AS sold, count(*) AS n FROM StoreGoodsInOut h"
                             " JOIN StoreGoodsInOutDetail d ON d.InOutRecnum = h.InOutRecnum"
                             " WHERE h.InOutType = 16 AND h.InOutDate >= :from AND h.InOutDate < :to AND h.ClientID IS NOT NULL"
                             " GROUP BY 1, 2 ORDER BY 4 DESC LIMIT 1"),
              {{QStringLiteral(":from"), QDateTime(day.date().addDays(-365), QTime(0, 0))},
               {QStringLiteral(":to"), QDateTime(day.date().addDays(1), QTime(0, 0))}});
    const int promoClient = busy.value(0, QStringLiteral("ClientID")).toInt();
    const int promoGoods = busy.value(0, QStringLiteral("GoodsCode")).toInt();
    const int promoId = db.scalar(QStringLiteral("INSERT INTO SellTypeSet (SetClassID, ClientID, GoodsCode, SetValue, SetNumber, BeginDate, EndDate)"
                                                 " VALUES (1, :c, :g, 90, :n, :b, :e) RETURNING SetID"),
                                  {{QStringLiteral(":c"), promoClient}, {QStringLiteral(":g"), promoGoods},
                                   {QStringLiteral(":n"), (Currency::fromVariant(busy.value(0, QStringLiteral("sold"))) * 10).toVariant()},
                                   {QStringLiteral(":b"), QDateTime(day.date().addDays(-365), QTime(0, 0))}, {QStringLiteral(":e"), day}})
                            .toInt();

    const int docsInPeriod = db.scalar(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE ClientID = :c AND InOutDate >= :from"
                                                      " AND InOutDate < :to"),
                                       {{QStringLiteral(":c"), promoClient},
                                        {QStringLiteral(":from"), QDateTime(day.date().addDays(-365), QTime(0, 0))},
                                        {QStringLiteral(":to"), QDateTime(day.date().addDays(1), QTime(0, 0))}})
                                 .toInt();
    QRandomGenerator rnd(20200306);
    std::vector<double> hit, miss, promo;
    const QString lookup = QStringLiteral("SELECT dbo.fn_GetSellPrice(:c, 0, :g, :d, 0)");
    for (int i = 0; i < 2000; ++i) {
        if (listed.recordCount() > 0) {
            const int r = int(rnd.bounded(listed.recordCount()));
            Timer t;
            db.scalar(lookup, {{QStringLiteral(":c"), listed.value(r, QStringLiteral("ClientID"))},
                               {QStringLiteral(":g"), listed.value(r, QStringLiteral("GoodsCode"))}, {QStringLiteral(":d"), day}});
            hit.push_back(t.ms());
        }
        if (customers.recordCount() > 0 && allGoods.recordCount() > 0) {
            const QVariant c = customers.value(int(rnd.bounded(customers.recordCount())), QStringLiteral("ClientID"));
            const QVariant g = allGoods.value(int(rnd.bounded(allGoods.recordCount())), QStringLiteral("GoodsCode"));
            Timer t;
            db.scalar(lookup, {{QStringLiteral(":c"), c}, {QStringLiteral(":g"), g}, {QStringLiteral(":d"), day}});
            miss.push_back(t.ms());
        }
        Timer t;
        db.scalar(lookup, {{QStringLiteral(":c"), promoClient}, {QStringLiteral(":g"), promoGoods}, {QStringLiteral(":d"), day}});
        promo.push_back(t.ms());
    }
    db.execute(QStringLiteral("DELETE FROM SellTypeSet WHERE SetID = :id"), {{QStringLiteral(":id"), promoId}});
    std::printf("price look-up dbo.fn_GetSellPrice (medians of 2000, day %s):\n", qPrintable(day.date().toString(Qt::ISODate)));
    std::printf("  customer's price list                        %7.3f ms\n", median(hit));
    std::printf("  customer without settings (list price)       %7.3f ms\n", median(miss));
    std::printf("  limited promotion, %5d lines of the goods among %d documents in its period  %7.3f ms\n",
                busy.value(0, QStringLiteral("n")).toInt(), docsInPeriod, median(promo));
    return 0;
}
