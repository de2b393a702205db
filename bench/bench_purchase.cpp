// Figures of purchasing on a benchmark database (bench/make-bench-db):
//   save, print and approval of a 6-line purchase receipt (采购入库单) through the engine, each
//   beside the cheapest one-commit SQL of the same writes on the same connection
//   (bench_bare_steps.h: number, stock locks, header, lines, print marks, the "采购入库货款"
//   ledger row, approval, log), the rows of both compared after each receipt; each step's
//   time, its client's CPU time and its server process's (bench_cpu.h);
//   the purchase query (采购查询) for one month: the form's 查询 and its first paint beside a
//   hand-written statement of the same lines read by libpq with every value looked at.
// BRIXEL_DB_* name the server and the database; BRIXEL_BENCH_ROUNDS the number of documents
// (default 100), BRIXEL_BENCH_RUNS the runs of the query (best of, default 5),
// BRIXEL_BENCH_MONTH=YYYY-MM its month (default: the last whole month of the data). The
// receipts it writes stay in the database.
#include "bench_app.h"
#include "bench_bare_steps.h"
#include "bench_timing.h"
#include "bench_paint.h"
#include "DataModule.h"
#include "FrmCaigouChaXun.h"
#include "LoginState.h"
#include "PurchaseKinds.h"
#include "ShellServices.h"
#include "StockDocument.h"
#include "core/ProcessSetup.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <algorithm>
#include <cstdio>
#include <libpq-fe.h>
#include <vector>

using namespace stock;

namespace {

struct Goods {
    int code;
    QString self;
};

// The month's purchase lines as a hand-written statement would read them.
QByteArray bareQuery(const QDate& from, const QDate& to)
{
    return QStringLiteral(
               "select a.InOutRecnum, a.InOutNo, a.InOutType, a.InOutFlags, a.InOutDate, a.StoreID, a.ClientID, a.DepartID,"
               " a.OldInOutNo, a.UserName, a.UserTele, a.UserAddress, a.SonghuoDate, a.CheckDate, a.PrintDate, a.Note,"
               " a.DJMoneys, a.SYmoneys, a.NextSkDate, a.SYDate, a.ChangePriceDate,"
               " b.GoodsState, b.Amount, b.SalePrice, b.Notes, c.SelfCode, c.GoodsName, c.Model, c.Style, c.Unit,"
               " m.MuluName, s.TypeName as StoreName, b.Amount * b.SalePrice as Moneyes,"
               " coalesce(a.DJMoneys, 0) - coalesce(a.SYmoneys, 0) as WKmoneys,"
               " case a.InOutType when 11 then '入库单' when 12 then '退货单' when 13 then '调价单' end as InOutTypeName,"
               " case when coalesce(a.YewuFlag, 0) & 1 = 1 then '需拉货' else '' end"
               " || case when a.InOutFlags & 2 = 0 then '未打印' else '已打印' end"
               " || case when a.InOutFlags & 4 = 0 then '未审核' else '已审核' end as InoutName,"
               " p1.C_name as ZDManName, p2.C_name as SellManName, p3.C_name as CheckManName, p4.C_name as PrintManName,"
               " k.ClientName, d.DepartName"
               " from StoreGoodsInOut a"
               " join StoreGoodsInOutDetail b on a.InOutRecnum = b.InOutRecnum"
               " join GoodsInfoList c on b.GoodsCode = c.GoodsCode"
               " left join GoodsMulu m on m.MuluID = c.MuluID"
               " left join YansecimaKf s on s.StoreID = a.StoreID"
               " left join DepartPeson p1 on p1.C_code = a.ZDMan"
               " left join DepartPeson p2 on p2.C_code = a.SellMan"
               " left join DepartPeson p3 on p3.C_code = a.CheckMan"
               " left join DepartPeson p4 on p4.C_code = a.PrintMan"
               " left join ClientInfo k on k.ClientID = a.ClientID"
               " left join Department d on d.DepartID = a.DepartID"
               " where a.InOutType in (11, 12, 13) and a.InOutDate >= '%1' and a.InOutDate < '%2'"
               " order by a.InOutDate desc")
        .arg(from.toString(Qt::ISODate), to.addDays(1).toString(Qt::ISODate))
        .toUtf8();
}

// Save, print and approval of receipts, engine beside bare SQL. Returns non-zero on failure.
int receiptSteps(TDM_data& dm, int rounds)
{
    Connection& db = *dm.ADOConnection1;
    // the buyer; print and approval separate, ledger at print, no plan, no payment form
    dm.OperatorID = QStringLiteral("1001");
    for (const auto& [id, value] : {std::pair{SysParam::PrintSeparateFromApproval, 1}, {SysParam::LedgerPostingMoment, 0},
            {SysParam::NegativeStockAllowed, 0}, {SysParam::OrderQuantityMoment, 2},
            {SysParam::PurchasePaymentFormMoment, 0}}) dm.SysParams[int(id)] = value;
    Workstation env = Workstation::program();
    env.hasRight = [](int) { return true; };

    DataSet pick(db);
    pick.open(QStringLiteral("SELECT s.StoreID, s.GoodsCode, g.SelfCode FROM StoreGoodsShu s JOIN GoodsInfoList g ON g.GoodsCode = s.GoodsCode"
                             " WHERE s.GoodsState = '成品' AND g.GoodsFlag & 1 = 0 ORDER BY s.StoreID, s.CurrNumber DESC"));
    int store = 0;
    std::vector<Goods> goods;
    for (int i = 0; i < pick.recordCount() && goods.size() < 6; ++i) {
        const int s = pick.value(i, QStringLiteral("StoreID")).toInt();
        if (store && s != store) continue;
        store = s;
        goods.push_back({pick.value(i, QStringLiteral("GoodsCode")).toInt(), pick.value(i, QStringLiteral("SelfCode")).toString()});
    }
    if (goods.size() < 6) {
        std::fprintf(stderr, "no warehouse holds six goods\n");
        return 2;
    }
    const int supplier = db.scalar(QStringLiteral("SELECT min(ClientID) FROM ClientInfo WHERE LeixingFlag = 0")).toInt();
    if (supplier <= 0) {
        std::fprintf(stderr, "no supplier\n");
        return 2;
    }
    const QVariant counts = db.scalar(QStringLiteral("SELECT format('%s documents (%s purchase), %s lines', (SELECT count(*) FROM StoreGoodsInOut),"
                                                     " (SELECT count(*) FROM StoreGoodsInOut WHERE InOutType IN (11, 12, 13)),"
                                                     " (SELECT count(*) FROM StoreGoodsInOutDetail))"));
    std::printf("database %s: %s; warehouse %d, supplier %d, %d rounds\n", qPrintable(db.catalog()), qPrintable(counts.toString()), store,
                supplier, rounds);

    BareTimes engineTimes, bare;
    const BareKind kind{QStringLiteral("1001"), QStringLiteral("采购入库单"), QStringLiteral("采购入库单号："), QStringLiteral("采购入库货款"), 11, 2,
                        false};
    QList<int> codes;
    for (const Goods& g : goods) codes << g.code;
    const QString header = QStringLiteral("INSERT INTO StoreGoodsInOut (InOutNo, InOutType, InOutFlags, InOutDate, StoreID, ClientID, SellMan, ZDMan,"
                                          " UserName, UserTele, UserAddress, Note, YewuFlag, OldInOutNo, DJMoneys) VALUES (dbo.fn_GetDanCode(getdate(), 2),"
                                          " 11, 0, localtimestamp, :s, :c, :u, :u, '', '', '', 'bench', 0, '', 75) RETURNING InOutRecnum, InOutNo");
    const QString lines = QStringLiteral("INSERT INTO StoreGoodsInOutDetail (InOutRecnum, GoodsCode, GoodsState, Amount, SalePrice, Notes)"
                                         " SELECT :r, v.g, '成品', 10, 1.25, '' FROM (VALUES ")
        + sqlList(int(codes.size()), "(%1, :g%1::integer)") + QStringLiteral(") v(n, g) ORDER BY v.n");
    StockDocument doc(purchase::PurchaseReceiptKind::instance(), env);   // the form's engine, kept for every document it shows
    // reads the bare side's document as the form shows it (readAsShown)
    StockDocument reader(purchase::PurchaseReceiptKind::instance(), env);
    for (int round = 0; round < rounds; ++round) {
        auto engine = [&]() -> int {
            doc.startNew();
            doc.header().StoreID = store;
            doc.header().ClientID = supplier;
            doc.header().SellMan = QStringLiteral("1001");
            doc.header().Note = QStringLiteral("bench");
            for (const Goods& g : goods)
                if (!doc.putLine({g.self, QStringLiteral("成品"), QStringLiteral("10"), QStringLiteral("1.25"), QString(), {}})) return 0;
            return engineSteps(doc, db, engineTimes);
        };
        auto bareSide = [&] {
            return bareSteps(db, kind, store, codes, supplier, header, lines, bare, [&](int recnum) { readAsShown(reader, recnum); });
        };
        if (const int failed = benchRound(db, round, store, codes, engine, bareSide); failed != 0) return failed;
    }
    std::printf("6-line purchase receipt (medians of %d; CPU of the client's thread and of the server process, engine / bare):\n", rounds);
    costRow("save", engineTimes.save, bare.save);
    costRow("print", engineTimes.print, bare.print);
    costRow("approve", engineTimes.approve, bare.approve);
    std::printf("  rows written by the engine and the bare SQL: the same in all %d receipts\n", rounds);
    return 0;
}

int monthQuery(TDM_data& dm)
{
    dm.CanViewCost = true;
    PGconn* pg = dm.ADOConnection1->handle();
    const int runs = qEnvironmentVariableIntValue("BRIXEL_BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("BRIXEL_BENCH_RUNS") : 5;
    QDate from = QDate::fromString(qEnvironmentVariable("BRIXEL_BENCH_MONTH") + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
    if (!from.isValid()) {
        const QDate last = dm.ADOConnection1->scalar(QStringLiteral("SELECT max(InOutDate)::date FROM StoreGoodsInOut"
                                                                    " WHERE coalesce(Note, '') <> 'bench'")).toDate();
        from = QDate(last.year(), last.month(), 1).addMonths(-1);
    }
    const QDate to = from.addMonths(1).addDays(-1);
    const QByteArray bare = bareQuery(from, to);

    double bareMs = 1e300, queryMs = 1e300, paintMs = 1e300;
    int rows = 0, listed = 0;
    TFrmCaigouChaXun f;
    f.resize(1280, 800);
    f.show();
    QApplication::processEvents();
    f.CBZhidan->setChecked(true);
    f.CBDate->setCurrentIndex(0);
    f.InOutDate1->setDate(from);
    f.InOutDate2->setDate(to);
    PaintCount pc(f.DBGrid1->viewport());
    for (int run = 0; run < runs; ++run) {
        bareMs = std::min(bareMs, libpqRead(pg, bare, &rows));
        const int before = pc.paints;
        QElapsedTimer t;
        t.start();
        f.query();
        queryMs = std::min(queryMs, t.nsecsElapsed() / 1e6);
        untilPainted(pc, before);
        paintMs = std::min(paintMs, t.nsecsElapsed() / 1e6);
        listed = f.ADOQuery1->recordCount();
    }
    if (listed != rows) std::fprintf(stderr, "the form listed %d rows, the bare statement %d\n", listed, rows);
    std::printf("采购查询 of %s, %d lines, best of %d runs:\n", qPrintable(from.toString(QStringLiteral("yyyy-MM"))), rows, runs);
    std::printf("  bare SQL (libpq + every value) %8.1f ms   查询 %8.1f ms   ratio %5.2f   until painted %8.1f ms   ratio %5.2f\n",
                bareMs, queryMs, queryMs / bareMs, paintMs, paintMs / bareMs);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    BenchApp bench(argc, argv);
    if (!bench.connected()) return 2;
    TDM_data& dm = bench.dm;
    InstallShellServices();
    const int rounds = qEnvironmentVariableIntValue("BRIXEL_BENCH_ROUNDS") > 0 ? qEnvironmentVariableIntValue("BRIXEL_BENCH_ROUNDS") : 100;
    // the query first, on the history as generated
    if (const int r = monthQuery(dm)) return r;
    return receiptSteps(dm, rounds);
}
