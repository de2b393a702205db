// The decision reports of gross profit, introducers, commissions, sales targets, goods and
// shortage, production hours, materials, cost and efficiency, and the summary procedures, for
// bench_reports: each runs its one statement (or procedure) into a DataSet as its form does on
// 查询. The procedures run only where the database holds them (a database installed by
// scripts/db-init does; one made before them is skipped with a note).
#pragma once

#include "Workstation.h"
#include "bench_sql.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "reports/CommissionQuery.h"
#include "reports/GoodsShortageQuery.h"
#include "reports/GrossProfitQuery.h"
#include "reports/IntroducerQuery.h"
#include "reports/PeriodReport.h"
#include "reports/ProductionCostQuery.h"
#include "reports/ProductionHoursQuery.h"
#include "reports/SalesTargetQuery.h"
#include "reports/SummaryProcedures.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <libpq-fe.h>

namespace benchb {

// Positional copy: the order on, kind, from, to has to match the order of DateRange's own members,
// so a member added or moved there must be followed here.
inline decisionreports::DateRange rangeOf(const decision::PeriodReportFilter::Range& r)
{
    return {r.on, r.kind, r.from, r.to};
}

// Narrows a sales report by date alone. Only range1 is carried over; whatever else is set in the
// period filter is dropped, and the other members of the result keep their defaults.
inline decisionreports::SalesLineFilter salesOf(const decision::PeriodReportFilter& f)
{
    decisionreports::SalesLineFilter s;
    s.range1 = rangeOf(f.range1);
    return s;
}

// The production counterpart of salesOf. The date kind comes along with the range, so a report
// that selects by another date has to overwrite it afterwards, as the efficiency report does.
inline decisionreports::ProductionFilter ordersOf(const decision::PeriodReportFilter& f)
{
    decisionreports::ProductionFilter p;
    p.range1 = rangeOf(f.range1);
    return p;
}

// While set, a report hands its statement here instead of running it.
inline std::function<void(const ListQuery&)>& statementCapture()
{
    // A static local of an inline function is one object for the whole program, so the reports in
    // bench_reports.cpp and those here see the same hook. It starts empty, which tests false and
    // means that reports run normally.
    static std::function<void(const ListQuery&)> capture;
    return capture;
}

inline void openInto(DataSet& out, const ListQuery& q)
{
    // With the hook set, out is left untouched, which is why callers that only want the statement
    // can pass a DataSet they never open.
    if (statementCapture()) {
        statementCapture()(q);
        return;
    }
    out.close();
    out.open(q.sql(), q.params());
}

// The report's own statement run bare through libpq (every row read, nothing built), best of
// runs, beside the report's time: printed under the report's line. Nothing for a report that
// hands no statement to the capture.
template <class Run, class Filter>
void printOwnBare(PGconn* pg, const Workstation& ws, const Run& run, const Filter& f, double reportMs, int runs)
{
    ListQuery captured;
    bool have = false;
    // The hook refers to locals of this call, so it must be emptied again before the function
    // returns. The query is copied because the one handed in may be a temporary that ends with the
    // report's own call.
    statementCapture() = [&](const ListQuery& q) {
        captured = q;
        have = true;
    };
    DataSet none;
    // A report that does not look at the hook would really run here, into none, and leave have
    // false.
    run(ws, f, none);
    statementCapture() = nullptr;
    if (!have) return;
    // PQexec takes plain text without parameters, so the values have to stand in the statement
    // itself.
    const QByteArray sql = literalStatement(captured);
    // Larger than a run can take, so the first measured time replaces it.
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        PGresult* r = PQexec(pg, sql.constData());
        // A failing statement costs only this extra line: the message is printed, the result
        // released, and the bench goes on with the next report.
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            std::fprintf(stderr, "libpq: %s\n", PQresultErrorMessage(r));
            PQclear(r);
            return;
        }
        // Summing the lengths visits each value once, so that the time includes walking the result
        // as well as fetching it. The sum itself is not used.
        qint64 seen = 0;
        for (int row = 0; row < PQntuples(r); ++row)
            for (int c = 0; c < PQnfields(r); ++c) seen += PQgetlength(r, row, c);
        PQclear(r);
        (void)seen;
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    // With a report at 30 ms and its statement at 20 ms the ratio reads 1.50: half as much again
    // goes into what the report does beyond the bare statement.
    std::printf("    its own statement bare %8.1f ms   report / own statement %5.2f\n", best, reportMs / best);
}

inline bool haveProcedures(Connection& db)
{
    // to_regprocedure gives null, not an error, when no function has exactly this name and these
    // argument types. This one signature stands for the whole set, so changing its parameters in
    // the database turns all the procedure reports off until it is changed here too.
    return db.scalar(QStringLiteral("select to_regprocedure('dbo.p_repsearch_departidsum(integer,date,date,integer,integer,"
                                    "character varying)') is not null"))
        .toBool();
}

// Adds the reports to the bench's list; add(name, domain, run).
template <class Add>
void addReports(Add add, bool procedures)
{
    using namespace decisionreports;
    using decision::PeriodReportFilter;
    using decision::ReportDomain;
    // The domain does not affect the statement; it picks the line count and bare time that the
    // report is printed beside. The name is what BRIXEL_BENCH_ONLY is matched against.
    add(QStringLiteral("销售毛利 明细表"), ReportDomain::Sales, [](const Workstation& ws, const PeriodReportFilter& f, DataSet& out) {
        openInto(out, grossProfitQuery(salesOf(f), ws.scopes, int(ProfitGrouping::Detail), true));
    });
    add(QStringLiteral("销售毛利 日期和商品"), ReportDomain::Sales, [](const Workstation& ws, const PeriodReportFilter& f, DataSet& out) {
        openInto(out, grossProfitQuery(salesOf(f), ws.scopes, 13, true));
    });
    add(QStringLiteral("销售毛利 销售员和商品"), ReportDomain::Sales, [](const Workstation& ws, const PeriodReportFilter& f, DataSet& out) {
        openInto(out, grossProfitQuery(salesOf(f), ws.scopes, 17, true));
    });
    add(QStringLiteral("介绍分析 明细表"), ReportDomain::Sales, [](const Workstation& ws, const PeriodReportFilter& f, DataSet& out) {
        openInto(out, introducerQuery(salesOf(f), ws.scopes, true, IntroducerMeasure::Quantity, true));
    });
    add(QStringLiteral("销售提成 明细表"), ReportDomain::Sales, [](const Workstation& ws, const PeriodReportFilter& f, DataSet& out) {
        openInto(out, commissionQuery(salesOf(f), ws.scopes, CommissionGrouping::Detail));
    });
    add(QStringLiteral("销售提成 汇总表"), ReportDomain::Sales, [](const Workstation& ws, const PeriodReportFilter& f, DataSet& out) {
        openInto(out, commissionQuery(salesOf(f), ws.scopes, CommissionGrouping::Salesman));
    });
    add(QStringLiteral("销售任务分析"), ReportDomain::Sales, [](const Workstation& ws, const PeriodReportFilter& f, DataSet& out) {
        // Takes only the two dates from the range; its on switch and date kind are not passed on.
        openInto(out, salesTargetQuery({true, f.range1.from, f.range1.to, 0, QString()}, ws.scopes));
    });
    add(QStringLiteral("商品统计 库房商品"), ReportDomain::Sales, [](const Workstation& ws, const PeriodReportFilter& f, DataSet& out) {
        GoodsStatsFilter g;
        g.from = f.range1.from;
        g.to = f.range1.to;
        openInto(out, goodsStatsQuery(g, ws.scopes, true, true));
    });
    // The period is ignored, so the statement is the same for one year and for all years.
    add(QStringLiteral("缺货分析 按各库房"), ReportDomain::Sales, [](const Workstation& ws, const PeriodReportFilter&, DataSet& out) {
        openInto(out, shortageQuery(ShortageFilter{}, ws.scopes));
    });
    add(QStringLiteral("生产工时统计 明细表"), ReportDomain::Production,
        [](const Workstation& ws, const PeriodReportFilter& f, DataSet& out) {
            openInto(out, productionHoursQuery(ordersOf(f), ws.scopes, HoursGrouping::OrderWorker));
        });
    add(QStringLiteral("生产材料统计 商品明细表"), ReportDomain::Production,
        [](const Workstation& ws, const PeriodReportFilter& f, DataSet& out) {
            openInto(out, productionMaterialsQuery(ordersOf(f), ws.scopes, true));
        });
    add(QStringLiteral("生产成本分析 明细表"), ReportDomain::Production,
        [](const Workstation& ws, const PeriodReportFilter& f, DataSet& out) {
            openInto(out, productionCostQuery(ordersOf(f), ws.scopes, true, true));
        });
    add(QStringLiteral("生产效率分析"), ReportDomain::Production, [](const Workstation& ws, const PeriodReportFilter& f, DataSet& out) {
        ProductionFilter p = ordersOf(f);
        // Must follow ordersOf, which copies the kind of the bench's range (0). The lines counted
        // beside this report are still chosen by InOutDate.
        p.range1.kind = 3;   // 完工日期
        openInto(out, productionEfficiencyQuery(p, ws.scopes, true));
    });
    // The reports from here on call stored procedures, which would fail on a database without
    // them.
    if (!procedures) return;
    add(QStringLiteral("部门统计"), ReportDomain::Sales, [](const Workstation& ws, const PeriodReportFilter& f, DataSet& out) {
        openInto(out, departSumCall({0, f.range1.from, f.range1.to}, -1, 8, ws.operatorId));
    });
    add(QStringLiteral("往来单位统计"), ReportDomain::Sales, [](const Workstation& ws, const PeriodReportFilter& f, DataSet& out) {
        openInto(out, clientSumCall({0, f.range1.from, f.range1.to}, -1, 12, ws.operatorId));
    });
    add(QStringLiteral("客户统计"), ReportDomain::Sales, [](const Workstation& ws, const PeriodReportFilter& f, DataSet& out) {
        openInto(out, customSumCall({0, f.range1.from, f.range1.to}, CustomSumArgs{}, ws.operatorId));
    });
    // Unlike the calls above, this one and the next are given a department scope instead of the
    // operator's id.
    add(QStringLiteral("人员统计"), ReportDomain::Sales, [](const Workstation&, const PeriodReportFilter& f, DataSet& out) {
        openInto(out, personSumCall(f.range1.from, f.range1.to, -1, QString(), DataScope::departments()));
    });
    add(QStringLiteral("回访统计"), ReportDomain::Sales, [](const Workstation&, const PeriodReportFilter& f, DataSet& out) {
        openInto(out, huifangSumCall(f.range1.from, f.range1.to, -1, QString(), 0, DataScope::departments()));
    });
    // type is both the index into names and the argument of the call, so the names must stay in
    // the order of the procedure's types: 1 is 月报表 in both. The lambdas capture it by value
    // because they run long after the loop has ended.
    for (int type = 0; type < 4; ++type) {
        static const char* const names[] = {"日报表", "月报表", "年报表", "部门表"};
        add(QStringLiteral("营业总表 ") + QString::fromUtf8(names[type]), ReportDomain::Sales,
            [type](const Workstation& ws, const PeriodReportFilter& f, DataSet& out) {
                openInto(out, totalsCall(TotalsFamily::Turnover, type, f.range1.from, f.range1.to, -1, ws.operatorId));
            });
        add(QStringLiteral("利润总表 ") + QString::fromUtf8(names[type]), ReportDomain::Sales,
            [type](const Workstation& ws, const PeriodReportFilter& f, DataSet& out) {
                openInto(out, totalsCall(TotalsFamily::Profit, type, f.range1.from, f.range1.to, -1, ws.operatorId));
            });
    }
}

} // namespace benchb
