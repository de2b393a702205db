// A return's approval for a member with years of history: the approving statement of a return
// of one of the member's early sales (the statement every approval path runs; its trigger books
// the points the return takes back, which follows the member's whole points journal to leave
// out what points clearings took of the sale), and dbo.fn_SalePointsCleared alone, for members
// of growing journals.
//
// For each size of BRIXEL_BENCH_ROWS (journal rows, default "581,2040,4080,10000") a member is
// written with five years of history as the steps write it: sales earning a point a yuan,
// returns of recent sales, redemptions, recharges and stored value used on receipts, and
// BRIXEL_BENCH_CLEARINGS (5) clearings spread over the years (a half, 30 %, a quarter in turn).
// The return is of a third of the last sale before the first clearing that has no return yet;
// each of BRIXEL_BENCH_RUNS (5) runs approves it and is rolled back. Everything is written
// inside one transaction that is rolled back at the end, so any installed database serves
// (scripts/db-init NAME is enough) and is left as it was; the role must be allowed to switch
// triggers off (session_replication_role) while the history is written. No statement time
// limit applies inside the run, so a slow approval is measured rather than cut off.
// BRIXEL_BENCH_STALE=1 takes the statistics before the history is written and none after, as
// they stand when a member's history came after the last ANALYZE (a load, a restore, a new
// installation): the member, its sales and returns are unknown to the planner.
#include "bench_app.h"
#include "bench_timing.h"

#include "db/Connection.h"

#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The history of one member, written row by row with the balances before each row, the
// documents its purchase rows name, and the member's balances at the end.
const char* const kHistory = R"SQL(
CREATE FUNCTION pg_temp.bench_member_history(p_code varchar, p_rows integer, p_clearings integer, p_seed float8)
    RETURNS integer LANGUAGE plpgsql AS $$
DECLARE
    v_type    integer;
    v_member  integer;
    v_store   integer;
    v_pts     numeric := 0;
    v_money   numeric := 0;
    v_nos     varchar[] := '{}';
    v_amounts numeric[] := '{}';
    v_left    numeric[] := '{}';
    v_sales   integer := 0;
    v_start   timestamp := localtimestamp - interval '5 years';
    v_at      timestamp;
    v_doc     integer;
    v_cleared integer := 0;
    v_n       integer := 0;
    v_i       integer := 0;
    v_k       integer;
    v_r       float8;
    v_x       numeric;
    v_no      varchar;
BEGIN
    PERFORM setseed(p_seed);
    INSERT INTO CustomInfo_Type (TypeName, TypeJifen, TypeFlag) VALUES ('bench ' || p_code, 1, 0)
        RETURNING CustomType INTO v_type;
    INSERT INTO CustomInfo (CustomCode, CustomName, CustomType, CustomTel) VALUES (p_code, p_code, v_type, '13800000000')
        RETURNING CustomID INTO v_member;
    -- the warehouse its documents name (a database fresh from db-init has none)
    INSERT INTO YansecimaKf (TypeCode, TypeName) VALUES (p_code, p_code) RETURNING StoreID INTO v_store;
    WHILE v_n < p_rows LOOP
        v_i := v_i + 1;
        v_at := v_start + interval '5 years' * v_n / p_rows;
        IF v_cleared < p_clearings AND v_n >= p_rows * (v_cleared + 1) / (p_clearings + 1) AND v_pts > 0 THEN
            v_x := round(v_pts * (ARRAY[0.5, 0.3, 0.25])[1 + v_cleared % 3], 4);
            INSERT INTO CustomInfo_Xf (XFtype, XFDate, CustomID, OldJifen, Jifen, InputMan, JsrMan, Notes)
                VALUES (3, v_at, v_member, v_pts, -v_x, 'admin', 'admin', '积分清理');
            v_pts := v_pts - v_x;
            v_cleared := v_cleared + 1;
        ELSE
            v_r := random();
            IF v_r < 0.55 OR v_sales = 0 THEN
                v_x := round((100 + random() * 4900)::numeric, 2);
                v_no := p_code || 'S' || v_i;
                INSERT INTO StoreGoodsInOut (InOutType, InOutFlags, InOutNo, InOutDate, StoreID, DJMoneys, CustomID, CustomCode,
                                             CheckDate)
                    VALUES (16, 7, v_no, v_at, v_store, v_x, v_member, p_code, v_at) RETURNING InOutRecnum INTO v_doc;
                INSERT INTO CustomInfo_Xf (XFCode, XFtype, XFDate, CustomID, OldJifen, Jifen, InOutRecnum, Notes)
                    VALUES (v_no, 0, v_at, v_member, v_pts, v_x, v_doc, '销售积分');
                v_pts := v_pts + v_x;
                v_sales := v_sales + 1;
                v_nos[v_sales] := v_no;
                v_amounts[v_sales] := v_x;
                v_left[v_sales] := v_x;
            ELSIF v_r < 0.62 THEN
                -- part of one of the last 200 sales comes back
                v_k := greatest(1, v_sales - (random() * 200)::integer);
                v_x := least(v_left[v_k], round(v_amounts[v_k] * (0.1 + random() * 0.4)::numeric, 2));
                CONTINUE WHEN v_x <= 0;
                v_no := p_code || 'R' || v_i;
                INSERT INTO StoreGoodsInOut (InOutType, InOutFlags, InOutNo, InOutDate, StoreID, DJMoneys, CustomID, CustomCode,
                                             TuiInOutNo, CheckDate)
                    VALUES (17, 7, v_no, v_at, v_store, -v_x, v_member, p_code, v_nos[v_k], v_at) RETURNING InOutRecnum INTO v_doc;
                INSERT INTO CustomInfo_Xf (XFCode, XFtype, XFDate, CustomID, OldJifen, Jifen, InOutRecnum, Notes)
                    VALUES (v_no, 0, v_at, v_member, v_pts, -v_x, v_doc, '退货扣回积分');
                v_pts := v_pts - v_x;
                v_left[v_k] := v_left[v_k] - v_x;
            ELSIF v_r < 0.67 THEN
                v_x := (2000 + 500 * (random() * 6)::integer)::numeric;
                CONTINUE WHEN v_pts < v_x;
                INSERT INTO CustomInfo_Xf (XFCode, XFtype, XFDate, CustomID, OldJifen, Jifen, DhGoodsName, DhNumber, Notes)
                    VALUES (p_code || 'D' || v_i, 2, v_at, v_member, v_pts, -v_x, '保温杯', 1, '积分兑换');
                v_pts := v_pts - v_x;
            ELSIF v_r < 0.85 THEN
                v_x := (1000 * (1 + (random() * 9)::integer))::numeric;
                INSERT INTO CustomInfo_Xf (XFCode, XFtype, XFDate, CustomID, OldCzMoneys, CzMoneys, Notes)
                    VALUES (p_code || 'C' || v_i, 1, v_at, v_member, v_money, v_x, '预存货款');
                v_money := v_money + v_x;
            ELSE
                v_x := least(v_money, round((100 + random() * 900)::numeric, 2));
                CONTINUE WHEN v_x <= 0;
                INSERT INTO CustomInfo_Xf (XFCode, XFtype, XFSource, XFDate, CustomID, OldCzMoneys, CzMoneys, Notes)
                    VALUES (p_code || 'U' || v_i, 1, 1, v_at, v_member, v_money, -v_x, '抵扣余额');
                v_money := v_money - v_x;
            END IF;
        END IF;
        v_n := v_n + 1;
    END LOOP;
    UPDATE CustomInfo SET DanJifen = v_pts, DanMoneys = v_money WHERE CustomID = v_member;
    RETURN v_member;
END $$
)SQL";

void line(const char* what, const std::vector<double>& v)
{
    std::printf("    %-44s first %9.1f ms   best %10.1f ms   median %10.1f ms\n", what, v.front(), *std::min_element(v.begin(), v.end()),
                median(v));
}

} // namespace

int main(int argc, char** argv)
{
    BenchApp bench(argc, argv);
    if (!bench.connected()) return 2;
    Connection& db = *bench.dm.ADOConnection1;
    const int runs = qEnvironmentVariableIntValue("BRIXEL_BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("BRIXEL_BENCH_RUNS") : 5;
    const int clearings = qEnvironmentVariableIsSet("BRIXEL_BENCH_CLEARINGS") ? qEnvironmentVariableIntValue("BRIXEL_BENCH_CLEARINGS") : 5;
    QList<int> sizes;
    for (const QString& s : qEnvironmentVariable("BRIXEL_BENCH_ROWS", QStringLiteral("581,2040,4080,10000")).split(QLatin1Char(',')))
        if (s.trimmed().toInt() > 0) sizes << s.trimmed().toInt();

    const bool stale = qEnvironmentVariableIntValue("BRIXEL_BENCH_STALE") == 1;
    std::printf("database %s; %d clearings a member, %d runs; statistics %s\n", qPrintable(db.catalog()), clearings, runs,
                stale ? "taken before the history was written" : "fresh (ANALYZE after writing)");
    Transaction t(db);
    db.execute(QStringLiteral("SET LOCAL statement_timeout = 0"));
    db.execute(QString::fromUtf8(kHistory));
    int n = 0;
    for (const int rows : sizes) {
        const QString code = QStringLiteral("BENCHPTS%1").arg(++n);
        if (stale) {
            db.execute(QStringLiteral("ANALYZE CustomInfo_Xf"));
            db.execute(QStringLiteral("ANALYZE StoreGoodsInOut"));
        }
        db.execute(QStringLiteral("SET LOCAL session_replication_role = replica"));
        Timer written;
        const int member = db.scalar(QStringLiteral("SELECT pg_temp.bench_member_history(:c, :n, :k, 0.42)"),
                                     {{QStringLiteral(":c"), code}, {QStringLiteral(":n"), rows}, {QStringLiteral(":k"), clearings}})
                               .toInt();
        db.execute(QStringLiteral("SET LOCAL session_replication_role = origin"));
        if (!stale) {
            db.execute(QStringLiteral("ANALYZE CustomInfo_Xf"));
            db.execute(QStringLiteral("ANALYZE StoreGoodsInOut"));
        }
        const double writeMs = written.ms();

        // the last sale before the first clearing with no return, and its return of a third,
        // saved and printed
        SqlResult s = db.run(QStringLiteral("SELECT s.InOutRecnum, s.InOutNo, s.DJMoneys FROM StoreGoodsInOut s"
                                            " WHERE s.InOutType = 16 AND s.CustomID = :m AND s.InOutDate <"
                                            " (SELECT min(j.XFDate) FROM CustomInfo_Xf j WHERE j.CustomID = :m AND j.XFtype = 3)"
                                            " AND NOT EXISTS (SELECT 1 FROM StoreGoodsInOut r WHERE r.InOutType = 17"
                                            "  AND r.TuiInOutNo = s.InOutNo)"
                                            " ORDER BY s.InOutRecnum DESC LIMIT 1"),
                             {{QStringLiteral(":m"), member}});
        if (!s.next()) {
            std::fprintf(stderr, "no sale before the first clearing for %d rows\n", rows);
            return 3;
        }
        const int sale = s.value(0).toInt();
        const int ret = db.scalar(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutType, InOutFlags, InOutNo, StoreID, DJMoneys, CustomID,"
                                                 " CustomCode, TuiInOutNo) SELECT 17, 3, :no || 'T', StoreID, round(-CAST(:amount AS numeric) / 3, 2), :m, :c, :no"
                                                 " FROM StoreGoodsInOut WHERE InOutRecnum = :s RETURNING InOutRecnum"),
                                  {{QStringLiteral(":no"), s.value(1)}, {QStringLiteral(":amount"), s.value(2)}, {QStringLiteral(":s"), s.value(0)},
                                   {QStringLiteral(":m"), member}, {QStringLiteral(":c"), code}})
                            .toInt();
        SqlResult shape = db.run(QStringLiteral("SELECT count(*), count(*) FILTER (WHERE XFtype = 3),"
                                                " count(DISTINCT InOutRecnum) FILTER (WHERE XFtype = 0 AND Jifen > 0),"
                                                " count(*) FILTER (WHERE coalesce(Jifen, 0) <> 0) FROM CustomInfo_Xf WHERE CustomID = :m"),
                                 {{QStringLiteral(":m"), member}});
        shape.next();
        std::printf("  member of %d journal rows (%d clearings, %d sales, %d rows of points), written in %.0f ms\n",
                    shape.value(0).toInt(), shape.value(1).toInt(), shape.value(2).toInt(), shape.value(3).toInt(), writeMs);

        std::vector<double> approve, cleared;
        QString booked, took;
        for (int run = 0; run < runs; ++run) {
            db.execute(QStringLiteral("SAVEPOINT bench_points"));
            Timer a;
            db.execute(QStringLiteral("UPDATE StoreGoodsInOut SET InOutFlags = InOutFlags | 4, CheckDate = getdate() WHERE InOutRecnum = :r"),
                       {{QStringLiteral(":r"), ret}});
            approve.push_back(a.ms());
            booked = db.scalar(QStringLiteral("SELECT coalesce(sum(Jifen), 0)::text FROM CustomInfo_Xf WHERE InOutRecnum = :r AND XFtype = 0"),
                               {{QStringLiteral(":r"), ret}})
                         .toString();
            db.execute(QStringLiteral("ROLLBACK TO SAVEPOINT bench_points"));
            Timer c;
            took = db.scalar(QStringLiteral("SELECT round(dbo.fn_SalePointsCleared(:m, :s), 4)::text"),
                             {{QStringLiteral(":m"), member}, {QStringLiteral(":s"), sale}})
                       .toString();
            cleared.push_back(c.ms());
        }
        line("approving the return", approve);
        line("dbo.fn_SalePointsCleared alone", cleared);
        std::printf("    the return took back %s points; the clearings had taken %s of the sale's\n", qPrintable(booked), qPrintable(took));
    }
    t.rollback();
    return 0;
}
