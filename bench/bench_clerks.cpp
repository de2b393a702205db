// Sales a second under many clerks at once: each simulated clerk is a process of its own with
// its own connection that sells, prints and approves 6-line sales outbound documents of the
// same six goods in one warehouse, one after the other, for a fixed time; first through the
// sales engine (SalesDocument: the lines typed, save, print, approval), then as the bare SQL
// of the same writes (bench_sales' replay: stock locks and test, number, header, lines with
// their commissions, print marks, ledger row, approval, log lines; one commit a step). Every
// clerk waits on the same stock keys, so what a step does while it holds them sets the pace.
//
//   BRIXEL_DB_NAME=bench5y build/bench/bench_clerks
//
// BRIXEL_BENCH_CLERKS: the numbers of clerks (default "50,100,150"); BRIXEL_BENCH_SECONDS: the
// time each run sells (default 20); BRIXEL_BENCH_PASSES: how often the engine and the bare
// replay alternate at each number (default 1). The documents it writes stay in the database.
#include "bench_bare_sale.h"
#include "bench_timing.h"
#include "DataModule.h"
#include "LoginState.h"
#include "SalesDocument.h"
#include "SalesKinds.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <QThread>
#include <cstdio>
#include <memory>
#include <vector>

using namespace sales;

namespace {

struct Setup {
    int store = 0, client = 0;
    QString man1, man2;
    QList<int> goods;
    QStringList selfCodes;
};

// The same work as bench_sales' bare SQL, one sale.
void bareSale(Connection& db, const Setup& s)
{
    ::bareSale(db, BareSale{s.store, s.client, s.man1, s.man2, s.goods}, [](BareStep, double) {});
}

// One sale through the engine, as the sales form runs it: the lines typed, save, print, approval.
bool engineSale(const Workstation& env, const Setup& s)
{
    SalesDocument doc(env);
    doc.startNew();
    doc.header().StoreID = s.store;
    doc.header().ClientID = s.client;
    doc.header().SellMan = s.man1;
    doc.header().setExtra(salescol::SellMan2, s.man2);
    doc.header().Note = QStringLiteral("bench");
    for (const QString& self : s.selfCodes)
        if (!doc.putLine({self, QStringLiteral("成品"), QStringLiteral("1"), QStringLiteral("12.5"), QString(),
                          {{salescol::OldSalePrice, QStringLiteral("13")}, {salescol::Discount, QStringLiteral("0.9615")}}}))
            return false;
    return doc.save() && doc.print() && doc.approve();
}

// A clerk: sells from start until end (milliseconds since the epoch), prints "sales failures".
int clerk(TDM_data& dm, bool engine, const Setup& s, qint64 start, qint64 end)
{
    Connection& db = *dm.ADOConnection1;
    Workstation env = Workstation::program();
    env.hasRight = [](int) { return true; };
    while (QDateTime::currentMSecsSinceEpoch() < start) QThread::msleep(5);
    int sales = 0, failures = 0;
    while (QDateTime::currentMSecsSinceEpoch() < end) {
        bool done = false;
        try {
            if (engine) {
                done = engineSale(env, s);
            } else {
                bareSale(db, s);
                done = true;
            }
        } catch (const DbError&) {
            done = false;
        }
        if (QDateTime::currentMSecsSinceEpoch() >= end) break;   // a sale finished late does not count
        done ? ++sales : ++failures;
    }
    std::printf("%d %d\n", sales, failures);
    return 0;
}

} // namespace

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
    // the manager; print and approval separate, ledger at print, approval tests stock, no
    // order, commissions from the settings, no receipt form (as bench_sales)
    dm.OperatorID = QStringLiteral("1001");
    for (const auto& [id, value] : {std::pair{SysParam::PrintSeparateFromApproval, 1}, {SysParam::LedgerPostingMoment, 0},
            {SysParam::NegativeStockAllowed, 0}, {SysParam::OrderQuantityMoment, 2},
            {SysParam::SalesReceiptFormMoment, 0}, {SysParam::CommissionMode, 0},
            {SysParam::SalesPriceMode, 0}}) dm.SysParams[int(id)] = value;

    const QStringList args = app.arguments();
    Setup s;
    if (args.size() >= 2 && args[1] == QLatin1String("--clerk")) {
        // --clerk engine|bare start end store client man1 man2 goods… (code=selfcode)
        s.store = args[4].toInt();
        s.client = args[5].toInt();
        s.man1 = args[6];
        s.man2 = args[7];
        for (int i = 8; i < args.size(); ++i) {
            s.goods << args[i].section(QLatin1Char('='), 0, 0).toInt();
            s.selfCodes << args[i].section(QLatin1Char('='), 1);
        }
        return clerk(dm, args[2] == QLatin1String("engine"), s, args[3].section(QLatin1Char(':'), 0, 0).toLongLong(),
                     args[3].section(QLatin1Char(':'), 1).toLongLong());
    }

    // six goods with plenty to spare in one warehouse, a customer with a price list, two salesmen
    DataSet pick(db);
    pick.open(QStringLiteral("SELECT s.StoreID, s.GoodsCode, g.SelfCode FROM StoreGoodsShu s JOIN GoodsInfoList g ON g.GoodsCode = s.GoodsCode"
                             " WHERE s.GoodsState = '成品' AND g.GoodsFlag & 1 = 0"
                             " AND s.CurrNumber - dbo.fn_StoreNumber_KD(s.StoreID, s.GoodsCode, '成品', 0) >= 100000"
                             " ORDER BY s.StoreID, s.CurrNumber DESC"));
    for (int i = 0; i < pick.recordCount() && s.goods.size() < 6; ++i) {
        const int store = pick.value(i, QStringLiteral("StoreID")).toInt();
        if (s.store && store != s.store) continue;
        s.store = store;
        s.goods << pick.value(i, QStringLiteral("GoodsCode")).toInt();
        s.selfCodes << pick.value(i, QStringLiteral("SelfCode")).toString();
    }
    if (s.goods.size() < 6) {
        std::fprintf(stderr, "no warehouse holds six goods with 100 000 units to spare\n");
        return 2;
    }
    s.client = db.scalar(QStringLiteral("SELECT coalesce((SELECT min(ClientID) FROM SellTypeSet WHERE SetClassID = 0),"
                                        " (SELECT min(ClientID) FROM ClientInfo WHERE LeixingFlag = 1))")).toInt();
    DataSet men(db);
    men.open(QStringLiteral("SELECT C_code FROM DepartPeson WHERE UserClass & 2 = 2 AND I_signed = 1 ORDER BY C_code LIMIT 2"));
    if (men.recordCount() < 2) {
        std::fprintf(stderr, "no two salesmen\n");
        return 2;
    }
    s.man1 = men.value(0, QStringLiteral("C_code")).toString();
    s.man2 = men.value(1, QStringLiteral("C_code")).toString();

    QList<int> counts;
    for (const QString& c : qEnvironmentVariable("BRIXEL_BENCH_CLERKS", QStringLiteral("50,100,150")).split(QLatin1Char(',')))
        if (c.trimmed().toInt() > 0) counts << c.trimmed().toInt();
    const int seconds = qEnvironmentVariableIntValue("BRIXEL_BENCH_SECONDS") > 0 ? qEnvironmentVariableIntValue("BRIXEL_BENCH_SECONDS") : 20;
    const int passes = qEnvironmentVariableIntValue("BRIXEL_BENCH_PASSES") > 0 ? qEnvironmentVariableIntValue("BRIXEL_BENCH_PASSES") : 1;
    std::printf("database %s: warehouse %d, customer %d, %d s a run\n", qPrintable(db.catalog()), s.store, s.client, seconds);

    QStringList fixed{QString::number(s.store), QString::number(s.client), s.man1, s.man2};
    for (int i = 0; i < 6; ++i) fixed << QStringLiteral("%1=%2").arg(s.goods[i]).arg(s.selfCodes[i]);
    for (const int n : counts) {
        for (int pass = 0; pass < passes; ++pass) {
            double perSecond[2] = {0, 0};
            for (const bool engine : {true, false}) {
                // every clerk connects first; all start together a few seconds on
                const qint64 start = QDateTime::currentMSecsSinceEpoch() + 3000 + 40 * n;
                const qint64 end = start + 1000LL * seconds;
                std::vector<std::unique_ptr<QProcess>> clerks;
                for (int i = 0; i < n; ++i) {
                    auto p = std::make_unique<QProcess>();
                    p->setProcessChannelMode(QProcess::SeparateChannels);
                    p->start(QCoreApplication::applicationFilePath(),
                             QStringList{QStringLiteral("--clerk"), engine ? QStringLiteral("engine") : QStringLiteral("bare"),
                                         QStringLiteral("%1:%2").arg(start).arg(end)}
                                 + fixed);
                    clerks.push_back(std::move(p));
                }
                int sales = 0, failures = 0, lost = 0;
                for (auto& p : clerks) {
                    p->waitForFinished(-1);
                    const QStringList out = QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char(' '));
                    if (out.size() < 2 || p->exitCode() != 0) {
                        ++lost;
                        continue;
                    }
                    sales += out[0].trimmed().toInt();
                    failures += out[1].trimmed().toInt();
                }
                perSecond[engine ? 0 : 1] = double(sales) / seconds;
                std::printf("  %3d clerks, %-6s %7.1f sales/s (%d sales, %d failed steps%s)\n", n, engine ? "engine" : "bare", double(sales) / seconds,
                            sales, failures, lost ? qPrintable(QStringLiteral(", %1 clerks lost").arg(lost)) : "");
                std::fflush(stdout);
            }
            std::printf("  %3d clerks: engine / bare %.2f\n", n, perSecond[1] > 0 ? perSecond[0] / perSecond[1] : 0.0);
        }
    }
    return 0;
}
