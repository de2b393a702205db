// The home-page reminder statement on benchmark databases:
//   bench_reminders [OPERATOR [PASSWORD]]     (default admin / brixel123)
// logs the operator in on the database of BRIXEL_DB_*, then runs the twenty counts as one
// statement 21 times and prints the median, and each count on its own (median of seven), so
// a slow count shows by name. With BRIXEL_BENCH_COMPARE naming a second database (another
// number of years), the statement runs on both in turn (each first every other time), so that the load of the machine
// falls on both alike (BRIXEL_BENCH_RUNS times, default 101), and the ratio of the medians
// is printed; with BRIXEL_BENCH_EACH set, each count's medians on both follow.
// BRIXEL_BENCH_PRINT prints the statement instead of running it.
#include "DataModule.h"
#include "LoginState.h"
#include "nav/Reminders.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double timeOnce(Connection& c, const QString& sql, const SqlParams& params)
{
    QElapsedTimer t;
    t.start();
    c.scalar(sql, params);
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString user = app.arguments().value(1, QStringLiteral("admin"));
    const QString password = app.arguments().value(2, QStringLiteral("brixel123"));
    TDM_data dm;
    dm.DataModuleCreate();
    if (dm.ConnectStatus != 0) return 2;
    LoginProcess login;
    login.TakeOperator(user, {}, true);
    if (login.Login(user, password) != LoginProcess::Result::Ok) {
        std::fprintf(stderr, "login as %s failed\n", qPrintable(user));
        return 3;
    }
    const nav::ReminderQuery q = nav::BuildReminderQuery();
    Connection& main = Connection::main();
    if (qEnvironmentVariableIsSet("BRIXEL_BENCH_PRINT")) {   // the statement and its values
        std::printf("%s;\n", qPrintable(q.sql));
        for (const auto& [name, value] : q.params.items())
            std::printf("-- %s = %s\n", qPrintable(name), qPrintable(value.toString()));
        return 0;
    }

    const QString other = qEnvironmentVariable("BRIXEL_BENCH_COMPARE");
    if (!other.isEmpty()) {
        ConnectionSettings s = dm.connectionSettings();
        s.catalog = other;
        Connection second(QStringLiteral("compare"));
        QString error;
        if (!second.open(s, &error)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(other), qPrintable(error));
            return 4;
        }
        const double firstA = timeOnce(main, q.sql, q.params), firstB = timeOnce(second, q.sql, q.params);
        std::vector<double> a, b;
        const int runs = qMax(1, qEnvironmentVariable("BRIXEL_BENCH_RUNS", QStringLiteral("101")).toInt());
        // each database first in every other run: the statement that runs second finds the
        // client's code and data where the first left them
        for (int i = 0; i < runs; ++i) {
            if (i % 2 == 0) {
                a.push_back(timeOnce(main, q.sql, q.params));
                b.push_back(timeOnce(second, q.sql, q.params));
            } else {
                b.push_back(timeOnce(second, q.sql, q.params));
                a.push_back(timeOnce(main, q.sql, q.params));
            }
        }
        std::printf("%s: %.1f ms, %s: %.1f ms (medians of %d, taken in turn; first runs %.1f / %.1f ms); "
                    "%s / %s = %.2f\n",
                    qPrintable(dm.DatabaseName), median(a), qPrintable(other), median(b), runs, firstA, firstB,
                    qPrintable(dm.DatabaseName), qPrintable(other), median(a) / median(b));
        if (qEnvironmentVariableIsSet("BRIXEL_BENCH_EACH")) {
            const QStringList columns = q.sql.mid(7).split(QStringLiteral(",\n  "));
            for (const QString& col : columns) {
                const int as = col.lastIndexOf(QStringLiteral(" AS "));
                std::vector<double> ea, eb;
                for (int i = 0; i < 31; ++i) {
                    if (i % 2 == 0) ea.push_back(timeOnce(main, QStringLiteral("select ") + col, q.params));
                    eb.push_back(timeOnce(second, QStringLiteral("select ") + col, q.params));
                    if (i % 2 == 1) ea.push_back(timeOnce(main, QStringLiteral("select ") + col, q.params));
                }
                std::printf("  %s %8.2f ms %8.2f ms\n", qPrintable(col.mid(as + 4)), median(ea), median(eb));
            }
        }
        return 0;
    }

    std::vector<double> whole;
    for (int i = 0; i < 21; ++i) whole.push_back(timeOnce(main, q.sql, q.params));
    std::printf("%s: twenty counts in one statement: %.1f ms (median of 21; first %.1f ms)\n",
                qPrintable(dm.DatabaseName), median(whole), whole.front());

    // each count alone: the statement's columns are "(…) AS TishiNN"
    const QStringList columns = q.sql.mid(7).split(QStringLiteral(",\n  "));
    for (const QString& col : columns) {
        const int as = col.lastIndexOf(QStringLiteral(" AS "));
        std::vector<double> each;
        for (int i = 0; i < 7; ++i) each.push_back(timeOnce(main, QStringLiteral("select ") + col, q.params));
        std::printf("  %s %8.1f ms\n", qPrintable(col.mid(as + 4)), median(each));
    }
    return 0;
}
