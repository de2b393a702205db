// Figures of the production floor on a benchmark database (bench/make-bench-db): the intake
// of finished goods into one approved order (成品入库) through its step — the order's state
// re-tested under its row lock, the sub-number, the type-20 document through the stock
// engine, printed and approved (the database moves the stock), the order's counter, the
// log — beside the bare SQL of the same work typed by hand on the same connection. Rounds
// alternate, BRIXEL_BENCH_ROUNDS (default 50) of each; medians are printed. BRIXEL_DB_*
// name the database; the intakes it writes stay there (use a copy).
#include "bench_app.h"
#include "bench_timing.h"
#include "DataModule.h"
#include "floor/IntakeSteps.h"
#include "LoginState.h"
#include "ShellServices.h"
#include "db/Connection.h"

#include <cstdio>
#include <vector>

using namespace production;

int main(int argc, char** argv)
{
    BenchApp bench(argc, argv);
    if (!bench.connected()) return 2;
    TDM_data& dm = bench.dm;
    InstallShellServices();
    const int rounds = qEnvironmentVariableIntValue("BRIXEL_BENCH_ROUNDS") > 0 ? qEnvironmentVariableIntValue("BRIXEL_BENCH_ROUNDS") : 50;
    Connection& db = *dm.ADOConnection1;
    const int order = db.scalar(QStringLiteral("SELECT max(ScRecNum) FROM MadeInfoMaster WHERE InOutFlags & 4 = 4 AND SuccEndDate IS NULL")).toInt();
    const QString keeper = db.scalar(QStringLiteral("SELECT min(C_code) FROM DepartPeson WHERE UserClass & 8 = 8 AND I_signed = 1")).toString();
    if (order <= 0 || keeper.isEmpty()) {
        std::fprintf(stderr, "no approved open order or no storekeeper\n");
        return 2;
    }
    dm.OperatorID = keeper;
    Workstation env = Workstation::program();
    env.hasRight = [](int) { return true; };
    const QVariant counts = db.scalar(QStringLiteral("SELECT format('%s orders, %s stock documents, %s lines', (SELECT count(*) FROM MadeInfoMaster),"
                                                     " (SELECT count(*) FROM StoreGoodsInOut), (SELECT count(*) FROM StoreGoodsInOutDetail))"));
    std::printf("database %s: %s; order %d, %d rounds\n", qPrintable(db.catalog()), qPrintable(counts.toString()), order, rounds);

    IntakeInput in;
    in.ScRecNum = order;
    in.kind = IntakeKind::Finished;
    in.quantity = QStringLiteral("1");
    in.price = QStringLiteral("2.5");
    in.storekeeper = keeper;
    in.date = QDateTime::currentDateTime();
    in.note = QStringLiteral("bench");
    if (const std::optional<OrderCard> card = readOrderCard(db, order)) in.version = card->version;
    const SqlParams p{{QStringLiteral(":r"), order}, {QStringLiteral(":op"), keeper}, {QStringLiteral(":d"), in.date}};

    std::vector<double> engine, bare;
    for (int round = 0; round < rounds; ++round) {
        {
            Timer t;
            const Result<IntakeDone> r = takeIntake(env, in);
            engine.push_back(t.ms());
            if (!r) {
                std::fprintf(stderr, "intake: %s\n", qPrintable(r.message()));
                return 3;
            }
        }
        {
            // the same work by hand: the order locked and tested, its number, the document
            // written approved with its line, the counter, the log after the commit
            Timer t;
            Transaction tx(db);
            DataSet o(db);
            o.open(QStringLiteral("SELECT a.InOutNo, a.StoreID, a.MadeGoodscode, a.UserAddress, a.InOutFlags FROM MadeInfoMaster a"
                                  " JOIN GoodsInfoList c ON c.GoodsCode = a.MadeGoodscode WHERE a.ScRecNum = :r FOR UPDATE OF a"),
                   {{QStringLiteral(":r"), order}});
            const QString no = o.asString(QStringLiteral("InOutNo"));
            const QString sub = db.scalar(QStringLiteral("SELECT dbo.fn_NextSubNumber(:p)"), {{QStringLiteral(":p"), no}}).toString();
            SqlParams h = p;
            h.add(QStringLiteral(":no"), sub).add(QStringLiteral(":s"), o.asInteger(QStringLiteral("StoreID")))
                .add(QStringLiteral(":y"), no).add(QStringLiteral(":a"), o.value(QStringLiteral("UserAddress")));
            const int rec = db.scalar(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutNo, InOutType, InOutFlags, InOutDate, StoreID, SellMan, ZDMan,"
                                                     " Note, UserAddress, YewuCode, DJMoneys) VALUES (:no, 20, 0, :d, :s, :op, :op, 'bench', :a, :y, 2.5)"
                                                     " RETURNING InOutRecnum"),
                                      h)
                                .toInt();
            db.execute(QStringLiteral("INSERT INTO StoreGoodsInOutDetail (InOutRecnum, GoodsCode, GoodsState, Amount, SalePrice) VALUES (:i, :g, '成品', 1, 2.5)"),
                       {{QStringLiteral(":i"), rec}, {QStringLiteral(":g"), o.asInteger(QStringLiteral("MadeGoodscode"))}});
            db.execute(QStringLiteral("UPDATE StoreGoodsInOut SET InOutFlags = InOutFlags | 2 | 4, PrintMan = :op, CheckMan = :op, PrintNum = 1,"
                                      " PrintDate = getdate(), CheckDate = getdate() WHERE InOutRecnum = :i"),
                       {{QStringLiteral(":op"), keeper}, {QStringLiteral(":i"), rec}});
            db.execute(QStringLiteral("UPDATE MadeInfoMaster SET SuccNumber = coalesce(SuccNumber, 0) + 1 WHERE ScRecNum = :r"), {{QStringLiteral(":r"), order}});
            tx.commit();
            db.execute(QStringLiteral("INSERT INTO MadeInfo_Log (ScRecNum, LogNote, InputMan, PcName, SFlag) VALUES (:r, 'bench', :op, 'bench', 0)"),
                       {{QStringLiteral(":r"), order}, {QStringLiteral(":op"), keeper}});
            bare.push_back(t.ms());
        }
    }
    row("成品入库", engine, bare);
    return 0;
}
