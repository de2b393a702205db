// The home-page reminder statement on a benchmark database:
//   bench_reminders [OPERATOR [PASSWORD]]     (default admin / brixel123)
// logs the operator in, then runs the twenty counts as one statement five times and prints
// the median, and each count on its own (median of three), so a slow count shows by name.
// BRIXEL_DB_* name the database.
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

double timeOnce(const QString& sql, const SqlParams& params)
{
    QElapsedTimer t;
    t.start();
    Connection::main().scalar(sql, params);
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi);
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
    std::vector<double> whole;
    for (int i = 0; i < 5; ++i) whole.push_back(timeOnce(q.sql, q.params));
    std::printf("%s: twenty counts in one statement: %.1f ms (median of 5; first %.1f ms)\n",
                qPrintable(dm.DatabaseName), median(whole), whole.front());

    // each count alone: the statement's columns are "(…) AS TishiNN"
    const QStringList columns = q.sql.mid(7).split(QStringLiteral(",\n  "));
    for (const QString& col : columns) {
        const int as = col.lastIndexOf(QStringLiteral(" AS "));
        std::vector<double> each;
        for (int i = 0; i < 3; ++i) each.push_back(timeOnce(QStringLiteral("select ") + col, q.params));
        std::printf("  %s %8.1f ms\n", qPrintable(col.mid(as + 4)), median(each));
    }
    return 0;
}
