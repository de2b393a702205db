// Sales a second under many clerks at once. Each simulated clerk is a process of its own with
// its own connection and operator, selling to its own customers: it writes a sale of goods
// drawn from the warehouse's catalogue as the last year of the history sold them (each goods
// with the weight of its sales lines, so a few goods are in many sales; as many lines a sale
// as the history's sales had), prints it, approves it and takes the money in cash, pausing
// 100 to 300 ms before each step as a person would, for a fixed time (the sales begun in the
// first seconds, while the clerks connect and their sessions warm up, are not counted);
// first through the engine (SalesDocument, SalesReceipt: the lines typed, save, print,
// approval, receipt), then as the cheapest one-commit SQL of the same writes
// (bench_bare_sale.h). Both sides sell the same sales in the same order: each clerk's sales
// come from its own seeded generator. Beside the sales a second, the CPU time a sale cost: the
// clerk processes' and their server processes' (bench_cpu.h), read when the count starts and
// when it ends, summed, over the sales done in between.
//
//   BRIXEL_DB_NAME=bench5y build/bench/bench_clerks
//
// BRIXEL_BENCH_CLERKS: the numbers of clerks (default "50,100,150"); BRIXEL_BENCH_SECONDS: the
// time each run sells (default 20); BRIXEL_BENCH_PASSES: how often the engine and the bare
// replay alternate at each number (default 1; the second pass starts with the bare replay;
// with more than one, the sales of all passes are also put together).
// Every run starts from a settled database (VACUUM (ANALYZE), and a CHECKPOINT where the user
// may take one: a superuser or a member of pg_checkpoint). After every run the home-page count
// of sales not followed up is checked against the documents (group by group), and the stock
// and held quantities against the documents; while it runs, the server's sessions are sampled
// for what they wait on. The documents it writes stay in the database, under operators
// bench001… that it adds.
#include "bench_bare_sale.h"
#include "bench_timing.h"
#include "DataModule.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// What every clerk shares: the warehouse and its catalogue (code, what the clerk types, how
// often the goods was sold), how often sales had one to six lines, the department and cash
// account of the receipts, the salesmen.
struct Shop {
    int store = 0, depart = 0, cash = 0;
    QList<int> goods;
    QStringList selfCodes;
    std::vector<double> weights;
    std::vector<double> lineWeights;   // [n - 1]: sales of n lines
    QStringList salesmen;
};

// An index drawn with the weights given (their running sums).
int drawn(QRandomGenerator& rnd, const std::vector<double>& cumulative)
{
    const double x = rnd.generateDouble() * cumulative.back();
    return std::min(int(std::upper_bound(cumulative.begin(), cumulative.end(), x) - cumulative.begin()), int(cumulative.size()) - 1);
}

// One clerk: its operator, its customers and the seed of its sales.
struct Clerk {
    QString op;
    QList<int> customers;
    quint64 seed = 0;
};

// The clerk's sales, one after the other: the same for the engine and the bare replay.
class Sales {
public:
    Sales(const Shop& shop, const Clerk& clerk, int index) : shop_(shop), clerk_(clerk), rnd_(clerk.seed), index_(index)
    {
        double sum = 0;
        for (const double w : shop.weights) goods_.push_back(sum += w);
        sum = 0;
        for (const double w : shop.lineWeights) lines_.push_back(sum += w);
    }
    BareSale next()
    {
        BareSale s;
        s.op = clerk_.op;
        s.store = shop_.store;
        s.depart = shop_.depart;
        s.cash = shop_.cash;
        s.client = clerk_.customers[int(rnd_.bounded(int(clerk_.customers.size())))];
        s.man1 = shop_.salesmen[index_ % shop_.salesmen.size()];
        s.man2 = shop_.salesmen[(index_ + 1) % shop_.salesmen.size()];
        const int lines = 1 + drawn(rnd_, lines_);
        while (s.goods.size() < lines) {
            const int at = drawn(rnd_, goods_);
            if (s.goods.contains(shop_.goods[at])) continue;
            s.goods << shop_.goods[at];
            s.selfCodes << shop_.selfCodes[at];
        }
        return s;
    }
    int pause() { return 100 + int(rnd_.bounded(201)); }

private:
    const Shop& shop_;
    const Clerk& clerk_;
    QRandomGenerator rnd_;
    int index_;
    std::vector<double> goods_, lines_;
};

// A clerk: sells from start until end (milliseconds since the epoch), prints "sales failures
// finished": the sales begun from start and done before end, the failures among those begun,
// and the sales done between start and end whenever begun (what the run's CPU time between
// start and end bought: in a steady run, the part of the sales under way at start that falls
// after it is as much as the part of those under way at end that falls before it).
int clerkRun(TDM_data& dm, bool engine, const Shop& shop, const Clerk& clerk, int index, qint64 start, qint64 end)
{
    Connection& db = *dm.ADOConnection1;
    dm.OperatorID = clerk.op;
    Workstation env = Workstation::program();
    env.hasRight = [](int) { return true; };
    Sales sales(shop, clerk, index);
    sales::SalesDocument doc(env);   // the clerk's sales form, open all day
    // the clerk sells from the moment it is connected; only the sales it begins once every
    // clerk has been selling a while (from start) are counted: a workstation's session is
    // warm (its statements prepared, the server's caches of its backend filled) and the
    // other clerks' load running, as in a working day
    int sold = 0, failures = 0, finished = 0;
    QString firstWhy;   // the first failure's reason, told to the run
    while (QDateTime::currentMSecsSinceEpoch() < end) {
        const bool counted = QDateTime::currentMSecsSinceEpoch() >= start;
        const BareSale s = sales.next();
        // the clerk's pause before each step
        auto pausing = [&](BareStep step, const StepCost&) {
            if (step == BareStep::Save || step == BareStep::Print || step == BareStep::Approve) QThread::msleep(ulong(sales.pause()));
        };
        QThread::msleep(ulong(sales.pause()));
        bool done = false;
        QString why;
        try {
            done = engine ? engineSale(env, doc, s, pausing, &why, false) != 0 : bareSale(db, s, pausing, false) != 0;
        } catch (const std::exception& e) {
            done = false;
            why = QString::fromLocal8Bit(e.what());
        }
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        if (now >= end) break;   // a sale finished late does not count
        if (done && now >= start) ++finished;
        if (!counted) continue;
        done ? ++sold : ++failures;
        if (!done && firstWhy.isEmpty()) firstWhy = why.simplified().isEmpty() ? QStringLiteral("?") : why.simplified();
    }
    std::printf("%d %d %d\n%s\n", sold, failures, finished, qPrintable(firstWhy));
    return 0;
}

// The clerks: an operator each, and every n-th customer.
std::vector<Clerk> clerksOf(const QList<int>& customers, int n)
{
    std::vector<Clerk> clerks(size_t(std::max(n, 1)));
    for (int i = 0; i < int(clerks.size()); ++i) {
        clerks[size_t(i)].op = QStringLiteral("bench%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        clerks[size_t(i)].seed = 1000003ULL * quint64(i + 1);
        for (int c = i; c < customers.size(); c += int(clerks.size())) clerks[size_t(i)].customers << customers[c];
    }
    return clerks;
}

// The shop and the customers as a text the clerks read (one item a line: a name, its values).
QString writeShop(const Shop& shop, const QList<int>& customers)
{
    QStringList out{QStringLiteral("shop %1 %2 %3").arg(shop.store).arg(shop.depart).arg(shop.cash)};
    for (int i = 0; i < shop.goods.size(); ++i)
        out << QStringLiteral("goods %1 %2 %3").arg(shop.goods[i]).arg(shop.weights[size_t(i)]).arg(shop.selfCodes[i]);
    QStringList lines, buyers;
    for (const double w : shop.lineWeights) lines << QString::number(w);
    for (const int c : customers) buyers << QString::number(c);
    out << QStringLiteral("lines ") + lines.join(QLatin1Char(' ')) << QStringLiteral("salesmen ") + shop.salesmen.join(QLatin1Char(' '))
        << QStringLiteral("customers ") + buyers.join(QLatin1Char(' '));
    return out.join(QLatin1Char('\n'));
}

void readShop(const QString& text, Shop& shop, QList<int>& customers)
{
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QStringList v = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (v.isEmpty()) continue;
        if (v[0] == QLatin1String("shop") && v.size() >= 4) {
            shop.store = v[1].toInt();
            shop.depart = v[2].toInt();
            shop.cash = v[3].toInt();
        } else if (v[0] == QLatin1String("goods") && v.size() >= 4) {
            shop.goods << v[1].toInt();
            shop.weights.push_back(v[2].toDouble());
            shop.selfCodes << v.mid(3).join(QLatin1Char(' '));
        } else if (v[0] == QLatin1String("lines")) {
            for (int i = 1; i < v.size(); ++i) shop.lineWeights.push_back(v[i].toDouble());
        } else if (v[0] == QLatin1String("salesmen")) {
            shop.salesmen = v.mid(1);
        } else if (v[0] == QLatin1String("customers")) {
            for (int i = 1; i < v.size(); ++i) customers << v[i].toInt();
        }
    }
}

// The count of sales not followed up as the database keeps it, against the documents: the
// groups that disagree.
int reminderGroupsWrong(Connection& db)
{
    return db.scalar(QStringLiteral(
                         "WITH docs AS (SELECT DepartID, StoreID, ClientID, ZDMan, count(*) AS n FROM StoreGoodsInOut"
                         " WHERE reminder_not_visited(InOutType, InOutFlags) GROUP BY 1, 2, 3, 4),"
                         " kept AS (SELECT DepartID, StoreID, ClientID, ZDMan, sum(Cnt) AS n FROM ReminderNotVisited GROUP BY 1, 2, 3, 4"
                         " HAVING sum(Cnt) <> 0)"
                         " SELECT count(*) FROM ((SELECT * FROM docs EXCEPT SELECT * FROM kept) UNION ALL"
                         " (SELECT * FROM kept EXCEPT SELECT * FROM docs)) x"))
        .toInt();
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
    benchSaleParameters(dm);

    QList<int> counts;
    for (const QString& c : qEnvironmentVariable("BRIXEL_BENCH_CLERKS", QStringLiteral("50,100,150")).split(QLatin1Char(',')))
        if (c.trimmed().toInt() > 0) counts << c.trimmed().toInt();
    const int most = counts.isEmpty() ? 1 : *std::max_element(counts.begin(), counts.end());
    Shop shop;
    QList<int> customers;
    const QStringList args = app.arguments();
    if (args.size() >= 6 && args[1] == QLatin1String("--clerk")) {
        // --clerk engine|bare start:end index file: the shop as the run wrote it into file
        QFile f(args[5]);
        if (!f.open(QIODevice::ReadOnly)) return 2;
        readShop(QString::fromUtf8(f.readAll()), shop, customers);
        const std::vector<Clerk> clerks = clerksOf(customers, most);
        const int index = args[4].toInt();
        return clerkRun(dm, args[2] == QLatin1String("engine"), shop, clerks[size_t(index)], index,
                        args[3].section(QLatin1Char(':'), 0, 0).toLongLong(), args[3].section(QLatin1Char(':'), 1).toLongLong());
    }

    // the shop, read once here and handed to the clerks: the warehouse of finished goods with
    // the most goods that have stock to spare, its catalogue of those goods, a department and
    // cash account, the salesmen
    shop.store = db.scalar(QStringLiteral("SELECT s.StoreID FROM StoreGoodsShu s JOIN GoodsInfoList g ON g.GoodsCode = s.GoodsCode"
                                          " WHERE s.GoodsState = '成品' AND g.GoodsFlag & 1 = 0 AND s.CurrNumber >= 5000"
                                          " GROUP BY 1 ORDER BY count(*) DESC LIMIT 1")).toInt();
    // the goods with stock to spare, weighted by their sales lines of the history's last year
    // (the documents of earlier runs left out, so that every run draws alike)
    const QString lastYear = QStringLiteral(" FROM StoreGoodsInOutDetail d JOIN StoreGoodsInOut h ON h.InOutRecnum = d.InOutRecnum"
                                            " WHERE h.InOutType = 16 AND coalesce(h.Note, '') <> 'bench' AND h.InOutDate >"
                                            " (SELECT max(InOutDate) - interval '1 year' FROM StoreGoodsInOut WHERE coalesce(Note, '') <> 'bench')");
    DataSet catalogue(db);
    catalogue.open(QStringLiteral("WITH sold AS (SELECT d.GoodsCode, count(*) AS n") + lastYear
                       + QStringLiteral(" GROUP BY 1) SELECT s.GoodsCode, g.SelfCode, sold.n AS sold FROM StoreGoodsShu s"
                                        " JOIN GoodsInfoList g ON g.GoodsCode = s.GoodsCode JOIN sold ON sold.GoodsCode = s.GoodsCode"
                                        " WHERE s.StoreID = :s AND s.GoodsState = '成品' AND g.GoodsFlag & 1 = 0"
                                        " AND s.CurrNumber - dbo.fn_StoreNumber_KD(s.StoreID, s.GoodsCode, '成品', 0) >= 5000 ORDER BY 1"),
                   {{QStringLiteral(":s"), shop.store}});
    for (int i = 0; i < catalogue.recordCount(); ++i) {
        if (catalogue.value(i, QStringLiteral("sold")).toDouble() <= 0) continue;
        shop.goods << catalogue.value(i, QStringLiteral("GoodsCode")).toInt();
        shop.selfCodes << catalogue.value(i, QStringLiteral("SelfCode")).toString();
        shop.weights.push_back(catalogue.value(i, QStringLiteral("sold")).toDouble());
    }
    DataSet sizes(db);
    sizes.open(QStringLiteral("SELECT least(n, 6) AS n, count(*) AS sales FROM (SELECT count(*) AS n") + lastYear
               + QStringLiteral(" GROUP BY h.InOutRecnum) t GROUP BY 1 ORDER BY 1"));
    shop.lineWeights.assign(6, 0);
    for (int i = 0; i < sizes.recordCount(); ++i)
        shop.lineWeights[size_t(sizes.value(i, QStringLiteral("n")).toInt() - 1)] = sizes.value(i, QStringLiteral("sales")).toDouble();
    if (std::all_of(shop.lineWeights.begin(), shop.lineWeights.end(), [](double w) { return w <= 0; })) shop.lineWeights = {1, 1, 1, 1, 1, 1};
    DataSet men(db);
    men.open(QStringLiteral("SELECT C_code FROM DepartPeson WHERE UserClass & 2 = 2 AND I_signed = 1 ORDER BY C_code"));
    for (int i = 0; i < men.recordCount(); ++i) shop.salesmen << men.value(i, QStringLiteral("C_code")).toString();
    shop.depart = db.scalar(QStringLiteral("SELECT min(DepartID) FROM Department")).toInt();
    shop.cash = db.scalar(QStringLiteral("SELECT min(KemuID) FROM CanshuInit WHERE KemuFlag = 2")).toInt();
    if (shop.goods.size() < 12 || shop.salesmen.size() < 2 || shop.cash <= 0) {
        std::fprintf(stderr, "no warehouse with twelve goods sold last year and 5 000 units to spare, two salesmen and a cash account\n");
        return 2;
    }
    DataSet buyers(db);
    buyers.open(QStringLiteral("SELECT ClientID FROM ClientInfo WHERE LeixingFlag = 1 ORDER BY ClientID"));
    for (int i = 0; i < buyers.recordCount(); ++i) customers << buyers.value(i, QStringLiteral("ClientID")).toInt();
    if (customers.size() < most) {
        std::fprintf(stderr, "fewer customers than clerks\n");
        return 2;
    }
    const std::vector<Clerk> clerks = clerksOf(customers, most);
    QTemporaryDir dir;
    const QString shopFile = dir.filePath(QStringLiteral("shop.txt"));
    {
        QFile f(shopFile);
        if (!f.open(QIODevice::WriteOnly)) return 2;
        f.write(writeShop(shop, customers).toUtf8());
    }

    // each clerk an operator as the staff editor makes one: a person of the shop's department
    // with a login (a money row's 经手人 is a person the save keeps)
    for (const Clerk& c : clerks)
        db.execute(QStringLiteral("INSERT INTO DepartPeson (C_code, DepartID, C_name) SELECT CAST(:u AS varchar), :d, CAST(:u AS varchar)"
                                  " WHERE NOT EXISTS (SELECT 1 FROM DepartPeson WHERE C_code = CAST(:u AS varchar))"),
                   {{QStringLiteral(":u"), c.op}, {QStringLiteral(":d"), shop.depart}});
    for (const Clerk& c : clerks)
        db.execute(QStringLiteral("INSERT INTO z_sys_user (c_userid, c_username, c_deptid) SELECT CAST(:u AS varchar), CAST(:u AS varchar), :d"
                                  " WHERE NOT EXISTS (SELECT 1 FROM z_sys_user WHERE c_userid = CAST(:u AS varchar))"),
                   {{QStringLiteral(":u"), c.op}, {QStringLiteral(":d"), shop.depart}});
    const int seconds = qEnvironmentVariableIntValue("BRIXEL_BENCH_SECONDS") > 0 ? qEnvironmentVariableIntValue("BRIXEL_BENCH_SECONDS") : 20;
    const int passes = qEnvironmentVariableIntValue("BRIXEL_BENCH_PASSES") > 0 ? qEnvironmentVariableIntValue("BRIXEL_BENCH_PASSES") : 1;
    std::printf("database %s: warehouse %d, %lld goods in the catalogue, %lld customers, %d s a run\n", qPrintable(db.catalog()), shop.store,
                qlonglong(shop.goods.size()), qlonglong(customers.size()), seconds);
    if (const int wrong = reminderGroupsWrong(db)) {
        std::fprintf(stderr, "the count of sales not followed up is wrong before the runs (%d groups)\n", wrong);
        return 4;
    }

    for (const int n : counts) {
        double total[2] = {0, 0};   // sales a second, engine and bare, summed over the passes
        // CPU time of the clerk processes and of their server processes in the counted windows,
        // and the sales done in them, engine and bare, summed over the passes
        double clientTotal[2] = {0, 0}, serverTotal[2] = {0, 0}, doneTotal[2] = {0, 0};
        for (int pass = 0; pass < passes; ++pass) {
            double perSecond[2] = {0, 0}, clientPerSale[2] = {-1, -1}, serverPerSale[2] = {-1, -1};
            for (const bool engine : pass % 2 == 0 ? std::vector<bool>{true, false} : std::vector<bool>{false, true}) {
                // every run starts from a settled database, as pgbench's do: the rows the run
                // before wrote vacuumed, the statistics fresh, a checkpoint taken (the pages
                // the run writes first are then written whole into the WAL alike for both)
                db.execute(QStringLiteral("VACUUM (ANALYZE)"));
                try {
                    db.execute(QStringLiteral("CHECKPOINT"));
                } catch (const DbError& e) {
                    static bool told = false;
                    if (!told) std::fprintf(stderr, "no checkpoint before the runs: %s\n", qPrintable(e.message()));
                    told = true;
                }
                // every clerk connects and starts selling; the sales are counted from five
                // seconds after the time allowed for all of them to connect
                const qint64 start = QDateTime::currentMSecsSinceEpoch() + 3000 + 40 * n + 5000;
                const qint64 end = start + 1000LL * seconds;
                std::vector<std::unique_ptr<QProcess>> procs;
                for (int i = 0; i < n; ++i) {
                    auto p = std::make_unique<QProcess>();
                    p->setProcessChannelMode(QProcess::SeparateChannels);
                    p->start(QCoreApplication::applicationFilePath(),
                             QStringList{QStringLiteral("--clerk"), engine ? QStringLiteral("engine") : QStringLiteral("bare"),
                                         QStringLiteral("%1:%2").arg(start).arg(end), QString::number(i), shopFile});
                    procs.push_back(std::move(p));
                }
                // what the sessions wait on while the clerks sell, sampled every 200 ms; the CPU
                // time of the clerk processes and of their server processes (every session of
                // the database but this one's) read when the count starts and when it ends
                QHash<QString, int> waits;
                int samples = 0;
                CpuWindow clientCpu, serverCpu;
                bool begun = false;
                for (qint64 now = QDateTime::currentMSecsSinceEpoch(); now < end; now = QDateTime::currentMSecsSinceEpoch()) {
                    if (!begun && now >= start) {
                        begun = true;
                        std::vector<int> children, backends;
                        for (const auto& p : procs) children.push_back(int(p->processId()));
                        clientCpu.start(std::move(children));
                        SqlResult b = db.run(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE datname = current_database()"
                                                            " AND backend_type = 'client backend' AND pid <> pg_backend_pid()"));
                        while (b.next())
                            if (isLocalServerProcess(b.value(0).toInt())) backends.push_back(b.value(0).toInt());
                        serverCpu.start(std::move(backends));
                    }
                    if (begun) {
                        ++samples;
                        SqlResult w = db.run(QStringLiteral("SELECT wait_event_type || ':' || wait_event, count(*) FROM pg_stat_activity"
                                                            " WHERE datname = current_database() AND wait_event_type IN ('Lock', 'LWLock', 'IO')"
                                                            " AND pid <> pg_backend_pid() GROUP BY 1"));
                        while (w.next()) waits[w.value(0).toString()] += w.value(1).toInt();
                    }
                    const qint64 until = begun ? end : start;
                    QThread::msleep(ulong(std::clamp<qint64>(until - QDateTime::currentMSecsSinceEpoch(), 1, 200)));
                }
                clientCpu.stop();
                serverCpu.stop();
                int sold = 0, failures = 0, lost = 0, finished = 0;
                QHash<QString, int> reasons;   // the clerks' first failures, by reason
                for (auto& p : procs) {
                    p->waitForFinished(-1);
                    const QStringList lines = QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char('\n'));
                    const QStringList out = lines.value(0).split(QLatin1Char(' '));
                    if (out.size() < 2 || p->exitCode() != 0) {
                        ++lost;
                        continue;
                    }
                    sold += out[0].trimmed().toInt();
                    failures += out[1].trimmed().toInt();
                    finished += out.value(2).trimmed().toInt();
                    if (!lines.value(1).trimmed().isEmpty()) ++reasons[lines.value(1).trimmed()];
                }
                perSecond[engine ? 0 : 1] = double(sold) / seconds;
                QStringList waited;
                for (auto it = waits.begin(); it != waits.end(); ++it)
                    waited << QStringLiteral("%1 %2").arg(it.key()).arg(double(it.value()) / std::max(samples, 1), 0, 'f', 1);
                std::sort(waited.begin(), waited.end());
                std::printf("  %3d clerks, %-6s %7.1f sales/s (%d sales, %d failed%s); sessions waiting on average: %s\n", n,
                            engine ? "engine" : "bare", double(sold) / seconds, sold, failures,
                            lost ? qPrintable(QStringLiteral(", %1 clerks lost").arg(lost)) : "",
                            waited.isEmpty() ? "none" : qPrintable(waited.join(QLatin1String(", "))));
                for (auto it = reasons.begin(); it != reasons.end(); ++it)
                    std::printf("      first failure of %d clerks: %s\n", it.value(), qPrintable(it.key()));
                const int side = engine ? 0 : 1;
                if (finished > 0 && clientCpu.lost == 0) clientPerSale[side] = clientCpu.used / finished;
                if (finished > 0 && serverCpu.lost == 0 && !serverCpu.pids.empty()) serverPerSale[side] = serverCpu.used / finished;
                std::printf("      CPU per sale (%d sales done while counted): %d clerk processes %.3f ms, their %zu server processes %s\n",
                            finished, n, finished > 0 ? clientCpu.used / finished : 0.0, serverCpu.pids.size(),
                            serverCpu.pids.empty() ? "not read (the server is not on this machine)"
                                                   : qPrintable(QString::number(finished > 0 ? serverCpu.used / finished : 0.0, 'f', 3)
                                                                + QStringLiteral(" ms")));
                if (clientCpu.lost || serverCpu.lost)
                    std::printf("      (%d clerk and %d server processes not read at both ends: no CPU figure)\n", clientCpu.lost, serverCpu.lost);
                clientTotal[side] += clientCpu.used;
                serverTotal[side] += serverCpu.used;
                doneTotal[side] += finished;
                std::fflush(stdout);
                if (const int wrong = reminderGroupsWrong(db)) {
                    std::fprintf(stderr, "the count of sales not followed up is wrong after the run (%d groups)\n", wrong);
                    return 4;
                }
                if (const int wrong = db.scalar(QStringLiteral("SELECT (SELECT count(*) FROM dbo.fn_StockDifferences())"
                                                               " + (SELECT count(*) FROM dbo.fn_StockHeldDifferences())")).toInt()) {
                    std::fprintf(stderr, "the stock or the held quantities disagree with the documents after the run (%d keys)\n", wrong);
                    return 4;
                }
            }
            std::printf("  %3d clerks: engine / bare %.2f; CPU per sale: client %s, server %s; the count of sales not followed up, the stock"
                        " and the held quantities right\n",
                        n, perSecond[1] > 0 ? perSecond[0] / perSecond[1] : 0.0, cpuPair(clientPerSale[0], clientPerSale[1]).constData(),
                        cpuPair(serverPerSale[0], serverPerSale[1]).constData());
            total[0] += perSecond[0];
            total[1] += perSecond[1];
        }
        // every pass's sales together: each side went first as often as second (with an even
        // number of passes), and a pass that a few steps held at the lock limit weighs as
        // much as its sales
        if (passes > 1) {
            auto perSale = [&](const double* cpu, int side) { return doneTotal[side] > 0 ? cpu[side] / doneTotal[side] : -1.0; };
            std::printf("  %3d clerks, %d passes together: engine %.1f / bare %.1f sales/s = %.2f; CPU per sale: client %s, server %s\n", n,
                        passes, total[0] / passes, total[1] / passes, total[1] > 0 ? total[0] / total[1] : 0.0,
                        cpuPair(perSale(clientTotal, 0), perSale(clientTotal, 1)).constData(),
                        cpuPair(perSale(serverTotal, 0), perSale(serverTotal, 1)).constData());
        }
    }
    return 0;
}
