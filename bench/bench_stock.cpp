// Figures of the stock-document steps on a benchmark database (bench/make-bench-db):
//   save, print and approval of a 6-line other stock-out document through the engine,
//   each beside the cheapest one-commit SQL of the same writes on the same connection
//   (bench_bare_steps.h: number, stock locks and test, header, lines, flags, ledger row,
//   log), the rows of both compared after each document; each step's time, its client's CPU
//   time and its server process's (bench_cpu.h);
//   the stock look-up of the save test (current stock, held quantity, goods flag) and the
//   held quantity alone, per call.
// BRIXEL_DB_* name the server and the database; BRIXEL_BENCH_ROUNDS the number of documents
// (default 100). With --check the program also recomputes every balance from the approved
// documents and reports the keys that disagree. The documents it writes stay in the
// database (each takes one unit of six goods that have stock to spare).
#include "bench_bare_steps.h"
#include "bench_timing.h"
#include "DataModule.h"
#include "LoginState.h"
#include "StockDocument.h"
#include "StockKinds.h"
#include "StockTexts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace stock;

namespace {

struct Goods {
    int code;
    QString self;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    const bool check = app.arguments().contains(QStringLiteral("--check"));
    TDM_data dm;
    dm.DataModuleCreate();
    if (dm.ConnectStatus != 0) {
        std::fprintf(stderr, "no database (BRIXEL_DB_*)\n");
        return 2;
    }
    Connection& db = *dm.ADOConnection1;
    const int rounds = qEnvironmentVariableIntValue("BRIXEL_BENCH_ROUNDS") > 0 ? qEnvironmentVariableIntValue("BRIXEL_BENCH_ROUNDS") : 100;

    // the warehouse operator; print and approval separate, ledger at print, approval tests stock
    dm.OperatorID = QStringLiteral("5001");
    dm.SysParams[int(SysParam::PrintSeparateFromApproval)] = 1;
    dm.SysParams[int(SysParam::LedgerPostingMoment)] = 0;
    dm.SysParams[int(SysParam::NegativeStockAllowed)] = 0;
    dm.SysParams[int(SysParam::OrderQuantityMoment)] = 2;
    Workstation env = Workstation::program();
    env.hasRight = [](int) { return true; };

    // six goods of one warehouse with stock to spare for every round, twice (engine and bare)
    DataSet pick(db);
    pick.open(QStringLiteral("SELECT s.StoreID, s.GoodsCode, g.SelfCode FROM StoreGoodsShu s JOIN GoodsInfoList g ON g.GoodsCode = s.GoodsCode"
                             " WHERE s.GoodsState = '成品' AND g.GoodsFlag & 1 = 0"
                             " AND s.CurrNumber - dbo.fn_StoreNumber_KD(s.StoreID, s.GoodsCode, '成品', 0) >= :need"
                             " ORDER BY s.StoreID, s.CurrNumber DESC"),
              {{QStringLiteral(":need"), 2 * rounds + 10}});
    int store = 0;
    std::vector<Goods> goods;
    for (int i = 0; i < pick.recordCount() && goods.size() < 6; ++i) {
        const int s = pick.value(i, QStringLiteral("StoreID")).toInt();
        if (store && s != store) continue;
        store = s;
        goods.push_back({pick.value(i, QStringLiteral("GoodsCode")).toInt(), pick.value(i, QStringLiteral("SelfCode")).toString()});
    }
    if (goods.size() < 6) {
        std::fprintf(stderr, "no warehouse holds six goods with %d units to spare\n", 2 * rounds + 10);
        return 2;
    }
    const int client = db.scalar(QStringLiteral("SELECT min(ClientID) FROM ClientInfo WHERE LeixingFlag <> 0")).toInt();
    const QVariant counts = db.scalar(QStringLiteral("SELECT format('%s documents, %s lines', (SELECT count(*) FROM StoreGoodsInOut),"
                                                     " (SELECT count(*) FROM StoreGoodsInOutDetail))"));
    std::printf("database %s: %s; warehouse %d, %d rounds\n", qPrintable(db.catalog()), qPrintable(counts.toString()), store, rounds);

    BareTimes engineTimes, bare;
    const BareKind kind{QStringLiteral("5001"), QStringLiteral("其他出库单"), QStringLiteral("其他出库单号："), QStringLiteral("其他出库货款"), 1, 10,
                        true};
    QList<int> codes;
    for (const Goods& g : goods) codes << g.code;
    const QString header = QStringLiteral("INSERT INTO StoreGoodsInOut (InOutNo, InOutType, InOutFlags, InOutDate, StoreID, ClientID, SellMan, ZDMan,"
                                          " UserName, UserTele, UserAddress, Note, DJMoneys) VALUES (dbo.fn_GetDanCode(getdate(), 10), 1, 1,"
                                          " localtimestamp, :s, :c, :u, :u, '', '', '', 'bench', 75) RETURNING InOutRecnum, InOutNo");
    const QString lines = QStringLiteral("INSERT INTO StoreGoodsInOutDetail (InOutRecnum, GoodsCode, GoodsState, Amount, SalePrice, CBPrice, Notes)"
                                         " SELECT :r, v.g, '成品', 1, 12.5, dbo.fn_StoreNumber_CB(:s, v.g, '成品', 1), '' FROM (VALUES ")
        + sqlList(int(codes.size()), "(%1, :g%1::integer)") + QStringLiteral(") v(n, g) ORDER BY v.n");
    StockDocument doc(OtherStockOutKind::instance(), env);   // the form's engine, kept for every document it shows
    // reads the bare side's document as the form shows it (readAsShown)
    StockDocument reader(OtherStockOutKind::instance(), env);
    for (int round = 0; round < rounds; ++round) {
        auto engine = [&]() -> int {
            doc.startNew();
            doc.header().StoreID = store;
            doc.header().ClientID = client;
            doc.header().SellMan = QStringLiteral("5001");
            doc.header().Note = QStringLiteral("bench");
            for (const Goods& g : goods)
                if (!doc.putLine({g.self, QStringLiteral("成品"), QStringLiteral("1"), QStringLiteral("12.5"), QString(), {}})) return 0;
            return engineSteps(doc, db, engineTimes);
        };
        auto bareSide = [&] {
            return bareSteps(db, kind, store, codes, client, header, lines, bare, [&](int recnum) { readAsShown(reader, recnum); });
        };
        if (const int failed = benchRound(db, round, store, codes, engine, bareSide); failed != 0) return failed;
    }
    std::printf("6-line other stock-out document (medians of %d; CPU of the client's thread and of the server process, engine / bare):\n", rounds);
    costRow("save", engineTimes.save, bare.save);
    costRow("print", engineTimes.print, bare.print);
    costRow("approve", engineTimes.approve, bare.approve);
    std::printf("  rows written by the engine and the bare SQL: the same in all %d documents\n", rounds);

    // ---- stock look-ups at random goods of every warehouse
    DataSet all(db);
    all.open(QStringLiteral("SELECT StoreID, GoodsCode FROM StoreGoodsShu WHERE GoodsState = '成品' ORDER BY 1, 2"));
    QRandomGenerator rnd(20200306);
    std::vector<double> full, heldOnly;
    for (int i = 0; i < 2000 && all.recordCount() > 0; ++i) {
        const int r = int(rnd.bounded(all.recordCount()));
        const SqlParams kp{{QStringLiteral(":s"), all.value(r, QStringLiteral("StoreID"))},
                           {QStringLiteral(":g"), all.value(r, QStringLiteral("GoodsCode"))}};
        Timer t;
        DataSet one(db);
        one.open(QStringLiteral("SELECT dbo.fn_StoreNumber_DQ(:s, GoodsCode, '成品') AS KC, dbo.fn_StoreNumber_KD(:s, GoodsCode, '成品', 0) AS KD,"
                                " GoodsFlag FROM GoodsInfoList WHERE GoodsCode = :g"),
                 kp);
        full.push_back(t.ms());
        Timer h;
        db.scalar(QStringLiteral("SELECT dbo.fn_StoreNumber_KD(:s, :g, '成品', 0)"), kp);
        heldOnly.push_back(h.ms());
    }
    const int open = db.scalar(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutFlags & 4 = 0")).toInt();
    std::printf("stock look-up (medians of %zu, %d documents not approved):\n", full.size(), open);
    std::printf("  save-test statement (KC, KD, flag)  %7.3f ms\n", median(full));
    std::printf("  held quantity alone (KD)            %7.3f ms\n", median(heldOnly));

    if (check) {
        Timer t;
        const int bad = db.scalar(QStringLiteral("SELECT count(*) FROM dbo.fn_StockDifferences()")).toInt();
        const int held = db.scalar(QStringLiteral("SELECT count(*) FROM dbo.fn_StockHeldDifferences()")).toInt();
        std::printf("balances recomputed from the documents: %d stock keys and %d held keys disagree (%.0f ms)\n", bad, held, t.ms());
    }
    return 0;
}
